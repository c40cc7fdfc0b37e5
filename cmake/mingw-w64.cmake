# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX thread
# model, which std::thread and std::mutex need):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DKRV620_GUI=OFF -DKRV620_EXCHANGE=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KRV620_MINGW_TRIPLE x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER NAMES ${KRV620_MINGW_TRIPLE}-gcc-posix ${KRV620_MINGW_TRIPLE}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${KRV620_MINGW_TRIPLE}-g++-posix ${KRV620_MINGW_TRIPLE}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${KRV620_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KRV620_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The executables carry the compiler's run-time libraries, so Wine (or a
# Windows machine) runs them without mingw's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Runs the test executables at build time (test discovery) and in ctest.
find_program(KRV620_WINE NAMES wine wine64)
if(KRV620_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KRV620_WINE})
endif()
