# The user manual: docs/manual.<language>.md converted to HTML (cmark) into
# <build>/doc/, where the desktop program finds it beside bin/, and installed
# into share/doc/krv620/. Its pictures are not kept in the sources: the
# manual's build runs the window tests that take them, so they always show
# this build's windows (in a cross build, copied from a native build folder).
if(KRV620_SANITIZE OR KRV620_FUZZ)
  return()
endif()
find_program(KRV620_CMARK cmark)
if(NOT KRV620_CMARK)
  message(STATUS "cmark not found: no user manual")
  return()
endif()

set(KRV620_MANUAL_DIR ${CMAKE_BINARY_DIR}/doc)
# What the pictures were made by (picture, test executable) and the windows
# the menus open, for the manual's check (tests/docs/check_manual.sh).
set(KRV620_MANUAL_WORK_DIR ${CMAKE_BINARY_DIR}/manual)

# The pictures: a window test, the test functions of it that save them, and
# the screenshots' names. Only these functions run, offscreen.
set(KRV620_MANUAL_SHOTS
  "end_to_end_test|readWriteAndEmbeddedInformation|main_window_read_from_radio_english,main_window_read_from_radio_chinese"
  "channel_editor_test|rendersInBothLanguages|FrmCHEdit_English,FrmCHEdit_Chinese"
  "scan_alert_option_editors_test|windowsInBothLanguages|FrmScan_English,FrmScan_Chinese,FrmAlert_English,FrmAlert_Chinese,FrmOption_English,FrmOption_Chinese"
  "small_windows_test|languageWindowCaptionsAndChoice,portWindowCaptions,passwordWindowCaptions,modelWindowShowsModelAndBand,embeddedInfoDefaults|FrmLanguage_English,FrmLanguage_Chinese,FrmComSet_English,FrmComSet_Chinese,FrmPassWord_English,FrmPassWord_Chinese,FrmModel_English,FrmModel_Chinese,FrmEMG_English,FrmEMG_Chinese"
  "signalling_editors_test|dtmfWindowInBothLanguages,bookWindowInBothLanguages,twoToneWindowInBothLanguages|FrmDTMF_English,FrmDTMF_Chinese,FrmCommuBook_English,FrmCommuBook_Chinese,Frm2Tone_English,Frm2Tone_Chinese"
  "five_tone_editor_test|windowInBothLanguages|Frm5Tone_English,Frm5Tone_Chinese,Frm5ToneCall_English,Frm5ToneCall_Chinese"
  "factory_tools_test|testDataWindowInBothLanguages,autoTestWindowInBothLanguages|FrmTestData_English,FrmTestData_Chinese,Frm_AutoTest_English,Frm_AutoTest_Chinese")
# The windows the menus open, found by using them.
set(KRV620_MANUAL_MENU_WALK "menu_windows_test|everyMenuItemOnce")

set(manual_outputs)
set(KRV620_MANUAL_IMAGES)

# Runs functions of a window test into a folder of its own and copies the
# files named into to_dir; made_by gets a line "file test" for each.
function(krv620_manual_run test functions files to_dir)
  set(outputs)
  foreach(file ${files})
    list(APPEND outputs ${to_dir}/${file})
    string(APPEND made_by "${to_dir}/${file} $<TARGET_FILE:${test}>\n")
  endforeach()
  set(runtime)
  if(TARGET krv620-radio-sim)
    set(runtime krv620-radio-sim)  # the end-to-end test's radio
  endif()
  string(REPLACE ";" "," function_list "${functions}")
  string(REPLACE ";" "," file_list "${files}")
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -DTEST=$<TARGET_FILE:${test}> -DFUNCTIONS=${function_list}
            -DFILES=${file_list} -DSHOTS=${KRV620_MANUAL_WORK_DIR}/shots/${test} -DTO=${to_dir}
            -DSTATE=${CMAKE_BINARY_DIR}/test-state -DREQUIRED=${KRV620_MANUAL_PICTURES_REQUIRED}
            -P ${CMAKE_SOURCE_DIR}/cmake/ManualPictures.cmake
    DEPENDS ${test} ${runtime} ${CMAKE_SOURCE_DIR}/cmake/ManualPictures.cmake
    COMMENT "User manual: ${test} ${function_list}" VERBATIM)
  set(manual_outputs ${manual_outputs} ${outputs} PARENT_SCOPE)
  set(made_by "${made_by}" PARENT_SCOPE)
