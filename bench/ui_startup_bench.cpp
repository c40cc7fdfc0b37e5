// How long the desktop program takes to come up, and how long a full refresh
// of the channel grid takes. Prints milliseconds; both should be imperceptible.
//
// 1. Start-up: runs krv620 from the build's program folder with
//    KRV620_STARTUP_BENCH set, which skips the splash window and ends the
//    program as soon as its main window is on the screen. Measured from
//    starting the process to that report (so loading and Qt's own start count).
// 2. ShowListByData on a table of all 203 channels, every column filled.
//
//   ninja krv620 ui_startup_bench && ./bench/ui_startup_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/user_dialogs.h"
#include "bench/ui_bench_support.h"
#include "model/channel_table.h"
#include "program/startup.h"
#include "ui/main/frmMain.h"

namespace {

constexpr int kStarts = 7;
constexpr int kRefreshes = 50;

struct Figures {
  double best = 0, median = 0, worst = 0;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2], ms.back()};
}

void Print(const char* what, const Figures& f) {
  std::printf("%-38s best %7.1f ms   median %7.1f ms   worst %7.1f ms\n", what, f.best, f.median,
              f.worst);
}

bool MeasureStartup() {
  const QString program = QStringLiteral(KRV620_RUNTIME_DIR "/krv620");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("KRV620_STARTUP_BENCH"), QStringLiteral("1"));
  if (!environment.contains("DISPLAY") && !environment.contains("WAYLAND_DISPLAY"))
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  std::vector<double> outside, inside;
  for (int i = 0; i < kStarts; ++i) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray line;
    while (process.state() != QProcess::NotRunning || process.canReadLine()) {
      if (process.canReadLine()) {
        line = process.readLine();
        if (line.startsWith("main window shown")) break;
      }
      process.waitForReadyRead(10);
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(10000);
    double reported = 0;
    if (std::sscanf(line.constData(), "main window shown after %lf ms", &reported) != 1) {
      std::fprintf(stderr, "%s did not report its main window: %s\n", qPrintable(program),
                   process.readAllStandardError().constData());
      return false;
    }
    if (i == 0) continue;  // the first start fills the system's caches
    outside.push_back(ms);
    inside.push_back(reported);
  }
  Print("start to main window shown", Summarise(outside));
  Print("  of which inside the program", Summarise(inside));
  return true;
}

// Every channel in use, every grid column with something to show.
void FillAllChannels(krv::ProgramState& state) {
  state.Config().channelCount = krv::kChannelCapacity;
  for (int i = 0; i < krv::kChannelCapacity; ++i) {
    krv::ChannelRecord c = krv::MakeEmptyChannel(i + 1);
    c.inUse = 1;
    const int tensOfHz = 43000000 + i * 1250;  // 430 MHz upwards in 12.5 kHz steps
    char rx[16];
    std::snprintf(rx, sizeof rx, "%09d", tensOfHz);
    c.rxFrequency = rx;
    c.offset = "000500000";
    c.offsetDirection = static_cast<std::int16_t>(i % 3);
    c.name = "CH" + std::to_string(i);
    c.step = static_cast<std::int16_t>(i % 6);
    c.bandwidth = static_cast<std::int16_t>(i % 3);
    c.txPower = static_cast<std::int16_t>(i % 3);
    c.rxToneType = static_cast<std::int16_t>(i % 3);
    c.txToneType = static_cast<std::int16_t>((i + 1) % 3);
    c.rxCtcssIndex = c.txCtcssIndex = static_cast<std::int16_t>(i % 38);
    c.rxDcsIndex = c.txDcsIndex = static_cast<std::int16_t>(i % 104);
    c.signalling = static_cast<std::int16_t>(i % 4);
    c.dtmfCodeIndex = static_cast<std::int16_t>(i % 16);
    state.Channels()[static_cast<std::size_t>(i)] = c;
  }
}

void MeasureShowListByData() {
  krv::bench::StartedProgram program;
  krv::ProgramState& state = program.state;
  krv::SilentDialogs& dialogs = program.dialogs;
  FillAllChannels(state);
  krv::frmMain window(state, dialogs);
  window.show();
  QCoreApplication::processEvents();

  std::vector<double> ms;
  for (int i = 0; i < kRefreshes; ++i) {
    QElapsedTimer clock;
    clock.start();
    window.ShowListByData();
    window.repaint();  // the grid painted too
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  Print("ShowListByData, 203 channels, painted", Summarise(ms));
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool started = MeasureStartup();
  MeasureShowListByData();
  return started ? 0 : 1;
}
