/*
 * Turns a fixed-width text into its readable value. A NUL-empty text trims to a lone NUL, and the
 * cut then leaves it empty.
 */
#include "base/fixed_text.h"

namespace krv {

std::string StripFixedText(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  std::string_view trimmed = text.substr(0, end);
  const std::size_t nul = trimmed.find('\0');
  if (nul != std::string_view::npos) trimmed = trimmed.substr(0, nul);
  return std::string(trimmed);
}

}  // namespace krv
