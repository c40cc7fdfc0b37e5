#pragma once
// The radio's configuration memory as exchanged over the link: 16384 bytes.
// Only 0x0010-0x23EF ever travels; 0x0000-0x000F and 0x23F0-0x3FFF stay here.

#include <array>
#include <cstddef>
#include <cstdint>

namespace krv {

constexpr std::size_t kRadioImageSize = 16384;
using RadioImage = std::array<std::uint8_t, kRadioImageSize>;

}  // namespace krv
