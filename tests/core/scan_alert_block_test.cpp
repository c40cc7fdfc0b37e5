/*
 * Checks the encoders and decoders of the scan block at 0x03B0 and the alert block at 0x03A0:
 * their bytes for a new configuration, every field's place and its way back, the minus-one form of
 * channel references, and which section each block is reported under.
 */
#include <gtest/gtest.h>

#include "image/image_codecs.h"
#include "image_test_support.h"

namespace krv {
namespace {

using ScanAlertBlockTest = test::ImageTest;

TEST_F(ScanAlertBlockTest, NewConfigurationBlocks) {
  PrepareImage(state);
  EncodeScanBlock(state);
  EncodeAlertBlock(state);
  EXPECT_EQ(ImageHex(0x03B0, 16), "00 00 00 05 05 00 00 00 00 00 FF FF FF FF 00 00");
  EXPECT_EQ(ImageHex(0x03A0, 16), "00 00 00 00 00 00 00 00 FF 00 00 01 05 00 00 00");
}

TEST_F(ScanAlertBlockTest, EveryFieldInPlaceAndBack) {
  state.Config().scan = {1, 3, 7, 45, 44, 49, 48, 3, 1, 255, 2, 31, 3, 5};
  state.Config().alert = {3, 2, 15, 255, 254, 253, 1, 31, 9, 1, 254, 255};
  const ConfigRecord before = state.Config();
  EncodeScanBlock(state);
  EncodeAlertBlock(state);
  // Bytes that are not written keep what the image held (0x55 here).
  EXPECT_EQ(ImageHex(0x03B0, 16), "01 03 07 2D 2C 31 30 03 01 FF 01 1E 02 04 55 55");
  // Alert values one to seven fill 0x03A0 to 0x03A6 and 0x03A7 is skipped. emergencyChannel's 31
  // becomes 1E at 0x03A8, and the last four follow unchanged.
  EXPECT_EQ(ImageHex(0x03A0, 16), "03 02 0F FF FE FD 01 55 1E 09 01 FE FF 55 55 55");
  EXPECT_EQ(state.Config(), before);  // the encoders only read

  state.Config().scan = {};
  state.Config().alert = {};
  DecodeScanBlock(state);
  DecodeAlertBlock(state);
  EXPECT_EQ(state.Config().scan, before.scan);
  EXPECT_EQ(state.Config().alert, before.alert);
}

TEST_F(ScanAlertBlockTest, ChannelReferencesInMinusOneForm) {
  struct Case {
    std::uint8_t value;  // channel number plus one, 0 = none
    const char* image;
  } cases[] = {{0, "FF"}, {1, "00"}, {2, "01"}, {32, "1F"}, {255, "FE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << int(c.value));
    state.Config().scan.priority1Channel = c.value;
    state.Config().alert.emergencyChannel = c.value;
    EncodeScanBlock(state);
    EncodeAlertBlock(state);
    EXPECT_EQ(ImageHex(0x03BB, 1), c.image);
    EXPECT_EQ(ImageHex(0x03A8, 1), c.image);
    // Setting 77 first means a decoder that left the field untouched fails the checks below.
    state.Config().scan.priority1Channel = 77;
    state.Config().alert.emergencyChannel = 77;
    DecodeScanBlock(state);
    DecodeAlertBlock(state);
    EXPECT_EQ(state.Config().scan.priority1Channel, c.value);
    EXPECT_EQ(state.Config().alert.emergencyChannel, c.value);
  }
}

TEST_F(ScanAlertBlockTest, ReportsItsBlockUnderItsOwnSection) {
  test::RecordingHook hook;
  state.blockReport = &hook;
  EncodeScanBlock(state);
  EncodeAlertBlock(state);
  EXPECT_TRUE(hook.blocks.empty());  // neither section selected

  hook.selected = {ProductionSection::Scan, ProductionSection::Alert};
  EncodeScanBlock(state);
  EncodeAlertBlock(state);
  // Each block is reported with its start address and length of 16 bytes.
  EXPECT_EQ(hook.blocks, (std::vector<std::pair<int, int>>{{0x03B0, 16}, {0x03A0, 16}}));
}

}  // namespace
}  // namespace krv
