/*
 * Adds up, block by block, the bytes the radio read back differently from those sent, and phrases
 * the total as a single message.
 */
#include "link/write_check.h"

#include <algorithm>
#include <cstdio>

namespace krv {

bool AddBlockMismatch(WriteMismatch& mismatch, int address, std::span<const std::uint8_t> sent,
                      std::span<const std::uint8_t> readBack) {
  bool differs = false;
  // Only the length of the shorter span is compared; extra bytes on either side never count.
  const std::size_t n = std::min(sent.size(), readBack.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (sent[i] == readBack[i]) continue;
    differs = true;
    // firstAddress is set on the first difference across all calls, so with blocks added in
    // address order it is the lowest.
    if (mismatch.count++ == 0) mismatch.firstAddress = address + static_cast<int>(i);
  }
  return differs;
}

std::string DescribeMismatch(const WriteMismatch& mismatch) {
  char address[8];
  // The address is padded to four hex digits: 291 prints as 0x0123.
  std::snprintf(address, sizeof address, "0x%04X", static_cast<unsigned>(mismatch.firstAddress));
  return "verify failed: the radio holds " + std::to_string(mismatch.count) + " byte" +
         (mismatch.count == 1 ? "" : "s") + " other than written, the first at " + address;
}

}  // namespace krv
