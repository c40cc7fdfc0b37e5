// krv620: the desktop programming software of the KRV620 radio.
//
// The program's data (language/, Init/, the splash pictures) lives beside the
// executable or, for an installed copy, in <prefix>/share/krv620; the files it
// writes stay beside a portable copy or build tree of the running user, else
// (always for an installed copy) in the user's configuration folder (see
// ProgramPaths).
//
// For the start-up benchmark only: with KRV620_STARTUP_BENCH set in the
// environment the splash window is skipped, and once the main window is on the
// screen the program prints "main window shown after N ms" and ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "base/program_paths.h"
#include "base/version.h"
#include "ui/main/desktop_program.h"
#include "ui/main/frmMain.h"
#include "ui/main/toolbar_icons.h"

namespace {

// Reports once the main window is exposed, then quits.
void ReportWhenShown(krv::DesktopProgram& program, std::chrono::steady_clock::time_point start) {
  QWindow* window = program.main ? program.main->windowHandle() : nullptr;
  if (!window || !window->isExposed()) {
    QTimer::singleShot(1, [&program, start] { ReportWhenShown(program, start); });
    return;
  }
  const auto elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  std::printf("main window shown after %.1f ms\n", elapsed.count());
  std::fflush(stdout);
  QCoreApplication::exit(0);
}

// The description, --help, --version and FILE.
void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("The programming software of the KRV620 radio. A FILE given is opened as "
                     "File Open opens a data file."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a data file (.dat) to open"),
                               QStringLiteral("[FILE]"));
}

// --help and --version print and end the program before the window system is
// reached, so they work without a display (over SSH, in a build script).
void AnswerHelpAndVersion(int& argc, char** argv) {
  const QCoreApplication console(argc, argv);
  QCommandLineParser parser;
  // The window system's own options (-platform, -reverse) are read later: a
  // single-dash word is one option here, never a cluster of letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  DescribeCommandLine(parser);
  parser.parse(QCoreApplication::arguments());  // what it cannot place waits for the second pass
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp();
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  QCoreApplication::setApplicationName(QStringLiteral("krv620"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(krv::kProgramVersion));
  AnswerHelpAndVersion(argc, argv);
  QApplication app(argc, argv);
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    std::fprintf(stderr, "krv620: one data file at most\n");
    return 2;
  }
  // Frequencies are written and read with "." whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QGuiApplication::setDesktopFileName(QStringLiteral("krv620"));
  QApplication::setWindowIcon(krv::ProgramIcon());

  const bool benchmark = std::getenv("KRV620_STARTUP_BENCH") != nullptr;
  krv::DesktopProgram program;
  krv::StartDesktopProgram(
      program, krv::ProgramDataFolder(), !benchmark,
      files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath());
  if (benchmark) QTimer::singleShot(0, [&program, start] { ReportWhenShown(program, start); });
  return app.exec();
}
