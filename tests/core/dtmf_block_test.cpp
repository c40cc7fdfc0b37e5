/*
 * Tests the DTMF block of the radio image. SetCommDataByDTMF writes DtmfSettings into fixed
 * offsets, and DecodeDtmfBlock reads them back into the same settings. The cases cover the byte
 * layout, packing two keys per byte, replacing out-of-range values on both sides, and completing
 * the own ID. They also check that a failed encode shows one error dialog and clears EncodeOk,
 * that an encode and decode round trip holds, and that decoding random images does not throw. The
 * fixture owns `state` and `dialogs`, and each test works on the image prepared in its
 * constructor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "image/image_codecs.h"
#include "image_test_support.h"

namespace krv {
namespace {

using test::RecordingHook;

class DtmfBlockTest : public test::ImageTest {
 protected:
  DtmfBlockTest() { PrepareImage(state); }

  DtmfSettings& Dtmf() { return state.Config().dtmf; }

  void Encode() {
    // When the encode fails, the dialog texts shown are printed so the failing check can be
    // traced.
    ASSERT_TRUE(SetCommDataByDTMF(state, dialogs)) << ::testing::PrintToString(dialogs.Texts());
  }
};

// The stored form a code reads back in: its first `length` digits, then a NUL
// when shorter than the field.
template <std::size_t N>
DtmfCodeOf<N> ReadBack(const DtmfCodeOf<N>& code) {
  std::string digits = code.digits.Str().substr(0, static_cast<std::size_t>(code.length));
  // A code filling its whole field has no room left, so it reads back without a NUL.
  if (digits.size() < N) digits += '\0';
  return {FixedText<N>(digits), code.length};
}

TEST_F(DtmfBlockTest, SettingsOwnIdKillAndStunCodes) {
  DtmfSettings& d = Dtmf();
  d.separatorCode = 15;
  d.groupCode = 11;
  d.decodeResponse = 2;
  d.preSendDelay = 7;
  d.firstDigitDelay = 250;
  d.resetTime = 100;
  d.selfId = "123";
  d.sideTone = 1;
  d.postSendDelay = 9;
  d.pauseTime = 75;
  d.killCode = {FixedText<14>("12345678901234"), 14};
  d.stunCode = {FixedText<14>("4321"), 4};
  // Pre-filled 0x55 bytes show which bytes the encoder leaves alone: 0x02E6 and 0x02EA to 0x02EC
  // stay 55 in the expected hex. The own ID goes one digit per byte at 0x02E7, the kill code fills
  // 0x02F0 to 0x02F6 with its length 0E at 0x02F7, and the stun code follows at 0x02F8 with its
  // length 04 in the last byte.
  SetImage(0x02E6, "55");
  SetImage(0x02EA, "55 55 55");
  Encode();
  EXPECT_EQ(ImageHex(0x02E0, 32),
            "0F 0B 02 07 FA 64 55 01 02 03 55 55 55 01 09 4B "
            "12 34 56 78 90 12 34 0E 43 21 00 00 00 00 00 04");

  const DtmfSettings expected = d;
  // Clearing the settings first proves every checked value comes from the image.
  d = DtmfSettings{};
  DecodeDtmfBlock(state);
  EXPECT_EQ(d.killCode, expected.killCode);  // all 14 digits: no NUL
  EXPECT_EQ(d.stunCode, ReadBack(expected.stunCode));
  EXPECT_EQ(d.selfId, expected.selfId);
  EXPECT_EQ(d.separatorCode, 15);
  EXPECT_EQ(d.groupCode, 11);
  EXPECT_EQ(d.firstDigitDelay, 250);
  EXPECT_EQ(d.pauseTime, 75);
}

TEST_F(DtmfBlockTest, PacksTwoKeysAByteAndOnlyTheDigitsInUse) {
  enum Slot { M1, M16, Kill };
  struct Row {
    Slot slot;
    std::string digits;
    int length;
    std::string bytes;  // digit bytes, then the length byte
  } rows[] = {
      {M1, "123", 3, "12 30 55 55 55 55 55 55 55 55 55 55 03"},
      {M1, "EF", 2, "EF 55 55 55 55 55 55 55 55 55 55 55 02"},  // the keys * and #
      {M1, "", 0, "55 55 55 55 55 55 55 55 55 55 55 55 00"},
      {M1, "12", 4, "12 00 55 55 55 55 55 55 55 55 55 55 04"},  // completed with 0
      {M1, "1234567890ABCDEF12345678", 24, "12 34 56 78 90 AB CD EF 12 34 56 78 18"},
      {M1, "123", 25, "55 55 55 55 55 55 55 55 55 55 55 55 00"},  // too long: length 0
      {M16, "9", 1, "90 55 55 55 55 55 55 55 55 55 55 55 01"},
      {M1, "12345", 3, "12 30 55 55 55 55 55 55 55 55 55 55 03"},  // tail beyond the length dropped
      {Kill, "12345678901234", 14, "12 34 56 78 90 12 34 0E"},
      {Kill, "123", 15, "55 55 55 55 55 55 55 00"},
  };
  // "123" with length 3 packs as 12 30, leaving the unused low nibble 0. "12" with length 4 is
  // completed with zeros to 12 00. A length past the field writes no digit bytes and a length byte
  // of 0.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.digits + "/" + std::to_string(r.length));
    // Each row starts from a fresh image and settings so that bytes from the previous row cannot
    // leak in.
    PrepareImage(state);
    Dtmf() = DtmfSettings{};
    Dtmf().selfId = "000";
    int offset = 0;
    switch (r.slot) {
      case M1:
        offset = 0x0400;
        Dtmf().memoryCode[0] = {FixedText<24>(r.digits), static_cast<std::int16_t>(r.length)};
        break;
      case M16:
        offset = 0x04F0;
        Dtmf().memoryCode[15] = {FixedText<24>(r.digits), static_cast<std::int16_t>(r.length)};
        break;
      case Kill:
        offset = 0x02F0;
        Dtmf().killCode = {FixedText<14>(r.digits), static_cast<std::int16_t>(r.length)};
        break;
    }
    // Digit bytes the code does not use keep what they held.
    const int size = r.slot == Kill ? 8 : 13;
    // The last byte, which holds the length, is not pre-filled, because the encoder always writes
    // it.
    std::fill_n(state.radioImage.begin() + offset, size - 1, std::uint8_t{0x55});
    Encode();
    EXPECT_EQ(ImageHex(offset, size), r.bytes);

    DecodeDtmfBlock(state);
    // The decoder drops a code longer than its field, leaving length 0. Otherwise it pads the
    // digits with '0' up to the length, so "12" with length 4 reads back as "1200".
    const int kept = r.length > (r.slot == Kill ? 14 : 24) ? 0 : r.length;
    std::string back = r.digits;
    back.resize(static_cast<std::size_t>(kept), '0');
    const auto& m = Dtmf().memoryCode[r.slot == M16 ? 15 : 0];
    const auto& k = Dtmf().killCode;
    EXPECT_EQ(r.slot == Kill ? k.digits.Stripped() : m.digits.Stripped(), back);
    EXPECT_EQ(r.slot == Kill ? k.length : m.length, kept);
  }
}

TEST_F(DtmfBlockTest, PacksTheSlotsWhereTheyBelong) {
  Dtmf().pttIdBeginCode = {FixedText<24>("1"), 1};
  Dtmf().pttIdEndCode = {FixedText<24>("2"), 1};
  Dtmf().stunCode = {FixedText<14>("3"), 1};
  for (std::size_t k = 0; k < 16; ++k)
    Dtmf().memoryCode[k] = {FixedText<24>(std::string(1, "0123456789ABCDEF"[k])), 1};
  Encode();
  EXPECT_EQ(ImageHex(0x0340, 32),
            "10 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 "
            "20 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00");
  EXPECT_EQ(ImageHex(0x02F8, 8), "30 00 00 00 00 00 00 01");
  for (int k = 0; k < 16; ++k) {
    const std::string hex = test::ToHex({static_cast<std::uint8_t>(k * 16)});
    EXPECT_EQ(ImageHex(0x0400 + 16 * k, 1), hex) << k;
    EXPECT_EQ(ImageHex(0x040C + 16 * k, 1), "01") << k;
  }
}

TEST_F(DtmfBlockTest, EncoderReplacesOutOfRangeSettings) {
  struct Row {
    std::int16_t separator, group, decodeResponse, firstDigitDelay;
    std::string bytes;  // 0x02E0, 0x02E1, 0x02E2, 0x02E4
  } rows[] = {
      {10, 15, 0, 0, "0A 0F 00 00"},
      {9, 9, 3, 251, "0E FF 00 00"},
      {16, 255, 2, 250, "0E FF 02 FA"},
      {14, 0, 1, 1, "0E FF 01 01"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bytes);
    Dtmf().separatorCode = r.separator;
    Dtmf().groupCode = r.group;
    Dtmf().decodeResponse = r.decodeResponse;
    Dtmf().firstDigitDelay = r.firstDigitDelay;
    Encode();
    // The row 9, 9, 3, 251 writes 0E FF 00 00: the separator, group, decode response and
    // first-digit delay are each replaced. Separators 10 and 14 and groups 15 and 255 are kept as
    // given.
    EXPECT_EQ(ImageHex(0x02E0, 3) + " " + ImageHex(0x02E4, 1), r.bytes);
  }
}

TEST_F(DtmfBlockTest, OwnIdIsCompletedAndKept) {
  struct Row {
    std::string selfId, bytes, kept;
  } rows[] = {
      {"7", "07 00 00", "700"},   {"12", "01 02 00", "120"},
      {"905", "09 00 05", "905"}, {"", "00 00 00", "000"},
      {"AB", "00 00 00", "000"},  {std::string("\0  ", 3), "00 00 00", "000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.selfId);
    Dtmf().selfId = r.selfId;
    // Shorter own IDs are completed with zeros on the right, so "12" writes 01 02 00 and becomes
    // "120". Text with a non-digit becomes "000", and the completed value is written back into the
    // settings.
    Encode();
    EXPECT_EQ(ImageHex(0x02E7, 3), r.bytes);
    EXPECT_EQ(Dtmf().selfId, FixedText<3>(r.kept));
  }
}

TEST_F(DtmfBlockTest, DecoderReplacesOutOfRangeBytes) {
  SetImage(0x02E0, "FF 09 05 00 FB");
  SetImage(0x02E7, "01 02 0A");
  SetImage(0x040C, "19");                       // M1 length 25
  SetImage(0x02F0, "12 34 FF FF FF FF FF 0F");  // kill length 15
  Dtmf().memoryCode[0] = {FixedText<24>("999"), 3};
  // Worked through: separator byte FF reads as 14, group 09 as 255, decode response 05 as 0, and
  // delay FB (251) as 0. A 0A among the own-ID bytes turns the whole own ID to "000".
  DecodeDtmfBlock(state);
  const DtmfSettings& d = Dtmf();
  EXPECT_EQ(d.separatorCode, 14);
  EXPECT_EQ(d.groupCode, 255);
  EXPECT_EQ(d.decodeResponse, 0);
  EXPECT_EQ(d.firstDigitDelay, 0);
  EXPECT_EQ(d.selfId, FixedText<3>("000"));
  EXPECT_EQ(d.memoryCode[0], (DtmfCode{FixedText<24>::NulEmpty(), 0}));
  EXPECT_EQ(d.killCode, (DtmfShortCode{FixedText<14>::NulEmpty(), 0}));
  // The image stays as the radio sent it; the radio gets the corrected
  // decode response and first-digit delay back.
  EXPECT_EQ(ImageHex(0x02E0, 5), "FF 09 05 00 FB");
  ASSERT_TRUE(SetCommDataByDTMF(state, dialogs));
  EXPECT_EQ(ImageHex(0x02E2, 1), "00");
  EXPECT_EQ(ImageHex(0x02E4, 1), "00");

  SetImage(0x02E0, "0F 0A 02 00 FA");
  SetImage(0x02E7, "07 00 09");
  // With length 5 the nibbles E, F, 1, 2, 3 are read, and the NUL after them fills the rest of the
  // 24-character field.
  SetImage(0x0400, "EF 12 30");
  SetImage(0x040C, "05");
  DecodeDtmfBlock(state);
  EXPECT_EQ(d.separatorCode, 15);
  EXPECT_EQ(d.groupCode, 10);
  EXPECT_EQ(d.decodeResponse, 2);
  EXPECT_EQ(d.firstDigitDelay, 250);
  EXPECT_EQ(d.selfId, FixedText<3>("709"));
  EXPECT_EQ(d.memoryCode[0], (DtmfCode{FixedText<24>(std::string("EF123\0", 6)), 5}));
}

TEST_F(DtmfBlockTest, EncodeFailures) {
  struct Row {
    const char* what;
    void (*spoil)(DtmfSettings&);
  } rows[] = {
      {"digit not hex",
       [](DtmfSettings& d) {
         d.memoryCode[3] = {FixedText<24>("12G"), 3};
       }},
      {"raw key *",
       [](DtmfSettings& d) {
         d.killCode = {FixedText<14>("1*"), 2};
       }},
      {"negative length", [](DtmfSettings& d) { d.stunCode.length = -1; }},
      {"pre-send delay", [](DtmfSettings& d) { d.preSendDelay = 256; }},
      {"reset time", [](DtmfSettings& d) { d.resetTime = -1; }},
      {"pause time", [](DtmfSettings& d) { d.pauseTime = 300; }},
      {"own ID sign", [](DtmfSettings& d) { d.selfId = "-12"; }},
      {"own ID point", [](DtmfSettings& d) { d.selfId = "1.5"; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PrepareImage(state);
    Dtmf() = DtmfSettings{};
    Dtmf().separatorCode = 12;
    // Each row spoils a single setting on otherwise default settings, so the failure can only come
    // from that setting.
    r.spoil(Dtmf());
    dialogs.shown.clear();
    state.EncodeOk = true;
    EXPECT_FALSE(SetCommDataByDTMF(state, dialogs));
    EXPECT_FALSE(state.EncodeOk);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataByDTMFError"});
    // After the failure the separator byte still shows 0C from this row's settings, so bytes
    // written before the failing setting are not rolled back.
    EXPECT_EQ(ImageHex(0x02E0, 1), "0C");  // written before the failure
  }
}

TEST_F(DtmfBlockTest, EncoderChangesOnlyTheOwnId) {
  test::FillFullConfiguration(state);
  Dtmf().selfId = "4";
  Dtmf().separatorCode = 3;
  // A length longer than the digits given is not padded in the settings themselves; only the own
  // ID is rewritten.
  Dtmf().memoryCode[2] = {FixedText<24>("1"), 6};
  ConfigRecord expected = state.Config();
  Encode();
  expected.dtmf.selfId = "400";
  EXPECT_EQ(state.Config(), expected);
}

TEST_F(DtmfBlockTest, EncodeThenDecodeReturnsTheRecord) {
  test::FillFullConfiguration(state);
  DtmfSettings expected = Dtmf();
  RecordingHook hook;
  hook.selected = {ProductionSection::Dtmf};
  // The hook records each block the encoder reports for the selected section, as offset and size
  // pairs. It is detached right after the encode so that only those blocks are compared.
  state.blockReport = &hook;
  Encode();
  state.blockReport = nullptr;
  EXPECT_EQ(hook.blocks,
            (std::vector<std::pair<int, int>>{{0x02E0, 32}, {0x0340, 32}, {0x0400, 256}}));

  // aniMode and the send duration travel in the option block, pttIdMode in none.
  Dtmf() = DtmfSettings{};
  Dtmf().aniMode = expected.aniMode;
  Dtmf().sendDurationIndex = expected.sendDurationIndex;
  Dtmf().pttIdMode = expected.pttIdMode;
  DecodeDtmfBlock(state);
  // Codes shorter than their field come back in their stored form, with a NUL after the digits.
  for (auto& c : expected.memoryCode) c = ReadBack(c);
  expected.pttIdBeginCode = ReadBack(expected.pttIdBeginCode);
  expected.pttIdEndCode = ReadBack(expected.pttIdEndCode);
  expected.killCode = ReadBack(expected.killCode);
  expected.stunCode = ReadBack(expected.stunCode);
  EXPECT_EQ(Dtmf(), expected);
}

TEST_F(DtmfBlockTest, DecoderSurvivesAnyImage) {
  // The fixed seed makes the fifty random images the same on every run.
  std::mt19937 random(3);
  for (int round = 0; round < 50; ++round) {
    for (auto& b : state.radioImage) b = static_cast<std::uint8_t>(random());
    EXPECT_NO_THROW(DecodeDtmfBlock(state));
    EXPECT_LE(Dtmf().decodeResponse, 2);
    EXPECT_LE(state.radioImage[0x02E4], 250);
  }
}

}  // namespace
}  // namespace krv
