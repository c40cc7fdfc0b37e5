/*
 * Checks the five-tone standards table row by row: each standard's name, its index, its default
 * tone length, and the frequency texts stored for digits 0, A and F. It then checks the fallbacks
 * for unknown names and indexes, and the info text built from a standard, first with labels given
 * directly and then with labels from the language file. Frequencies are compared as texts, so
 * forms such as "825/885" and "0.0" must come back exactly as stored. An empty text means the
 * standard gives that digit no frequency.
 */
#include <gtest/gtest.h>

#include "image/five_tone_standards.h"
#include "test_support.h"

namespace krv {
namespace {

// Rows are in table order, so row i must match kFiveToneStandards[i]. This lets one loop check the
// name list, index-to-name and name-to-index together.
TEST(FiveToneStandards, EveryEntryHasItsNameIndexToneLengthAndKeyFrequencies) {
  struct Row {
    const char* name;
    const char* toneLength;
    const char* digit0;
    const char* digitA;
    const char* digitF;
  } rows[] = {
      {"ZVEI1", "70", "2400", "2800", "680"},    {"ZVEI2", "70", "2400", "885", "2600"},
      {"ZVEI3", "70", "2200", "885", ""},        {"PZVEI", "70", "2400", "970", "680"},
      {"DZVEI", "70", "2200", "825/885", "680"}, {"PDZVEI", "70", "2200", "825", ""},
      {"CCIR1", "100", "1981", "2400", "1055"},  {"CCIR2", "70", "1981", "2400", "1055"},
      {"PCCIR", "100", "1981", "1050", ""},      {"EEA", "40", "1981", "1055", "2247"},
      {"EURO SIGNAL", "100", "979.8", "", ""},   {"NATEL", "70", "1633", "1995", "2694"},
      {"MODAT", "40", "637.5", "", ""},          {"CCITT", "70", "400.0", "1900.0", "0.0"},
  };
  // Ties the row count to kFiveToneStandardCount at compile time, so adding a standard without
  // adding a row here fails to build.
  static_assert(std::size(rows) == kFiveToneStandardCount);
  const auto names = FiveToneStandardNames();
  ASSERT_EQ(names.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    const FiveToneStandardEntry& entry = kFiveToneStandards[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(names[i], r.name);
    EXPECT_EQ(FiveToneStandardName(static_cast<int>(i)), r.name);
    // Name to index must give back i, closing the round trip with the line above.
    EXPECT_EQ(FiveToneStandardIndex(r.name), i);
    EXPECT_EQ(DefaultToneLength(r.name), r.toneLength);
    EXPECT_EQ(entry.digitFrequency[0], r.digit0);
    // Digits are stored by their hex value, so A is slot 10 and F is slot 15.
    EXPECT_EQ(entry.digitFrequency[10], r.digitA);
    EXPECT_EQ(entry.digitFrequency[15], r.digitF);
    // The stored tone length code is ms / 10 and a valid code.
    EXPECT_TRUE(IsToneLengthCode(entry.defaultToneLengthMs / 10));
  }
}

TEST(FiveToneStandards, UnknownNamesAndIndexes) {
  // Only an exact whole-name match counts. The empty name and the prefix "EURO" both fall back to
  // index 0, while the full "EURO SIGNAL" finds 10.
  EXPECT_EQ(FiveToneStandardIndex(""), 0);
  EXPECT_EQ(FiveToneStandardIndex("EURO"), 0);
  EXPECT_EQ(FiveToneStandardIndex("EURO SIGNAL"), 10);
  // 14 is one past the last entry and -1 is below the first; both fall back to the first standard,
  // while 13 still finds the last one.
  EXPECT_EQ(FiveToneStandardName(14), "ZVEI1");
  EXPECT_EQ(FiveToneStandardName(-1), "ZVEI1");
  EXPECT_EQ(FiveToneStandardName(13), "CCITT");
  // Lookup is case-sensitive, and an unknown name gives no tone length rather than the first
  // standard's.
  EXPECT_EQ(DefaultToneLength("zvei1"), std::nullopt);
  EXPECT_EQ(ToneLengthTexts(),
            (std::vector<std::string>{"30", "40", "50", "60", "70", "80", "90", "100"}));
}

TEST(FiveToneStandards, InfoTextOfAStandard) {
  const StandardInfoLabels labels{"Freq", "Len", "Group:", "Repeat:"};
  // The text has one CRLF-ended line per hex digit 0 to F, with nothing after the space when the
  // digit has no frequency. It ends with the length line and the group and repeat digits, which
  // are A and E for ZVEI3.
  EXPECT_EQ(StandardInfoText("ZVEI3", labels),
            "ZVEI3\r\nFreq(Hz)\r\n"
            "0 2200\r\n1 970\r\n2 1060\r\n3 1160\r\n4 1270\r\n5 1400\r\n6 1530\r\n7 1670\r\n"
            "8 1830\r\n9 2000\r\nA 885\r\nB \r\nC \r\nD \r\nE 2400\r\nF \r\n"
            "Len(ms) 70\r\nGroup: A\r\nRepeat: E\r\n");

  const std::string dzvei = StandardInfoText("DZVEI", labels);
  EXPECT_NE(dzvei.find("\r\nA 825/885\r\n"), std::string::npos);
  const std::string euro = StandardInfoText("EURO SIGNAL", labels);
  EXPECT_NE(euro.find("\r\n0 979.8\r\n"), std::string::npos);
  EXPECT_NE(euro.find("\r\nLen(ms) 100\r\n"), std::string::npos);
  EXPECT_NE(StandardInfoText("CCITT", labels).find("\r\nF 0.0\r\n"), std::string::npos);

  // A name that is no standard: the name and the heading only.
  EXPECT_EQ(StandardInfoText("XYZ", labels), "XYZ\r\nFreq(Hz)\r\n");
}

// The state overload must build the same text as the label overload given the labels that
// LoadStandardInfoLabels reads from the temp state's language file.
TEST(FiveToneStandards, InfoTextTakesItsLabelsFromTheLanguageFile) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  const std::string text = StandardInfoText(state, "EEA");
  const StandardInfoLabels labels = LoadStandardInfoLabels(state);
  EXPECT_FALSE(labels.toneFrequency.empty());
  // rfind with position 0 returns 0 only when the text starts with the string, so this is a
  // starts-with test.
  EXPECT_EQ(text.rfind("EEA\r\n" + labels.toneFrequency + "(Hz)\r\n", 0), 0u) << text;
  EXPECT_NE(text.find(labels.toneLength + "(ms) 40\r\n"), std::string::npos) << text;
  EXPECT_EQ(text, StandardInfoText("EEA", labels));
}

}  // namespace
}  // namespace krv
