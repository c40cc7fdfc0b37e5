/*
 * Tests the drivers between a configuration and the radio image up to 0x3FFF. It covers
 * PrepareImage's blank fill pattern, EncodeAll's chain of encoders and how its first failure is
 * reported, DecodeEmbeddedInfo, SetBand's limits, and a full configuration encoded, then decoded
 * into a fresh state. The fixture supplies state and dialogs, and SetImage and ImageHex write and
 * read image bytes by address.
 */
#include <gtest/gtest.h>

#include "app/band_state.h"
#include "formats/band_table.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "image_test_support.h"
#include "model/channel_table.h"

namespace krv {
namespace {

using ImageDriversTest = test::ImageTest;

// The recording hook, set as the block report, counts how often PrepareImage clears the log.
TEST_F(ImageDriversTest, PrepareImageFillsTheBlankPattern) {
  test::RecordingHook hook;
  state.blockReport = &hook;
  PrepareImage(state);
  struct Range {
    int from, to;
    std::uint8_t value;
  } ranges[] = {
      {0x0000, 0x000F, 0x55},  // never the configuration's: left as it was
      {0x0010, 0x00FF, 0x00}, {0x0100, 0x01FF, 0xFF}, {0x0200, 0x037F, 0x00},
      {0x0380, 0x039F, 0xFF}, {0x03A0, 0x03EF, 0x00}, {0x03F0, 0x03FF, 0xFF},
      {0x0400, 0x3FFF, 0x00},
  };
  // ASSERT stops at the first wrong byte instead of reporting thousands.
  for (const auto& r : ranges)
    for (int at = r.from; at <= r.to; ++at)
      ASSERT_EQ(state.radioImage[static_cast<std::size_t>(at)], r.value) << std::hex << at;
  EXPECT_EQ(hook.clears, 1);  // the production log starts afresh
}

// A fresh configuration must encode with no dialog and an empty failure text.
TEST_F(ImageDriversTest, NewConfigurationEncodesWithoutMessages) {
  PrepareImage(state);
  EXPECT_TRUE(EncodeAll(state, dialogs));
  EXPECT_TRUE(state.EncodeOk);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(state.EncodeFailure, "");
  EXPECT_EQ(ImageHex(0x03E0, 7), "57 65 6C 63 6F 6D 65");
  EXPECT_EQ(ImageHex(0x02C0, 4), "04 45 00 00");  // the VFO
}

// A non-hex digit in channel 0's stored receive frequency makes the channel encoder fail. The
// image is copied after PrepareImage so addresses no encoder reached can be compared with it.
TEST_F(ImageDriversTest, FirstFailingEncoderStopsTheChain) {
  ChannelRecord bad = state.Channels()[0];
  bad.rxFrequency = "04X500000";
  state.Channels()[0] = bad;
  PrepareImage(state);
  const RadioImage prepared = state.radioImage;

  EXPECT_FALSE(EncodeAll(state, dialogs));
  EXPECT_FALSE(state.EncodeOk);
  // Exactly one dialog: the chain stops at its first failure instead of going on to report more.
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataByFrequencyError"});
  // The window shows only the name; the reason is kept for the command line.
  EXPECT_EQ(state.EncodeFailure, "SetCommDataByFrequency: channel " + ChannelRowName(bad.number) +
                                     ": not a hex digit: X");
  // Scan and alert ran before the channels ...
  EXPECT_EQ(ImageHex(0x03B0, 16), "00 00 00 05 05 00 00 00 00 00 FF FF FF FF 00 00");
  // ... the option, signalling and book encoders did not run at all.
  for (int at : {0x0210, 0x0220, 0x0232, 0x03E0, 0x02E0, 0x0300, 0x0320, 0x0380, 0x0400, 0x0B00,
                 0x1980, 0x1C00})
    EXPECT_EQ(state.radioImage[static_cast<std::size_t>(at)],
              prepared[static_cast<std::size_t>(at)])
        << std::hex << at;

  // The next run starts afresh with EncodeOk set.
  state.Channels()[0].rxFrequency = "044500000";
  dialogs.shown.clear();
  // The failed run leaves nothing behind: once the frequency is restored, encoding succeeds with
  // no dialog.
  EXPECT_TRUE(EncodeAll(state, dialogs));
  EXPECT_TRUE(dialogs.shown.empty());

  // An option failure is reported once, under its own name.
  state.Config().option.optionValues[0] = 256;
  // 256 is one past the largest byte value, so the option encoder refuses it and names the
  // address.
  EXPECT_FALSE(EncodeAll(state, dialogs));
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"SetCommDataByOptionError"});
  EXPECT_EQ(state.EncodeFailure,
            "SetCommDataByOption: value 256 at image address 0x0220 does not fit a byte");
}

