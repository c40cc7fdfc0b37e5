# The user manual: docs/manual.<language>.md converted to HTML (cmark) into
# <build>/doc/ with the pictures of docs/images/, where the desktop program
# finds it beside bin/, and installed into share/doc/krv620/.
if(KRV620_SANITIZE OR KRV620_FUZZ)
  return()
endif()
find_program(KRV620_CMARK cmark)
if(NOT KRV620_CMARK)
  message(STATUS "cmark not found: no user manual")
  return()
endif()

set(KRV620_MANUAL_DIR ${CMAKE_BINARY_DIR}/doc)
file(GLOB KRV620_MANUAL_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.png)
set(manual_outputs)
foreach(image ${KRV620_MANUAL_IMAGES})
  get_filename_component(name ${image} NAME)
  add_custom_command(OUTPUT ${KRV620_MANUAL_DIR}/images/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${image} ${KRV620_MANUAL_DIR}/images/${name}
    DEPENDS ${image})
  list(APPEND manual_outputs ${KRV620_MANUAL_DIR}/images/${name})
endforeach()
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
install(FILES ${KRV620_MANUAL_IMAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/images)
