#pragma once
// The version of the programs (the project's version in CMakeLists.txt).

namespace krv {

inline constexpr const char* kProgramVersion = KRV620_VERSION;

}  // namespace krv
