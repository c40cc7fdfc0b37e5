/*
 * Tests for building a new configuration and checking it against a saved snapshot. Each test
 * starts from a ProgramState made in a fresh temporary folder. NewConfiguration fills `state.live`
 * and sets the untitled file names. TakeSnapshot copies the live configuration into `SavedConfig`,
 * and IsConfigurationModified compares the two. ApplySnapshot restores the band from the snapshot.
 * The last test checks that the embedded-info defaults are set by their shape only, since some
 * fields depend on today's date.
 */
#include <gtest/gtest.h>

#include "app/band_state.h"
#include "files/new_configuration.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"
#include "model/stored_forms.h"
#include "test_support.h"

namespace krv {
namespace {

// Members are initialised in declaration order, so `dir` must stay above `state`: MakeState builds
// the state inside that folder.
class ConfigurationTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  // ScriptedDialogs records every message shown, so a test can assert that an operation stayed
  // silent.
  test::ScriptedDialogs dialogs;
};

// The temporary folder holds no templates, so every value checked here comes from the built-in
// defaults.
TEST_F(ConfigurationTest, NewConfigurationWithoutTemplates) {
  NewConfiguration(state, dialogs);
  const ConfigRecord& r = state.live.record;
  ASSERT_EQ(r.channelCount, 1);
  const ChannelRecord& vfo = state.live.channels[0];
  EXPECT_EQ(vfo.number, 203);
  EXPECT_EQ(vfo.inUse, 1);
  EXPECT_EQ(vfo.scanSkip, 1);
  EXPECT_EQ(vfo.rxFrequency.Str(), "044500000");
  EXPECT_EQ(vfo.name, FixedText<7>::NulEmpty());
  EXPECT_EQ(vfo.rxCtcssIndex, 20);
  EXPECT_EQ(vfo.txCtcssIndex, 20);
  EXPECT_EQ(vfo.rxToneType, 0);
  EXPECT_EQ(r.scan.lookBackTimeA, 5);
  EXPECT_EQ(r.scan.lookBackTimeB, 5);
  EXPECT_EQ(r.alert.preAlertTime, 1);
  EXPECT_EQ(r.alert.loneWorkerTime, 5);
  EXPECT_EQ(r.option.powerOnMessage.Str(), "Welcome");
  EXPECT_EQ(r.fiveToneDecodeTime, 2);
  EXPECT_EQ(r.dtmf.selfId.Str(), "000");
  EXPECT_EQ(r.commBook[127].position, 127);
  // The result counts as unmodified, which shows that NewConfiguration also takes the snapshot it
  // is compared against.
  EXPECT_TRUE(state.IsUntitled);
  EXPECT_EQ(state.CurrentFileName, "new.dat");
  EXPECT_EQ(state.CommBookFileName, "new.cb");
  EXPECT_FALSE(IsConfigurationModified(state));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ConfigurationTest, VfoSitsInTheMiddleOfTheBand) {
  struct Case {
    int band;
    const char* vfo;
  } cases[] = {{49, "044500000"}, {2, "015500000"}, {0, "003600000"}, {16, "024550000"}};
  for (const auto& c : cases) {
    SetBand(state, c.band);
    NewConfiguration(state, dialogs);
    EXPECT_EQ(state.live.channels[0].rxFrequency.Str(), c.vfo) << "band " << c.band;
  }
}

// Serialises the default record and compares raw byte slices at the stored group offsets against
// fixed hex text.
TEST_F(ConfigurationTest, GroupDefaultsAreByteExact) {
  NewConfiguration(state, dialogs);
  const auto b = StoreConfigRecord(state.live.record);
  auto at = [&](std::size_t offset, std::size_t n) {
    // Iterator arithmetic takes a signed difference, hence the casts from size_t offsets.
    return test::ToHex({b.begin() + static_cast<std::ptrdiff_t>(offset),
                        b.begin() + static_cast<std::ptrdiff_t>(offset + n)});
  };
  EXPECT_EQ(at(config_stored::twoTone, 24),
            "0C 91 24 41 00 3A 48 14 34 00 00 00 91 0C 41 24 79 18 D6 4F 05 05 0A 00");
  EXPECT_EQ(at(config_stored::twoTone + 24, 17),
            "00 00 3A 48 14 34 0C 91 24 41 20 20 20 20 20 20 20");
  EXPECT_EQ(at(config_stored::twoTone + 24 + 17, 10), "01 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(at(config_stored::fiveTone, 15), "00 00 00 00 07 00 20 20 20 20 20 00 14 14 0A");
  EXPECT_EQ(at(config_stored::fiveTone + 15, 10), "14 00 14 00 00 00 00 00 0D 00");
  EXPECT_EQ(at(config_stored::fiveTone + 307, 6), "01 00 00 00 00 07");
  EXPECT_EQ(at(config_stored::dtmf + 500, 9), "00 00 01 00 03 00 30 30 30");
  EXPECT_EQ(at(config_stored::dtmf + 509, 18),
            "0E 00 0A 00 00 00 14 00 14 00 00 00 14 00 0A 00 00 00");
  EXPECT_EQ(at(config_stored::scan, 14), "00 00 00 05 05 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(at(config_stored::alert, 12), "00 00 00 00 00 00 00 00 00 00 01 05");
  EXPECT_EQ(at(config_stored::commBook + 14, 14), "01 00 00 20 20 20 20 00 20 20 20 20 20 20");
  EXPECT_EQ(at(config_stored::fiveToneDecodeTime, 5), "02 00 00 00 00");
}

// Compared against a second state that only ever ran New, so any field that survived from the
// filled configuration would make the records differ.
TEST_F(ConfigurationTest, NewConfigurationClearsEverythingFromBefore) {
  test::FillFullConfiguration(state);
  state.radioKilled = true;
  state.IsUntitled = false;
  NewConfiguration(state, dialogs);
  ProgramState fresh = test::MakeState(dir);
  NewConfiguration(fresh, dialogs);
  EXPECT_EQ(state.live.record, fresh.live.record);
  EXPECT_FALSE(state.radioKilled);
  EXPECT_TRUE(state.IsUntitled);
}

TEST_F(ConfigurationTest, ModifiedCheck) {
  NewConfiguration(state, dialogs);
  test::FillFullConfiguration(state);
  // This snapshot is the baseline for every case below.
  TakeSnapshot(state);
  ASSERT_FALSE(IsConfigurationModified(state));

  struct Case {
    const char* what;
    void (*change)(ProgramState&);
    bool modified;
  } cases[] = {
      {"channel name", [](ProgramState& s) { s.live.channels[5].name = "OTHER"; }, true},
      {"channel name padding only", [](ProgramState& s) { s.live.channels[5].name = "CH6\0   "; },
       false},
      {"channel power", [](ProgramState& s) { s.live.channels[5].txPower = 1; }, true},
      {"DTMF digits beyond length",
       [](ProgramState& s) { s.live.record.dtmf.pttIdEndCode.digits[5] = '7'; }, false},
      {"DTMF digits within length",
       [](ProgramState& s) { s.live.record.dtmf.pttIdEndCode.digits[1] = '7'; }, true},
      {"DTMF length", [](ProgramState& s) { s.live.record.dtmf.killCode.length = 3; }, true},
      {"2-Tone tone", [](ProgramState& s) { s.live.record.twoTone.toneD = 1; }, true},
      {"5-Tone call name",
       [](ProgramState& s) { s.live.record.fiveTone.specialCalls[99].name = "Z"; }, true},
      {"option value", [](ProgramState& s) { s.live.record.option.optionValues[22] = 9; }, true},
      {"option extra", [](ProgramState& s) { s.live.record.optionExtra[3] = 0; }, true},
      {"scan", [](ProgramState& s) { s.live.record.scan.waitTime = 3; }, true},
      {"alert", [](ProgramState& s) { s.live.record.alert.alarmCycle = 3; }, true},
      {"book", [](ProgramState& s) { s.live.record.commBook[3].callId = "1"; }, true},
      {"decode time", [](ProgramState& s) { s.live.record.fiveToneDecodeTime = 1; }, true},
      {"band", [](ProgramState& s) { s.BandCode = 50; }, true},
      {"channel count", [](ProgramState& s) { DeleteChannel(s.live, 203); }, true},
      {"test block outside factory mode", [](ProgramState& s) { s.testBlock[3] = 9; }, false},
  };
  for (const auto& c : cases) {
    // Each change goes into a copy, so the cases stay independent. The expected flags show what
    // the comparison ignores: name bytes after a NUL, DTMF digits past the stored length, and the
    // test block when factory mode is off.
    ProgramState copy = state;
    c.change(copy);
    EXPECT_EQ(IsConfigurationModified(copy), c.modified) << c.what;
  }

  // Channels matched by number when the order differs.
  ProgramState swapped = state;
  std::swap(swapped.live.channels[0], swapped.live.channels[1]);
  EXPECT_FALSE(IsConfigurationModified(swapped));

  // Edited and changed back.
  ProgramState back = state;
  // The check compares against the snapshot rather than keeping an edit flag, so restoring the old
  // value clears the modified state again.
  back.live.channels[7].rxFrequency = "045000000";
  EXPECT_TRUE(IsConfigurationModified(back));
  back.live.channels[7].rxFrequency = state.live.channels[7].rxFrequency;
  EXPECT_FALSE(IsConfigurationModified(back));

  ProgramState factory = state;
  // With factory mode on, the test block is part of the comparison, so the same change that was
  // ignored above now counts.
  factory.FactoryMode = true;
  factory.testBlock[3] = 9;
  EXPECT_TRUE(IsConfigurationModified(factory));
}

TEST_F(ConfigurationTest, SnapshotsCarryTheBand) {
  NewConfiguration(state, dialogs);
  // The band is set after New, so the snapshot has to take it from the state, not from the
  // defaults.
  SetBand(state, 3);
  TakeSnapshot(state);
  EXPECT_EQ(state.SavedConfig.record.bandCode, 3);
  EXPECT_EQ(state.SavedConfig.record.modelName.Str(), "KRV620 ");
  SetBand(state, 49);
  // Restoring brings back the band code together with the text and the Rx upper limit derived from
  // it.
  ApplySnapshot(state);
  EXPECT_EQ(state.BandCode, 3);
  EXPECT_EQ(state.BandText, "Rx(136 - 173.99750 MHz) Tx(136 - 173.99750 MHz)");
  EXPECT_DOUBLE_EQ(state.RxHighMHz, 173.9975);
}

// No fixture is used. The date-based fields are checked only by shape: the serial number from
// index 8 onward, the batch code after its first two characters, and a ten-character production
// date followed by a NUL.
TEST(EmbeddedInfoDefaults, TodayAndFixedCodes) {
  EmbeddedInfo info;
  SetEmbeddedInfoDefaults(info);
  const std::string serial = info.serialNumber.Str();
  EXPECT_EQ(serial.substr(8), "0001");
  EXPECT_EQ(info.batchCode.Str().substr(2), "-1-E-1");
  EXPECT_EQ(info.customerCode.Str(), "001A");
  EXPECT_EQ(info.dealerCode, FixedText<16>::NulEmpty());
  EXPECT_EQ(info.productionDate.Str()[10], '\0');
  EXPECT_EQ(info.productionDate.Stripped().size(), 10u);
}

}  // namespace
}  // namespace krv
