#pragma once
// Small shared routines: image bytes, hex digits, the E/F keypad digits, 5-Tone
// repeat digits and own-ID codes, and list conveniences.

#include <cstdint>
#include <string>
#include <vector>

#include "base/fixed_text.h"

namespace krv {

// A non-empty text of the digits 0-9 only.
bool IsDecimalDigits(const std::string& text);
std::uint8_t ToImageByte(int value);                     // 0..255 as is, negative 255, above 255 0
std::string HexByte(std::uint8_t value);                 // "0A"
std::string DigitsToDisplay(const std::string& digits);  // E -> *, F -> #
std::string DigitsToStored(const std::string& digits);   // * -> E, # -> F
std::int32_t NumberOrDefault(const std::string& text, std::int32_t fallback);
std::string FileTitle(const std::string& path);  // part after the last separator

using TextList = std::vector<std::string>;
std::string ListTextOrFirst(const TextList& list, const std::string& text);
std::string ListItemOrFirst(const TextList& list, int index);
int ListIndexOf(const TextList& list, const std::string& text, int fallback);
void ListAddUnique(TextList& list, const std::string& text);

// 5-Tone repeat digit: a digit equal to the one before it becomes E.
std::string RepeatDigitEncode(const std::string& code, const std::string& previous = "X");
std::string RepeatDigitEncodeOwnIdForm(const std::string& code);
bool IsOwnIdCode(const std::string& code, const std::string& ownId);
std::string NormalizeFiveToneCode(const std::string& code, const std::string& ownId);

}  // namespace krv
