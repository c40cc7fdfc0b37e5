#pragma once
// Texts inside the signalling blocks: the 7-byte names of the 2-Tone and 5-Tone
// slots. Texts are bytes, one character each, as the configuration holds them.

#include <string>
#include <string_view>

#include "image/image_bytes.h"

namespace krv {

constexpr int kSlotNameLength = 7;

// An empty name is seven 0x00 bytes; any other name is its characters, cut to
// 7 and padded with blanks. `name` is already stripped.
inline void WriteSlotName(ImageBytes& image, int offset, std::string_view name) {
  for (int i = 0; i < kSlotNameLength; ++i) {
    const auto at = static_cast<std::size_t>(i);
    std::uint8_t byte = ' ';
    if (name.empty())
      byte = 0x00;
    else if (at < name.size())
      byte = static_cast<std::uint8_t>(name[at]);
    image.Set(offset + i, byte);
  }
}

enum class SlotNameEnd {
  NulMark,   // a NUL stands where a 0x00 or 0xFF byte ended the name
  BlankPad,  // the characters alone
};

// The characters up to the first 0x00 or 0xFF byte, at most 7.
inline std::string ReadSlotName(const ImageReader& image, int offset, SlotNameEnd end) {
  std::string name;
  for (int i = 0; i < kSlotNameLength; ++i) {
    const std::uint8_t byte = image.Get(offset + i);
    if (byte == 0x00 || byte == 0xFF) {
      if (end == SlotNameEnd::NulMark) name += '\0';
      break;
    }
    name += static_cast<char>(byte);
  }
  return name;
}

}  // namespace krv
