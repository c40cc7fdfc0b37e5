// The user manual from the program: Help > User manual and F1 in a window
// open the manual of the interface's language at the window's section; a
// missing manual is said, not opened.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/language_text.h"
#include "main_window_support.h"
#include "ui/editors/FrmLanguage.h"
#include "ui/editors/FrmScan.h"
#include "ui/manual_help.h"
#include "ui_test_support.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Creates an empty file, making its folders first. The QVERIFY leaves only this helper on failure,
// not the calling test.
void Touch(const QString& file) {
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
}

// A program folder bin/ with the manual in the build tree's place (doc/).
struct ManualBesideProgram {
  // The manual pages sit in doc/ beside bin/, and bin/ is made the program folder. The opener
  // stores each URL and reports success instead of launching anything.
  ManualBesideProgram() {
    Touch(dir.filePath("doc/manual.en.html"));
    Touch(dir.filePath("doc/manual.zh.html"));
    QDir().mkpath(dir.filePath("bin"));
    SetManualProgramFolder(dir.filePath("bin"));
    SetManualOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }
  // Clears the folder and the opener so later tests don't see this fixture's settings.
  ~ManualBesideProgram() {
    SetManualProgramFolder({});
    SetManualOpener({});
  }
  QTemporaryDir dir;
  std::vector<QUrl> opened;
};

}  // namespace

class ManualHelpTest : public QObject {
  Q_OBJECT

 private slots:
  // With no manual anywhere, ManualFile gives an empty string. Once only
  // share/doc/krv620/manual.zh.html exists, Chinese finds it while English still gets an empty
  // string, so a manual in another language is never offered in its place.
  void manualIsFoundInTheBuildTreeOrTheInstallation() {
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    QCOMPARE(ManualFile(bin, kEnglish), QString());
    Touch(dir.filePath("share/doc/krv620/manual.zh.html"));
    // ManualFile's result is compared as a canonical path, so the expected path is resolved the
    // same way.
    QCOMPARE(ManualFile(bin, kChinese),
             QFileInfo(dir.filePath("share/doc/krv620/manual.zh.html")).canonicalFilePath());
    QCOMPARE(ManualFile(bin, kEnglish), QString());
    // The build tree's manual comes first.
    Touch(dir.filePath("doc/manual.zh.html"));
    // With both doc/ and share/doc/krv620/ holding the Chinese page, the doc/ one beside bin/ is
    // chosen.
    QCOMPARE(ManualFile(bin, kChinese),
             QFileInfo(dir.filePath("doc/manual.zh.html")).canonicalFilePath());
  }

  void f1OpensTheWindowsSectionInItsLanguage() {
    // A new fixture and harness are made for each language, so opened starts empty each time.
    for (const Language& language : kLanguages) {
      ManualBesideProgram manual;
      MainHarness h(language.index == kChinese ? "zh_CN" : "en_US");
      const QString page = language.index == kChinese ? "manual.zh.html" : "manual.en.html";
      QAction* item = h.action("MnuHelpManual");
      QVERIFY(item && item->isEnabled());
      QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F1));
      // The menu item is the first of the three opens; its section is frmMain.
      item->trigger();

      // F1 from a control inside the window, and from the window itself.
      FrmScan scan(h.state, h.dialogs, nullptr);
      scan.show();
      scan.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&scan));
      // The key goes to the focused control when there is one, otherwise to the window itself.
      QTest::keyClick(scan.focusWidget() ? scan.focusWidget() : &scan, Qt::Key_F1);
      scan.close();

      FrmLanguage window(h.state, h.dialogs, nullptr);
      window.show();
      window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      QTest::keyClick(&window, Qt::Key_F1);

      // The opens come in order: menu, FrmScan, FrmLanguage. Each URL carries the language's page
      // as its file name and the window's section as its fragment.
      QCOMPARE(manual.opened.size(), std::size_t{3});
      const QStringList sections = {"frmMain", "FrmScan", "FrmLanguage"};
      for (std::size_t i = 0; i < manual.opened.size(); ++i) {
        QCOMPARE(manual.opened[i].fileName(), page);
        QCOMPARE(manual.opened[i].fragment(), sections[static_cast<int>(i)]);
      }
    }
  }

  void missingManualIsSaidNotOpened() {
    QTemporaryDir empty;
    ManualBesideProgram manual;
    // This replaces the fixture's bin/ with an empty folder, so no manual is found, while the
    // recording opener stays in place.
    SetManualProgramFolder(empty.path());
    ScriptedDialogs dialogs;
    ProgramFolder folder;
    ProgramState state = StartedState(folder, dialogs);
    // OpenManual fails, nothing reaches the opener, and the single message names the page it
    // looked for.
    QVERIFY(!OpenManual(state, dialogs, QStringLiteral("FrmScan")));
    QVERIFY(manual.opened.empty());
    QCOMPARE(dialogs.shown.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(dialogs.shown[0].text).contains("manual.en.html"));
  }
};

QTEST_MAIN(ManualHelpTest)
#include "manual_help_test.moc"
