/*
 * Reads the programming password out of the radio's password block and compares it with the typed
 * one; PasswordBytes turns typed UTF-8 into the single-byte form that comparison needs.
 */
#include "link/password_check.h"

#include "base/fixed_text.h"
#include "formats/record_code_page.h"

namespace krv {

std::string RadioPassword(std::span<const std::uint8_t> block) {
  std::string text(4, '\0');
  // The size check lets a block shorter than 16 bytes give a shorter password instead of reading
  // past its end.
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

std::optional<std::string> PasswordBytes(std::string_view utf8) {
  std::string bytes;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto c = NextCodePoint(utf8, at);
    if (!c || *c > 0xFF) return std::nullopt;
    bytes += static_cast<char>(static_cast<unsigned char>(*c));
  }
  return bytes;
}

}  // namespace krv
