#pragma once
// The communication book file (".cb"): the 128 entries of the book as the
// configuration holds them, 14 bytes each, 1792 bytes in all, no header:
//   +0  2 bytes  position, 16-bit little-endian
//   +2  5 bytes  call ID, one byte a character (value, NUL, blanks)
//   +7  7 bytes  name, the same convention
// These are the same bytes as the book in the data file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "model/stored_forms.h"
#include "state/config_record.h"

namespace krv {

constexpr std::size_t kCommBookFileBytes = kCommBookEntryStoredSize * kCommBookSize;  // 1792

std::vector<std::uint8_t> CommBookFileBytes(const CommBook& book);
// The book from the first 1792 bytes; nothing when there are fewer. Bytes
// past the book are not read (older files may carry them).
std::optional<CommBook> ParseCommBookFile(std::span<const std::uint8_t> bytes);

// Reads a book file; nothing when it cannot be read or is too short.
std::optional<CommBook> ReadCommBookFile(const std::filesystem::path& file);
// Writes the book as a whole new file (a temporary renamed over the target),
// so a failure leaves an existing file as it was and a longer one is replaced,
// never overwritten at its head only.
bool WriteCommBookFile(const std::filesystem::path& file, const CommBook& book);

}  // namespace krv
