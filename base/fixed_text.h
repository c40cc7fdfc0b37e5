#pragma once
// A text of exactly N characters, as every text of the radio's records is held.
// One char per byte: any byte value 0..255 round-trips unchanged through files
// and the radio image. Assigning pads on the right with blanks or cuts; the
// "NUL-empty" form (a NUL, then blanks) is kept apart from the blank-empty form.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace krv {

// Right-trims blanks, then cuts before the first NUL. Blanks in front of a NUL
// stay: "AB  \0  " gives "AB  ".
std::string StripFixedText(std::string_view text);

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kLength = N;

  FixedText() { chars_.fill(' '); }
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely

  static FixedText NulEmpty() {
    FixedText t;
    t.chars_[0] = '\0';
    return t;
  }

  void Assign(std::string_view text) {
    chars_.fill(' ');
    const std::size_t n = text.size() < N ? text.size() : N;
    for (std::size_t i = 0; i < n; ++i) chars_[i] = text[i];
  }
  FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  // All N characters, padding included.
  std::string_view View() const { return std::string_view(chars_.data(), N); }
  std::string Str() const { return std::string(View()); }
  // The value as readers see it (StripFixedText).
  std::string Stripped() const { return StripFixedText(View()); }
  bool IsBlankOrNulEmpty() const { return Stripped().empty(); }

  char operator[](std::size_t i) const { return chars_[i]; }
  char& operator[](std::size_t i) { return chars_[i]; }
  std::uint8_t ByteAt(std::size_t i) const { return static_cast<std::uint8_t>(chars_[i]); }
  void SetByte(std::size_t i, std::uint8_t b) { chars_[i] = static_cast<char>(b); }

  bool operator==(const FixedText&) const = default;

 private:
  std::array<char, N> chars_;
};

}  // namespace krv
