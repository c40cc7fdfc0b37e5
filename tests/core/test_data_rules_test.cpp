// The tuning-data fields: what a key does and what a field's text stands for.

#include <gtest/gtest.h>

#include "editors/test_data_rules.h"

namespace krv {
namespace {

// Keys: hex digits pass, with lower case raised to upper case. Codes 8 and 127 pass as they are.
// Anything else, including codes above 255, gives 0.
TEST(TestDataRules, KeysAndFieldTexts) {
  struct Key {
    unsigned code;
    char passed;
  };
  const Key keys[] = {
      {'0', '0'}, {'9', '9'}, {'A', 'A'}, {'f', 'F'}, {'a', 'A'}, {'g', 0},    {'G', 0},
      {' ', 0},   {'-', 0},   {8, 8},     {127, 127}, {200, 0},   {0x4E2D, 0},
  };
  for (const Key& k : keys) EXPECT_EQ(FilterTestDataKey(k.code), k.passed) << k.code;

  struct Text {
    const char* text;
    int value;  // -1: none
  };
  // A text is valid when it is one or two hex digits in either case. Empty, non-hex, three-digit
  // or space-led text gives no value.
  const Text texts[] = {{"1F", 0x1F}, {"1f", 0x1F}, {"7", 7},    {"FF", 255},
                        {"", -1},     {"G1", -1},   {"123", -1}, {" 1", -1}};
  for (const Text& t : texts) {
    const auto value = ParseTestByte(t.text);
    EXPECT_EQ(value ? int(*value) : -1, t.value) << t.text;
  }

  TestBlock block{};
  block[2] = 0x80;
  block[13] = 0x0A;
  // Twelve rows. The first shows block byte 2 and the last shows byte 13, each as two upper-case
  // hex digits.
  const PrintedRows rows = TestDataRows(block, kChinese);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows.front().label, "频率调整");
  EXPECT_EQ(rows.front().value, "80");
  EXPECT_EQ(rows.back().label, "12.5K CTCSS");
  EXPECT_EQ(rows.back().value, "0A");
}

}  // namespace
}  // namespace krv
