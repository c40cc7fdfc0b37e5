# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX thread
# model, which std::thread and std::mutex need), the compiler's run-time
# linked in, without Qt:
#   cmake -S . -B build-windows-core -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DKRV620_GUI=OFF -DKRV620_EXCHANGE=OFF
# The programs with Qt use cmake/mingw-w64-qt-programs.cmake (./dev.sh windows).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-qt.cmake)

# The executables carry the compiler's run-time libraries, so Wine (or a
# Windows machine) runs them without mingw's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Runs the test executables at build time (test discovery) and in ctest.
find_program(KRV620_WINE NAMES wine wine64)
if(KRV620_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KRV620_WINE})
endif()
