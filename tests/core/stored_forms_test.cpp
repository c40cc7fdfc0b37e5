/*
 * Checks the stored byte layouts of ConfigRecord and ChannelRecord. StoreConfigRecord gives 8597
 * bytes and StoreChannelRecord 108, with each member at a fixed offset, and the Load functions
 * give back an equal record. Loading and then storing must return any input bytes unchanged, and
 * inputs one byte short are refused.
 */
#include <gtest/gtest.h>

#include "model/stored_forms.h"
#include "test_support.h"

namespace krv {
namespace {

using test::Hex;
using test::ToHex;

// Copies n bytes from offset at; the caller keeps at + n within b.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
  return {b.begin() + static_cast<std::ptrdiff_t>(at),
          b.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

// Each offset below is a section start plus a member offset. The sections start at: DTMF 9, 2-Tone
// 536, 5-Tone 1104, option 6711, scan 6772, alert 6786, channel count 6798, and the 14-byte book
// entries at 6800.
TEST(StoredForms, ConfigRecordMembersSitAtTheirOffsets) {
  ConfigRecord r;
  r.modelName = "KRV620";
  r.bandCode = 0x0131;
  r.dtmf.memoryCode[1].digits = "12";
  r.dtmf.memoryCode[1].length = 2;
  r.dtmf.pttIdBeginCode.length = 0x0102;
  r.dtmf.killCode.digits = "K";
  r.dtmf.stunCode.length = 7;
  r.dtmf.aniMode = 1;
  r.dtmf.selfId = "987";
  r.dtmf.separatorCode = 14;
  r.dtmf.sideTone = 0x0506;
  r.twoTone.firstTone = 0x0C91;
  r.twoTone.toneA = 0x0C91;
  r.twoTone.setting60048 = 0x33;
  r.twoTone.codes[0].empty = 1;
  r.twoTone.codes[0].tone1Divider = 0x3A48;
  r.twoTone.codes[31].name = "LAST";
  r.fiveTone.toneLength = 7;
  r.fiveTone.ownId = "12345";
  r.fiveTone.separatorDigit = 13;
  r.fiveTone.infoCodes[0].code = "A5";
  r.fiveTone.pttIdBegin.codeLength = 4;
  r.fiveTone.pttIdEnd.empty = 1;
  r.fiveTone.specialCalls[99].name = "END";
  r.option.optionValues[22] = 0x0102;
  r.option.powerOnMessage = "Welcome";
  r.option.powerOnPassword = "123456";
  r.scan.lookBackTimeA = 5;
  r.scan.priority2Channel = 0x77;
  r.alert.alarmMode = 0x44;
  r.alert.loneWorkerTime = 5;
  r.channelCount = 203;
  r.commBook[0].position = 0;
  r.commBook[0].callId = "12345";
  r.commBook[127].name = "BOOK";
  r.fiveToneDecodeTime = 2;
  r.optionExtra = {1, 2, 3, 4};

  // 8597 = 8592 (6800 + 128 book entries of 14 bytes) + 1 byte of decode time + 4 bytes of
  // optionExtra.
  const auto b = StoreConfigRecord(r);
  ASSERT_EQ(b.size(), 8597u);
  // Texts are padded with 20, and single-byte members take one byte. Two-byte numbers are stored
  // low byte first, except the 2-Tone first tone and tone 1 divider, which go high byte first.
  // Entries are 26 bytes per DTMF memory code, 17 per 2-Tone code and 53 per special call.
  struct Case {
    std::size_t offset;
    std::string hex;
  } cases[] = {
      {0, "4B 52 56 36 32 30 20"},  // "KRV620 "
      {7, "31 01"},                 // band code, little-endian
      {9 + 26, "31 32 20"},         // memory code 2 digits
      {9 + 26 + 24, "02 00"},       // its length
      {9 + 416 + 24, "02 01"},      // PTT ID begin length
      {9 + 468, "4B 20"},           // kill code
      {9 + 484 + 14, "07 00"},      // stun length
      {9 + 500, "01 00"},           // aniMode
      {9 + 506, "39 38 37"},        // selfId
      {9 + 509, "0E 00"},           // separatorCode
      {9 + 525, "06 05"},           // sideTone
      {536 + 0, "0C 91"},           // first tone, high byte first
      {536 + 12, "91 0C"},          // tone A, low byte first
      {536 + 23, "33"},
      {536 + 24, "01 00 3A 48"},  // entry 1: empty, tone 1 divider high first
      {536 + 24 + 31 * 17 + 10, "4C 41 53 54 20 20 20"},
      {1104 + 4, "07"},  // tone length
      {1104 + 5, "31 32 33 34 35 20"},
      {1104 + 23, "0D 00"},      // separator digit
      {1104 + 25 + 3, "41 35"},  // info code 1 code
      {1104 + 201 + 4, "04"},    // PTT ID begin code length
      {1104 + 254, "01 00"},     // PTT ID end empty
      {1104 + 307 + 99 * 53 + 46, "45 4E 44"},
      {6711 + 44, "02 01"},  // option value 22
      {6711 + 46, "57 65 6C 63 6F 6D 65"},
      {6711 + 55, "31 32 33 34 35 36"},
      {6772 + 3, "05"},
      {6772 + 13, "77"},
      {6786, "44"},
      {6786 + 11, "05"},
      {6798, "CB 00"},  // channel count 203
      {6800 + 2, "31 32 33 34 35"},
      {6800 + 127 * 14 + 7, "42 4F 4F 4B"},
      {8592, "02 01 02 03 04"},
  };
  for (const auto& c : cases) {
    const auto want = Hex(c.hex);
    EXPECT_EQ(ToHex(Slice(b, c.offset, want.size())), c.hex) << "at offset " << c.offset;
  }
  // Loading the stored bytes must give back the same record, so every member set above survives
  // both directions.
  const auto back = LoadConfigRecord(b);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, r);
}

TEST(StoredForms, ChannelRecordIs108BytesAtTheListedOffsets) {
  ChannelRecord c;
  c.number = 203;
  c.inUse = 1;
  c.scanSkip = 1;
  c.rxFrequency = "044500625";
  c.offset = "000500000";
  c.name = "CH1";
  c.step = 3;
  c.offsetDirection = 2;
  c.txToneType = 1;
  c.signalling = 3;
  c.pttId = 1;
  c.dtmfCodeIndex = 15;
  c.pttIdDecode = 1;
  c.pttIdCode = "12A00";
  // The 108 bytes hold the 2-byte number, inUse and scanSkip, then two 9-digit frequency texts
  // from 6 and a 7-byte name from 24. Two-byte fields follow, and the 5-character PTT ID code
  // fills 103 to 107.
  const auto b = StoreChannelRecord(c);
  ASSERT_EQ(b.size(), 108u);
  struct Case {
    std::size_t offset;
    std::string hex;
  } cases[] = {
      {0, "CB 00 01 00 01 00"},
      {6, "30 34 34 35 30 30 36 32 35"},
      {15, "30 30 30 35 30 30 30 30 30"},
      {24, "43 48 31 20 20 20 20"},
      {31, "03 00"},
      {47, "02 00"},
      {61, "01 00"},
      {73, "03 00"},
      {81, "01 00"},
      {93, "0F 00"},
      {101, "01 00"},
      {103, "31 32 41 30 30"},
  };
  for (const auto& k : cases) {
    const auto want = Hex(k.hex);
    EXPECT_EQ(ToHex(Slice(b, k.offset, want.size())), k.hex) << "at offset " << k.offset;
  }
  const auto back = LoadChannelRecord(b);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, c);
}

TEST(StoredForms, AnyBytesRoundTripUnchanged) {
  std::vector<std::uint8_t> bytes(kConfigRecordStoredSize);
  // i * 131 + 7 mod 256 gives varied bytes, so any field that a load or store normalised would
  // show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  const auto record = LoadConfigRecord(bytes);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(StoreConfigRecord(*record), bytes);

  std::vector<std::uint8_t> channel(kChannelRecordStoredSize);
  // 255 - i for i below 108 stays within byte range.
  for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<std::uint8_t>(255 - i);
  EXPECT_EQ(StoreChannelRecord(*LoadChannelRecord(channel)), channel);
}

TEST(StoredForms, ShortInputIsRefused) {
  // 8596 and 107 are one byte short of the stored sizes 8597 and 108.
  EXPECT_FALSE(LoadConfigRecord(std::vector<std::uint8_t>(8596)).has_value());
  EXPECT_FALSE(LoadChannelRecord(std::vector<std::uint8_t>(107)).has_value());
}

}  // namespace
}  // namespace krv
