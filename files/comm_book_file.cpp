/*
 * Converts the communication book to and from its stored bytes, entry by entry in book order
 * through StoredWriter and StoredReader, and reads or writes it as a whole file.
 */
#include "files/comm_book_file.h"

#include "base/atomic_file.h"
#include "base/stored_bytes.h"
#include "model/record_io.h"

namespace krv {

std::vector<std::uint8_t> CommBookFileBytes(const CommBook& book) {
  StoredWriter out;
  for (const CommBookEntry& entry : book) fields::Store(out, entry);
  return out.Take();
}

std::optional<CommBook> ParseCommBookFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kCommBookFileBytes) return std::nullopt;
  // The reader gets only the first 1792 bytes, so any later bytes are ignored.
  StoredReader in(bytes.first(kCommBookFileBytes));
  CommBook book;
  for (CommBookEntry& entry : book) fields::Load(in, entry);
  return book;
}

std::optional<CommBook> ReadCommBookFile(const std::filesystem::path& file) {
  // A book file is small; anything far larger is no book file.
  const auto bytes = ReadWholeFile(file, 1u << 20);
  if (!bytes) return std::nullopt;
  return ParseCommBookFile(*bytes);
}

bool WriteCommBookFile(const std::filesystem::path& file, const CommBook& book) {
  return WriteFileAtomically(file, CommBookFileBytes(book));
}

}  // namespace krv
