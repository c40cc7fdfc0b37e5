# The Windows installer: cpack -G NSIS in a build folder of the windows-msvc
# preset gives krv620-<version>-win64.exe. It installs the programs with Qt's
# DLLs and plugins beside them (windeployqt), language/ and Init/, a
# Start-menu entry, the .dat file association and an uninstaller. Settings go
# to %APPDATA%\krv620 and backups to %LOCALAPPDATA%\krv620\backups, since the
# program folder under Program Files is not the user's to write.
# The cross build from Linux has no windeployqt: its installer is made by
# tools/windows/make_installer.sh (./dev.sh windows-package) instead.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
if(KRV620_GUI)
  # Qt's DLLs, platform and print plugins and translations beside the programs.
  get_target_property(KRV620_QMAKE Qt6::qmake IMPORTED_LOCATION)
  get_filename_component(KRV620_QT_BIN ${KRV620_QMAKE} DIRECTORY)
  find_program(KRV620_WINDEPLOYQT windeployqt HINTS ${KRV620_QT_BIN} REQUIRED)
  install(CODE "
    execute_process(COMMAND \"${KRV620_WINDEPLOYQT}\" --release --no-compiler-runtime
                            --dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
                            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/krv620.exe\"
                            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/krv620-cli.exe\"
                    RESULT_VARIABLE result)
    if(result)
      message(FATAL_ERROR \"windeployqt failed\")
    endif()")
  # The compiler's run-time DLLs.
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
  include(InstallRequiredSystemLibraries)
endif()

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME krv620)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KRV620 programming software developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for KRV620 UHF two-way radios")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "KRV620")
set(CPACK_PACKAGE_EXECUTABLES krv620 "KRV620 programming software")  # the Start-menu entry
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_NSIS_DISPLAY_NAME "KRV620 programming software")
set(CPACK_NSIS_PACKAGE_NAME "KRV620 programming software")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\krv620.exe")
set(CPACK_NSIS_MUI_FINISHPAGE_RUN krv620.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)  # and an uninstaller, as always
set(CPACK_NSIS_MODIFY_PATH OFF)
# The .dat association: "Open with" and a double click open the data file in
# krv620 (as krv620 FILE does); the uninstaller takes it away again.
set(KRV620_NSIS_EXE "$INSTDIR\\\\${CMAKE_INSTALL_BINDIR}\\\\krv620.exe")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr HKCR '.dat\\\\OpenWithProgids' 'KRV620.DataFile' ''
  WriteRegStr HKCR 'KRV620.DataFile' '' 'KRV620 data file'
  WriteRegStr HKCR 'KRV620.DataFile\\\\DefaultIcon' '' '${KRV620_NSIS_EXE},0'
  WriteRegStr HKCR 'KRV620.DataFile\\\\shell\\\\open\\\\command' '' '\\\"${KRV620_NSIS_EXE}\\\" \\\"%1\\\"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, i 0, i 0)'
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegValue HKCR '.dat\\\\OpenWithProgids' 'KRV620.DataFile'
  DeleteRegKey HKCR 'KRV620.DataFile'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, i 0, i 0)'
")
include(CPack)
