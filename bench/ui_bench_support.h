#pragma once
// What the window benchmarks share: a program started from a copy of the
// build's program folder (language files, band templates), and the timing of
// a step run several times, printed as best, median and worst against a goal.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "base/user_dialogs.h"
#include "program/startup.h"

namespace krv::bench {

// Windows without a display draw offscreen.
inline void UseOffscreenWithoutDisplay() {
  if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A started program over a temporary copy of the build's program folder.
struct StartedProgram {
  StartedProgram() {
    namespace fs = std::filesystem;
    const fs::path from = KRV620_RUNTIME_DIR, to = folder.path().toStdString();
    fs::copy(from / "language", to / "language", fs::copy_options::recursive);
    fs::copy(from / "Init", to / "Init", fs::copy_options::recursive);
    RunStartup(state, dialogs, {to, "en_US", {}, true});
  }
  QTemporaryDir folder;
  SilentDialogs dialogs;
  ProgramState state;
};

// Runs step runs + 1 times; the first run loads fonts and styles and does not
// count. Prints the figures in milliseconds.
inline void Measure(const char* what, double goalMs, const std::function<void()>& step,
                    int runs = 30) {
  std::vector<double> ms;
  for (int i = 0; i <= runs; ++i) {
    QElapsedTimer clock;
    clock.start();
    step();
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (i > 0) ms.push_back(elapsed);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s best %6.1f ms   median %6.1f ms   worst %6.1f ms   (goal %.0f ms)\n", what,
              ms.front(), ms[ms.size() / 2], ms.back(), goalMs);
}

// A window opened: built and filled, shown and painted once (goal 50 ms).
inline void MeasureOpening(const char* what,
                           const std::function<std::unique_ptr<QWidget>()>& open) {
  Measure(what, 50, [&] {
    std::unique_ptr<QWidget> window = open();
    window->show();
    window->repaint();
  });
}

}  // namespace krv::bench
