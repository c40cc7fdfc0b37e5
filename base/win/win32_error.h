#pragma once
// Windows error codes as the error codes the rest of the program knows: the
// ones POSIX has a name for become that name (so "File exists" and "No space
// left on device" read as on Linux and compare equal to std::errc), the others
// keep the system's own text.

#include <system_error>

namespace krv::win {

std::error_code Win32Error(unsigned long code);
std::error_code LastWin32Error();

}  // namespace krv::win
