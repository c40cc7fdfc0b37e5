# Pictures of the user manual from a window test of this build:
#   cmake -DTEST=<test executable> -DFUNCTIONS=<f1,f2> -DFILES=<a.png,b.png>
#         -DSHOTS=<folder> -DTO=<folder> -DSTATE=<folder> [-DREQUIRED=OFF]
#         -P ManualPictures.cmake
# runs only the named test functions, offscreen, with their screenshots going
# to SHOTS (emptied first, so a picture a test no longer takes is not found
# from an earlier run), and copies FILES from there to TO.
string(REPLACE "," ";" functions "${FUNCTIONS}")
string(REPLACE "," ";" files "${FILES}")
file(REMOVE_RECURSE ${SHOTS})
file(MAKE_DIRECTORY ${SHOTS} ${TO})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QT_QPA_FONTDIR} /usr/share/fonts)
set(ENV{XDG_STATE_HOME} ${STATE})
set(ENV{XDG_CONFIG_HOME} ${STATE}/config)
set(ENV{KRV620_SCREENSHOT_DIR} ${SHOTS})
# Without REQUIRED a picture that cannot be taken leaves the manual without it.
set(failure FATAL_ERROR)
if(DEFINED REQUIRED AND NOT REQUIRED)
  set(failure WARNING)
endif()
execute_process(COMMAND ${TEST} ${functions}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 300)
if(NOT result EQUAL 0)
  message(${failure} "${TEST} ${functions} failed (${result}):\n${output}")
  return()
endif()
foreach(file ${files})
  if(NOT EXISTS ${SHOTS}/${file})
    message(${failure} "${TEST} ${functions} saved no ${file}:\n${output}")
    continue()
  endif()
  file(COPY_FILE ${SHOTS}/${file} ${TO}/${file})
endforeach()
