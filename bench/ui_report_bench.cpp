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
#include "print/report.h"
#include "program/startup.h"

namespace {

constexpr int kRuns = 7;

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
    call.codeLength = 12;
    call.name = "CALL";
  }
  for (auto& code : r.twoTone.codes) code = {0, 600, 300, 10000, 20000, krv::FixedText<7>("PAIR")};
  state.embeddedInfoFromRadio = true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir folder;
  namespace fs = std::filesystem;
  const fs::path from = KRV620_RUNTIME_DIR, to = folder.path().toStdString();
  fs::copy(from / "language", to / "language", fs::copy_options::recursive);
  fs::copy(from / "Init", to / "Init", fs::copy_options::recursive);
  krv::SilentDialogs dialogs;
  krv::ProgramState state;
  krv::RunStartup(state, dialogs, {to, "en_US", {}});
  FillFull(state);
  const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  for (const std::int16_t language : {krv::kEnglish, krv::kChinese}) {
    krv::SetLanguage(state, language);
    std::vector<double> ms;
    for (int i = 0; i <= kRuns; ++i) {
      QElapsedTimer clock;
      clock.start();
      const std::string error = krv::WriteReportPdf(
          state, krv::ReportSelection::All(), folder.filePath(QStringLiteral("r.pdf")), layout);
      const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      if (!error.empty()) {
        std::fprintf(stderr, "report not written: %s\n", error.c_str());
        return 1;
      }
      if (i > 0) ms.push_back(elapsed);  // the first run loads the fonts
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "full report as PDF, %-7s  best %6.1f ms   median %6.1f ms   worst %6.1f ms   "
        "(goal 1000 ms)\n",
        language == krv::kEnglish ? "English" : "Chinese", ms.front(), ms[ms.size() / 2],
        ms.back());
  }
  return 0;
}
