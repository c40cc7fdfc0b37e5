# Man pages, made in the build from the programs' own --help texts (help2man)
# with the sections in desktop/linux/man/, and installed.
# Not in the sanitizer and fuzzing builds: their programs are for the tests.
if(KRV620_SANITIZE OR KRV620_FUZZ)
  return()
endif()
find_program(KRV620_HELP2MAN help2man)
if(NOT KRV620_HELP2MAN)
  message(STATUS "help2man not found: no man pages")
  return()
endif()

set(KRV620_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${KRV620_MAN_DIR})
set(KRV620_MAN_PAGES)

# krv620_man_page(TARGET "short description" [COMMANDS verb...])
function(krv620_man_page target name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "COMMANDS")
  set(extra ${CMAKE_SOURCE_DIR}/desktop/linux/man/${target}.h2m)
  set(page ${KRV620_MAN_DIR}/${target}.1.gz)
  string(REPLACE ";" "," commands "${arg_COMMANDS}")
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DNAME=${name}"
            "-DCOMMANDS=${commands}" -DEXTRA=${extra} -DHELP2MAN=${KRV620_HELP2MAN}
            -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${target} ${extra} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Man page of ${target}" VERBATIM)
  set(KRV620_MAN_PAGES ${KRV620_MAN_PAGES} ${page} PARENT_SCOPE)
endfunction()

set(cli_commands new show encode decode)
if(KRV620_GUI)
  list(APPEND cli_commands read write info ports report)
  krv620_man_page(krv620 "programming software of the KRV620 two-way radio")
endif()
krv620_man_page(krv620-cli "program KRV620 radios and their data files from the command line"
                COMMANDS ${cli_commands})
krv620_man_page(krv620-radio-sim "a simulated KRV620 radio on a pseudo-terminal")

add_custom_target(krv620_man_pages ALL DEPENDS ${KRV620_MAN_PAGES})
install(FILES ${KRV620_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
