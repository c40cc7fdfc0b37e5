#pragma once
// Field-by-field writing and reading of the stored forms (data file, channel
// file, communication book file): bytes, little-endian 16-bit integers, fixed
// texts one byte a character. Reading past the end never happens silently: the
// reader remembers it and every later value reads as zero.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/fixed_text.h"

namespace krv {

class StoredWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void I16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes_.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  // A 16-bit value kept high byte first (the 2-Tone sequence and entry values).
  void U16HighFirst(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  void U16LowFirst(std::uint16_t v) { I16(static_cast<std::int16_t>(v)); }
  template <std::size_t N>
  void Text(const FixedText<N>& t) {
    for (std::size_t i = 0; i < N; ++i) bytes_.push_back(t.ByteAt(i));
  }
  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

class StoredReader {
 public:
  explicit StoredReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8() { return Next(); }
  std::int16_t I16() {
    const std::uint16_t lo = Next();
    const std::uint16_t hi = Next();
    return static_cast<std::int16_t>(lo | (hi << 8));
  }
  std::uint16_t U16HighFirst() {
    const std::uint16_t hi = Next();
    const std::uint16_t lo = Next();
    return static_cast<std::uint16_t>((hi << 8) | lo);
  }
  std::uint16_t U16LowFirst() { return static_cast<std::uint16_t>(I16()); }
  template <std::size_t N>
  void Text(FixedText<N>& t) {
    for (std::size_t i = 0; i < N; ++i) t.SetByte(i, Next());
  }

  std::size_t Position() const { return pos_; }
  bool Overran() const { return overran_; }

 private:
  std::uint8_t Next() {
    if (pos_ >= bytes_.size()) {
      overran_ = true;
      return 0;
    }
    return bytes_[pos_++];
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool overran_ = false;
};

}  // namespace krv
