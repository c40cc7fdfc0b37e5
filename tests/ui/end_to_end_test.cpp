// The main window against the simulated radio on a pseudo-terminal: read,
// write back, read the embedded information, the password prompt and stopping
// a write from the progress window.
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include "ui/main/write_verify.h"

#include "app/language_text.h"
#include "app/message_table.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"
#include "ui/main/navigation_tree.h"
#include "ui/qt_user_dialogs.h"

using namespace krv;
using namespace krv::uitest;

namespace {

const QString kSimulator = QStringLiteral(KRV620_RUNTIME_DIR "/krv620-radio-sim");

// krv620-radio-sim on its own pseudo-terminal, ended with the test.
class RadioSim {
 public:
  bool Start(const QStringList& options = {}) {
    process_.start(kSimulator,
                   QStringList{"--quiet", "--state", state_.filePath("radio.bin")} + options);
    if (!process_.waitForStarted(10000)) return false;
    QElapsedTimer clock;
    clock.start();
    while (!process_.canReadLine() && clock.elapsed() < 10000) process_.waitForReadyRead(100);
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    return !device_.isEmpty();
  }
  ~RadioSim() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }
  std::string device() const { return device_.toStdString(); }

 private:
  QTemporaryDir state_;
  QProcess process_;
  QString device_;
};

bool Shown(const MainHarness& h, const std::string& text) {
  for (const auto& s : h.dialogs.shown)
    if (s.text == text) return true;
  return false;
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void readWriteAndEmbeddedInformation();
  void passwordPromptBeforeTheTransfer();
  void progressCancelStopsAWrite();
  void progressClosesBeforeTheFailureMessage_data();
  void progressClosesBeforeTheFailureMessage();
  void aFailureWhileStopWritingIsAskedEndsTheQuestion();
  void readIsUndoneWithItsFile();
  void verifyAfterWritingReadsBack();
  void chineseTitleAfterAFailedRead();
};

void EndToEndTest::initTestCase() {
  if (!QFile::exists(kSimulator)) QSKIP("krv620-radio-sim is not built");
}

void EndToEndTest::readWriteAndEmbeddedInformation() {
  RadioSim sim;
  QVERIFY(sim.Start());
  MainHarness h;
  h.state.settings.portName = sim.device();
  h.state.settings.portChosen = true;  // picked in the port window
  h.dialogs.defaultAnswer = MessageAnswer::Ok;
  h.window->resize(1100, 700);
  h.window->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
  QVERIFY(!h.action("MnuViewDTMF")->isVisible());

  // Read: the radio's channels in the grid, its options in menus and tree.
  h.action("mnuProRead")->trigger();
  QVERIFY(Shown(h, MessageText(Msg::ReadQuestion, kEnglish)));
  QVERIFY2(Shown(h, LanguageText(h.state, 2004)), h.dialogs.shown.back().text.c_str());
  QCOMPARE(h.grid()->TextMatrix(2, 1), QStringLiteral("400.10000"));  // the demo channel
  QCOMPARE(h.grid()->TextMatrix(2, 3), QStringLiteral("CH1"));
  QVERIFY(h.action("MnuViewDTMF")->isVisible());
  QVERIFY(h.action("MnuView5Tone")->isVisible());
  QVERIFY(NodeKeys(h.window->Tree()).contains("N7"));
  QVERIFY(h.window->windowTitle().endsWith(QStringLiteral("[File:new.dat]")));
  QVERIFY(!IsConfigurationModified(h.state));
  QTest::qWait(50);
  SaveScreenshot(h.window.get(), QStringLiteral("main_window_read_from_radio_english"));

  // Write a change back, start afresh, read it again.
  const int slot = FindChannelIndex(h.state.live, 3);  // channel "2"
  QVERIFY(slot >= 0);
  h.state.Channels()[static_cast<std::size_t>(slot)].name = "E2E";
  h.state.Channels()[static_cast<std::size_t>(slot)].rxFrequency = "043512500";
  h.window->ShowListByData();
  h.dialogs.shown.clear();
  h.action("TCommWrite")->trigger();
  QVERIFY(Shown(h, MessageText(Msg::WriteQuestion, kEnglish)));
  QVERIFY2(Shown(h, LanguageText(h.state, 2005)), h.dialogs.shown.back().text.c_str());

  h.dialogs.answers = {MessageAnswer::No};  // the save question of Initialise
  h.action("MnuSetInit")->trigger();
  QCOMPARE(h.grid()->TextMatrix(3, 3), QStringLiteral("CH2"));
  h.action("TCommRead")->trigger();
  QCOMPARE(h.grid()->TextMatrix(3, 3), QStringLiteral("E2E"));
  QCOMPARE(h.grid()->TextMatrix(3, 1), QStringLiteral("435.12500"));

  SetLanguage(h.state, kChinese);
  h.window->Form_ReLoad();
  QTest::qWait(50);
  SaveScreenshot(h.window.get(), QStringLiteral("main_window_read_from_radio_chinese"));
  SetLanguage(h.state, kEnglish);
  h.window->Form_ReLoad();

  // The embedded information, from its tree node: no question, no progress.
  h.dialogs.shown.clear();
  bool infoShown = false;
  WhenModal("FrmEMG", [&](QWidget* window) {
    infoShown = true;
    SaveScreenshot(window, QStringLiteral("embedded_information_from_radio"));
    window->close();
  });
  QTreeWidget* tree = h.window->Tree();
  emit tree->itemClicked(FindNode(tree, "N9"), 0);
  QTRY_VERIFY_WITH_TIMEOUT(infoShown && !h.window->Link().Busy(), 20000);
  QVERIFY(h.dialogs.shown.empty());
}

