#include "tools/templates/band_templates.h"

#include <algorithm>
#include <cmath>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "formats/frequency.h"
#include "model/configuration_ops.h"

namespace krv {

std::vector<int> TemplateBandCodes() {
  std::vector<int> codes;
  for (const auto& band : BandList()) codes.push_back(band.code);
  return codes;
}

namespace {

// Eight simplex channels, 25 kHz apart, in the middle of the range where the
// radio may both receive and transmit; the first four wide, the others narrow,
// two with CTCSS; plus PA and PB on the first two.
void AddStarterChannels(ProgramState& state) {
  const double low = std::max(state.RxLowMHz, state.TxLowMHz);
  const double high = std::min(state.RxHighMHz, state.TxHighMHz);
  const double base = std::floor((low + (high - low) / 2) * 10) / 10;  // on a 100 kHz boundary
  const int narrowStep = IsVhfBand(state.BandCode) ? 5 : 4;            // "12.5K" in the step list

  Configuration& config = state.live;
  const ChannelRecord vfo = config.channels[0];
  int slot = 0;
  auto add = [&](int number, double mhz, int index) {
    ChannelRecord c;
    c.number = static_cast<std::int16_t>(number);
    c.inUse = 1;
    c.rxFrequency = FreqTextToStored(FormatFrequency(mhz));
    c.offset = "000000000";
    c.name = number <= kMemoryChannelCount ? "CH" + std::to_string(number - 1)
                                           : (number == kChannelPA ? "PA" : "PB");
    c.step = static_cast<std::int16_t>(narrowStep);
    c.bandwidth = static_cast<std::int16_t>(index < 4 ? 0 : 2);
    c.txCtcssIndex = c.rxCtcssIndex = 20;
    if (index == 2 || index == 3) {
      c.txToneType = c.rxToneType = 1;
      c.txCtcssIndex = c.rxCtcssIndex =
          static_cast<std::int16_t>(index == 2 ? 0 : 7);  // 67.0, 88.5
    }
    c.pttIdCode = "00000";
    config.channels[static_cast<std::size_t>(slot++)] = c;
  };
  // Memory channels 2..9 are the grid rows "1" to "8".
  for (int i = 0; i < 8; ++i) add(i + 2, base + 0.025 * i, i);
  add(kChannelPA, base, 0);
  add(kChannelPB, base + 0.025, 1);
  config.channels[static_cast<std::size_t>(slot++)] = vfo;
  config.record.channelCount = static_cast<std::int16_t>(slot);
}

}  // namespace

bool WriteBandTemplates(const std::filesystem::path& folder, std::string& reason) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int code : TemplateBandCodes()) {
    // A program folder without templates, so the defaults are the program's own.
    ProgramState state;
    state.paths.programFolder = folder / ".no-templates";
    state.paths.settingsFolder = state.paths.programFolder;
    SetBand(state, code);
    SilentDialogs dialogs;
    NewConfiguration(state, dialogs);
    AddStarterChannels(state);
    TakeSnapshot(state);
    const auto file = folder / ("KRV620_" + std::to_string(code) + ".dat");
    const DataFileResult result = WriteDataFile(file, state.SavedConfig);
    if (!result.ok) {
      reason = result.reason;
      return false;
    }
  }
  return true;
}

}  // namespace krv
