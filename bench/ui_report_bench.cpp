// How long the printed report of a full configuration (every channel slot in
// use, every group filled, the radio's information read) takes to render as a
// PDF file, in English and Chinese. The goal is one second. Prints
// milliseconds.
//
//   ninja ui_report_bench && ./bench/ui_report_bench
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/language_text.h"
#include "base/user_dialogs.h"
#include "bench/ui_bench_support.h"
#include "print/report.h"
#include "program/startup.h"

namespace {

// Copies channel 0 into every one of the kChannelCapacity slots (for n = 1 onto itself),
// renumbered 1 upward and named CH1, CH2 and so on. It also fills every comm-book entry with call
// IDs from 10000, every five-tone call and every two-tone code, so every group of the report has
// rows.
void FillFull(krv::ProgramState& state) {
  krv::ConfigRecord& r = state.Config();
  for (int n = 1; n <= krv::kChannelCapacity; ++n) {
    krv::ChannelRecord& ch = state.Channels()[static_cast<std::size_t>(n - 1)];
    ch = state.Channels()[0];
    ch.number = static_cast<std::int16_t>(n);
    ch.name = "CH" + std::to_string(n);
  }
  r.channelCount = krv::kChannelCapacity;
  for (int i = 0; i < krv::kCommBookSize; ++i) {
    r.commBook[static_cast<std::size_t>(i)].callId = std::to_string(10000 + i);
    r.commBook[static_cast<std::size_t>(i)].name = "UNIT" + std::to_string(i);
  }
  for (auto& call : r.fiveTone.specialCalls) {
    call.empty = 0;
    call.code = "E1E2345E4849";
    // 12 is the length of the code on the line above.
    call.codeLength = 12;
    call.name = "CALL";
  }
  for (auto& code : r.twoTone.codes) code = {0, 600, 300, 10000, 20000, krv::FixedText<7>("PAIR")};
  // Marks the radio's information as read, so the report includes it.
  state.embeddedInfoFromRadio = true;
}

}  // namespace

int main(int argc, char** argv) {
  // Always offscreen, even with a display, unlike the window benchmarks.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  krv::bench::StartedProgram program;
  krv::ProgramState& state = program.state;
  FillFull(state);
  // A4 portrait with 15 mm margins on every side.
  const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  // One file in the temporary folder, overwritten by every run.
  const QString file = program.folder.filePath(QStringLiteral("r.pdf"));
  for (const std::int16_t language : {krv::kEnglish, krv::kChinese}) {
    krv::SetLanguage(state, language);
    // An untimed first write whose error ends the program; the timed writes below go unchecked.
    const std::string error = krv::WriteReportPdf(state, krv::ReportSelection::All(), file, layout);
    if (!error.empty()) {
      std::fprintf(stderr, "report not written: %s\n", error.c_str());
      return 1;
    }
    // 7 counted runs after Measure's own uncounted first run, against a goal of 1000 ms.
    krv::bench::Measure(
        language == krv::kEnglish ? "full report as PDF, English" : "full report as PDF, Chinese",
        1000, [&] { krv::WriteReportPdf(state, krv::ReportSelection::All(), file, layout); }, 7);
  }
  return 0;
}