void EndToEndTest::passwordPromptBeforeTheTransfer() {
  RadioSim sim;
  QVERIFY(sim.Start({"--password", "12"}));
  MainHarness h;
  h.state.settings.portName = sim.device();
  h.state.settings.portChosen = true;  // picked in the port window
  bool asked = false, infoShown = false;
  WhenModal("FrmPassWord", [&](QWidget* window) {
    asked = true;
    window->findChild<QLineEdit*>("Text1")->setText("12");
    window->findChild<QPushButton*>("CommandOK")->click();
    WhenModal("FrmEMG", [&](QWidget* info) {
      infoShown = true;
      info->close();
    });
  });
  h.action("MnuEMg")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(infoShown && !h.window->Link().Busy(), 20000);
  QVERIFY(asked);
  QCOMPARE(h.state.EnteredPassword, std::string("12"));
  QVERIFY(h.dialogs.shown.empty());
}

void EndToEndTest::progressCancelStopsAWrite() {
  RadioSim sim;
  QVERIFY(sim.Start({"--pace"}));  // a real radio's pace: a write takes half a minute
  MainHarness h;
  h.state.settings.portName = sim.device();
  h.state.settings.portChosen = true;  // picked in the port window
  h.dialogs.defaultAnswer = MessageAnswer::Ok;
  int percentAtCancel = -1;
  WhenModal("FrmProgress", [&](QWidget* progress) {
    auto* poll = new QTimer(progress);
    QObject::connect(poll, &QTimer::timeout, [&h, &percentAtCancel, progress, poll] {
      const int value = progress->findChild<QProgressBar*>("ProgressBar1")->value();
      if (value < 2) return;
      poll->stop();
      percentAtCancel = value;
      SaveScreenshot(progress, QStringLiteral("progress_write"));
      // Cancel asks first; No goes on writing, Yes stops.
      h.dialogs.answers = {MessageAnswer::No};
      progress->findChild<QPushButton*>("CommandCancel")->click();
      QVERIFY(h.window->Link().Busy() && progress->isVisible());
      h.dialogs.answers = {MessageAnswer::Yes};
      progress->findChild<QPushButton*>("CommandCancel")->click();
    });
    poll->start(20);
  });
  QElapsedTimer clock;
  clock.start();
  h.action("MnuProWrite")->trigger();
  QVERIFY(percentAtCancel >= 2 && percentAtCancel < 50);
  QVERIFY(clock.elapsed() < 20000);
  // Blocks had gone out: the message says the radio may hold a partial write.
  QVERIFY(Shown(h, LanguageText(h.state, 2007) + "\r\n" + LanguageText(h.state, 2009) +
                       "\r\nstopped by the user"));
  QVERIFY(!Shown(h, LanguageText(h.state, 2005)));
  QVERIFY(!h.window->Link().Busy());
  QVERIFY(!QApplication::activeModalWidget());
}

