#pragma once
// Whole-file reads and writes. A write goes to a temporary file beside the
// target and is renamed over it only when every byte is on disk, so a failure
// never leaves a damaged or half-written file behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace krv {

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Several files that belong together (a data file and its companions): each is
// written to a temporary beside its target first; only when all are on disk are
// they renamed into place. Temporaries not committed are removed.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  bool Stage(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
  bool Commit();

 private:
  struct Entry {
    std::filesystem::path target, temp;
  };
  std::vector<Entry> entries_;
};

// The whole file, or nothing when it cannot be read. Files above maxBytes are
// refused rather than read into memory.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                       std::size_t maxBytes = 64u << 20);

}  // namespace krv
