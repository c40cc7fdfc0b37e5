#pragma once
// Typed access to RadioImage for the block codecs: single bytes, 16-bit values
// in either byte order, packed digits and bits. Every access is bounds-checked:
// an offset outside the image throws ImageRangeError, which the encoders trap
// like any other failure, so no codec can write outside the image.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "state/radio_image.h"

namespace krv {

struct ImageRangeError : std::out_of_range {
  using std::out_of_range::out_of_range;
};

// A value that does not fit where it must go (a byte above 255, a character
// that is no hex digit): encoders trap it and fail with their message.
struct EncodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Image is RadioImage, or const RadioImage for a decoder that only reads.
template <class Image>
class BasicImageBytes {
  static constexpr bool kWritable = !std::is_const_v<Image>;

 public:
  explicit BasicImageBytes(Image& image) : image_(image) {}
  // A writable view reads as well.
  BasicImageBytes(const BasicImageBytes<RadioImage>& writable) requires(!kWritable)
      : image_(writable.Raw()) {}

  std::uint8_t Get(int offset) const { return image_[Checked(offset)]; }
  void Set(int offset, std::uint8_t value) requires kWritable { image_[Checked(offset)] = value; }
  // A value that must fit one byte (0..255), else EncodeError.
  void SetByte(int offset, int value) requires kWritable {
    if (value < 0 || value > 255)
      throw EncodeError("value " + std::to_string(value) + " at image address " + Address(offset) +
                        " does not fit a byte");
    Set(offset, static_cast<std::uint8_t>(value));
  }
  void Fill(int from, int to, std::uint8_t value) requires kWritable {  // inclusive range
    for (int i = from; i <= to; ++i) Set(i, value);
  }

  bool Bit(int offset, int bit) const { return (Get(offset) >> bit) & 1; }
  void SetBit(int offset, int bit, bool on) requires kWritable {
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    Set(offset, static_cast<std::uint8_t>(on ? (Get(offset) | mask) : (Get(offset) & ~mask)));
  }

  std::uint16_t LowFirst(int offset) const {
    return static_cast<std::uint16_t>(Get(offset) | (Get(offset + 1) << 8));
  }
  void SetLowFirst(int offset, std::uint16_t v) requires kWritable {
    Set(offset, static_cast<std::uint8_t>(v & 0xFF));
    Set(offset + 1, static_cast<std::uint8_t>(v >> 8));
  }
  std::uint16_t HighFirst(int offset) const {
    return static_cast<std::uint16_t>((Get(offset) << 8) | Get(offset + 1));
  }
  void SetHighFirst(int offset, std::uint16_t v) requires kWritable {
    Set(offset, static_cast<std::uint8_t>(v >> 8));
    Set(offset + 1, static_cast<std::uint8_t>(v & 0xFF));
  }

  Image& Raw() requires kWritable { return image_; }
  const RadioImage& Raw() const { return image_; }

 private:
  static std::string Address(int offset) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += kHex[(offset >> shift) & 0xF];
    return text;
  }
  static std::size_t Checked(int offset) {
    if (offset < 0 || offset >= static_cast<int>(kRadioImageSize))
      throw ImageRangeError("image offset " + std::to_string(offset) + " out of range");
    return static_cast<std::size_t>(offset);
  }
  Image& image_;
};

using ImageBytes = BasicImageBytes<RadioImage>;
using ImageReader = BasicImageBytes<const RadioImage>;

// Hex digit helpers shared by the codecs.
// The value 0..15 of a hex digit character (either case), else EncodeError.
int HexDigitValue(char c);
// "0".."9", "A".."F" for 0..15.
char HexDigitChar(int value);

}  // namespace krv
