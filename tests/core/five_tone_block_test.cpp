/*
 * Checks the 5-Tone encoder and decoder against a byte image of the radio. A test sets fields in
 * the live record, encodes, and compares hex at fixed image offsets; many tests then decode and
 * compare the fields. RoundTrip clears the record and its decode time before decoding, so anything
 * matching afterwards must have come from the image. Other tests cover encode failures, which stop
 * before the 2-Tone block, block reporting to a hook, and decoding of erased and random images.
 */
#include <gtest/gtest.h>

#include <random>

#include "image/image_codecs.h"
#include "image_test_support.h"

namespace krv {
namespace {

using test::RecordingHook;

// Expected own IDs and names are built with the trailing NUL that decoding keeps when the text is
// shorter than its field.
std::string WithNul(const std::string& text) {
  return text + '\0';
}

class FiveToneBlockTest : public test::ImageTest {
 protected:
  FiveToneBlockTest() { PrepareImage(state); }

  FiveToneSettings& FiveTone() { return state.Config().fiveTone; }
  // Calls are numbered from 1 in this fixture, so call n is element n-1.
  FiveToneCode& Call(int n) { return FiveTone().specialCalls[static_cast<std::size_t>(n - 1)]; }
  // Each special call has a 32-byte slot from 0x0D00; call 7 starts at 0x0D00 + 6*32 = 0x0DC0.
  static int CallSlot(int n) { return 0x0D00 + 32 * (n - 1); }

