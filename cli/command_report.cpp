// report: the printed report of a data file as a PDF file, without windows.

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <cstdlib>
#include <iostream>

#include "app/language_text.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "files/data_file.h"
#include "print/report.h"

namespace krv {
namespace {

QtMessageHandler qtHandler = nullptr;

// Qt warns that XDG_RUNTIME_DIR is not set where no login session sets it
// (su, ssh, cron); a report needs no runtime folder, so that warning is
// dropped and every other message passes on.
void QuietRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
  if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR not set"))) return;
  if (qtHandler != nullptr)
    qtHandler(type, context, message);
  else
    std::cerr << message.toStdString() << "\n";
}

}  // namespace

int RunReport(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"-o", "--output", "--sections", "--language", "--page"},
                                 {"--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli report FILE -o OUT.pdf [--sections LIST] [--language en|zh]\n"
                 "                          [--page a4|letter]\n"
                 "Writes the printed report of the data file FILE (and its channel file) as a\n"
                 "PDF file, as File > Export PDF does. LIST: all (the default) or any of\n"
                 "channels,options,dtmf,2tone,5tone,book,embedded,alert. The Chinese report\n"
                 "embeds its Chinese font.\n";
    return kExitOk;
  }
  const auto output = OutputOption(args);
  if (!args.error.empty() || !output || args.positionals.size() != 1)
    return UsageFailure("report", args, "usage: report FILE -o OUT.pdf");
  ReportSelection sections = ReportSelection::All();
  if (const auto list = args.Value("--sections")) {
    std::string error;
    if (!ParseReportSections(*list, sections, error)) {
      std::cerr << "krv620-cli report: --sections: " << error << "\n";
      return kExitUsage;
    }
  }
  const std::string language = args.Value("--language").value_or("en");
  const std::string page = args.Value("--page").value_or("a4");
  if ((language != "en" && language != "zh") || (page != "a4" && page != "letter")) {
    std::cerr << "krv620-cli report: --language takes en or zh, --page a4 or letter\n";
    return kExitUsage;
  }

  ProgramState state = MakeCliProgramState();
  SetLanguage(state, language == "zh" ? kChinese : kEnglish);
  CliDialogs dialogs;
  dialogs.quiet = true;
  std::string reason;
  if (!OpenDataFile(state, "report", args.positionals[0], reason)) {
    std::cerr << "file error.\n" << reason << "\n";
    return kExitFailed;
  }

  // No screen is needed to draw the pages. On Windows the system's own
  // platform draws without one too, and it alone knows the system's fonts.
#ifndef Q_OS_WIN
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  qtHandler = qInstallMessageHandler(QuietRuntimeFolderWarning);
  static int argc = 1;
  static char name[] = "krv620-cli";
  static char* argvQt[] = {name, nullptr};
  QGuiApplication app(argc, argvQt);
  const QPageLayout layout(QPageSize(page == "letter" ? QPageSize::Letter : QPageSize::A4),
                           QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                           QPageLayout::Millimeter);
  const std::string error =
      WriteReportPdf(state, sections, QString::fromStdString(*output), layout);
  if (!error.empty()) {
    std::cerr << "krv620-cli report: " << *output << " not written: " << error << "\n";
    return kExitFailed;
  }
  ResultStream(*output) << "report of " << args.positionals[0] << " written to " << *output << "\n";
  return kExitOk;
}

}  // namespace krv