endfunction()

set(pictures_from)
if(NOT KRV620_MANUAL_PICTURES)
  message(STATUS "User manual without pictures (KRV620_MANUAL_PICTURES is OFF)")
elseif(CMAKE_CROSSCOMPILING)
  # The window tests of a cross build cannot run here: the pictures of a
  # native build of the same sources (dev.sh builds build/ first).
  if(KRV620_MANUAL_PICTURES_FROM AND EXISTS ${KRV620_MANUAL_PICTURES_FROM}/doc/images)
    set(pictures_from copy)
    message(STATUS "User manual: pictures from ${KRV620_MANUAL_PICTURES_FROM}/doc/images")
  else()
    message(STATUS "User manual without pictures: a cross build cannot run its window tests; "
                   "set KRV620_MANUAL_PICTURES_FROM to a native build folder that built its manual")
  endif()
elseif(NOT TARGET end_to_end_test)
  message(STATUS "User manual without pictures: the window tests that take them are not built here")
else()
  set(pictures_from tests)
  if(KRV620_TESTS)
    message(STATUS "User manual: pictures from the window tests")
  else()
    message(STATUS "User manual: pictures from the window tests, built for the manual alone "
                   "(KRV620_TESTS is OFF)")
  endif()
endif()

set(made_by "")
foreach(row ${KRV620_MANUAL_SHOTS})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 test)
  list(GET row 1 functions)
  list(GET row 2 names)
  string(REPLACE "," ";" functions "${functions}")
  string(REPLACE "," ";" names "${names}")
  set(files)
  foreach(name ${names})
    list(APPEND files ${name}.png)
  endforeach()
  if(pictures_from STREQUAL "tests")
    krv620_manual_run(${test} "${functions}" "${files}" ${KRV620_MANUAL_DIR}/images)
    foreach(file ${files})
      list(APPEND KRV620_MANUAL_IMAGES ${KRV620_MANUAL_DIR}/images/${file})
    endforeach()
  elseif(pictures_from STREQUAL "copy")
    foreach(file ${files})
      if(NOT EXISTS ${KRV620_MANUAL_PICTURES_FROM}/doc/images/${file})
        message(WARNING "${KRV620_MANUAL_PICTURES_FROM}/doc/images has no ${file}")
        continue()
      endif()
      add_custom_command(OUTPUT ${KRV620_MANUAL_DIR}/images/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${KRV620_MANUAL_PICTURES_FROM}/doc/images/${file}
                ${KRV620_MANUAL_DIR}/images/${file}
        DEPENDS ${KRV620_MANUAL_PICTURES_FROM}/doc/images/${file} VERBATIM)
      list(APPEND manual_outputs ${KRV620_MANUAL_DIR}/images/${file})
      list(APPEND KRV620_MANUAL_IMAGES ${KRV620_MANUAL_DIR}/images/${file})
    endforeach()
  endif()
endforeach()
if(pictures_from STREQUAL "tests")
  string(REPLACE "|" ";" walk "${KRV620_MANUAL_MENU_WALK}")
  list(GET walk 0 test)
  list(GET walk 1 functions)
  krv620_manual_run(${test} "${functions}" menu_windows.txt ${KRV620_MANUAL_WORK_DIR})
  file(GENERATE OUTPUT ${KRV620_MANUAL_WORK_DIR}/made_by.txt CONTENT "${made_by}")
endif()

set(KRV620_MANUAL_PAGES)
foreach(language en zh)
  set(source ${CMAKE_SOURCE_DIR}/docs/manual.${language}.md)
  set(page ${KRV620_MANUAL_DIR}/manual.${language}.html)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${KRV620_CMARK} -DSOURCE=${source} -DOUTPUT=${page}
            -DLANGUAGE=${language} -P ${CMAKE_SOURCE_DIR}/cmake/ManualPage.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/ManualPage.cmake
    COMMENT "User manual (${language})" VERBATIM)
  list(APPEND manual_outputs ${page})
  list(APPEND KRV620_MANUAL_PAGES ${page})
endforeach()
add_custom_target(krv620_manual ALL DEPENDS ${manual_outputs})
install(FILES ${KRV620_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(KRV620_MANUAL_IMAGES)
  install(FILES ${KRV620_MANUAL_IMAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/images)
endif()
