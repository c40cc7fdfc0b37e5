/*
 * Checks the option block codec in both directions. SetCommDataByOption writes into the image the
 * configuration's option values, option extras, two DTMF fields, the power-on password and the
 * power-on message, at 0x0210, 0x0220-0x0239 and 0x03E0. DecodeOptionBlock reads the same bytes
 * back into state.Config(). Each test works on the ImageTest fixture's state and dialogs, reads
 * image bytes with ImageHex and plants them with SetImage. The tests cover round trips, bit
 * packing, text ends, values that fail and the block report.
 */
#include <gtest/gtest.h>

#include "image/image_codecs.h"
#include "image_test_support.h"

namespace krv {
namespace {

using OptionBlockTest = test::ImageTest;

TEST_F(OptionBlockTest, NewConfiguration) {
  ASSERT_TRUE(SetCommDataByOption(state, dialogs));
  EXPECT_EQ(ImageHex(0x0210, 6), "00 00 00 00 00 00");
  // All zero but 0x0232: a new configuration's DTMF send duration is index 1 (50 ms).
  EXPECT_EQ(ImageHex(0x0220, 22),
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00");
  EXPECT_EQ(ImageHex(0x0238, 1), "00");
  EXPECT_EQ(ImageHex(0x03E0, 7), "57 65 6C 63 6F 6D 65");  // "Welcome"
  // Bytes that belong to no field are left alone.
  EXPECT_EQ(ImageHex(0x0216, 10), "55 55 55 55 55 55 55 55 55 55");
  EXPECT_EQ(ImageHex(0x0236, 2), "55 55");
  EXPECT_EQ(ImageHex(0x0239, 1), "55");
  EXPECT_EQ(ImageHex(0x03E7, 1), "55");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OptionBlockTest, EveryFieldInPlaceAndBack) {
  ConfigRecord& r = state.Config();
  auto& v = r.option.optionValues;
  // Distinct values 10+k let each image byte be traced to its source. Value 5 and the packed
  // values are then set back to 0 or 1, because value 5 reads back as 0 unless its byte is exactly
  // 01, and the packed values each keep one bit.
  for (int k = 0; k < 23; ++k) v[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(10 + k);
  v[5] = 1;
  v[12] = 1, v[13] = 0, v[15] = 0, v[16] = 1, v[17] = 1;  // the packed bits
  r.optionExtra = {1, 0, 0xE2, 0xE3};
  r.dtmf.aniMode = 1;
  r.dtmf.sendDurationIndex = 5;
  r.option.powerOnPasswordEnabled = 1;
  r.option.powerOnPassword = "123456";
  r.option.powerOnMessage = "HELLO!";
  const ConfigRecord before = r;

  ASSERT_TRUE(SetCommDataByOption(state, dialogs));
  EXPECT_EQ(ImageHex(0x0210, 6), "31 32 33 34 35 36");
  // Traced layout: 0x0220-0x0223 hold values 0-3 (0A-0D). Extra 2 (E2) sits at 0x0224 and extra 3
  // (E3) at 0x022A. Value 8 (12) is at 0x022B, 0x0230 holds the packed 45, and value 14 (18) is at
  // 0x0231. The send duration index 05 is at 0x0232 and the password flag 01 at 0x0238.
  // 0x0236-0x0237 and 0x0239 keep 55.
  EXPECT_EQ(ImageHex(0x0220, 26),
            "0A 0B 0C 0D E2 0E 01 10 11 00 E3 12 13 00 14 15 45 18 05 0A 1C 1D 55 55 01 55");
  EXPECT_EQ(ImageHex(0x03E0, 7), "48 45 4C 4C 4F 21 00");
  EXPECT_EQ(state.Config(), before);  // the encoder works on a copy

  // Values 20-22 have no place in the image and keep theirs.
  r.option = {};
  // These equal the values saved in before (10+20 to 10+22), so the whole-array comparison passes
  // only if decoding leaves values 20-22 untouched.
  r.option.optionValues[20] = 30, r.option.optionValues[21] = 31, r.option.optionValues[22] = 32;
  r.optionExtra = {};
  r.dtmf.aniMode = r.dtmf.sendDurationIndex = 0;
  // Every other field was cleared just above, so each expected value below can only have come from
  // the image.
  DecodeOptionBlock(state);
  EXPECT_EQ(r.option.optionValues, before.option.optionValues);
  EXPECT_EQ(r.optionExtra, before.optionExtra);
  EXPECT_EQ(r.dtmf.aniMode, 1);
  EXPECT_EQ(r.dtmf.sendDurationIndex, 5);
  EXPECT_EQ(r.option.powerOnPasswordEnabled, 1);
  EXPECT_EQ(r.option.powerOnPassword.Str(), "123456");
  // The 00 byte after "HELLO!" reads back as a NUL that stays inside the seven-character text.
  EXPECT_EQ(r.option.powerOnMessage.Str(), std::string("HELLO!\0", 7));
}

TEST_F(OptionBlockTest, PackedBytes) {
  // In 0x0230, value 12 is bit 0, value 13 bit 1, aniMode bit 2, optionExtra[0] bit 6 and
  // optionExtra[1] bit 7. For example, C5 is bits 7, 6, 2 and 0.
  struct Case {
    int v12, v13, ani, x0, x1;
    const char* image;
  } cases30[] = {{0, 0, 0, 0, 0, "00"},
                 {1, 0, 1, 1, 1, "C5"},
                 {0, 1, 0, 0, 0, "02"},
                 {0, 0, 0, 1, 0, "40"},
                 {1, 1, 1, 0, 1, "87"}};
  for (const auto& c : cases30) {
    SCOPED_TRACE(c.image);
    ConfigRecord& r = state.Config();
    r.option.optionValues[12] = static_cast<std::int16_t>(c.v12);
    r.option.optionValues[13] = static_cast<std::int16_t>(c.v13);
    r.dtmf.aniMode = static_cast<std::int16_t>(c.ani);
    r.optionExtra[0] = static_cast<std::uint8_t>(c.x0);
    r.optionExtra[1] = static_cast<std::uint8_t>(c.x1);
    ASSERT_TRUE(SetCommDataByOption(state, dialogs));
    EXPECT_EQ(ImageHex(0x0230, 1), c.image);
    // Filling the fields with 9 first means any field the decoder skipped would fail its check.
    r.option.optionValues[12] = r.option.optionValues[13] = r.dtmf.aniMode = 9;
    r.optionExtra[0] = r.optionExtra[1] = 9;
    DecodeOptionBlock(state);
    EXPECT_EQ(r.option.optionValues[12], c.v12);
    EXPECT_EQ(r.option.optionValues[13], c.v13);
    EXPECT_EQ(r.dtmf.aniMode, c.ani);
    EXPECT_EQ(r.optionExtra[0], c.x0);
    EXPECT_EQ(r.optionExtra[1], c.x1);
  }

  // In 0x0233, value 15 is bit 0, value 16 bit 1 and value 17 bit 3. 04 and F4 decode to all zero,
  // so bit 2 and the high nibble are ignored on reading.
  struct Bits {
    const char* image;
    int v15, v16, v17;
  } cases33[] = {
      {"0B", 1, 1, 1}, {"04", 0, 0, 0}, {"F4", 0, 0, 0}, {"09", 1, 0, 1}, {"02", 0, 1, 0}};
  for (const auto& c : cases33) {
    SCOPED_TRACE(c.image);
    auto& v = state.Config().option.optionValues;
    SetImage(0x0233, c.image);
    DecodeOptionBlock(state);
    EXPECT_EQ(v[15], c.v15);
    EXPECT_EQ(v[16], c.v16);
    EXPECT_EQ(v[17], c.v17);
  }
  auto& v = state.Config().option.optionValues;
  v[15] = 1, v[16] = 0, v[17] = 1;
  // Values 1, 0, 1 set bits 0 and 3, which gives 09.
  ASSERT_TRUE(SetCommDataByOption(state, dialogs));
  EXPECT_EQ(ImageHex(0x0233, 1), "09");
  // Bits 3-5 of 0x0230 carry nothing.
  SetImage(0x0230, "38");
  DecodeOptionBlock(state);
  // The sum is 0 only if decoding masks out bits 3-5 of 0x38.
  EXPECT_EQ(v[12] + v[13] + state.Config().dtmf.aniMode, 0);
}

// Byte 0x0226 decodes to 1 only when it is exactly 01. Both 02 and FF give 0, not their low bit.
TEST_F(OptionBlockTest, ValueFiveAboveOneReadsAsZero) {
  const std::pair<const char*, int> cases[] = {{"00", 0}, {"01", 1}, {"02", 0}, {"FF", 0}};
  for (const auto& [image, value] : cases) {
    SetImage(0x0226, image);
    DecodeOptionBlock(state);
    EXPECT_EQ(state.Config().option.optionValues[5], value) << image;
  }
}

// Trailing spaces encode as 00 bytes. On reading, the first 00 or FF becomes a NUL and every
// position after it comes back as a space.
TEST_F(OptionBlockTest, TextsEndAtZeroOrFF) {
  struct Case {
    const char* message;  // as configured
    const char* image;
    std::string readBack;
  } cases[] = {
      {"AB     ", "41 42 00 00 00 00 00", std::string("AB\0    ", 7)},
      {"ABCDEFG", "41 42 43 44 45 46 47", "ABCDEFG"},
      {"", "00 00 00 00 00 00 00", std::string("\0      ", 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    state.Config().option.powerOnMessage = c.message;
    ASSERT_TRUE(SetCommDataByOption(state, dialogs));
    EXPECT_EQ(ImageHex(0x03E0, 7), c.image);
    DecodeOptionBlock(state);
    EXPECT_EQ(state.Config().option.powerOnMessage.Str(), c.readBack);
  }

  // A password that starts with 0xFF is NUL-empty; 0xFF ends it anywhere.
  SetImage(0x0210, "FF 31 32 33 34 35");
  DecodeOptionBlock(state);
  EXPECT_EQ(state.Config().option.powerOnPassword, FixedText<6>::NulEmpty());
  SetImage(0x0210, "31 32 FF 33 34 35");
  DecodeOptionBlock(state);
  EXPECT_EQ(state.Config().option.powerOnPassword.Str(), std::string("12\0   ", 6));
}

// Each case starts from a fresh configuration, spoils one field and sets EncodeOk, so the test can
// see the encoder clear it. Exactly one message must be shown. optionExtra[1] sits at bit 7, so 2
// there would weigh 256.
TEST_F(OptionBlockTest, ValueThatDoesNotFitFailsAndStops) {
  struct Case {
    const char* what;
    void (*spoil)(ConfigRecord&);
  } cases[] = {
      {"value 3 = 256", [](ConfigRecord& r) { r.option.optionValues[3] = 256; }},
      {"value 0 = -1", [](ConfigRecord& r) { r.option.optionValues[0] = -1; }},
      {"packed 0x0230 above 255", [](ConfigRecord& r) { r.optionExtra[1] = 2; }},
      {"sendDurationIndex = -1", [](ConfigRecord& r) { r.dtmf.sendDurationIndex = -1; }},
      {"powerOnPasswordEnabled = 300",
       [](ConfigRecord& r) { r.option.powerOnPasswordEnabled = 300; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScriptedDialogs shown;
    NewConfiguration(state, shown);
    shown.shown.clear();
    c.spoil(state.Config());
    PrepareImage(state);
    state.EncodeOk = true;
    EXPECT_FALSE(SetCommDataByOption(state, shown));
    EXPECT_FALSE(state.EncodeOk);
    EXPECT_EQ(shown.Texts(), std::vector<std::string>{"SetCommDataByOptionError"});
    EXPECT_EQ(ImageHex(0x03E0, 7), "00 00 00 00 00 00 00");  // the rest stays unwritten
  }
}

// Nothing is reported until the hook's selection includes Options. Then both ranges come: 48 bytes
// from 0x0210 (through 0x023F) and 16 from 0x03E0.
TEST_F(OptionBlockTest, ReportsBothRangesWhenOptionsAreSelected) {
  test::RecordingHook hook;
  state.blockReport = &hook;
  hook.selected = {ProductionSection::Channels};
  ASSERT_TRUE(SetCommDataByOption(state, dialogs));
  EXPECT_TRUE(hook.blocks.empty());
  hook.selected = {ProductionSection::Options};
  ASSERT_TRUE(SetCommDataByOption(state, dialogs));
  EXPECT_EQ(hook.blocks, (std::vector<std::pair<int, int>>{{0x0210, 48}, {0x03E0, 16}}));
}

}  // namespace
}  // namespace krv
