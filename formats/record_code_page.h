#pragma once
// The bytes of a record text (channel names and the rest) as UTF-8 and back,
// through the interface's code page: GBK in the Chinese interface,
// Windows-1252 otherwise. A byte the code page cannot show is written as a
// character that reads back as that byte, so that every byte survives the
// way out and back in.

#include <optional>
#include <string>
#include <string_view>

namespace krv {

class RecordCodePage {
 public:
  virtual ~RecordCodePage() = default;
  virtual std::string ToUtf8(std::string_view bytes) const = 0;
  // Nothing when the text is not UTF-8 or holds a character the code page lacks.
  virtual std::optional<std::string> FromUtf8(std::string_view text) const = 0;
};

// Windows-1252; its five unassigned bytes are U+0081, U+008D, U+008F,
// U+0090 and U+009D, as Windows writes them.
const RecordCodePage& Windows1252CodePage();

// The code page of an interface language (1 English, 2 Chinese). The core
// has Windows-1252; the program registers GBK at start, and without it the
// Chinese interface's texts pass through Windows-1252, byte for byte.
const RecordCodePage& InterfaceCodePage(int languageIndex);
void RegisterInterfaceCodePage(int languageIndex, const RecordCodePage* page);

// UTF-8 helpers for the code pages: one code point, or nothing when the text
// at that place is not UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace krv
