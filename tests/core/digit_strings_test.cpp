/*
 * Tests the text helpers used for radio data: wrapping ints into image bytes, two-digit hex, the
 * stored and displayed forms of keypad digits, and number parsing with a fallback. It also covers
 * file titles from Windows or POSIX paths, list lookups that fall back to the first item,
 * repeat-digit encoding, and recognising codes that carry the radio's own ID.
 */
#include <gtest/gtest.h>

#include "formats/digit_strings.h"

namespace krv {
namespace {

TEST(DigitStrings, BytesHexAndKeypadDigits) {
  // Values wrap modulo 256, so -1 gives 255 and 256 gives 0.
  EXPECT_EQ(ToImageByte(-1), 255);
  EXPECT_EQ(ToImageByte(256), 0);
  EXPECT_EQ(ToImageByte(200), 200);
  EXPECT_EQ(HexByte(10), "0A");
  EXPECT_EQ(HexByte(255), "FF");
  EXPECT_EQ(HexByte(0), "00");
  // Stored codes use E and F where the display shows the keys * and #, and the two calls map these
  // back and forth.
  EXPECT_EQ(DigitsToDisplay("12E4F"), "12*4#");
  EXPECT_EQ(DigitsToStored("12*4#"), "12E4F");
}

TEST(DigitStrings, NumbersAndFileTitles) {
  // The default comes back when the text is not wholly a number, is empty, or is too large to
  // hold, as the eleven-digit case shows.
  EXPECT_EQ(NumberOrDefault("12a", 5), 5);
  EXPECT_EQ(NumberOrDefault("", 5), 5);
  EXPECT_EQ(NumberOrDefault("7", 5), 7);
  EXPECT_EQ(NumberOrDefault("99999999999", 5), 5);
  EXPECT_EQ(FileTitle("C:\\data\\radio1.dat"), "radio1.dat");
  EXPECT_EQ(FileTitle("/home/dealer/radio1.dat"), "radio1.dat");
  EXPECT_EQ(FileTitle("radio1.dat"), "radio1.dat");
}

TEST(DigitStrings, ListHelpers) {
  const TextList empty, list = {"A", "B", "C"};
  // An empty list gives an empty string, and a text or index with no match gives the first item.
  EXPECT_EQ(ListTextOrFirst(empty, "A"), "");
  EXPECT_EQ(ListTextOrFirst(list, "B"), "B");
  EXPECT_EQ(ListTextOrFirst(list, "Z"), "A");
  EXPECT_EQ(ListItemOrFirst(empty, 0), "");
  EXPECT_EQ(ListItemOrFirst(list, 2), "C");
  EXPECT_EQ(ListItemOrFirst(list, 3), "A");
  EXPECT_EQ(ListItemOrFirst(list, -1), "A");
  // ListIndexOf returns the caller's default only for an empty list or empty text; an unknown text
  // maps to index 0.
  EXPECT_EQ(ListIndexOf(empty, "A", 9), 9);
  EXPECT_EQ(ListIndexOf(list, "", 9), 9);
  EXPECT_EQ(ListIndexOf(list, "C", 9), 2);
  EXPECT_EQ(ListIndexOf(list, "Z", 9), 0);
  TextList grow = list;
  ListAddUnique(grow, "B");
  ListAddUnique(grow, "D");
  EXPECT_EQ(grow, (TextList{"A", "B", "C", "D"}));
}

// A digit becomes E when it equals the character output before it, which starts as `previous`:
// "111" gives 1, then E, then 1 again, because 1 differs from E. Trailing blanks are dropped.
TEST(RepeatDigit, EncodesRepeatedDigitsAsE) {
  struct Case {
    std::string code, previous, out;
  } cases[] = {
      {"11223", "X", "1E2E3"},
      {"111", "X", "1E1"},
      {"55", "5", "E5"},
      {"12", "1", "E2"},
      {"", "X", ""},
      {"123  ", "X", "123"},
      {"E1999999999", "X", "E19E9E9E999"},  // from position 9 on copied unchanged
  };
  for (const auto& c : cases)
    EXPECT_EQ(RepeatDigitEncode(c.code, c.previous), c.out) << c.code << " after " << c.previous;
  // Own-ID form: an 11-character code keeps positions 6 and 7 as they are.
  EXPECT_EQ(RepeatDigitEncodeOwnIdForm("1123456A789"), "1E23456A789");
  // Here the 7 at position 8 repeats the 7 kept at position 7, so it becomes E.
  EXPECT_EQ(RepeatDigitEncodeOwnIdForm("12345AA7789"), "12345AA7E89");
}

TEST(OwnIdCode, RecognisesCodesCarryingTheOwnId) {
  struct Case {
    std::string code, ownId;
    bool own;
  } cases[] = {
      {"123456789", "56789", false},   // 9 characters or fewer
      {"12345SelfID", "", true},       // 11 with SelfID
      {"12345ASelfID", "", true},      // 12: position 6 is A
      {"123455SelfID", "", false},     // 12: position 6 is 5
      {"1234512345", "12345", true},   // 10 ending with the own ID
      {"123451E23E", "11233", true},   // ... or its repeat-digit form
      {"12345E123E", "51233", true},   // ... or that form after the digit before it
      {"12345A12345", "12345", true},  // 11: position 6 is A
      {"12345512345", "12345", false},
      {"1234567890", "1234", false},  // own ID must have 5 characters
      {"1234599999", "12345", false},
      {"123456123456", "23456", false},  // 12 without SelfID
  };
  for (const auto& c : cases) EXPECT_EQ(IsOwnIdCode(c.code, c.ownId), c.own) << c.code;
  // The short code is repeat-encoded as a whole; in the own-ID form only the part after the A
  // changes.
  EXPECT_EQ(NormalizeFiveToneCode("1122", "12345"), "1E2E");
  EXPECT_EQ(NormalizeFiveToneCode("12345A11345", "11345"), "12345A1E345");
}

}  // namespace
}  // namespace krv
