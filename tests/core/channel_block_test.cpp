/*
 * Round-trips channel records through the radio image. Each test fills the fixture's channel table
 * with SetChannels, lays out a fresh image with PrepareImage, and packs it with Encode. It checks
 * the bytes with ImageHex, then unpacks with DecodeChannelBlocks and looks records up with Find.
 * Memory channel n owns a 32-byte block at 0x2000 + (n-1)*0x20, PA, PB and the VFO have blocks
 * below 0x0300, and presence and scan-skip bitmaps sit at 0x0100. Tests that edit the image with
 * SetImage between the two calls show how the decoder treats values the encoder never writes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image/image_codecs.h"
#include "image_test_support.h"
#include "model/channel_table.h"

namespace krv {
namespace {

class ChannelBlockTest : public test::ImageTest {
 protected:
  // Builds a record the encoder treats as in use; the default rx packs to 04 45 00 00, which later
  // tests look for as the sign that a block was written.
  static ChannelRecord Channel(int number, const char* rx = "044500000") {
    ChannelRecord ch = MakeEmptyChannel(number);
    ch.inUse = 1;
    ch.rxFrequency = rx;
    return ch;
  }
  // EncodeOk is set to true first, so the failure tests can see the encoder clear it; the
  // encoder's own return value is passed through.
  bool Encode() {
    state.EncodeOk = true;
    return SetCommDataByFrequency(state, dialogs);
  }
  const ChannelRecord& Slot(int slot) const {
    return state.Channels()[static_cast<std::size_t>(slot)];
  }
  // Returns null when the number has no slot or its slot lies at or past channelCount, so a
  // channel the decoder dropped is not found among stale slots beyond the count.
  const ChannelRecord* Find(int number) const {
    const int slot = FindChannelIndex(state.live, number);
    return slot >= 0 && slot < state.Config().channelCount ? &Slot(slot) : nullptr;
  }
  // Builds the name a decoded record is expected to hold: a name shorter than the 7-byte field
  // gains a NUL, so "CH1" becomes "CH1\0" while "ABCDEFG" stays as it is.
  static std::string NameWithNul(const std::string& name) {
    return name.size() < 7 ? name + '\0' : name;
  }
};

// The image keeps the first eight digits of each 9-digit text as packed BCD, rx at block+0 and
// offset at block+4, and drops the last digit; decoding restores it as the cases show, e.g. 62
// gives 625, 83 gives 833 and 24 gives 240.
TEST_F(ChannelBlockTest, PackedFrequenciesAndTheRestoredTenHzDigit) {
  struct Case {
    const char *rx, *offset, *imageRx, *imageOffset, *readRx, *readOffset;
  } cases[] = {
      {"044500625", "000000000", "04 45 00 62", "00 00 00 00", "044500625", "000000000"},
      {"044500833", "000000000", "04 45 00 83", "00 00 00 00", "044500833", "000000000"},
      {"044501875", "000500000", "04 45 01 87", "00 05 00 00", "044501875", "000500000"},
      {"044501666", "000000625", "04 45 01 66", "00 00 00 62", "044501666", "000000625"},
      {"044501250", "000012500", "04 45 01 25", "00 00 12 50", "044501250", "000012500"},
      {"044501240", "000000000", "04 45 01 24", "00 00 00 00", "044501240", "000000000"},
      // A short text is padded with "0" on the right.
      {"0445", "000000000", "04 45 00 00", "00 00 00 00", "044500000", "000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rx);
    ChannelRecord ch = Channel(1, c.rx);
    ch.offset = c.offset;
    SetChannels({ch});
    PrepareImage(state);
    ASSERT_TRUE(Encode());
    EXPECT_EQ(ImageHex(0x2000, 4), c.imageRx);
    EXPECT_EQ(ImageHex(0x2004, 4), c.imageOffset);
    DecodeChannelBlocks(state);
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Find(1)->rxFrequency.Str(), c.readRx);
    EXPECT_EQ(Find(1)->offset.Str(), c.readOffset);
  }
}

// Each case sets some fields on a named channel and checks bytes 9 to 15 of its block. A DCS index
// above 255 keeps its low byte in byte 14 (tx) or 15 (rx) and sets 0x20 in byte 9 (tx) or 10 (rx),
// so 260 gives 04 and 300 gives 2C.
TEST_F(ChannelBlockTest, FlagBytesPackFieldByFieldAndReadBack) {
  struct Case {
    const char* what;
    std::function<void(ChannelRecord&)> set;
    const char* bytes9to15;
  } cases[] = {
      {"defaults", [](ChannelRecord&) {}, "00 00 00 00 00 00 00"},
      {"plus, power 1", [](ChannelRecord& c) { c.offsetDirection = 2, c.txPower = 1; },
       "00 07 00 00 00 00 00"},
      {"minus", [](ChannelRecord& c) { c.offsetDirection = 1; }, "00 02 00 00 00 00 00"},
      {"tx DCS 260", [](ChannelRecord& c) { c.txDcsIndex = 260; }, "20 00 00 00 00 04 00"},
      {"rx DCS 300", [](ChannelRecord& c) { c.rxDcsIndex = 300; }, "00 20 00 00 00 00 2C"},
      {"byte 9 fields",
       [](ChannelRecord& c) {
         c.txInhibit = 1, c.reverse = 1, c.bandwidth = 2, c.txToneInvert = 1, c.pttIdDecode = 1;
       },
       "5B 00 00 00 00 00 00"},
      {"byte 10 fields",
       [](ChannelRecord& c) {
         c.rxToneInvert = 1, c.compander = 1, c.talkAround = 1, c.txPower = 2;
       },
       "00 D8 00 00 00 00 00"},
      {"byte 11 fields",
       [](ChannelRecord& c) { c.txToneType = 2, c.rxToneType = 1, c.dtmfCodeIndex = 15; },
       "00 00 F6 00 00 00 00"},
      {"CTCSS and DCS indices",
       [](ChannelRecord& c) {
         c.txCtcssIndex = 37, c.rxCtcssIndex = 20, c.txDcsIndex = 83, c.rxDcsIndex = 103;
       },
       "00 00 00 25 14 53 67"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelRecord ch = Channel(1);
    ch.name = "CH1";
    c.set(ch);
    SetChannels({ch});
    PrepareImage(state);
    ASSERT_TRUE(Encode());
    EXPECT_EQ(ImageHex(0x2009, 7), c.bytes9to15);

    DecodeChannelBlocks(state);
    // The decoder fills the High fields from those flag bits, which equals index / 256: 1 for 260
    // and 300, 0 for 83 and 103.
    ChannelRecord expected = ch;
    expected.txDcsIndexHigh = static_cast<std::int16_t>(ch.txDcsIndex / 256);
    expected.rxDcsIndexHigh = static_cast<std::int16_t>(ch.rxDcsIndex / 256);
    expected.name = NameWithNul("CH1");
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(*Find(1), expected);
  }
}

// Channel 3's block at 0x2040 shows the single-byte fields: step at byte 8, signalling and the
// two-tone and five-tone codes at bytes 16 to 18, busy lock and spare99 at 26 and 27, and both PTT
// ID modes sharing byte 28 (fiveTonePttId 12 high nibble, dtmfPttId 3 low, giving C3), followed by
// squelch mode and scrambler.
TEST_F(ChannelBlockTest, RemainingBytesAndOddImageValues) {
  ChannelRecord ch = Channel(3);
  ch.step = 8, ch.signalling = 3, ch.twoToneCode = 31, ch.fiveToneCode = 99;
  ch.busyLock = 2, ch.spare99 = 199, ch.dtmfPttId = 3, ch.fiveTonePttId = 12;
  ch.squelchMode = 3, ch.scrambler = 8;
  SetChannels({ch});
  PrepareImage(state);
  ASSERT_TRUE(Encode());
  EXPECT_EQ(ImageHex(0x2040, 32),
            "04 45 00 00 00 00 00 00 08 00 00 00 00 00 00 00 03 1F 63 00 00 00 00 00 00 00 02 C7 "
            "C3 03 08 00");

  // txPower 3 reads as 2; direction code 1 reads as none.
  SetImage(0x2040 + 10, "0D");
  DecodeChannelBlocks(state);
  ASSERT_NE(Find(3), nullptr);
  EXPECT_EQ(Find(3)->txPower, 2);
  EXPECT_EQ(Find(3)->offsetDirection, 0);
  // Overwriting byte 10 leaves byte 28 alone, so both PTT ID modes still read as encoded.
  EXPECT_EQ(Find(3)->dtmfPttId, 3);
  EXPECT_EQ(Find(3)->fiveTonePttId, 12);
}

// Present and skip bitmaps are 32 bytes each at 0x0100 and 0x0120, left at FF except where a
// channel clears its bit: channel 1 clears bit 0 of byte 0, channel 31 bit 6 of byte 3, and PA and
// PB bits 0 and 1 of byte 0x19. A cleared skip bit means scanSkip 0, and channels 32 and 200 and
// the VFO get no bits.
TEST_F(ChannelBlockTest, PresentAndSkipBitmaps) {
  struct Case {
    int number, scanSkip;
    int bitmapByte;  // -1: the channel has no bits
    const char *present, *skip;
    int block;
  } cases[] = {
      {1, 0, 0x00, "FE", "FE", 0x2000},
      {31, 0, 0x03, "BF", "BF", 0x23C0},
      {31, 1, 0x03, "BF", "FF", 0x23C0},
      {32, 0, -1, "", "", 0x23E0},
      {200, 0, -1, "", "", 0x38E0},
      {kChannelPA, 0, 0x19, "FE", "FE", 0x0280},
      {kChannelPB, 1, 0x19, "FD", "FF", 0x0260},
      {kChannelVFO, 0, -1, "", "", 0x02C0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.number << " skip " << c.scanSkip);
    ChannelRecord ch = Channel(c.number);
    ch.scanSkip = static_cast<std::int16_t>(c.scanSkip);
    SetChannels({ch});
    PrepareImage(state);
    ASSERT_TRUE(Encode());
    std::vector<std::uint8_t> bitmaps(64, 0xFF);
    if (c.bitmapByte >= 0) {
      bitmaps[static_cast<std::size_t>(c.bitmapByte)] = test::Hex(c.present)[0];
      bitmaps[static_cast<std::size_t>(32 + c.bitmapByte)] = test::Hex(c.skip)[0];
    }
    EXPECT_EQ(ImageHex(0x0100, 64), test::ToHex(bitmaps));
    EXPECT_EQ(ImageHex(c.block, 4), "04 45 00 00");

    DecodeChannelBlocks(state);
    // Only channels with a present bit are read back, plus the VFO, whose block is read without
    // one; channels 32 and 200 are encoded but then not found.
    const bool readBack = c.bitmapByte >= 0 || c.number == kChannelVFO;
    ASSERT_EQ(Find(c.number) != nullptr, readBack);
    if (readBack && c.number != kChannelVFO) {
      EXPECT_EQ(Find(c.number)->scanSkip, c.scanSkip);
    }
  }
}

// Names fill 7 bytes at block+19, padded with spaces on write and all zero when empty; reading
// gives all 7 characters with a NUL in place of the first padding byte after the text, so " A B"
// keeps its leading and inner spaces.
TEST_F(ChannelBlockTest, Names) {
  struct Case {
    std::string name;
    const char* image;
    std::string readBack;  // all 7 characters
  } cases[] = {
      {"CH1", "43 48 31 20 20 20 20", std::string("CH1\0   ", 7)},
      {"", "00 00 00 00 00 00 00", std::string("\0      ", 7)},
      {std::string("\0      ", 7), "00 00 00 00 00 00 00", std::string("\0      ", 7)},
      {"ABCDEFG", "41 42 43 44 45 46 47", "ABCDEFG"},
      {" A B", "20 41 20 42 20 20 20", std::string(" A B\0  ", 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    ChannelRecord ch = Channel(1);
    ch.name = c.name;
    SetChannels({ch});
    PrepareImage(state);
    ASSERT_TRUE(Encode());
    EXPECT_EQ(ImageHex(0x2000 + 19, 7), c.image);
    DecodeChannelBlocks(state);
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Find(1)->name.Str(), c.readBack);
  }
}

// Codes take 5 bytes per memory channel from 0x0600, one hex digit per byte, so 5 is at 0x0614, 31
// at 0x0696 and 200 at 0x09E3; short codes are padded with 0 and lower-case digits read back in
// upper case.
TEST_F(ChannelBlockTest, PttIdCodes) {
  struct Case {
    int number;
    const char* code;
    int at;
    const char *image, *readBack;
  } cases[] = {
      {1, "12A", 0x0600, "01 02 0A 00 00", "12A00"},
      {1, "", 0x0600, "00 00 00 00 00", "00000"},
      {5, "fedcb", 0x0614, "0F 0E 0D 0C 0B", "FEDCB"},
      {31, "98765", 0x0696, "09 08 07 06 05", "98765"},
      {200, "ABCDE", 0x09E3, "0A 0B 0C 0D 0E", nullptr},  // not read back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ChannelRecord ch = Channel(c.number);
    ch.pttIdCode = c.code;
    SetChannels({ch});
    PrepareImage(state);
    ASSERT_TRUE(Encode());
    EXPECT_EQ(ImageHex(c.at, 5), c.image);
    DecodeChannelBlocks(state);
    // Channel 200 has no present bit, so Find would give null and is not called for it.
    if (c.readBack) {
      EXPECT_EQ(Find(c.number)->pttIdCode.Str(), c.readBack);
    }
  }

  // A byte above 15 reads as 0; the image stays as the radio sent it, and
  // the radio is given the corrected code back.
  SetChannels({Channel(1)});
  PrepareImage(state);
  ASSERT_TRUE(Encode());
  SetImage(0x0600, "01 1F 02 10 0F");
  DecodeChannelBlocks(state);
  EXPECT_EQ(Find(1)->pttIdCode.Str(), "1020F");
  EXPECT_EQ(ImageHex(0x0600, 5), "01 1F 02 10 0F");
  ASSERT_TRUE(Encode());
  EXPECT_EQ(ImageHex(0x0600, 5), "01 00 02 00 0F");

  // PA, PB and the VFO have no code.
  ChannelRecord pa = Channel(kChannelPA), pb = Channel(kChannelPB), vfo = Channel(kChannelVFO);
  pa.pttIdCode = pb.pttIdCode = vfo.pttIdCode = "12345";
  SetChannels({pa, pb, vfo});
  PrepareImage(state);
  // Fills all 200 five-byte code slots with 0x55 so any byte the encoder writes there shows up in
  // the loop below.
  std::fill(state.radioImage.begin() + 0x0600, state.radioImage.begin() + 0x09E8, 0x55);
  ASSERT_TRUE(Encode());
  for (int at = 0x0600; at < 0x09E8; ++at)
    ASSERT_EQ(state.radioImage[static_cast<std::size_t>(at)], 0x55) << at;
}

// The VFO with FF bytes and channel 1 with a non-decimal digit are dropped, but channel 2's bad
// offset only reads as zeros, so it alone remains.
TEST_F(ChannelBlockTest, DecoderDropsChannelsWithoutFrequency) {
  SetChannels({Channel(1), Channel(2), Channel(kChannelVFO)});
  PrepareImage(state);
  ASSERT_TRUE(Encode());
  SetImage(0x02C0, "FF FF FF FF");  // VFO: no frequency
  SetImage(0x2000, "0A 45 00 00");  // channel 1: not a decimal number
  SetImage(0x2024, "FF FF FF FF");  // channel 2: offset not a number
  DecodeChannelBlocks(state);
  ASSERT_EQ(state.Config().channelCount, 1);
  EXPECT_EQ(Slot(0).number, 2);  // the dropped channel 1 takes no slot
  EXPECT_EQ(Slot(0).offset.Str(), "000000000");
  EXPECT_EQ(Find(kChannelVFO), nullptr);
}

TEST_F(ChannelBlockTest, DecoderListsByNumberAndKeepsTheSlotsOtherFields) {
  ChannelRecord vfo = Channel(kChannelVFO), pa = Channel(kChannelPA);
  vfo.scanSkip = 1;
  // The channels are given out of number order, so decoding must sort them, while each slot keeps
  // the unimaged fields of the record that sat there before.
  SetChannels({vfo, Channel(kChannelPB), Channel(5), pa, Channel(1)});
  PrepareImage(state);
  ASSERT_TRUE(Encode());

  // Fields without a place in the image come from the record in the slot filled.
  ChannelRecord& first = state.Channels()[0];
  first.pttId = 1, first.extraDisplay = 4, first.reserved41 = 7, first.reserved59 = 9;
  // Slot 4 holds channel 1 before decoding and the VFO after, so these values show what the VFO
  // inherits.
  state.Channels()[4].scanSkip = 1;
  state.Channels()[4].pttIdCode = "ABCDE";
  state.Channels()[2].pttIdCode = "77777";
  DecodeChannelBlocks(state);

  ASSERT_EQ(state.Config().channelCount, 5);
  const int order[] = {1, 5, kChannelPA, kChannelPB, kChannelVFO};
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Slot(slot).number, order[slot]) << slot;
  EXPECT_EQ(Slot(0).pttId, 1);
  EXPECT_EQ(Slot(0).extraDisplay, 4);
  EXPECT_EQ(Slot(0).reserved41, 7);
  EXPECT_EQ(Slot(0).reserved59, 9);
  EXPECT_EQ(Slot(0).pttIdCode.Str(), "00000");  // memory channel: from the image
  EXPECT_EQ(Slot(2).pttIdCode.Str(), "77777");  // PA: kept
  EXPECT_EQ(Slot(4).scanSkip, 1);               // VFO: kept, it has no skip bit
  EXPECT_EQ(Slot(4).pttIdCode.Str(), "ABCDE");
}

// Channel 2 is spoiled in one way per case between two good channels; the encoder must stop at it,
// show one error dialog and leave channel 3's block as prepared.
TEST_F(ChannelBlockTest, FailuresShowTheMessageAndWriteNothingOutside) {
  struct Case {
    const char* what;
    std::function<void(ChannelRecord&)> spoil;
  } cases[] = {
      {"rx not hex", [](ChannelRecord& c) { c.rxFrequency = "04X500000"; }},
      {"offset not hex", [](ChannelRecord& c) { c.offset = "0005X0000"; }},
      {"number 0", [](ChannelRecord& c) { c.number = 0; }},
      {"number 204", [](ChannelRecord& c) { c.number = 204; }},
      {"number -3", [](ChannelRecord& c) { c.number = -3; }},
      {"step 256", [](ChannelRecord& c) { c.step = 256; }},
      {"CTCSS -1", [](ChannelRecord& c) { c.txCtcssIndex = -1; }},
      {"DCS -1", [](ChannelRecord& c) { c.rxDcsIndex = -1; }},
      {"PTT ID modes above 255", [](ChannelRecord& c) { c.dtmfPttId = 16, c.fiveTonePttId = 15; }},
      {"PTT ID code not hex", [](ChannelRecord& c) { c.pttIdCode = "12G"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelRecord bad = Channel(2);
    c.spoil(bad);
    SetChannels({Channel(1), bad, Channel(3)});
    PrepareImage(state);
    const RadioImage prepared = state.radioImage;
    dialogs.shown.clear();
    EXPECT_FALSE(Encode());
    EXPECT_FALSE(state.EncodeOk);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataByFrequencyError"});
    EXPECT_EQ(ImageHex(0x2000, 4), "04 45 00 00");  // written before the failure
    EXPECT_EQ(ImageHex(0x2040, 4), "00 00 00 00");  // the encoder stopped
    // For an out-of-range number, nothing but channel 1's block and the bitmaps may differ from
    // the prepared image, so the bad record wrote nowhere.
    if (bad.number < 1 || bad.number > kChannelCapacity) {
      RadioImage expected = prepared;
      std::copy(state.radioImage.begin() + 0x2000, state.radioImage.begin() + 0x2020,
                expected.begin() + 0x2000);
      std::copy(state.radioImage.begin() + 0x0100, state.radioImage.begin() + 0x0140,
                expected.begin() + 0x0100);
      EXPECT_EQ(state.radioImage, expected);
    }
  }

  // A channel count beyond the table is refused before anything is read.
  SetChannels({Channel(1)});
  state.Config().channelCount = kChannelCapacity + 1;
  dialogs.shown.clear();
  EXPECT_FALSE(Encode());
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataByFrequencyError"});
}

// Nothing is reported while no section is selected; with Channels selected the hook gets the
// bitmap area and the blocks and rows of memory channels 1 and 5, but nothing for PA or the VFO.
TEST_F(ChannelBlockTest, ReportsBlocksAndRowsOfMemoryChannels) {
  test::RecordingHook hook;
  state.blockReport = &hook;
  SetChannels({Channel(1), Channel(5), Channel(kChannelPA), Channel(kChannelVFO)});
  PrepareImage(state);
  ASSERT_TRUE(Encode());
  EXPECT_TRUE(hook.blocks.empty());
  EXPECT_TRUE(hook.rows.empty());

  hook.selected = {ProductionSection::Channels};
  ASSERT_TRUE(Encode());
  EXPECT_EQ(hook.blocks,
            (std::vector<std::pair<int, int>>{{0x0100, 64}, {0x2000, 32}, {0x2080, 32}}));
  EXPECT_EQ(hook.rows, (std::vector<int>{1, 5}));
}

// Encoding must leave the full live configuration untouched, and decoding must rebuild all 34
// entries in number order.
TEST_F(ChannelBlockTest, FullTableRoundTripWithoutTouchingTheConfiguration) {
  test::FillFullConfiguration(state);
  const Configuration original = state.live;
  PrepareImage(state);
  ASSERT_TRUE(Encode());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(state.live.record, original.record);
  EXPECT_EQ(state.live.channels, original.channels);

  DecodeChannelBlocks(state);
  ASSERT_EQ(state.Config().channelCount, 34);  // channels 1..31, PA, PB, VFO
  for (int slot = 0; slot < 34; ++slot) {
    const ChannelRecord& got = Slot(slot);
    SCOPED_TRACE(testing::Message() << "channel " << got.number);
    // Slots 0 to 30 hold channels 1 to 31, and slots 31 to 33 hold PA, PB and the VFO, whose
    // numbers follow one another.
    const int number = slot < 31 ? slot + 1 : kChannelPA + (slot - 31);
    ASSERT_EQ(got.number, number);
    ChannelRecord expected = original.channels[static_cast<std::size_t>(number - 1)];
    // What the image does not carry comes from the record that was in the slot.
    const ChannelRecord& before = original.channels[static_cast<std::size_t>(slot)];
    expected.pttId = before.pttId;
    expected.extraDisplay = before.extraDisplay;
    expected.reserved41 = before.reserved41;
    expected.reserved43 = before.reserved43;
    expected.reserved45 = before.reserved45;
    expected.reserved59 = before.reserved59;
    expected.reserved75 = before.reserved75;
    // PA, PB and the VFO carry no PTT ID code, and the VFO has no skip bit, so those values also
    // come from the slot's old record.
    if (!IsMemoryChannel(number)) expected.pttIdCode = before.pttIdCode;
    if (number == kChannelVFO) expected.scanSkip = before.scanSkip;
    expected.name = NameWithNul(expected.name.Stripped());
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace krv
