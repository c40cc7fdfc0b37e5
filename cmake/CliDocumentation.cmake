# Writes krv620-cli's man page (gzipped) and bash completion, both made by the
# program from its command definitions.
#   cmake -DPROGRAM=krv620-cli -DPAGE=krv620-cli.1.gz -DCOMPLETION=file -P CliDocumentation.cmake
get_filename_component(page_dir ${PAGE} DIRECTORY)
get_filename_component(completion_dir ${COMPLETION} DIRECTORY)
file(MAKE_DIRECTORY ${page_dir} ${completion_dir})
string(REGEX REPLACE "\\.gz$" "" page ${PAGE})

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --man-page
                OUTPUT_FILE ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "krv620-cli --man-page failed")
endif()
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${page}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM}
                        --bash-completion
                OUTPUT_FILE ${COMPLETION} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "krv620-cli --bash-completion failed")
endif()