// SetImage places raw bytes; fields this test writes nothing to keep PrepareImage's zero bytes.
// Text fields keep their full fixed width, padded with NULs, and reading the image replaces the
// seller held before.
TEST_F(ImageDriversTest, EmbeddedInformation) {
  PrepareImage(state);
  SetImage(0x0017, "31");
  SetImage(0x0020, "56 31 FF 00");              // version "V1"
  SetImage(0x0024, "53 4E 31 32 00 58 59");     // "SN12", then bytes not read
  SetImage(0x0040, "30 35 2D 31 2D 45 2D 31");  // all 8 characters
  SetImage(0x0048, "30 30 31 41");              // all 4
  SetImage(0x00A0, "4E 6F 74 65");              // "Note"
  state.embeddedInfo.seller = "old seller";     // overwritten with NULs
  DecodeEmbeddedInfo(state);
  const EmbeddedInfo& info = state.embeddedInfo;
  EXPECT_EQ(info.radioBandCode, 49);
  EXPECT_EQ(info.areaCode, std::string("V1\0", 3));
  EXPECT_EQ(info.serialNumber.Str(), std::string("SN12") + std::string(8, '\0'));
  EXPECT_EQ(info.batchCode.Str(), "05-1-E-1");
  EXPECT_EQ(info.customerCode.Str(), "001A");
  EXPECT_EQ(info.seller.Str(), std::string(16, '\0'));
  EXPECT_EQ(info.serviceNote.Str(), "Note" + std::string(92, '\0'));

  struct Version {
    const char *image, *text;
    std::size_t length;
  } versions[] = {{"56 31 30 30", "V100", 5},
                  {"00 31 30 30", "", 1},
                  {"FF 00 00 00", "", 1},
                  {"41 00 42 43", "A", 2}};
  for (const auto& v : versions) {
    SetImage(0x0020, v.image);
    DecodeEmbeddedInfo(state);
    // The area code is read up to the first 00 or FF byte and kept with one trailing NUL. A
    // leading 00 or FF gives just "\0".
    EXPECT_EQ(info.areaCode, std::string(v.text, v.length - 1) + '\0') << v.image;
  }
}

TEST_F(ImageDriversTest, ARadiosBandSetsTheLimits) {
  SetBand(state, 2);
  EXPECT_EQ(state.BandCode, 2);
  EXPECT_EQ(state.BandText, BandTextForCode(2));
  EXPECT_DOUBLE_EQ(state.RxLowMHz, 136);
  EXPECT_DOUBLE_EQ(state.TxLowMHz, 144);
  EXPECT_DOUBLE_EQ(state.TxHighMHz, 145.9975);
}

// Encodes a filled configuration, then decodes the image into a second state that starts from a
// new configuration, so fields the image does not carry keep defaults. Fixed-width texts are
// compared stripped.
TEST_F(ImageDriversTest, FullConfigurationRoundTrip) {
  test::FillFullConfiguration(state);
  const Configuration original = state.live;
  PrepareImage(state);
  ASSERT_TRUE(EncodeAll(state, dialogs)) << testing::PrintToString(dialogs.Texts());
  const RadioImage image = state.radioImage;

  test::TempDir otherDir;
  ProgramState read = test::MakeState(otherDir);
  NewConfiguration(read, dialogs);
  read.radioImage = image;
  DecodeAll(read);
  const ConfigRecord& r = read.Config();
  EXPECT_EQ(r.scan, original.record.scan);
  EXPECT_EQ(r.alert, original.record.alert);
  for (int k = 0; k < 20; ++k)  // values 20-22 do not travel
    EXPECT_EQ(r.option.optionValues[static_cast<std::size_t>(k)],
              original.record.option.optionValues[static_cast<std::size_t>(k)])
        << k;
  EXPECT_EQ(r.option.powerOnMessage.Stripped(), "HELLO!");
  EXPECT_EQ(r.option.powerOnPassword.Stripped(), "123456");
  EXPECT_EQ(r.optionExtra, original.record.optionExtra);
  EXPECT_EQ(r.dtmf.aniMode, original.record.dtmf.aniMode);
  EXPECT_EQ(r.dtmf.sendDurationIndex, original.record.dtmf.sendDurationIndex);
  ASSERT_EQ(r.channelCount, 34);
  EXPECT_EQ(read.Channels()[30].rxFrequency, original.channels[30].rxFrequency);
  // 34 channels are read back, and the last of them, index 33, is the VFO.
  EXPECT_EQ(read.Channels()[33].number, kChannelVFO);
}

}  // namespace
}  // namespace krv
