/*
 * Converts record text between single-byte Windows-1252 and UTF-8, and keeps a registry of code
 * pages chosen by interface language. ToUtf8 maps each byte to a code point and writes it with
 * AppendUtf8; FromUtf8 walks the text with NextCodePoint and maps each code point back to one
 * byte, failing on the first it cannot place. InterfaceCodePage reads the three-slot registry
 * filled by RegisterInterfaceCodePage and falls back to the single Windows1252 instance when a
 * slot is empty or the index is out of range.
 */
#include "formats/record_code_page.h"

#include <array>

namespace krv {
namespace {

// Windows-1252 0x80..0x9F; the unassigned bytes stand for themselves.
// clang-format off
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

class Windows1252 : public RecordCodePage {
 public:
  std::string ToUtf8(std::string_view bytes) const override {
    std::string out;
    for (char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      // Bytes below 0x80 and from 0xA0 up map to the code point of the same value, so 0xE9 becomes
      // U+00E9, written as C3 A9; only 0x80..0x9F go through the table.
      AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh1252[b - 0x80] : b);
    }
    return out;
  }
  std::optional<std::string> FromUtf8(std::string_view text) const override {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
      const auto c = NextCodePoint(text, at);
      if (!c) return std::nullopt;
      // Code points equal to a byte take this path; any other is searched among the 32 table
      // entries and written as 0x80 plus its position, so every byte 0x80..0x9F comes back from
      // ToUtf8 unchanged.
      if (*c < 0x80 || (*c >= 0xA0 && *c <= 0xFF)) {
        out += static_cast<char>(*c);
        continue;
      }
      bool found = false;
      for (std::size_t i = 0; i < kHigh1252.size() && !found; ++i)
        if (kHigh1252[i] == *c) {
          out += static_cast<char>(0x80 + i);
          found = true;
        }
      if (!found) return std::nullopt;
    }
    return out;
  }
};

// Slots start null, and a null slot means the Windows-1252 fallback. The registry holds raw
// pointers and owns nothing, so a registered page must outlive its use; registering nullptr
// restores the fallback.
std::array<const RecordCodePage*, 3>& Registered() {
  static std::array<const RecordCodePage*, 3> pages{};
  return pages;
}

}  // namespace

const RecordCodePage& Windows1252CodePage() {
  static const Windows1252 page;
  return page;
}

const RecordCodePage& InterfaceCodePage(int languageIndex) {
  if (languageIndex >= 0 && languageIndex < 3)
    if (const RecordCodePage* page = Registered()[static_cast<std::size_t>(languageIndex)])
      return *page;
  return Windows1252CodePage();
}

void RegisterInterfaceCodePage(int languageIndex, const RecordCodePage* page) {
  if (languageIndex >= 0 && languageIndex < 3)
    Registered()[static_cast<std::size_t>(languageIndex)] = page;
}

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  // The caller must keep at below text.size(), because the lead byte is read before any length
  // check. Leads 0x80..0xC1 and 0xF5 up leave extra at -1 and fail.
  const auto lead = static_cast<unsigned char>(text[at]);
  int extra = -1;
  if (lead < 0x80)
    extra = 0;
  else if (lead >= 0xC2 && lead < 0xE0)
    extra = 1;
  else if (lead >= 0xE0 && lead < 0xF0)
    extra = 2;
  else if (lead >= 0xF0 && lead < 0xF5)
    extra = 3;
  if (extra < 0 || text.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
  // The mask keeps the payload bits of the lead: for C3, extra is 1 and mask 0x1F gives 3, then
  // continuation A9 adds 0x29 for (3 << 6) | 0x29 = 0xE9.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[extra] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return std::nullopt;
  // at moves only on success, so after a failure it still points at the bad lead byte.
  at += static_cast<std::size_t>(extra) + 1;
  return c;
}

// ToUtf8 passes only values up to 0xFFFF, so its output never reaches the four-byte branch.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace krv