void EndToEndTest::progressClosesBeforeTheFailureMessage_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("reason");
  QTest::newRow("Cancel, Stop writing? Yes") << "cancel"
                                             << "stopped by the user";
  QTest::newRow("close box, Stop writing? Yes") << "close box"
                                                << "stopped by the user";
  QTest::newRow("the port fails while Stop writing? is open") << "port fails"
                                                              << "the cable was pulled";
}

void EndToEndTest::progressClosesBeforeTheFailureMessage() {
  QFETCH(QString, way);
  QFETCH(QString, reason);
  RadioSim sim;
  QVERIFY(sim.Start({"--pace"}));  // slow enough to stop halfway
  MainHarness h;
  h.state.settings.portName = sim.device();
  h.state.settings.portChosen = true;  // picked in the port window
  h.dialogs.defaultAnswer = MessageAnswer::Ok;
  int messages = 0, messagesOverProgress = 0;
  h.dialogs.onMessage = [&] {
    ++messages;
    auto* progress = h.window->findChild<QDialog*>("FrmProgress");
    if (progress && progress->isVisible()) ++messagesOverProgress;
  };
  WhenModal("FrmProgress", [&](QWidget* progress) {
    auto* poll = new QTimer(progress);
    QObject::connect(poll, &QTimer::timeout, [&h, way, progress, poll] {
      if (progress->findChild<QProgressBar*>("ProgressBar1")->value() < 2) return;
      poll->stop();
      h.dialogs.answers = {MessageAnswer::Yes};  // Stop writing?
      if (way == "port fails")
        h.dialogs.onQuestion = [&h] {
          h.dialogs.onQuestion = nullptr;
          h.window->Link().OnPortFailure("the cable was pulled");
        };
      if (way == "close box")
        progress->close();
      else
        progress->findChild<QPushButton*>("CommandCancel")->click();
    });
    poll->start(20);
  });
  h.action("MnuProWrite")->trigger();
  QVERIFY(Shown(h, LanguageText(h.state, 2007) + "\r\n" + LanguageText(h.state, 2009) + "\r\n" +
                       reason.toStdString()));
  QCOMPARE(messages, 1);
  QCOMPARE(messagesOverProgress, 0);
  QVERIFY(!h.window->Link().Busy());
  QVERIFY(!QApplication::activeModalWidget());
}

