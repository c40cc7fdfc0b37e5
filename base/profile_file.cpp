/*
 * Reads and edits one key of an ini-style profile file by splitting the file into lines and
 * scanning them in order. Both functions share the line helpers. A section header turns matching
 * on at the first header whose name equals the section without regard to case, and off at the next
 * header. Key lines are matched the same way. Writing rebuilds the whole text with LF line endings
 * and hands it to WriteFileAtomically. A missing file reads as empty, so the written text then
 * holds just the new section and key.
 */
#include "base/profile_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/atomic_file.h"

namespace krv {
namespace {

// Blank, tab, CR and LF count as space; a string of nothing but these gives an empty string.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  // Each char is cast to unsigned char because tolower on a negative char value is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> ReadLines(const std::filesystem::path& file, bool& found) {
  std::ifstream in(file, std::ios::binary);
  found = static_cast<bool>(in);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // A CR left over from CRLF endings is dropped, so keys and values never end in it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // A UTF-8 byte-order mark would otherwise hide a section header on the first line; it is not
  // written back.
  if (!lines.empty() && lines.front().rfind("\xEF\xBB\xBF", 0) == 0) lines.front().erase(0, 3);
  return lines;
}

// "[name]" gives name; anything else nothing.
std::optional<std::string> SectionName(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  // Text after the first ']' is ignored: "[radio] x" gives radio, and "[ ]" gives an empty name.
  return Trim(t.substr(1, close - 1));
}

// For "key = value" lines: the key; nothing for comments and other lines.
std::optional<std::string> KeyName(const std::string& line) {
  const std::string t = Trim(line);
  // Only a ';' at the start of the trimmed line marks a comment; a line such as "=x" yields an
  // empty key.
  if (t.empty() || t[0] == ';') return std::nullopt;
  const auto eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Trim(t.substr(0, eq));
}

std::string CutCharacters(const std::string& value, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    // Bytes of the form 10xxxxxx continue a character and every other byte starts one. Example:
    // "héllo" with maxChars 2 counts h and é, stops at the first l and returns the three bytes of
    // "hé".
    if ((c & 0xC0) != 0x80) {  // start of a character
      if (chars == maxChars) return value.substr(0, i);
      ++chars;
    }
  }
  return value;
}

}  // namespace

std::optional<std::string> ReadProfileString(const std::filesystem::path& file,
                                             const std::string& section, const std::string& key,
                                             std::size_t maxChars) {
  bool found = false;
  const auto lines = ReadLines(file, found);
  bool inSection = false;
  for (const auto& line : lines) {
    if (auto name = SectionName(line)) {
      if (inSection) break;  // only the first section of that name counts
      inSection = SameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    auto k = KeyName(line);
    if (!k || !SameName(*k, key)) continue;
    // The value is everything after the first '=', so a value may itself contain '='.
    std::string value = Trim(line.substr(line.find('=') + 1));
    // Only one pair of quotes is removed, and only when both ends match: "\"a b\"" gives a b,
    // while "\"a'" keeps both quotes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // With the default of 255, at most 254 characters are kept; a maxChars of 0 keeps none.
    return CutCharacters(value, maxChars > 0 ? maxChars - 1 : 0);
  }
  return std::nullopt;
}

bool WriteProfileString(const std::filesystem::path& file, const std::string& section,
                        const std::string& key, const std::string& value) {
  bool found = false;
  auto lines = ReadLines(file, found);
  const std::string entry = key + "=" + value;
  bool inSection = false, sectionSeen = false, written = false;
  std::size_t sectionEnd = 0;  // line after the last line of the matching section
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    if (auto name = SectionName(lines[i])) {
      // Scanning ends at the header after the matching section, so a later section of the same
      // name is never touched.
      if (inSection) break;
      inSection = SameName(*name, section);
      if (inSection) {
        sectionSeen = true;
        sectionEnd = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    // Only non-blank lines move sectionEnd, so a new key goes after the section's last entry and
    // before any blank lines that separate it from the next header.
    if (!Trim(lines[i]).empty()) sectionEnd = i + 1;
    if (auto k = KeyName(lines[i]); k && SameName(*k, key)) {
      // The whole line becomes key=value as passed, with no spaces, no quotes and the new key's
      // case.
      lines[i] = entry;
      written = true;
    }
  }
  if (!written) {
    if (sectionSeen) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
      // When no section matches, the header and the key go at the end of the file.
      lines.push_back("[" + section + "]");
      lines.push_back(entry);
    }
  }
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return WriteFileAtomically(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace krv
