# The programs, the windows and their tests cross-built for Windows with Qt:
# mingw-w64 as for Qt itself (the compiler's run-time as DLLs, shared with
# Qt's), the test executables run under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-qt.cmake)
find_program(KRV620_WINE NAMES wine wine64)
if(KRV620_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KRV620_WINE})
endif()
