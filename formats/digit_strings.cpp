/*
 * Text helpers for the stored configuration: digit checks, clamped image bytes, hex and
 * keypad-digit mappings, list lookups that fall back to the first item, and the 5-Tone
 * repeat-digit encoding. Both encoders run ApplyRepeatRule. NormalizeFiveToneCode uses
 * RepeatDigitEncodeOwnIdForm when IsOwnIdCode finds a SelfID tag or the own ID, plain or encoded,
 * at the code's end, and RepeatDigitEncode otherwise.
 */
#include "formats/digit_strings.h"

#include <charconv>

#include "formats/frequency.h"

namespace krv {

bool IsDecimalDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::uint8_t ToImageByte(int value) {
  if (value < 0) return 255;
  if (value > 255) return 0;
  return static_cast<std::uint8_t>(value);
}

std::string HexByte(std::uint8_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  // High nibble first, in upper case: 0xA5 -> "A5".
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string DigitsToDisplay(const std::string& digits) {
  std::string out = digits;
  for (char& c : out) {
    if (c == 'E')
      c = '*';
    else if (c == 'F')
      c = '#';
  }
  return out;
}

std::string DigitsToStored(const std::string& digits) {
  std::string out = digits;
  for (char& c : out) {
    if (c == '*')
      c = 'E';
    else if (c == '#')
      c = 'F';
  }
  return out;
}

std::int32_t NumberOrDefault(const std::string& text, std::int32_t fallback) {
  if (!IsNumericText(text)) return fallback;
  const double value = ParseDecimal(text);
  // Out-of-range values give fallback instead of going through the narrowing cast; ties round to
  // even, so "2.5" -> 2 and "3.5" -> 4.
  if (value > 2147483647.0 || value < -2147483648.0) return fallback;
  return static_cast<std::int32_t>(RoundHalfEven(value));
}

std::string FileTitle(const std::string& path) {
  // Both separators count; a path with none is returned whole, and one ending in a separator gives
  // an empty title.
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ListTextOrFirst(const TextList& list, const std::string& text) {
  if (list.empty()) return {};
  for (const auto& item : list)
    if (item == text) return item;
  return list.front();
}

std::string ListItemOrFirst(const TextList& list, int index) {
  if (list.empty()) return {};
  if (index >= 0 && index < static_cast<int>(list.size()))
    return list[static_cast<std::size_t>(index)];
  return list.front();
}

int ListIndexOf(const TextList& list, const std::string& text, int fallback) {
  if (list.empty() || text.empty()) return fallback;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  // fallback is only for an empty list or empty text; a text missing from a non-empty list gives
  // 0, the item ListTextOrFirst would return.
  return 0;
}

void ListAddUnique(TextList& list, const std::string& text) {
  for (const auto& item : list)
    if (item == text) return;
  list.push_back(text);
}

namespace {

// The repeat rule over s: a character equal to the one just appended becomes
// "E". keepFrom > 0: an "E1" code copies characters from that 1-based position
// on unchanged. keep67: positions 6 and 7 are copied unchanged.
std::string ApplyRepeatRule(const std::string& s, bool e1Rule, bool keep67) {
  if (s.empty()) return {};
  std::string out(1, s[0]);
  const bool isE1 = e1Rule && s.size() >= 2 && s[0] == 'E' && s[1] == '1';
  for (std::size_t i = 2; i <= s.size(); ++i) {  // 1-based position i
    const char c = s[i - 1];
    if ((isE1 && i > 8) || (keep67 && (i == 6 || i == 7))) {
      out += c;
    } else if (c == out[i - 2]) {
      out += 'E';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string RepeatDigitEncode(const std::string& code, const std::string& previous) {
  if (code.empty()) return {};
  std::string s = StripFixedText(code);
  // "X" means no previous digit. Otherwise previous goes in front so that the code's first digit
  // is compared with it, and its output character is cut again: previous "1", code "12" -> "1E2"
  // -> "E2".
  const bool withPrevious = previous != "X";
  if (withPrevious) s = previous + s;
  std::string out = ApplyRepeatRule(s, true, false);
  if (withPrevious && !out.empty()) out.erase(0, 1);
  return out;
}

std::string RepeatDigitEncodeOwnIdForm(const std::string& code) {
  return ApplyRepeatRule(code, true, code.size() == 11);
}

bool IsOwnIdCode(const std::string& code, const std::string& ownId) {
  const std::size_t length = code.size();
  // From here on there are at least ten characters, so code[length - 6] and the five-character
  // tail always exist.
  if (length <= 9) return false;
  auto finalTest = [&]() {
    const char c = code[5];  // position 6
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  const std::string selfIdTag = "SelfID";
  if (length >= selfIdTag.size() && code.compare(length - 6, 6, selfIdTag) == 0) {
    if (length == 11) return true;
    if (length == 12) return finalTest();
    return false;
  }
  if (ownId.size() != 5) return false;
  const std::string tail = code.substr(length - 5);
  const std::string before(1, code[length - 6]);  // position length - 5
  // The tail may be the own ID as typed or repeat-encoded, alone or after the character before it:
  // own ID "12234" also matches as "12E34".
  if (tail != ownId && tail != RepeatDigitEncode(ownId, "X") &&
      tail != RepeatDigitEncode(ownId, before))
    return false;
  if (length == 10) return true;
  if (length == 11) return finalTest();
  return false;
}

std::string NormalizeFiveToneCode(const std::string& code, const std::string& ownId) {
  if (IsOwnIdCode(code, ownId)) return RepeatDigitEncodeOwnIdForm(code);
  return RepeatDigitEncode(code, "X");
}

}  // namespace krv
