// How long the signalling editors take to open: the window built and filled
// from the configuration, shown and painted once. The goal is 50 ms for each,
// the 5-Tone editor with all 100 special calls in use (data, ANI, PTT ID and
// plain calls with names) among them. Prints milliseconds.
//
//   ninja ui_signalling_editors_bench && ./bench/ui_signalling_editors_bench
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
#include "program/startup.h"
#include "ui/editors/Frm2Tone.h"
#include "ui/editors/Frm5Tone.h"
#include "ui/editors/FrmCommuBook.h"
#include "ui/editors/FrmDTMF.h"

namespace {

constexpr int kOpenings = 30;

void FillSignalling(krv::ProgramState& state) {
  krv::ConfigRecord& r = state.Config();
  r.fiveTone.ownId = "12345";
  r.fiveTone.ownIdLength = 5;
  const char* codes[] = {"E1E2345E4849", "E612345", "9876512345", "1E2E3E4"};
  for (int i = 0; i < 100; ++i) {
    krv::FiveToneCode& call = r.fiveTone.specialCalls[static_cast<std::size_t>(i)];
    call.empty = 0;
    call.code = codes[i % 4];
    call.codeLength = static_cast<std::uint8_t>(call.code.Stripped().size());
    call.standard = static_cast<std::uint8_t>(i % 14);
    call.toneLength = static_cast<std::uint8_t>(3 + i % 8);
    call.name = "CALL" + std::to_string(i);
  }
  for (int i = 0; i < krv::kCommBookSize; ++i) {
    r.commBook[static_cast<std::size_t>(i)].callId = std::to_string(10000 + i);
    r.commBook[static_cast<std::size_t>(i)].name = "UNIT" + std::to_string(i);
  }
  for (auto& code : r.twoTone.codes) code = {0, 600, 300, 10000, 20000, krv::FixedText<7>("PAIR")};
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
  FillSignalling(state);

  Measure("5-Tone editor, 100 special calls in use",
          [&] { return std::make_unique<krv::Frm5Tone>(state, dialogs, nullptr); });
  Measure("DTMF editor", [&] { return std::make_unique<krv::FrmDTMF>(state, dialogs, nullptr); });
  Measure("2-Tone editor, 32 entries in use",
          [&] { return std::make_unique<krv::Frm2Tone>(state, dialogs, nullptr); });
  Measure("communication book, 128 entries",
          [&] { return std::make_unique<krv::FrmCommuBook>(state, dialogs, nullptr, nullptr); });
  return 0;
}
