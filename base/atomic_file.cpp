#include "base/atomic_file.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace krv {
namespace fs = std::filesystem;

namespace {

// Writes bytes to a new temporary file beside file; its path, or nothing.
std::optional<fs::path> WriteTemporary(const fs::path& file, std::span<const std::uint8_t> bytes) {
  static std::mt19937 random{std::random_device{}()};
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path temp =
        folder / ("." + file.filename().string() + ".tmp" + std::to_string(random() % 1000000));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        ok = false;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok) return temp;
    std::error_code ignored;
    fs::remove(temp, ignored);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
  StagedFiles files;
  return files.Stage(file, bytes) && files.Commit();
}

StagedFiles::~StagedFiles() {
  for (const auto& e : entries_) {
    std::error_code ignored;
    fs::remove(e.temp, ignored);
  }
}

bool StagedFiles::Stage(const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  if (fs::is_directory(file, error)) return false;
  const auto temp = WriteTemporary(file, bytes);
  if (!temp) return false;
  entries_.push_back({file, *temp});
  return true;
}

bool StagedFiles::Commit() {
  bool ok = true;
  for (auto it = entries_.begin(); it != entries_.end();) {
    std::error_code error;
    fs::rename(it->temp, it->target, error);
    if (error) {
      ok = false;
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
  return ok;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file, std::size_t maxBytes) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const auto size = fs::file_size(file, error);
  if (error || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

}  // namespace krv
