# Writes the man page of one program from its own --help and --version (and,
# for a program with commands, each command's --help), through help2man; the
# page is gzipped for installation.
#   cmake -DPROGRAM=exe -DNAME="short description" -DCOMMANDS=a,b -DEXTRA=file
#         -DHELP2MAN=help2man -DOUTPUT=page.1.gz -P ManPage.cmake
get_filename_component(program_name ${PROGRAM} NAME)
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(include_file ${output_dir}/${program_name}.h2m)
set(page ${output_dir}/${program_name}.1)

# Roff-safe preformatted text: backslashes doubled, every line protected from
# being read as a request.
function(preformatted text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" "\n\\&" text "${text}")
  set(${out} ".nf\n\\&${text}\n.fi\n" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" COMMANDS "${COMMANDS}")
set(include_text "")
if(COMMANDS)
  string(APPEND include_text "[COMMANDS]\n")
  foreach(command ${COMMANDS})
    execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE help
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${program_name} ${command} --help failed")
    endif()
    preformatted("${help}" help)
    string(APPEND include_text ".SS ${command}\n${help}")
  endforeach()
endif()
if(EXTRA)
  file(READ ${EXTRA} extra)
  string(APPEND include_text "${extra}")
endif()
file(WRITE ${include_file} "${include_text}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          ${HELP2MAN} --no-info --section=1 "--name=${NAME}"
          --include=${include_file} --output=${page} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${program_name}")
endif()
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${page}")
endif()
