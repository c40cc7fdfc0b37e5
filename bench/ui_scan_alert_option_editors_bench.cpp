// How long the scan, alert and option editors take to open: the window built
// and filled from the configuration, shown and painted once, with all 200
// memory channels in use (their lists hold every channel). The goal is 50 ms
// for each. Prints milliseconds.
//
//   ninja ui_scan_alert_option_editors_bench && ./bench/ui_scan_alert_option_editors_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "base/user_dialogs.h"
#include "bench/ui_bench_support.h"
#include "model/channel_table.h"
#include "program/startup.h"
#include "ui/editors/FrmAlert.h"
#include "ui/editors/FrmOption.h"
#include "ui/editors/FrmScan.h"

namespace {

void FillChannels(krv::ProgramState& state) {
  state.live.record.channelCount = 0;
  for (int n = 1; n <= krv::kChannelCapacity; ++n)
    state.live.channels[static_cast<std::size_t>(state.live.record.channelCount++)] =
        krv::MakeEmptyChannel(n);
  state.Config().scan.priority1Channel = 100;
  state.Config().alert.emergencyChannel = 200;
  for (int i = 0; i < 16; i += 2)
    state.Config().dtmf.memoryCode[static_cast<std::size_t>(i)].length = 4;
}

}  // namespace

int main(int argc, char** argv) {
  krv::bench::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);

  krv::bench::StartedProgram program;
  krv::ProgramState& state = program.state;
  krv::SilentDialogs& dialogs = program.dialogs;
  FillChannels(state);

  krv::bench::MeasureOpening("scan editor, 200 channels in use", [&] {
    return std::make_unique<krv::FrmScan>(state, dialogs, nullptr);
  });
  krv::bench::MeasureOpening("alert editor, 200 channels in use", [&] {
    return std::make_unique<krv::FrmAlert>(state, dialogs, nullptr);
  });
  krv::bench::MeasureOpening("option editor, 203 channels in use", [&] {
    return std::make_unique<krv::FrmOption>(state, dialogs, nullptr);
  });
  return 0;
}
