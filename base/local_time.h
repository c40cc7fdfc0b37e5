#pragma once
// The local calendar time of a moment, safe to call from any thread (std::localtime
// is not; each system names its safe form differently).

#include <ctime>

namespace krv {

inline std::tm LocalTime(std::time_t moment) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &moment);
#else
  localtime_r(&moment, &local);
#endif
  return local;
}

}  // namespace krv
