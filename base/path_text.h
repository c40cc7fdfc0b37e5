#pragma once
// A path as text and back, in UTF-8 on every system: journals and messages
// hold a Chinese folder name on Windows as they do on Linux (where the bytes
// are the file system's own).

#include <filesystem>
#include <string>

namespace krv {

inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path PathFromText(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace krv
