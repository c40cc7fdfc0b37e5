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
#include "bench/ui_bench_support.h"
#include "program/startup.h"
#include "ui/editors/Frm2Tone.h"
#include "ui/editors/Frm5Tone.h"
#include "ui/editors/FrmCommuBook.h"
#include "ui/editors/FrmDTMF.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  krv::bench::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);

  krv::bench::StartedProgram program;
  krv::ProgramState& state = program.state;
  krv::SilentDialogs& dialogs = program.dialogs;
  FillSignalling(state);

  krv::bench::MeasureOpening("5-Tone editor, 100 special calls in use", [&] {
    return std::make_unique<krv::Frm5Tone>(state, dialogs, nullptr);
  });
  krv::bench::MeasureOpening(
      "DTMF editor", [&] { return std::make_unique<krv::FrmDTMF>(state, dialogs, nullptr); });
  krv::bench::MeasureOpening("2-Tone editor, 32 entries in use", [&] {
    return std::make_unique<krv::Frm2Tone>(state, dialogs, nullptr);
  });
  krv::bench::MeasureOpening("communication book, 128 entries", [&] {
    return std::make_unique<krv::FrmCommuBook>(state, dialogs, nullptr, nullptr);
  });
  return 0;
}
