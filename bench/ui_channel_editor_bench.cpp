// How long the channel editor takes to open (built, filled from a channel,
// shown and painted once) and how long a change to 200 channels at once takes
// through the editor's rules. The goal is 50 ms for each. Prints milliseconds.
//
//   ninja ui_channel_editor_bench && ./bench/ui_channel_editor_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "base/user_dialogs.h"
#include "bench/ui_bench_support.h"
#include "editors/channel_editor_rules.h"
#include "program/startup.h"
#include "ui/editors/FrmCHEdit.h"

namespace {

void FillChannels(krv::ProgramState& state) {
  krv::Configuration& live = state.live;
  live.record.channelCount = 0;
  for (int n = 1; n <= krv::kMemoryChannelCount; ++n) {
    krv::ChannelRecord c;
    c.number = static_cast<std::int16_t>(n);
    c.inUse = 1;
    c.rxFrequency = "04" + std::to_string(4000000 + 2500 * n).substr(0, 7);
    c.offset = "000500000";
    c.offsetDirection = 2;
    c.name = "CH" + std::to_string(n);
    c.pttIdCode = "00000";
    c.signalling = static_cast<std::int16_t>(n % 2);
    c.rxToneType = 1;
    live.channels[static_cast<std::size_t>(live.record.channelCount++)] = c;
  }
}

}  // namespace

int main(int argc, char** argv) {
  krv::bench::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);

  krv::bench::StartedProgram program;
  krv::ProgramState& state = program.state;
  krv::SilentDialogs& dialogs = program.dialogs;
  FillChannels(state);

  krv::bench::Measure("channel editor, channel 12", 50, [&] {
    krv::FrmCHEdit window(state, dialogs, nullptr, 12);
    window.show();
    window.repaint();
  });
  std::vector<int> all;
  for (int n = 1; n <= krv::kMemoryChannelCount; ++n) all.push_back(n);
  krv::ChannelEdit edit;
  edit.rxToneType = 2;
  edit.rxToneCode = 7;
  edit.scanSkip = true;
  edit.busyLock = 1;
  {
    krv::Configuration target = state.live;
    const krv::ChannelEditReport report = krv::ApplyChannelEdit(state, target, all, edit);
    std::printf("change to 200 channels: %d changed, %zu values refused\n", report.changed,
                report.refused.size());
  }
  krv::bench::Measure("change to 200 channels at once", 50, [&] {
    krv::Configuration target = state.live;
    krv::ApplyChannelEdit(state, target, all, edit);
  });
  return 0;
}
