// krv620's command line: a data file named on it opens as File Open opens it;
// --version and --help print and end the program.

#include <QProcess>
#include <QtTest>

#include "app/band_state.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "main_window_support.h"
#include "ui/main/desktop_program.h"

namespace krv {
namespace {
using namespace uitest;

class DesktopCommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void opensTheFileNamedOnItsCommandLine() {
    SettingsSandbox settings;
    ProgramFolder folder;
    // A band-3 file: the program switches to its band, as File Open does.
    ProgramState other;
    other.paths = ResolveProgramPaths(folder.str(), true);
    SetBand(other, 3);
    test::ScriptedDialogs silent;
    NewConfiguration(other, silent);
    other.live.channels[0].name = "ARGV";
    const std::string file = folder.str() + "/given.dat";
    QVERIFY(SaveConfiguration(other, silent, file));

    DesktopProgram program;
    StartDesktopProgram(program, folder.str(), false, QString::fromStdString(file));
    QVERIFY(program.main && program.main->isVisible());
    QCOMPARE(program.state.CurrentFileName, file);
    QVERIFY(!program.state.IsUntitled);
    QCOMPARE(program.state.BandCode, std::int16_t{3});
    QVERIFY(program.main->windowTitle().endsWith(QString::fromStdString(":" + file + "]")));
    const int row = program.state.live.channels[0].number;
    QCOMPARE(program.main->Grid()->TextMatrix(row, 3), QStringLiteral("ARGV"));
  }

  void versionAndHelpPrintAndEnd() {
    const QString version = QStringLiteral("--version");
    for (const QString& option : {version, QStringLiteral("--help")}) {
      QProcess krv620;
      krv620.start(QStringLiteral(KRV620_RUNTIME_DIR "/krv620"), {option});
      QVERIFY(krv620.waitForFinished(20000));
      QCOMPARE(krv620.exitCode(), 0);
      const QString out = QString::fromUtf8(krv620.readAllStandardOutput());
      const QString expected =
          option == version ? QStringLiteral("krv620 " KRV620_VERSION) : QStringLiteral("[FILE]");
      QVERIFY2(out.contains(expected), qPrintable(out));
    }
  }
};

}  // namespace
}  // namespace krv

QTEST_MAIN(krv::DesktopCommandLineTest)
#include "desktop_command_line_test.moc"
