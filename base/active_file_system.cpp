// The file system saves go through, and error texts: the same on every system.
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "base/file_system.h"

namespace krv {
namespace {

// The replacement set by the innermost live ScopedFileSystem, or null for the built-in system one.
FileSystem* active = nullptr;

}  // namespace

std::optional<std::vector<std::uint8_t>> FileSystem::ReadFile(const std::filesystem::path& file,
                                                              std::size_t maxBytes) const {
  std::error_code error;
  // Only a regular file of at most maxBytes is opened; a folder, a missing file or a larger file
  // gives nullopt.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read, such as a file truncated between file_size and read, gives nullopt rather than a
  // partial vector.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

void FileSystem::Pause() const {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

std::string FileSystem::UserName(unsigned user) const {
  return "user " + std::to_string(user);
}

bool FileSystem::SaveRunning(const std::filesystem::path&) const {
  return false;
}

std::unique_ptr<RunningSaveMark> FileSystem::MarkSaveRunning(const std::filesystem::path&) {
  return nullptr;
}

FileSystem& ActiveFileSystem() {
  // Made on first use and kept for the program's life, so the returned reference stays valid.
  static SystemFileSystem system;
  return active ? *active : system;
}

// Scopes nest: each restores the file system that was active before it, so they must end in
// reverse order of creation.
ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(active) {
  active = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
  active = previous_;
}

bool NamesStandardOutput(const std::filesystem::path& file) {
  const std::string text = file.generic_string();
  return text == "-" || text == "/dev/stdout" || text == "/dev/fd/1" || text == "/proc/self/fd/1";
}

std::string ErrorText(const std::error_code& error) {
  // Generic (errno) codes take strerror's text; codes of other categories take the category's
  // message.
  return error.category() == std::generic_category() ? std::strerror(error.value())
                                                     : error.message();
}

}  // namespace krv
