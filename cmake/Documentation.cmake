# Man pages, made in the build: krv620 and krv620-radio-sim from their own
# --help texts (help2man) with the sections in desktop/linux/man/, krv620-cli
# (and its bash completion) by itself; installed.
# Not in the sanitizer and fuzzing builds: their programs are for the tests.
if(KRV620_SANITIZE OR KRV620_FUZZ)
  return()
endif()
find_program(KRV620_HELP2MAN help2man)

set(KRV620_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${KRV620_MAN_DIR})
set(KRV620_MAN_PAGES)

# krv620_man_page(TARGET "short description" [COMMANDS verb...])
function(krv620_man_page target name)
  if(NOT KRV620_HELP2MAN)
    message(STATUS "help2man not found: no man page of ${target}")
    return()
  endif()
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

if(KRV620_GUI)
  krv620_man_page(krv620 "programming software of the KRV620 two-way radio")
endif()
krv620_man_page(krv620-radio-sim "a simulated KRV620 radio on a pseudo-terminal")

# krv620-cli writes its own man page and bash completion from its command
# table and the options each command's parser takes: a command added there is
# in both without a change here.
set(cli_page ${KRV620_MAN_DIR}/krv620-cli.1.gz)
set(KRV620_CLI_COMPLETION ${CMAKE_BINARY_DIR}/completion/krv620-cli)
add_custom_command(OUTPUT ${cli_page} ${KRV620_CLI_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:krv620-cli> -DPAGE=${cli_page}
          -DCOMPLETION=${KRV620_CLI_COMPLETION} -P ${CMAKE_SOURCE_DIR}/cmake/CliDocumentation.cmake
  DEPENDS krv620-cli ${CMAKE_SOURCE_DIR}/cmake/CliDocumentation.cmake
  COMMENT "Man page and bash completion of krv620-cli" VERBATIM)
list(APPEND KRV620_MAN_PAGES ${cli_page})

add_custom_target(krv620_man_pages ALL DEPENDS ${KRV620_MAN_PAGES} ${KRV620_CLI_COMPLETION})
install(FILES ${KRV620_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KRV620_CLI_COMPLETION}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
