/*
 * Covers the band table, frequency validation and stored forms, decimal texts independent of the
 * user's locale, and the CTCSS and DCS tables. The fixture's Band() sets a band on a temp
 * ProgramState, so RangeOf(state) yields that band's limits. Its ScriptedDialogs records every
 * out-of-band warning, so each case can count them. Stored frequencies are nine digits in units of
 * 10 Hz: "445.00625" becomes 445006250 Hz, stored as 044500625.
 */
#include <gtest/gtest.h>

#include "app/band_state.h"
#include "formats/band_table.h"
#include "formats/frequency.h"
#include "formats/tone_tables.h"
#include "test_support.h"

namespace krv {
namespace {

class FormatsTest : public ::testing::Test {
 protected:
  // SetBand changes the band code, its text and the receive and transmit limits together, as the
  // image drivers test checks.
  void Band(int code) { SetBand(state, code); }
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

// Every code from 0 to 255 must give a text that parses to limits with low below high, including
// codes with no list entry, which take the default text.
TEST(BandTable, EveryCodeHasItsTextAndLimits) {
  // Walk the whole code space: the table, the shared texts and the default.
  for (int code = 0; code < 256; ++code) {
    const std::string text = BandTextForCode(code);
    const BandLimits l = ParseBandLimits(text);
    EXPECT_LT(l.rxLowMHz, l.rxHighMHz) << code;
    EXPECT_LT(l.txLowMHz, l.txHighMHz) << code;
    if (BandListIndexForCode(code) < 0 || code % 16 > 7) continue;  // 8..15 share 16..23's items
    EXPECT_EQ(BandCodeForListIndex(BandListIndexForCode(code)), code);
  }
  // Code 7 shares code 3's text, and -1 takes the default, code 48. The 32-item list maps 49 to
  // item 25 and item 10 back to code 18; code 63 has no item.
  EXPECT_EQ(BandTextForCode(7), BandTextForCode(3));
  EXPECT_EQ(BandTextForCode(48), "Rx(400 - 469.9950 MHz) Tx(400 - 469.9950 MHz)");
  EXPECT_EQ(BandTextForCode(-1), BandTextForCode(48));
  EXPECT_EQ(BandList().size(), 32u);
  EXPECT_EQ(BandListIndexForCode(49), 25);
  EXPECT_EQ(BandCodeForListIndex(10), 18);
  EXPECT_EQ(BandListIndexForCode(63), -1);
}

TEST(BandTable, RadioCodesNormalise) {
  struct Case {
    int in, out;
  } cases[] = {{0x00, 0x00}, {0x07, 0x07}, {0x08, 48}, {0x0A, 48}, {0x17, 0x17}, {0x31, 0x31},
               {0x37, 0x37}, {0x38, 48},   {0x3A, 48}, {56, 48},   {0xFF, 48}};
  // In these cases a code whose low nibble is 8 or more, and 0xFF, becomes 48, while the rest pass
  // unchanged. (56 is 0x38 again, in decimal.)
  for (const auto& c : cases) EXPECT_EQ(NormalizeBandCode(c.in), c.out) << c.in;
  EXPECT_EQ(BandTextForCode(NormalizeBandCode(8)), "Rx(400 - 469.9950 MHz) Tx(400 - 469.9950 MHz)");
}

TEST(BandTable, ParseBandText) {
  // The trailing zero in "173.99750" parses to 173.9975.
  const BandLimits l = ParseBandLimits("Rx(136 - 173.99750 MHz) Tx(144 - 145.99750 MHz)");
  EXPECT_DOUBLE_EQ(l.rxLowMHz, 136);
  EXPECT_DOUBLE_EQ(l.rxHighMHz, 173.9975);
  EXPECT_DOUBLE_EQ(l.txLowMHz, 144);
  EXPECT_DOUBLE_EQ(l.txHighMHz, 145.9975);
}

TEST(BandTable, StepsDependOnTheBand) {
  // The step list depends on the band: code 3 starts at 2.5K with 10 steps, while 49 and 8 start
  // at 5K.
  EXPECT_EQ(StepList(3).front(), "2.5K");
  EXPECT_EQ(StepList(3).size(), 10u);
  EXPECT_EQ(StepList(49).front(), "5K");
  EXPECT_EQ(StepList(49).size(), 9u);
  EXPECT_EQ(StepList(8).front(), "5K");
  EXPECT_EQ(ChannelGridUnits(2), 250);
  EXPECT_EQ(ChannelGridUnits(49), 500);
}

TEST_F(FormatsTest, ReceiveFrequenciesSnapOrClamp) {
  struct Case {
    int band;
    std::string typed, shown;
    bool warned;
  } cases[] = {
      {49, "445.00625", "445.00625", false},  // 6.25 kHz raster
      {49, "445.003", "445.00000", false},    // down to the 5 kHz grid
      {49, "445.00833", "445.00833", false},  // 8.33 kHz raster
      {49, "445.01666", "445.01666", false},
      {49, "445.02499", "445.02500", false},  // third 8.33 step ends the slot
      {49, "489.999", "489.99500", true},
      {49, "399", "400.00000", true},
      {49, "abc", "400.00000", true},
      {49, "", "400.00000", true},
      {3, "150.0025", "150.00250", false},
      {3, "150.0030", "150.00250", false},
      {2, "173.9975", "173.99750", false},
  };
  for (const auto& c : cases) {
    Band(c.band);
    // Cleared before each case, so the warning count below belongs to this case alone.
    dialogs.shown.clear();
    EXPECT_EQ(ValidateRxFreqText(c.typed, RangeOf(state), OutOfBandMessage(state, dialogs)),
              c.shown)
        << c.typed;
    EXPECT_EQ(dialogs.shown.size(), c.warned ? 1u : 0u) << c.typed;
    if (c.warned) {
      EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_FALSE(dialogs.shown[0].text.empty()) << "warning 2001 comes from the language file";
    }
  }
}

// Direction 1 puts transmit at 150 - 5 = 145, inside 144 to 145.9975, so the offset stays.
// Direction 2 puts it at 155, clamped to 145.9975, giving 145.9975 - 150 = -4.0025 and one
// warning. A non-numeric offset gives zero.
TEST_F(FormatsTest, OffsetFromTransmitSide) {
  Band(2);  // receive 136-174, transmit 144-146
  EXPECT_EQ(ComputeOffsetFromTx("5.00000", "150.00000", 1, RangeOf(state),
                                OutOfBandMessage(state, dialogs)),
            "005.00000");
  EXPECT_TRUE(dialogs.shown.empty());
  // Transmit 155 is above 145.9975: clamped, so the offset shrinks.
  EXPECT_EQ(
      ComputeOffsetFromTx("5", "150.00000", 2, RangeOf(state), OutOfBandMessage(state, dialogs)),
      "-004.00250");
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(
      ComputeOffsetFromTx("x", "150.00000", 1, RangeOf(state), OutOfBandMessage(state, dialogs)),
      "000.00000");
  Band(49);
  EXPECT_EQ(
      ComputeOffsetFromTx("10", "445.00000", 0, RangeOf(state), OutOfBandMessage(state, dialogs)),
      "010.00000");
}

// Rounding to the 10 Hz unit is half to even: 0.5 units gives 0 and 1.5 units gives 2. An empty
// text stays empty.
TEST_F(FormatsTest, StoredFrequencyForms) {
  EXPECT_EQ(FreqTextToStored("445.00625"), "044500625");
  EXPECT_EQ(FreqTextToStored("445"), "044500000");
  EXPECT_EQ(FreqTextToStored("0.000005"), "000000000");  // half to even
  EXPECT_EQ(FreqTextToStored("0.000015"), "000000002");
  EXPECT_EQ(FreqTextToStored(""), "");
  std::string problem;
  EXPECT_EQ(StoredToFreqText("044500625", state.RxLowMHz, &problem), "445.00625");
  EXPECT_EQ(StoredToFreqText("015500000", state.RxLowMHz, &problem), "155.00000");
  // All-F and all-blank stored forms read as empty frequency text, or as a zero offset, without
  // recording a problem.
  EXPECT_EQ(StoredToFreqText("FFFFFFFFF", state.RxLowMHz, &problem), "");
  EXPECT_EQ(StoredToFreqText("         ", state.RxLowMHz, &problem), "");
  EXPECT_EQ(StoredToOffsetText("000500000", &problem), "5.00000");
  EXPECT_EQ(StoredToOffsetText("FFFFFFFFF", &problem), "0.00000");
  EXPECT_EQ(StoredToOffsetText("", &problem), "0.00000");
  // None of the reads above set the problem text, so it is still empty here.
  EXPECT_EQ(problem, "");

  // A stored form that is not numeric returns "400" instead of a frequency and records "Not
  // IsNumeric"; offsets fall back to zero the same way.
  EXPECT_EQ(StoredToFreqText("04X500625", state.RxLowMHz, &problem), "400");
  EXPECT_EQ(problem, "Not IsNumeric");
  problem.clear();
  EXPECT_EQ(StoredToOffsetText("0005-0000", &problem), "0.00000");
  EXPECT_EQ(problem, "Not IsNumeric");
}

// Only "." counts as the decimal point, so "12,5" is rejected. Surrounding blanks and an exponent
// are accepted, a lone "." is not. Frequencies pad to three integer digits, offsets do not.
TEST(DecimalTexts, IgnoreTheUserLocale) {
  EXPECT_EQ(FormatFrequency(45.5), "045.50000");
  EXPECT_EQ(FormatFrequency(445.00625), "445.00625");
  EXPECT_EQ(FormatOffset(5.5), "5.50000");
  EXPECT_TRUE(IsNumericText(" 12.5 "));
  EXPECT_TRUE(IsNumericText("-1e3"));
  EXPECT_FALSE(IsNumericText("12,5"));
  EXPECT_FALSE(IsNumericText("12a"));
  EXPECT_FALSE(IsNumericText("."));
  EXPECT_DOUBLE_EQ(ParseDecimal("445.00625"), 445.00625);
  struct Case {
    double in;
    std::int64_t out;
  } rounding[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}};
  // Ties go to the even neighbour for both signs; other values round to the nearest.
  for (const auto& c : rounding) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// The 38 CTCSS tones must rise strictly. Every DCS code is three octal digits followed by N.
TEST(ToneTables, EveryEntryAndDisplayForm) {
  ASSERT_EQ(CtcssTable.size(), 38u);
  ASSERT_EQ(DcsTable.size(), 104u);
  for (std::size_t i = 1; i < CtcssTable.size(); ++i)
    EXPECT_LT(std::stod(CtcssTable[i - 1]), std::stod(CtcssTable[i])) << i;
  for (const char* code : DcsTable) {
    const std::string c = code;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[3], 'N');
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(c[static_cast<std::size_t>(k)] >= '0' && c[static_cast<std::size_t>(k)] <= '7')
          << c;
  }
  EXPECT_EQ(CtcssText(20), "136.5");
  EXPECT_EQ(CtcssText(11), "100.0");
  EXPECT_EQ(CtcssText(38), "67.0");
  // The DCS display form is the 1-based position, "--", then the code. 260 lies past the 104
  // entries and shows entry 0. ToneDisplayText shows the none text for type 0 and takes the DCS
  // index for type 2 (5 gives "6--043N").
  EXPECT_EQ(DcsDisplayText(0), "1--023N");
  EXPECT_EQ(DcsDisplayText(103), "104--526N");
  EXPECT_EQ(DcsDisplayText(83), "84--036N");
  EXPECT_EQ(DcsDisplayText(260), "1--023N");
  EXPECT_EQ(ToneDisplayText(0, 5, 5, "None"), "None");
  EXPECT_EQ(ToneDisplayText(2, 0, 5, "None"), "6--043N");
}

}  // namespace
}  // namespace krv
