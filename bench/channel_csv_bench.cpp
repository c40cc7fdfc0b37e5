// CSV import of 200 memory channels (this program's columns and CHIRP's):
// parsing, every row through the channel editor's rules. Prints the median of
// 21 runs in milliseconds of processor time; the goal is below 20 ms.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "bench/bench_support.h"
#include "exchange/channel_csv.h"
#include "files/new_configuration.h"
#include "model/configuration_ops.h"

int main() {
  using namespace krv;
  ProgramState state;
  state.paths.programFolder = KRV620_RUNTIME_DIR;
  SetBand(state, 49);
  SilentDialogs dialogs;
  NewConfiguration(state, dialogs);
  const ChannelRecord vfo = MakeVfoDefault(state);
  for (int n = 1; n <= kMemoryChannelCount; ++n) {
    ChannelRecord r = vfo;
    r.number = static_cast<std::int16_t>(n);
    r.name = "CH" + std::to_string(n);
    r.txToneType = 1;
    r.txCtcssIndex = static_cast<std::int16_t>(n % 38);
    state.live.channels[static_cast<std::size_t>(n - 1)] = r;
  }
  state.live.channels[kMemoryChannelCount] = vfo;
  state.live.record.channelCount = kMemoryChannelCount + 1;

  int status = 0;
  for (const auto& [format, name] :
       {std::pair{CsvFormat::Krv620, "krv620"}, std::pair{CsvFormat::Chirp, "chirp"}}) {
    const std::string text = ChannelsCsv(state, format);
    std::size_t accepted = 0, refused = 0;
    const double ms = bench::MedianCpuMs([&] {
      const CsvChannels rows = ReadChannelsCsv(state, text, format);
      accepted = rows.accepted.size();
      refused = rows.refused.size();
    });
    std::printf(
        "CSV import of 200 channels (%s columns): %.2f ms (median of 21, goal below 20 ms), "
        "%zu accepted, %zu refused\n",
        name, ms, accepted, refused);
    if (accepted != 200 || refused != 0) status = 1;
  }
  return status;
}
