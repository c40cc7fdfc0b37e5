/*
 * Supplies the bilingual captions and messages of the tuning-data window, and the helpers its
 * two-digit hex fields use. These helpers are a key filter, a parser from field text to byte, and
 * the listing of the shown bytes with their values. Captions come from a table indexed by byte
 * number.
 */
#include "editors/test_data_rules.h"

#include "app/bilingual_text.h"
#include "formats/digit_strings.h"

namespace krv {
namespace {

// The table is indexed by byte number. The empty entries are bytes 0, 1, 14 and 15, which
// IsShownTestByte hides.
constexpr BilingualText kByteCaptions[kTestByteCount] = {
    {"", ""},
    {"", ""},
    {"Frequency Adjust", "频率调整"},
    {"Higher Power", "大高功率"},
    {"High Power", "小高功率"},
    {"Middle Power", "中功率"},
    {"Low Power", "低功率"},
    {"Offset frequency of 25K", "25K频偏"},
    {"Offset frequency of 20K", "20K频偏"},
    {"Offset frequency of 12.5K", "12.5K频偏"},
    {"Microphone Sensitivity", "麦克风灵敏度"},
    {"CTCSS of 25K", "25K CTCSS"},
    {"CTCSS of 20K", "20K CTCSS"},
    {"CTCSS of 12.5K", "12.5K CTCSS"},
    {"", ""},
    {"", ""},
};

constexpr BilingualText kCaption = {"Test Data", "测试数据"};
constexpr BilingualText kLoad = {"&Load", "加载(&L)"};
constexpr BilingualText kSave = {"&Save", "保存(&S)"};
constexpr BilingualText kFilter = {"Test Data File (*.ted)", "测试数据文件 (*.ted)"};
constexpr BilingualText kTooShort = {
    "The tuning file holds fewer than 16 bytes; nothing was loaded.",
    "测试数据文件不足 16 字节，未加载任何数据。"};
constexpr BilingualText kEmptyField = {"Enter a value for \"%1\".", "请输入“%1”的值。"};

// Returns the digit value for either letter case, or -1 for any other character; callers treat -1
// as a rejection.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string TestByteCaption(int byte, int languageIndex) {
  // A byte outside the table gives an empty caption instead of reading past the array.
  if (byte < 0 || byte >= kTestByteCount) return {};
  return Pick(kByteCaptions[byte], languageIndex);
}

std::string TestDataCaption(int languageIndex) {
  return Pick(kCaption, languageIndex);
}
std::string TestDataLoadCaption(int languageIndex) {
  return Pick(kLoad, languageIndex);
}
std::string TestDataSaveCaption(int languageIndex) {
  return Pick(kSave, languageIndex);
}
std::string TestDataFileFilter(int languageIndex) {
  return Pick(kFilter, languageIndex);
}
std::string TestDataTooShortMessage(int languageIndex) {
  return Pick(kTooShort, languageIndex);
}
std::string TestDataEmptyFieldMessage(int languageIndex, int byte) {
  return FillIn(Pick(kEmptyField, languageIndex), {TestByteCaption(byte, languageIndex)});
}

char FilterTestDataKey(unsigned code) {
  // Codes above 127 are dropped. Control codes and 127 pass unchanged, so editing keys keep
  // working.
  if (code > 127) return 0;
  if (code < 32 || code == 127) return static_cast<char>(code);
  const char c = static_cast<char>(code);
  if (HexValue(c) < 0) return 0;
  // A lower-case hex letter is upper-cased; for example, code 98 ('b') returns 'B'.
  return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::optional<std::uint8_t> ParseTestByte(const std::string& text) {
  // Text of more than two digits could exceed a byte, so it is refused. For example, "fF" gives
  // 255.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<std::uint8_t>(value);
}

// Rows come in byte order 2..13, each with its caption and the byte as hex.
PrintedRows TestDataRows(const TestBlock& block, int languageIndex) {
  PrintedRows rows;
  for (int i = 0; i < kTestByteCount; ++i)
    if (IsShownTestByte(i))
      rows.push_back(
          {TestByteCaption(i, languageIndex), HexByte(block[static_cast<std::size_t>(i)])});
  return rows;
}

}  // namespace krv
