#include <gtest/gtest.h>

#include "app/band_state.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/frequency.h"
#include "model/configuration_ops.h"
#include "test_support.h"
#include "tools/templates/band_templates.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

// Every band has a template that loads as a valid configuration of that band,
// with channels a radio of that band can use.
TEST(BandTemplates, EveryBandLoadsWithChannelsInsideItsBand) {
  test::TempDir dir;
  test::ScriptedDialogs dialogs;
  for (int code : TemplateBandCodes()) {
    SCOPED_TRACE("band " + std::to_string(code));
    ASSERT_TRUE(
        fs::exists(test::SourceDir() / "Init" / ("KRV620_" + std::to_string(code) + ".dat")));
    ProgramState state = test::MakeState(dir, true);
    SetBand(state, code);
    NewConfiguration(state, dialogs);
    EXPECT_FALSE(IsConfigurationModified(state));
    EXPECT_EQ(state.live.record.bandCode, code);
    ASSERT_GE(state.live.record.channelCount, 2);
    for (int i = 0; i < state.live.record.channelCount; ++i) {
      const ChannelRecord& c = state.live.channels[static_cast<std::size_t>(i)];
      const double mhz = ParseDecimal(StoredToFreqText(c.rxFrequency.Str(), state.RxLowMHz));
      EXPECT_GE(mhz, state.RxLowMHz) << c.number;
      EXPECT_LE(mhz, state.RxHighMHz) << c.number;
      if (c.number != kChannelVFO) {
        EXPECT_GE(mhz, state.TxLowMHz) << c.number;
        EXPECT_LE(mhz, state.TxHighMHz) << c.number;
        EXPECT_EQ(ValidateRxFreqText(FormatFrequency(mhz), RangeOf(state),
                                     OutOfBandMessage(state, dialogs)),
                  FormatFrequency(mhz))
            << "on the channel grid";
      }
    }
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

// The shipped files are exactly what the template tool makes of the current
// defaults (run krv620-make-templates Init after changing them).
TEST(BandTemplates, ShippedFilesMatchTheTool) {
  test::TempDir dir;
  std::string reason;
  ASSERT_TRUE(WriteBandTemplates(dir.path(), reason)) << reason;
  for (int code : TemplateBandCodes()) {
    for (const char* ext : {".dat", ".fre"}) {
      const std::string name = "KRV620_" + std::to_string(code) + ext;
      EXPECT_EQ(test::ReadBytes(dir / name), test::ReadBytes(test::SourceDir() / "Init" / name))
          << name;
    }
  }
}

}  // namespace
}  // namespace krv
