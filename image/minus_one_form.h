#pragma once
// Channel and group references of the scan and alert blocks: the configuration
// holds the number plus one (0 = none), the radio the plain number (0xFF = none).

#include <cstdint>

namespace krv {

inline std::uint8_t ToMinusOneForm(std::uint8_t value) {
  return value == 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(value - 1);
}
inline std::uint8_t FromMinusOneForm(std::uint8_t imageByte) {
  return imageByte == 0xFF ? std::uint8_t{0} : static_cast<std::uint8_t>(imageByte + 1);
}

}  // namespace krv
