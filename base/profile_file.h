#pragma once
// Private profile (ini) files: read and write one key of one section as text,
// with the rules of the classic profile-file functions: section and key names
// compare without case, the first match wins, blanks around a value are
// trimmed, a value in matching quotes loses them, a missing file, section or
// key gives the default. Commas, inner quotes and semicolons are part of the
// value; a line starting with ";" is a comment.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace krv {

// The value, cut to maxChars - 1 characters (UTF-8 characters are not split),
// or nothing when the file, section or key is missing.
std::optional<std::string> ReadProfileString(const std::filesystem::path& file,
                                             const std::string& section, const std::string& key,
                                             std::size_t maxChars = 255);

// Replaces the first value of the key or adds it (and the section); the rest
// of the file is kept. The file is replaced whole (written beside it, then
// renamed), so a failed write leaves the old file. False when it failed.
bool WriteProfileString(const std::filesystem::path& file, const std::string& section,
                        const std::string& key, const std::string& value);

}  // namespace krv
