// A full configuration through the radio image and back: what the image
// carries comes back unchanged, and a second trip changes nothing at all.

#include <gtest/gtest.h>

#include "files/new_configuration.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "model/configuration_ops.h"
#include "test_support.h"

namespace krv {
namespace {

// The channels a radio can hold in the transferred range: memory channels 1-31,
// PA, PB and the VFO, every field filled.
Configuration RadioSizedConfiguration(ProgramState& state) {
  // Fills state.live; the copy below is then packed to the channels the radio holds.
  test::FillFullConfiguration(state);
  Configuration c = state.live;
  int slot = 0;
  for (int i = 0; i < kChannelCapacity; ++i) {
    const ChannelRecord& ch = state.live.channels[static_cast<std::size_t>(i)];
    // Keeps memory channels up to 31 and every number above kMemoryChannelCount. Kept channels are
    // packed to the front in their order. Slots past the count keep their copied contents but are
    // not counted.
    if (ch.number <= 31 || ch.number > kMemoryChannelCount)
      c.channels[static_cast<std::size_t>(slot++)] = ch;
  }
  // The count is the number kept, so every loop bounded by channelCount sees only those channels.
  c.record.channelCount = static_cast<std::int16_t>(slot);
  return c;
}

// Fields a channel block carries.
void ExpectSameCarriedChannel(const ChannelRecord& a, const ChannelRecord& b) {
  SCOPED_TRACE("channel " + std::to_string(a.number));
  EXPECT_EQ(a.number, b.number);
  if (a.number != kChannelVFO) {
    EXPECT_EQ(a.scanSkip, b.scanSkip);
  }
  EXPECT_EQ(a.rxFrequency, b.rxFrequency);
  EXPECT_EQ(a.offset, b.offset);
  // Names are compared stripped, so a difference only in padding is not a failure.
  EXPECT_EQ(a.name.Stripped(), b.name.Stripped());
  // A braced list in a range-for must hold a single type, so every member listed has the same
  // type. A carried field of another type needs its own check.
  for (auto field : {&ChannelRecord::step,
                     &ChannelRecord::txInhibit,
                     &ChannelRecord::bandwidth,
                     &ChannelRecord::txToneInvert,
                     &ChannelRecord::offsetDirection,
                     &ChannelRecord::txPower,
                     &ChannelRecord::talkAround,
                     &ChannelRecord::rxToneInvert,
                     &ChannelRecord::compander,
                     &ChannelRecord::txToneType,
                     &ChannelRecord::rxToneType,
                     &ChannelRecord::txCtcssIndex,
                     &ChannelRecord::rxCtcssIndex,
                     &ChannelRecord::txDcsIndex,
                     &ChannelRecord::rxDcsIndex,
                     &ChannelRecord::signalling,
                     &ChannelRecord::twoToneCode,
                     &ChannelRecord::fiveToneCode,
                     &ChannelRecord::reverse,
                     &ChannelRecord::scrambler,
                     &ChannelRecord::dtmfPttId,
                     &ChannelRecord::fiveTonePttId,
                     &ChannelRecord::squelchMode,
                     &ChannelRecord::dtmfCodeIndex,
                     &ChannelRecord::busyLock,
                     &ChannelRecord::spare99,
                     &ChannelRecord::pttIdDecode})
    EXPECT_EQ(a.*field, b.*field);
  // pttIdCode is compared only for memory channels.
  if (IsMemoryChannel(a.number)) {
    EXPECT_EQ(a.pttIdCode, b.pttIdCode);
  }
}

TEST(ImageRoundTrip, FullConfigurationSurvivesDecodeEncodeDecode) {
  test::TempDir dir;
  test::ScriptedDialogs dialogs;
  ProgramState source = test::MakeState(dir);
  NewConfiguration(source, dialogs);
  source.live = RadioSizedConfiguration(source);
  const Configuration original = source.live;
  ASSERT_TRUE(EncodeDocument(source, source));
  const RadioImage first = source.radioImage;

  // A read: a new configuration decodes the radio's image.
  ProgramState read = test::MakeState(dir);
  NewConfiguration(read, dialogs);
  read.radioImage = first;
  // Decoding replaces read.live with what the image holds, and that becomes the decoded
  // configuration.
  DecodeIntoDocument(read.radioImage, read);
  const Configuration decoded = read.live;

  // Counts must match before the loop, which walks the original's count.
  ASSERT_EQ(decoded.record.channelCount, original.record.channelCount);
  for (int i = 0; i < original.record.channelCount; ++i)
    ExpectSameCarriedChannel(decoded.channels[static_cast<std::size_t>(i)],
                             original.channels[static_cast<std::size_t>(i)]);
  const ConfigRecord& a = decoded.record;
  const ConfigRecord& b = original.record;
  EXPECT_EQ(a.scan, b.scan);
  EXPECT_EQ(a.alert, b.alert);
  EXPECT_EQ(a.optionExtra, b.optionExtra);
  // Only the first 20 option values are compared.
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(a.option.optionValues[static_cast<std::size_t>(k)],
              b.option.optionValues[static_cast<std::size_t>(k)])
        << k;
  EXPECT_EQ(a.option.powerOnMessage.Stripped(), b.option.powerOnMessage.Stripped());
  EXPECT_EQ(a.option.powerOnPassword.Stripped(), b.option.powerOnPassword.Stripped());
  EXPECT_EQ(a.option.powerOnPasswordEnabled, b.option.powerOnPasswordEnabled);
  // Only the first `length` digits of a memory code are compared with the decoded ones. The
  // lengths themselves must match.
  for (std::size_t k = 0; k < 16; ++k) {
    EXPECT_EQ(a.dtmf.memoryCode[k].length, b.dtmf.memoryCode[k].length) << k;
    EXPECT_EQ(a.dtmf.memoryCode[k].digits.Stripped(),
              b.dtmf.memoryCode[k].digits.Str().substr(
                  0, static_cast<std::size_t>(b.dtmf.memoryCode[k].length)))
        << k;
  }
  EXPECT_EQ(a.dtmf.killCode.digits.Stripped(), b.dtmf.killCode.digits.Stripped());
  EXPECT_EQ(a.dtmf.selfId, b.dtmf.selfId);
  EXPECT_EQ(a.dtmf.groupCode, b.dtmf.groupCode);
  EXPECT_EQ(a.dtmf.pauseTime, b.dtmf.pauseTime);
  EXPECT_EQ(a.twoTone.toneD, b.twoTone.toneD);
  EXPECT_EQ(a.twoTone.sequence, b.twoTone.sequence);
  for (std::size_t k = 0; k < 32; ++k) {
    EXPECT_EQ(a.twoTone.codes[k].empty, b.twoTone.codes[k].empty) << k;
    EXPECT_EQ(a.twoTone.codes[k].tone2Divider, b.twoTone.codes[k].tone2Divider) << k;
    EXPECT_EQ(a.twoTone.codes[k].name.Stripped(), b.twoTone.codes[k].name.Stripped()) << k;
  }
  EXPECT_EQ(a.fiveTone.ownId.Stripped(), b.fiveTone.ownId.Stripped());
  EXPECT_EQ(a.fiveTone.separatorDigit, b.fiveTone.separatorDigit);
  EXPECT_EQ(a.fiveToneDecodeTime, b.fiveToneDecodeTime);
  for (std::size_t k = 0; k < 8; ++k)
    EXPECT_EQ(a.fiveTone.infoCodes[k].code.Stripped(), b.fiveTone.infoCodes[k].code.Stripped())
        << k;
  for (std::size_t k = 0; k < 100; ++k) {
    EXPECT_EQ(a.fiveTone.specialCalls[k].empty, b.fiveTone.specialCalls[k].empty) << k;
    EXPECT_EQ(a.fiveTone.specialCalls[k].code.Stripped(),
              b.fiveTone.specialCalls[k].code.Stripped())
        << k;
    EXPECT_EQ(a.fiveTone.specialCalls[k].toneLength, b.fiveTone.specialCalls[k].toneLength) << k;
  }
  // All 128 book entries, each by call ID and name stripped of padding.
  for (std::size_t k = 0; k < 128; ++k) {
    EXPECT_EQ(a.commBook[k].callId.Stripped(), b.commBook[k].callId.Stripped()) << k;
    EXPECT_EQ(a.commBook[k].name.Stripped(), b.commBook[k].name.Stripped()) << k;
  }

  // Encoding what was read gives the same image, and reading it once more the
  // same configuration, field for field.
  ASSERT_TRUE(EncodeDocument(read, read));
  for (std::size_t i = 0x100; i < 0x23F0; ++i)
    EXPECT_EQ(read.radioImage[i], first[i]) << "image byte " << std::hex << i;
  // Taken after the second encode, so the decode below is compared with the state that produced
  // the image.
  const Configuration reencoded = read.live;
  DecodeIntoDocument(read.radioImage, read);
  // From here on whole records and channels must be equal, not just the carried fields. After one
  // trip, a further trip changes nothing.
  EXPECT_EQ(read.live.record, reencoded.record);
  for (int i = 0; i < read.live.record.channelCount; ++i)
    EXPECT_EQ(read.live.channels[static_cast<std::size_t>(i)],
              reencoded.channels[static_cast<std::size_t>(i)])
        << i;
  // No dialog appeared at any step of either trip.
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace krv
