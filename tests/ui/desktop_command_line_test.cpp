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

  // With a window system and without any (over SSH, in a build script).
  void versionAndHelpPrintAndEnd() {
    const QString version = QStringLiteral("--version");
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      noDisplay.remove(QString::fromLatin1(name));
    for (const bool display : {true, false}) {
      for (const QString& option : {version, QStringLiteral("-v"), QStringLiteral("--help")}) {
        const QString trace = option + (display ? " (display)" : " (no display)");
        QProcess krv620;
        if (!display) krv620.setProcessEnvironment(noDisplay);
        krv620.start(QStringLiteral(KRV620_RUNTIME_DIR "/krv620"), {option});
        QVERIFY2(krv620.waitForFinished(20000), qPrintable(trace));
        const QString out = QString::fromUtf8(krv620.readAllStandardOutput());
        const QString err = QString::fromUtf8(krv620.readAllStandardError());
        QVERIFY2(krv620.exitStatus() == QProcess::NormalExit && krv620.exitCode() == 0,
                 qPrintable(trace + ": " + err));
        const QString expected = option.startsWith(QStringLiteral("--h"))
                                     ? QStringLiteral("[FILE]")
                                     : QStringLiteral("krv620 " KRV620_VERSION);
        QVERIFY2(out.contains(expected), qPrintable(trace + ": " + out));
      }
    }
    // A window-system option is no version question: -reverse holds a "v".
    QProcess krv620;
    krv620.setProcessEnvironment(noDisplay);
    krv620.start(QStringLiteral(KRV620_RUNTIME_DIR "/krv620"), {QStringLiteral("-reverse")});
    if (!krv620.waitForFinished(20000)) {
      krv620.kill();
      krv620.waitForFinished();
    }
    QVERIFY(!QString::fromUtf8(krv620.readAllStandardOutput()).contains(KRV620_VERSION));
  }
};

}  // namespace
}  // namespace krv

QTEST_MAIN(krv::DesktopCommandLineTest)
#include "desktop_command_line_test.moc"
