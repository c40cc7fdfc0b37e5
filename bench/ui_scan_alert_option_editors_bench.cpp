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
#include "model/channel_table.h"
#include "program/startup.h"
#include "ui/editors/FrmAlert.h"
#include "ui/editors/FrmOption.h"
#include "ui/editors/FrmScan.h"

namespace {

constexpr int kOpenings = 30;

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

void Measure(const char* what, const std::function<std::unique_ptr<QWidget>()>& open) {
  std::vector<double> ms;
  for (int i = 0; i <= kOpenings; ++i) {
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWidget> window = open();
    window->show();
    window->repaint();
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    window->hide();
    if (i > 0) ms.push_back(elapsed);  // the first opening loads fonts and styles
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s best %6.1f ms   median %6.1f ms   worst %6.1f ms   (goal 50 ms)\n", what,
              ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  QTemporaryDir folder;
  namespace fs = std::filesystem;
  const fs::path from = KRV620_RUNTIME_DIR, to = folder.path().toStdString();
  fs::copy(from / "language", to / "language", fs::copy_options::recursive);
  fs::copy(from / "Init", to / "Init", fs::copy_options::recursive);
  krv::SilentDialogs dialogs;
  krv::ProgramState state;
  krv::RunStartup(state, dialogs, {to, "en_US", {}});
  FillChannels(state);

  Measure("scan editor, 200 channels in use",
          [&] { return std::make_unique<krv::FrmScan>(state, dialogs, nullptr); });
  Measure("alert editor, 200 channels in use",
          [&] { return std::make_unique<krv::FrmAlert>(state, dialogs, nullptr); });
  Measure("option editor, 203 channels in use",
          [&] { return std::make_unique<krv::FrmOption>(state, dialogs, nullptr); });
  return 0;
}