// With the program's own message boxes: the port fails while "Stop writing?"
// waits for an answer. The failure message stands alone: the progress window
// and the question it asked are gone.
void EndToEndTest::aFailureWhileStopWritingIsAskedEndsTheQuestion() {
  RadioSim sim;
  QVERIFY(sim.Start({"--pace"}));  // slow enough to stop halfway
  MainHarness h;
  h.state.settings.portName = sim.device();
  h.state.settings.portChosen = true;  // picked in the port window
  QtUserDialogs boxes;
  frmMain window(h.state, boxes);
  boxes.SetParent(&window);
  QString failure;
  bool progressShown = true, questionShown = true;
  auto click = [](QWidget* box, QMessageBox::StandardButton button) {
    static_cast<QMessageBox*>(box)->button(button)->click();
  };
  WhenModal("QuestionBox", [&](QWidget* writeQuestion) {
    WhenModal("FrmProgress", [&](QWidget* progress) {
      auto* poll = new QTimer(progress);
      QObject::connect(poll, &QTimer::timeout, [&, progress, poll] {
        if (progress->findChild<QProgressBar*>("ProgressBar1")->value() < 2) return;
        poll->stop();
        WhenModal("QuestionBox", [&, progress](QWidget* stopWriting) {
          WhenModal("MessageBox", [&, progress, stopWriting](QWidget* message) {
            failure = static_cast<QMessageBox*>(message)->text();
            progressShown = progress->isVisible();
            questionShown = stopWriting->isVisible();
            // A question left standing is answered No once the message is closed.
            QTimer::singleShot(0, [question = QPointer<QWidget>(stopWriting), click] {
              if (question && question->isVisible()) click(question, QMessageBox::No);
            });
            click(message, QMessageBox::Ok);
          });
          window.Link().OnPortFailure("the cable was pulled");
        });
        progress->findChild<QPushButton*>("CommandCancel")->click();
      });
      poll->start(20);
    });
    click(writeQuestion, QMessageBox::Ok);
  });
  window.WriteRadio();
  QVERIFY2(failure.contains(QStringLiteral("the cable was pulled")), qPrintable(failure));
  QVERIFY(!progressShown);
  QVERIFY(!questionShown);
  QVERIFY(!window.Link().Busy());
  QTRY_VERIFY(!QApplication::activeModalWidget());
}

void EndToEndTest::readIsUndoneWithItsFile() {
  RadioSim sim;
  QVERIFY(sim.Start());
  MainHarness h;
  h.state.settings.portName = sim.device();
  h.state.settings.portChosen = true;  // picked in the port window
  h.dialogs.defaultAnswer = MessageAnswer::Ok;
  QTemporaryDir files;
  const QString file = files.filePath("site.dat");
  const int row = h.state.Channels()[0].number;
  h.files.saveAnswers = {file};
  h.action("mnuFileSaveAs")->trigger();
  h.state.Channels()[0].name = "UNSAVED";

  // Saved first (Yes, then OK to overwrite), then read: the radio's channels, untitled.
  h.dialogs.answers = {MessageAnswer::Yes};
  h.action("mnuProRead")->trigger();
  QVERIFY(Shown(h, LanguageText(h.state, 2004)));
  QCOMPARE(h.grid()->TextMatrix(2, 3), QStringLiteral("CH1"));
  QVERIFY(h.window->windowTitle().endsWith(QStringLiteral("[File:new.dat]")));
  QCOMPARE(h.action("mnuEditUndo")->text(), QStringLiteral("&Undo Read from radio"));

  // Undo: the channels, the title and the saved state of the file before.
  h.action("mnuEditUndo")->trigger();
  QCOMPARE(h.grid()->TextMatrix(row, 3), QStringLiteral("UNSAVED"));
  QVERIFY(h.window->windowTitle().endsWith("[File:" + file + "]"));
  QVERIFY(!h.state.IsUntitled);
  QVERIFY(!IsConfigurationModified(h.state));
  // Redo: the radio's configuration, untitled again; undo once more.
  h.action("mnuEditRedo")->trigger();
  QVERIFY(h.window->windowTitle().endsWith(QStringLiteral("[File:new.dat]")));
  QVERIFY(h.state.IsUntitled);
  h.action("mnuEditUndo")->trigger();

  // Save goes to that file, with no save dialog.
  h.state.Channels()[0].name = "AFTER";
  h.dialogs.shown.clear();
  h.action("mnuFileSave")->trigger();
  QCOMPARE(h.files.saveInitialNames.size(), qsizetype(1));
  QVERIFY(!IsConfigurationModified(h.state));
  QVERIFY(h.dialogs.shown.size() == 1 &&
          h.dialogs.shown[0].text.find("site.dat") != std::string::npos);
}

