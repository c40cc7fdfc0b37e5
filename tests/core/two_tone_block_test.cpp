/*
 * Checks the two-tone part of the radio image. SetCommDataBy2Tone writes the live settings into
 * the image, and DecodeTwoToneBlock reads them back into the live record. The main settings sit in
 * 32 bytes from 0x0300, an in-use bitmap in 4 bytes from 0x0380, and each of the 32 entries in a
 * 16-byte slot from 0x0B00. Each test sets fields, encodes and compares image bytes, then clears
 * the record and decodes to prove the round trip; further tests cover failure, repair and
 * random-image cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "image/image_codecs.h"
#include "image_test_support.h"

namespace krv {
namespace {

using test::RecordingHook;

class TwoToneBlockTest : public test::ImageTest {
 protected:
  TwoToneBlockTest() {
    PrepareImage(state);
    // Every entry starts empty, so only the entries a test sets are in use.
    for (auto& c : TwoTone().codes) c.empty = 1;
  }

  TwoToneSettings& TwoTone() { return state.Config().twoTone; }
  // Entries are numbered from 1 here, while codes is indexed from 0.
  TwoToneCode& Entry(int n) { return TwoTone().codes[static_cast<std::size_t>(n - 1)]; }
  // Entry 1 starts at 0x0B00 and entry 32 at 0x0CF0.
  static int Slot(int n) { return 0x0B00 + 16 * (n - 1); }

  void Encode() {
    ASSERT_TRUE(SetCommDataBy2Tone(state, dialogs)) << ::testing::PrintToString(dialogs.Texts());
  }
};

TEST_F(TwoToneBlockTest, MainSettingsSwapByteOrders) {
  TwoToneSettings& t = TwoTone();
  // Sequence A-B with A = 321.7 Hz and B = 928.1 Hz.
  t.firstTone = 3217;
  t.secondTone = 9281;
  t.firstDivider = 14920;
  t.secondDivider = 5171;
  t.toneA = 3217;
  t.toneB = 9281;
  t.toneC = 6265;
  t.toneD = 20438;
  t.decodeAnswer = 2;
  t.setting60045 = 0x2D;
  t.setting60046 = 0x2E;
  t.setting60047 = 0x2F;
  t.setting60048 = 0x14;
  t.setting60307 = 0xFA;
  t.sideTone = 1;
  t.sequence = 14;
  Encode();
  // The first four words are little-endian (3217 = 0x0C91 gives 91 0C), and the tones A to D from
  // 0x0310 are big-endian (6265 = 0x1879 gives 18 79). Bytes 0x0308 to 0x030F hold the one-byte
  // settings, ending with side tone and sequence.
  EXPECT_EQ(ImageHex(0x0300, 8), "91 0C 41 24 48 3A 33 14");
  EXPECT_EQ(ImageHex(0x0310, 4), "0C 91 24 41");
  EXPECT_EQ(ImageHex(0x0300, 32),
            "91 0C 41 24 48 3A 33 14 02 2D 2E 2F 14 FA 01 0E "
            "0C 91 24 41 18 79 4F D6 00 00 00 00 00 00 00 00");

  const TwoToneSettings expected = t;
  // Clearing the record before decoding makes every matching field come from the image.
  t = TwoToneSettings{};
  DecodeTwoToneBlock(state);
  t.codes = expected.codes;  // entries: their own test
  EXPECT_EQ(t, expected);
}

TEST_F(TwoToneBlockTest, DecoderRepairsOnlyTheSequence) {
  // 0x030E is the side tone and 0x030F the sequence. Side tone 2 is kept as read, while the
  // out-of-range sequence 15 becomes 0 and a sequence of 14 is kept.
  SetImage(0x030E, "02 0F");
  DecodeTwoToneBlock(state);
  EXPECT_EQ(TwoTone().sideTone, 2);
  EXPECT_EQ(TwoTone().sequence, 0);
  SetImage(0x030F, "0E");
  DecodeTwoToneBlock(state);
  EXPECT_EQ(TwoTone().sequence, 14);
}

TEST_F(TwoToneBlockTest, EntrySlotAndName) {
  // Tone 1 = 321.7 Hz, no tone 2.
  Entry(3) = {0, 1865, 0, 3217, 0, FixedText<7>("AB")};
  Entry(4) = {1, 0x1234, 0x5678, 0x9ABC, 0xDEF0, FixedText<7>()};  // written though empty
  Entry(5).name = "ABCDEFG";
  Encode();
  // Dividers and tones are little-endian (1865 = 0x0749 gives 49 07), the name is padded with
  // spaces to seven bytes, and byte 15 is 0.
  EXPECT_EQ(ImageHex(Slot(3), 16), "49 07 00 00 91 0C 00 00 41 42 20 20 20 20 20 00");
  EXPECT_EQ(ImageHex(Slot(4), 16), "34 12 78 56 BC 9A F0 DE 00 00 00 00 00 00 00 00");
  EXPECT_EQ(ImageHex(Slot(5) + 8, 8), "41 42 43 44 45 46 47 00");

  SetImage(Slot(5) + 15, "58");  // byte 15 is never read
  // A 0xFF byte after 'A' ends the name: the decoded name is 'A' followed by a NUL, and the 'B'
  // after it is dropped.
  SetImage(Slot(6) + 8, "41 FF 42");
  DecodeTwoToneBlock(state);
  EXPECT_EQ(Entry(3), (TwoToneCode{0, 1865, 0, 3217, 0, FixedText<7>("AB")}));
  EXPECT_EQ(Entry(4), (TwoToneCode{1, 0x1234, 0x5678, 0x9ABC, 0xDEF0, FixedText<7>::NulEmpty()}));
  EXPECT_EQ(Entry(5).name, FixedText<7>("ABCDEFG"));
  EXPECT_EQ(Entry(6).name, FixedText<7>(std::string("A\0", 2)));
}

TEST_F(TwoToneBlockTest, InUseBitmap) {
  struct Row {
    // Entry n owns bit (n - 1) % 8 of byte (n - 1) / 8, and a cleared bit marks it in use; entry 5
    // clears bit 4 of byte 0, giving EF.
    std::vector<int> inUse;
    std::string bitmap;
  } rows[] = {
      {{}, "FF FF FF FF"},
      {{5}, "EF FF FF FF"},
      {{1, 9}, "FE FE FF FF"},
      {{8, 32}, "7F FF FF 7F"},
      {{17, 18, 19, 20, 21, 22, 23, 24}, "FF FF 00 FF"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bitmap);
    // Each row starts from a fresh image with all entries empty.
    PrepareImage(state);
    for (auto& c : TwoTone().codes) c.empty = 1;
    for (int n : r.inUse) Entry(n).empty = 0;
    Encode();
    EXPECT_EQ(ImageHex(0x0380, 4), r.bitmap);
    DecodeTwoToneBlock(state);
    for (int n = 1; n <= 32; ++n) {
      const bool used = std::find(r.inUse.begin(), r.inUse.end(), n) != r.inUse.end();
      EXPECT_EQ(Entry(n).empty, used ? 0 : 1) << n;
    }
  }
}

TEST_F(TwoToneBlockTest, AnInUseFlagOtherThanZeroOrOneFails) {
  TwoTone().firstTone = 3217;
  Entry(1).empty = 0;
  Entry(2).empty = -1;  // would clear entry 3's bit
  const TwoToneSettings before = TwoTone();
  // Encoding stops at the bad flag. The main block and entry 1's bitmap bit are already written,
  // but the live record stays as it was.
  EXPECT_FALSE(SetCommDataBy2Tone(state, dialogs));
  EXPECT_FALSE(state.EncodeOk);
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataBy2ToneError"});
  EXPECT_EQ(ImageHex(0x0300, 2), "91 0C");  // written before the failure
  EXPECT_EQ(ImageHex(0x0380, 1), "FE");
  EXPECT_EQ(TwoTone(), before);

  dialogs.shown.clear();
  // The failure cleared EncodeOk, so it is reset before the second try with flag 2.
  state.EncodeOk = true;
  Entry(2).empty = 2;
  EXPECT_FALSE(SetCommDataBy2Tone(state, dialogs));
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataBy2ToneError"});
}

TEST_F(TwoToneBlockTest, EncodeThenDecodeReturnsTheRecord) {
  test::FillFullConfiguration(state);
  Entry(2).name = std::string("AB\0CD", 5);  // a NUL ends the name
  Entry(4).name = "";
  // Sequence 15 is out of range and decodes as 0.
  TwoTone().sequence = 15;
  TwoToneSettings expected = TwoTone();
  RecordingHook hook;
  // The hook is set to record the two-tone section and is detached right after encoding.
  hook.selected = {ProductionSection::TwoTone};
  state.blockReport = &hook;
  Encode();
  state.blockReport = nullptr;
  EXPECT_EQ(TwoTone(), expected);  // the live record is not touched

  TwoTone() = TwoToneSettings{};
  DecodeTwoToneBlock(state);
  expected.codes[1].name = "AB";
  expected.codes[3].name = FixedText<7>::NulEmpty();
  expected.sequence = 0;
  EXPECT_EQ(TwoTone(), expected);

  // Expected writes: the 32-byte main block, then, for each entry in use and in entry order, its
  // bitmap byte and its 16-byte slot.
  std::vector<std::pair<int, int>> blocks = {{0x0300, 32}};
  for (int n = 1; n <= 32; ++n)
    if (expected.codes[static_cast<std::size_t>(n - 1)].empty == 0) {
      blocks.emplace_back(0x0380 + (n - 1) / 8, 1);
      blocks.emplace_back(Slot(n), 16);
    }
  EXPECT_EQ(hook.blocks, blocks);
}

TEST_F(TwoToneBlockTest, DecoderSurvivesAnyImage) {
  // A fixed seed makes the 50 random images the same on every run.
  std::mt19937 random(2);
  for (int round = 0; round < 50; ++round) {
    for (auto& b : state.radioImage) b = static_cast<std::uint8_t>(random());
    EXPECT_NO_THROW(DecodeTwoToneBlock(state));
    // Whatever the image holds, the decoded sequence never exceeds 14.
    EXPECT_LE(TwoTone().sequence, 14);
  }
}

}  // namespace
}  // namespace krv
