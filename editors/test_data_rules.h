#pragma once
// The rules of the tuning-data window (FrmTestData) and of the command line's
// tuning verbs: which of the 16 tuning bytes are shown, their captions, and
// the two-digit hexadecimal fields that edit them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editors/editor_rules.h"
#include "state/program_state.h"

namespace krv {

constexpr int kTestByteCount = 16;

// Bytes 0, 1, 14 and 15 belong to the radio and are not shown.
constexpr bool IsShownTestByte(int byte) {
  return byte >= 2 && byte <= 13;
}

// "Frequency Adjust" / "频率调整" ...; "" for a byte that is not shown. UTF-8.
std::string TestByteCaption(int byte, int languageIndex);
// The window's caption and texts.
std::string TestDataCaption(int languageIndex);      // "Test Data"
std::string TestDataLoadCaption(int languageIndex);  // "&Load"
std::string TestDataSaveCaption(int languageIndex);  // "&Save"
std::string TestDataFileFilter(int languageIndex);   // "Test Data File (*.ted)"
std::string TestDataTooShortMessage(int languageIndex);
std::string TestDataEmptyFieldMessage(int languageIndex, int byte);

// A field's key: the character to insert (a-f become A-F), or 0 to discard it.
// Codes below 32 other than Enter (Backspace and the like) and 127 pass.
// Enter is handled by the window (the focus moves on).
char FilterTestDataKey(unsigned code);

// A field's text as its byte: one or two hexadecimal digits; none when empty
// or not hexadecimal.
std::optional<std::uint8_t> ParseTestByte(const std::string& text);

// The twelve shown bytes as the window lists them (caption, two hex digits).
PrintedRows TestDataRows(const TestBlock& block, int languageIndex);

}  // namespace krv
