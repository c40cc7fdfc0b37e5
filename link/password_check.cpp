#include "link/password_check.h"

#include "base/fixed_text.h"

namespace krv {

std::string RadioPassword(std::span<const std::uint8_t> block) {
  std::string text(4, '\0');
  for (std::size_t i = 0; i < 4 && 12 + i < block.size(); ++i) {
    const std::uint8_t b = block[12 + i];
    if (b == 0x00 || b == 0xFF) break;
    text[i] = static_cast<char>(b);
  }
  return StripFixedText(text);
}

bool PasswordMatches(std::span<const std::uint8_t> block, const std::string& enteredPassword) {
  return RadioPassword(block) == enteredPassword;
}

}  // namespace krv
