// The file system saves go through, and error texts: the same on every system.
#include <cstring>

#include "base/file_system.h"

namespace krv {
namespace {

FileSystem* active = nullptr;

}  // namespace

FileSystem& ActiveFileSystem() {
  static SystemFileSystem system;
  return active ? *active : system;
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(active) {
  active = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
  active = previous_;
}

std::string ErrorText(const std::error_code& error) {
  return error.category() == std::generic_category() ? std::strerror(error.value())
                                                     : error.message();
}

}  // namespace krv
