#pragma once
// The read-back of a write: the range it sent, read back, compared byte by byte.

#include <cstdint>
#include <span>
#include <string>

namespace krv {

struct WriteMismatch {
  int firstAddress = -1;  // image address of the first byte that differs
  int count = 0;          // bytes that differ in the whole range (0: none)
};

// Adds the bytes of the block read back at address that differ from those
// sent; true when any does.
bool AddBlockMismatch(WriteMismatch& mismatch, int address, std::span<const std::uint8_t> sent,
                      std::span<const std::uint8_t> readBack);

// "the radio holds 3 bytes other than written, the first at 0x0123".
std::string DescribeMismatch(const WriteMismatch& mismatch);

}  // namespace krv
