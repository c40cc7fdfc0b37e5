// YAML export and import of a full configuration (203 channels, every group
// filled). Prints the median of 21 runs of each in milliseconds of processor
// time; the goal is
// below 50 ms for the two together.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "bench/bench_support.h"
#include "exchange/config_text.h"
#include "files/new_configuration.h"
#include "model/configuration_ops.h"

int main() {
  using namespace krv;
  ProgramState state;
  state.paths.programFolder = "/nonexistent";
  SetBand(state, 49);
  SilentDialogs dialogs;
  NewConfiguration(state, dialogs);
  for (int n = 1; n <= kChannelCapacity; ++n) {
    ChannelRecord r = MakeVfoDefault(state);
    r.number = static_cast<std::int16_t>(n);
    r.name = "CH" + std::to_string(n);
    r.txToneType = 1;
    r.txCtcssIndex = static_cast<std::int16_t>(n % 38);
    state.live.channels[static_cast<std::size_t>(n - 1)] = r;
  }
  state.live.record.channelCount = kChannelCapacity;
  for (auto& e : state.live.record.fiveTone.specialCalls) e.empty = 0, e.name = "FIVE";

  std::string text;
  const double exportMs = bench::MedianCpuMs([&] { text = ConfigurationText(state.live); });
  bool ok = true;
  const double importMs = bench::MedianCpuMs([&] {
    Configuration back{};
    ok = ok && ReadConfigurationText(text, back).empty();
  });
  std::printf("YAML export of a full configuration: %.2f ms (median of 21)\n", exportMs);
  std::printf("YAML import of a full configuration: %.2f ms (median of 21)%s\n", importMs,
              ok ? "" : " REFUSED");
  std::printf("together: %.2f ms (goal below 50 ms), %zu bytes of text\n", exportMs + importMs,
              text.size());
  return ok ? 0 : 1;
}