  void Encode() {
    // An ASSERT in a void helper only leaves the helper, not the test. The dialog texts are
    // printed so a failed encode shows its message.
    ASSERT_TRUE(SetCommDataBy5Tone(state, dialogs)) << ::testing::PrintToString(dialogs.Texts());
  }
  // Encodes, then decodes from a record with nothing in it.
  void RoundTrip() {
    Encode();
    // Clearing the record and the decode time first means only the image can supply the values
    // compared afterwards.
    FiveTone() = FiveToneSettings{};
    state.Config().fiveToneDecodeTime = 0;
    DecodeFiveToneBlock(state);
  }
};

TEST_F(FiveToneBlockTest, MainSettingsAndOwnId) {
  FiveToneSettings& f = FiveTone();
  f.reservedByte = 0x11;
  f.decodeAnswer = 2;
  f.standard = 13;
  f.ownIdLength = 5;
  f.toneLength = 10;
  f.ownId = WithNul("12345");
  f.setting60307 = 250;
  f.setting60081 = 0x81;
  f.setting60308 = 0x08;
  f.setting60309 = 75;
  f.firstDigitDelay = 255;
  f.pauseTime = 0x33;
  f.pauseCode = 15;
  f.sideTone = 1;
  f.separatorDigit = 13;
  state.Config().fiveToneDecodeTime = 200;
  Encode();
  // From 0x0320: reserved 0x11, decode answer 02, standard 13 as 0D, own-ID length 05, tone length
  // 10 as 0A, then the own ID one digit per byte from 0x0325. The remaining bytes trace the other
  // settings, ending with decode time 200 as C8 at 0x0334.
  EXPECT_EQ(ImageHex(0x0320, 21), "11 02 0D 05 0A 01 02 03 04 05 00 81 08 4B FA FF 01 0D 0F 33 C8");

  struct Row {
    std::string ownId;
    int length;
    std::string bytes;
    std::string decoded;
  } rows[] = {
      {WithNul("12345"), 5, "01 02 03 04 05", WithNul("12345")},
      {std::string("\0", 1), 0, "00 00 00 00 00", WithNul("")},
      {WithNul("907"), 3, "09 00 07 00 00", WithNul("907")},
  };
  // Each row starts from a fresh image. Own-ID digits go one per byte with zeros after: "907"
  // gives 09 00 07 00 00. Length 0 writes five zeros and decodes to an ID holding only the NUL.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bytes);
    PrepareImage(state);
    f.ownId = r.ownId;
    f.ownIdLength = static_cast<std::uint8_t>(r.length);
    Encode();
    EXPECT_EQ(ImageHex(0x0323, 1), test::ToHex({static_cast<std::uint8_t>(r.length)}));
    EXPECT_EQ(ImageHex(0x0325, 5), r.bytes);
    DecodeFiveToneBlock(state);
    EXPECT_EQ(f.ownId, FixedText<6>(r.decoded));
  }
}

// Bytes that are not single digits decode as their decimal text. 00 0C FF gives "0", "12" and
// "255", which is "012255" and fills all six places. 07 0C gives "712" and still leaves room for
// the NUL.
TEST_F(FiveToneBlockTest, ForeignOwnIdBytesGiveTheirDecimalText) {
  SetImage(0x0323, "03");
  SetImage(0x0325, "00 0C FF");
  DecodeFiveToneBlock(state);
  EXPECT_EQ(FiveTone().ownId, FixedText<6>("012255"));  // no room left for the NUL
  SetImage(0x0323, "02");
  SetImage(0x0325, "07 0C");
  DecodeFiveToneBlock(state);
  EXPECT_EQ(FiveTone().ownId, FixedText<6>(WithNul("712")));
}

// The same code goes into call 7 and PTT ID end. In a slot, byte +1 is the standard, +2 the code
// length and +3 the tone length, then two digits per byte. A code is padded with E up to its
// length and to an even count, so "1E3" with length 3 packs as 1E 3E.
TEST_F(FiveToneBlockTest, CodeSlotsPadWithRepeatDigitAndKeepToStandardAndToneLength) {
  struct Row {
    std::string code;
    int length;
    int toneLength;
    std::string slot;  // bytes +1 .. +7
    std::string decoded;
  } rows[] = {
      {"1E3", 3, 7, "00 03 07 1E 3E 00 00", "1E3"},
      {"12", 4, 7, "00 04 07 12 EE 00 00", "12EE"},
      {"12345", 5, 3, "00 05 03 12 34 5E 00", "12345"},
      {"123456", 2, 10, "00 02 0A 12 00 00 00", "12"},  // cut to its length
      {"ab", 2, 0, "00 02 07 AB 00 00 00", "AB"},       // tone length 0 goes out as 7
      {"", 0, 11, "00 00 07 00 00 00 00", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code + "/" + std::to_string(r.length));
    PrepareImage(state);
    FiveToneCode& call = Call(7);
    call = FiveToneCode{};
    call.code = r.code;
    call.codeLength = static_cast<std::uint8_t>(r.length);
    call.toneLength = static_cast<std::uint8_t>(r.toneLength);
    FiveTone().pttIdEnd = call;
    Encode();
    EXPECT_EQ(ImageHex(CallSlot(7) + 1, 7), r.slot);
    // PTT ID end has the same layout from 0x0370, so its bytes +1 to +7 start at 0x0371.
    EXPECT_EQ(ImageHex(0x0371, 7), r.slot);
    DecodeFiveToneBlock(state);
    for (const FiveToneCode* c : {&Call(7), &FiveTone().pttIdEnd}) {
      EXPECT_EQ(c->code.Stripped(), r.decoded);
      EXPECT_EQ(c->codeLength, r.length);
      // Decoding gives back the stored tone length only inside 3..10; tone length 0 or 11 was
      // written as 7 and reads 7.
      EXPECT_EQ(c->toneLength, r.toneLength >= 3 && r.toneLength <= 10 ? r.toneLength : 7);
    }
  }
  // Standard and the untouched byte +0.
  PrepareImage(state);
  // Byte +0 is preset to 0x55 to show the encoder leaves it alone; byte +1 takes standard 12 as
  // 0C.
  state.radioImage[CallSlot(1)] = 0x55;
  Call(1).standard = 12;
  Encode();
  EXPECT_EQ(ImageHex(CallSlot(1), 2), "55 0C");
}

TEST_F(FiveToneBlockTest, CodesLongerThanTheirSlotStayInside) {
  // A PTT ID end code of 40 digits would run into the 2-Tone in-use bitmap at
  // 0x0380, a special call of 60 into the next slot, information code 8 of
  // 40 into the channels' PTT ID codes at 0x0600.
  FiveTone().pttIdEnd.code = std::string(40, '1');
  FiveTone().pttIdEnd.codeLength = 40;
  Call(1).code = std::string(40, '2');
  Call(1).codeLength = 60;
  Call(1).name = "NAME";
  FiveTone().infoCodes[7].code = std::string(12, '3');
  FiveTone().infoCodes[7].codeLength = 40;
  state.radioImage[CallSlot(2)] = 0x55;
  Encode();
  // The PTT ID end length is capped at 24. Its 12 packed bytes run from 0x0374 to 0x037F, so the
  // bytes from 0x0380 keep their prepared FF.
  EXPECT_EQ(ImageHex(0x0372, 1), "18");  // 24 digits
  EXPECT_EQ(ImageHex(0x037F, 5), "11 FF FF FF FF");
  // A special call's length is capped at 40 (0x28). Its 20 packed bytes span +4 to +23 and stop
  // where the name begins at +24.
  EXPECT_EQ(ImageHex(CallSlot(1) + 2, 1), "28");  // 40 digits
  // The name is padded with spaces to seven characters, followed by a zero byte.
  EXPECT_EQ(ImageHex(CallSlot(1) + 24, 8), "4E 41 4D 45 20 20 20 00");
  EXPECT_EQ(ImageHex(CallSlot(2), 1), "55");
  // Information code 8 sits at 0x0540 + 5*32 = 0x05E0, with its length byte at +2 capped at 12.
  EXPECT_EQ(ImageHex(0x05E2, 1), "0C");  // 12 digits
  EXPECT_EQ(ImageHex(0x05EF, 1), "00");
  EXPECT_EQ(ImageHex(0x0600, 1), "00");
}

// Information codes keep one digit per byte from +3 and the name from +16. Code 3 at 0x0540 reads
// function 05, answer 01, length 02, then 0A 05 for "A5".
TEST_F(FiveToneBlockTest, InformationCodes) {
  FiveToneInfoCode& info = FiveTone().infoCodes[2];
  info.function = 5;
  info.answer = 1;
  info.code = "A5";
  info.codeLength = 2;
  info.name = "AB";
  FiveTone().infoCodes[3].code = "1";
  FiveTone().infoCodes[3].codeLength = 3;  // completed with E, no extra digit
  Encode();
  EXPECT_EQ(ImageHex(0x0540, 32),
            "05 01 02 0A 05 00 00 00 00 00 00 00 00 00 00 00 "
            "41 42 20 20 20 20 20 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(ImageHex(0x0560, 7), "00 00 03 01 0E 0E 00");
  // 0x0570 is the name of information code 4, which has no name and is written as zeros.
  EXPECT_EQ(ImageHex(0x0570, 7), "00 00 00 00 00 00 00");  // empty name

  // Back: the name carries no NUL; a foreign byte above 15 gives two digits;
  // 0xFF in the first three bytes reads as 0.
  SetImage(0x0570, "41 42 00");
  // Information code 5 at 0x0580 reads function and answer 0 from FF. Its digits come from 01 as
  // "1" and 1F as "1F", giving the three characters "11F".
  SetImage(0x0580, "FF FF 03 01 1F 02");
  DecodeFiveToneBlock(state);
  EXPECT_EQ(info, (FiveToneInfoCode{5, 1, 2, FixedText<12>("A5"), FixedText<7>("AB")}));
  EXPECT_EQ(FiveTone().infoCodes[3].code, FixedText<12>("1EE"));
  EXPECT_EQ(FiveTone().infoCodes[4].function, 0);
  EXPECT_EQ(FiveTone().infoCodes[4].answer, 0);
  EXPECT_EQ(FiveTone().infoCodes[4].code, FixedText<12>("11F"));
  EXPECT_EQ(FiveTone().infoCodes[3].name, FixedText<7>("AB"));
}

// In-use flags take one bit per call from 0x0390, and a cleared bit means in use. Call 10 is bit 1
// of 0x0391, giving FD. Call 100 is bit 3 of 0x039C, giving F7.
TEST_F(FiveToneBlockTest, SpecialCallFlagsAndNames) {
  for (auto& c : FiveTone().specialCalls) c.empty = 1;
  Call(10).empty = 0;
  Call(10).name = "AB";
  Call(100).empty = 0;
  Encode();
  EXPECT_EQ(ImageHex(0x0390, 13), "FF FD FF FF FF FF FF FF FF FF FF FF F7");
  EXPECT_EQ(ImageHex(CallSlot(10) + 24, 8), "41 42 20 20 20 20 20 00");
  // Call 100 has no name, so its eight name bytes are all zero.
  EXPECT_EQ(ImageHex(CallSlot(100) + 24, 8), "00 00 00 00 00 00 00 00");
  // 0x039D to 0x039F lie past the 100 flags and keep FF.
  EXPECT_EQ(ImageHex(0x039D, 3), "FF FF FF");

  // A name of "AB" then zero keeps its NUL, seven letters fill the field, and a leading FF gives
  // the name that holds only a NUL.
  SetImage(CallSlot(10) + 24, "41 42 00");
  SetImage(CallSlot(11) + 24, "41 42 43 44 45 46 47 00");
  SetImage(CallSlot(12) + 24, "FF");
  DecodeFiveToneBlock(state);
  for (int n = 1; n <= 100; ++n) EXPECT_EQ(Call(n).empty, n == 10 || n == 100 ? 0 : 1) << n;
  EXPECT_EQ(Call(10).name, FixedText<7>(WithNul("AB")));
  EXPECT_EQ(Call(11).name, FixedText<7>("ABCDEFG"));
  EXPECT_EQ(Call(12).name, FixedText<7>::NulEmpty());
  EXPECT_EQ(Call(100).name, FixedText<7>::NulEmpty());
}

// In an erased image the length byte FF reads as 255, the code as 40 F digits and the tone length
// as 7. Information code 1 reads as all zero and no call is in use.
TEST_F(FiveToneBlockTest, ErasedImageReadsAsEmptyCallsAndLongCodes) {
  state.radioImage.fill(0xFF);
  DecodeFiveToneBlock(state);
  const FiveToneSettings& f = FiveTone();
  EXPECT_EQ(f.pttIdBegin.codeLength, 255);
  EXPECT_EQ(f.pttIdBegin.code, FixedText<40>(std::string(40, 'F')));
  EXPECT_EQ(f.pttIdBegin.toneLength, 7);
  EXPECT_EQ(f.infoCodes[0], (FiveToneInfoCode{0, 0, 0, FixedText<12>(), FixedText<7>()}));
  for (const auto& c : f.specialCalls) EXPECT_EQ(c.empty, 1);
  EXPECT_EQ(f.specialCalls[99].name, FixedText<7>::NulEmpty());
}

// Each row fills a full configuration and spoils one field. EncodeAll then returns false and
// clears EncodeOk, and the only dialog shown is the 5-Tone error.
TEST_F(FiveToneBlockTest, EncodeFailuresStopTheWrite) {
  struct Row {
    const char* what;
    void (*spoil)(FiveToneSettings&);
  } rows[] = {
      {"own ID not a digit",
       [](FiveToneSettings& f) {
         f.ownId = "1A3";
         f.ownIdLength = 3;
       }},
      {"own ID shorter than its length",
       [](FiveToneSettings& f) {
         f.ownId = WithNul("12");
         f.ownIdLength = 3;
       }},
      {"special call code",
       [](FiveToneSettings& f) {
         f.specialCalls[4].code = "12G";
         f.specialCalls[4].codeLength = 3;
       }},
      {"PTT ID code",
       [](FiveToneSettings& f) {
         f.pttIdBegin.code = "1 2";
         f.pttIdBegin.codeLength = 3;
       }},
      {"information code",
       [](FiveToneSettings& f) {
         f.infoCodes[7].code = "*";
         f.infoCodes[7].codeLength = 1;
       }},
      {"first-digit delay", [](FiveToneSettings& f) { f.firstDigitDelay = 256; }},
      {"pause time", [](FiveToneSettings& f) { f.pauseTime = -1; }},
      {"separator", [](FiveToneSettings& f) { f.separatorDigit = 300; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    test::FillFullConfiguration(state);
    r.spoil(FiveTone());
    dialogs.shown.clear();
    PrepareImage(state);
    EXPECT_FALSE(EncodeAll(state, dialogs));
    EXPECT_FALSE(state.EncodeOk);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataBy5ToneError"});
    // Bytes written before the failure stay; the 2-Tone block is never written.
    EXPECT_EQ(ImageHex(0x0322, 1), "0D");
    // 0x0300 keeps its prepared zeros.
    EXPECT_EQ(ImageHex(0x0300, 4), "00 00 00 00");
  }
}

// Out-of-range values are limited only in the image: tone length 0 and code length 30 stay as they
// were in the record.
TEST_F(FiveToneBlockTest, EncoderLeavesTheLiveRecordAlone) {
  test::FillFullConfiguration(state);
  Call(3).toneLength = 0;
  FiveTone().pttIdBegin.codeLength = 30;
  const ConfigRecord before = state.Config();
  Encode();
  EXPECT_EQ(state.Config(), before);
}

// With the FiveTone section selected, the hook records every block written, and the full record
// survives the round trip. The decode time returns as 123 even though RoundTrip zeroed it before
// decoding.
TEST_F(FiveToneBlockTest, EncodeThenDecodeReturnsTheRecord) {
  test::FillFullConfiguration(state);
  const FiveToneSettings expected = FiveTone();
  RecordingHook hook;
  hook.selected = {ProductionSection::FiveTone};
  state.blockReport = &hook;
  state.Config().fiveToneDecodeTime = 123;
  RoundTrip();
  state.blockReport = nullptr;
  EXPECT_EQ(FiveTone(), expected);
  EXPECT_EQ(state.Config().fiveToneDecodeTime, 123);

  // Reported: the three fixed areas, then flag byte and slot of every call in use.
  std::vector<std::pair<int, int>> blocks = {{0x0320, 32}, {0x0360, 32}, {0x0500, 256}};
  // Call n's flag byte is 0x0390 + (n-1)/8, so call 17 is at 0x0392. It is followed by the call's
  // 32-byte slot, and calls not in use add nothing.
  for (int n = 1; n <= 100; ++n)
    if (expected.specialCalls[static_cast<std::size_t>(n - 1)].empty == 0) {
      blocks.emplace_back(0x0390 + (n - 1) / 8, 1);
      blocks.emplace_back(CallSlot(n), 32);
    }
  EXPECT_EQ(hook.blocks, blocks);
}

// A hook that selects other sections records nothing, even with a call in use.
TEST_F(FiveToneBlockTest, NothingReportedForOtherSections) {
  RecordingHook hook;
  hook.selected = {ProductionSection::TwoTone, ProductionSection::Dtmf};
  state.blockReport = &hook;
  Call(1).empty = 0;
  Encode();
  state.blockReport = nullptr;
  EXPECT_TRUE(hook.blocks.empty());
}

TEST_F(FiveToneBlockTest, DecoderSurvivesAnyImage) {
  // The fixed seed makes all 50 images the same on every run, so a throw can be repeated.
  std::mt19937 random(620);
  for (int round = 0; round < 50; ++round) {
    // The 32-bit draw is cut to its low byte.
    for (auto& b : state.radioImage) b = static_cast<std::uint8_t>(random());
    EXPECT_NO_THROW(DecodeFiveToneBlock(state));
  }
}

}  // namespace
}  // namespace krv