void EndToEndTest::verifyAfterWritingReadsBack() {
  // The read-back runs in the write's own progress window, which says so in
  // its title; "completed" comes only after it, a failure instead of it.
  struct Case {
    QStringList radio;
    bool verifyOn;
    bool readBack;
    std::string failure;  // "" when the write completes
    const char* locale;
    QString title;  // of the read-back
  } cases[] = {
      {{}, true, true, "", "en_US", QStringLiteral("Verify: reading back")},
      {{}, true, true, "", "zh_CN", QStringLiteral("校验：回读")},
      // Memory that loses a byte: written again, still different, the write fails.
      {{"--flip-after-write", "0x0200"},
       true,
       true,
       "verify failed: the radio holds 1 byte other than written, the first at 0x0200",
       "en_US",
       QStringLiteral("Verify: reading back")},
      {{"--flip-after-write", "0x0200"}, false, false, "", "en_US", {}},
  };
  const bool saved = LoadVerifyAfterWrite();
  for (const Case& c : cases) {
    RadioSim sim;
    QVERIFY(sim.Start(c.radio));
    MainHarness h(c.locale);
    h.state.settings.portName = sim.device();
    h.state.settings.portChosen = true;  // picked in the port window
    h.dialogs.defaultAnswer = MessageAnswer::Ok;
    QAction* verify = h.action("MnuSetVerify");
    verify->setChecked(!c.verifyOn);
    verify->setChecked(c.verifyOn);
    QCOMPARE(LoadVerifyAfterWrite(), c.verifyOn);
    QStringList titles;
    WhenModal("FrmProgress", [&](QWidget* progress) {
      titles << progress->windowTitle();
      QObject::connect(progress, &QWidget::windowTitleChanged, progress, [&, progress] {
        titles << progress->windowTitle();
        if (!c.title.isEmpty() && c.failure.empty())
          SaveScreenshot(progress, QStringLiteral("progress_verify_") + QLatin1String(c.locale));
      });
    });
    h.dialogs.shown.clear();
    h.action("MnuProWrite")->trigger();
    QCOMPARE(titles.size(), c.readBack ? 2 : 1);
    if (!c.title.isEmpty()) QCOMPARE(titles.last(), c.title);
    QVERIFY(!h.dialogs.shown.empty());
    const std::string& last = h.dialogs.shown.back().text;
    if (c.failure.empty()) {
      QVERIFY2(last == LanguageText(h.state, 2005), last.c_str());
    } else {
      QVERIFY2(last.find(c.failure) != std::string::npos, last.c_str());
      QVERIFY(!Shown(h, LanguageText(h.state, 2005)));
    }
    // Success said once, and never before a failure.
    const auto completed =
        std::count_if(h.dialogs.shown.begin(), h.dialogs.shown.end(),
                      [&](const auto& shown) { return shown.text == LanguageText(h.state, 2005); });
    QCOMPARE(completed, c.failure.empty() ? 1 : 0);
    QVERIFY(!h.window->Link().Busy());
  }
  SaveVerifyAfterWrite(saved);
}

// The title keeps its "文件" after a read and then a read that fails (the
// radio silent, then the port gone).
void EndToEndTest::chineseTitleAfterAFailedRead() {
  RadioSim sim;
  QVERIFY(sim.Start());
  MainHarness h("zh_CN");
  QCOMPARE(h.state.LanguageIndex, kChinese);
  h.state.settings.portName = sim.device();
  h.state.settings.portChosen = true;
  h.dialogs.defaultAnswer = MessageAnswer::Ok;
  h.window->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
  const QString file = QStringLiteral("[\u6587\u4ef6:");
  h.action("mnuProRead")->trigger();
  QVERIFY2(h.window->windowTitle().contains(file), qPrintable(h.window->windowTitle()));
  {
    RadioSim silent;
    QVERIFY(silent.Start({"--stall", "20"}));
    h.state.settings.portName = silent.device();
    h.action("mnuProRead")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!h.window->Link().Busy(), 20000);
    QVERIFY2(h.window->windowTitle().contains(file), qPrintable(h.window->windowTitle()));
  }
  h.state.settings.portName = "/nonexistent/krv620-port";
  h.action("mnuProRead")->trigger();
  QVERIFY2(h.window->windowTitle().contains(file), qPrintable(h.window->windowTitle()));
}

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
