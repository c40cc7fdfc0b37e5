// The scan, alert and option windows: each rendered in English and Chinese,
// the lists they show for stored values, the rules they follow on a pick, the
// message boxes, their entry points in the main window, and a change saved to
// a data file and encoded into the radio image.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/language_text.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "ui/editors/FrmAlert.h"
#include "ui/editors/FrmOption.h"
#include "ui/editors/FrmScan.h"
#include "ui/main/editor_registry.h"
#include "ui/main/navigation_tree.h"

using namespace krv;
using namespace krv::uitest;

namespace {

struct Started {
  Started() {
    state.live.record.channelCount = 0;
    for (int n : {1, 3, 12, 201}) AddChannel(n);  // shown as 0, 2, 11 and PA
  }
  void AddChannel(int number) {
    state.live.channels[static_cast<std::size_t>(state.live.record.channelCount++)] =
        MakeEmptyChannel(number);
  }
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  ProgramState state = StartedState(folder, dialogs);
};

QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

std::vector<std::uint8_t> FileBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class ScanAlertOptionEditorsTest : public QObject {
  Q_OBJECT

 private slots:
  void windowsInBothLanguages() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      FrmScan scan(s.state, s.dialogs, nullptr);
      QCOMPARE(scan.windowTitle(), U(LanguageText(s.state, 2400)));
      QCOMPARE(Child<QLabel>(&scan, "Label1_6")->text(), U(LanguageText(s.state, 2406)));
      QCOMPARE(Items(Combo(&scan, "Combo1_2")), QStringList({"0", "2", "11"}));
      scan.show();
      QVERIFY(!Combo(&scan, "Combo1_12")->isVisible());  // kept, not shown
      SaveScreenshot(&scan, QStringLiteral("FrmScan_") + language.name);

      FrmAlert alert(s.state, s.dialogs, nullptr);
      QCOMPARE(alert.windowTitle(), U(LanguageText(s.state, 2600)));
      QCOMPARE(Combo(&alert, "Combo1_3")->count(), 255);
      alert.show();
      QVERIFY(!Child<QWidget>(&alert, "Frame1")->isVisible());
      QVERIFY(!Combo(&alert, "Combo1_7")->isVisible());
      SaveScreenshot(&alert, QStringLiteral("FrmAlert_") + language.name);

      FrmOption option(s.state, s.dialogs, nullptr);
      QCOMPARE(option.windowTitle(), U(LanguageText(s.state, 1701)));
      QCOMPARE(Child<QLabel>(&option, "Label2")->text(), U(LanguageText(s.state, 1739)));
      QCOMPARE(Items(Combo(&option, "Combo1_2")), QStringList({"0", "2", "11", "PA"}));
      option.show();
      QVERIFY(!Combo(&option, "Combo1_18")->isVisible());
      QVERIFY(!Edit(&option, "Text2")->isVisible());  // no password in force
      QCOMPARE(Edit(&option, "Text1_0")->text(), QStringLiteral("W"));
      SaveScreenshot(&option, QStringLiteral("FrmOption_") + language.name);
    }
  }

  // A stored revert choice past the list shows the first choice; items are
  // told apart by their stored index, so equal texts in two languages or a
  // changed wording cannot pick the wrong one.
  void scanRevertChoiceAndEnabling() {
    Started s;
    ScanSettings& scan = s.state.Config().scan;
    scan.scanEnable = 1;
    scan.priorityMode = 3;
    scan.revertChannel = 9;
    scan.priority1Channel = 2;  // channel 1 is not in use
    FrmScan window(s.state, s.dialogs, nullptr);
    QComboBox* revert = Combo(&window, "Combo1_6");
    QCOMPARE(revert->count(), 8);
    QCOMPARE(revert->currentIndex(), 0);
    QCOMPARE(Combo(&window, "Combo1_2")->currentIndex(), -1);
    QVERIFY(Combo(&window, "Combo1_4")->isEnabled());

    PickIndex(revert, 7);  // priority CH2 + talkback
    Pick(Combo(&window, "Combo1_1"), Combo(&window, "Combo1_1")->itemText(2));
    QCOMPARE(revert->count(), 6);
    QCOMPARE(revert->currentData().toInt(), 7);
    QVERIFY(!Combo(&window, "Combo1_2")->isEnabled());
    PickIndex(Combo(&window, "Combo1_1"), 0);
    QCOMPARE(revert->count(), 4);
    QCOMPARE(revert->currentData().toInt(), 0);

    // Scan off: only the on/off choice takes input; the values are still saved.
    PickIndex(Combo(&window, "Combo1_0"), 0);
    QVERIFY(!Combo(&window, "Combo1_7")->isEnabled());
    QVERIFY(!Child<QCheckBox>(&window, "Check1")->isEnabled());
    Child<QPushButton>(&window, "CommandOK")->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    window.CommitTo(s.state);
    QCOMPARE(scan.scanEnable, 0);
    QCOMPARE(scan.revertChannel, 0);
    QCOMPARE(scan.priority1Channel, 0);
    QCOMPARE(scan.waitTime, 2);
  }

  void alertIdentityCodesAndChannel() {
    Started s;
    s.state.Config().dtmf.memoryCode[1].length = 3;
    s.state.Config().dtmf.memoryCode[4].length = 3;
    AlertSettings& alert = s.state.Config().alert;
    alert.alarmMode = 1;
    alert.emergencyChannel = 5;  // channel 4 was deleted
    FrmAlert window(s.state, s.dialogs, nullptr);
    QCOMPARE(Combo(&window, "Combo1_8")->currentIndex(), -1);
    QVERIFY(!Combo(&window, "Combo1_3")->isEnabled());
    Pick(Combo(&window, "Combo1_1"), QStringLiteral("DTMF"));
    QCOMPARE(Items(Combo(&window, "Combo1_2")), QStringList({"M2", "M5"}));
    Pick(Combo(&window, "Combo1_2"), QStringLiteral("M5"));
    Pick(Combo(&window, "Combo1_6"), Combo(&window, "Combo1_6")->itemText(1));
    QVERIFY(!Combo(&window, "Combo1_8")->isEnabled());
    Child<QPushButton>(&window, "CommandOK")->click();
    window.CommitTo(s.state);
    QCOMPARE(alert.idCodeType, 1);
    QCOMPARE(alert.idCodeNumber, 4);
    QCOMPARE(alert.emergencyChannel, 0);
    QCOMPARE(alert.preAlertTime, 1);
    QCOMPARE(alert.loneWorkerTime, 5);
  }

  // On a new configuration list 0 already shows its first entry: picking it
  // counts, and sets the work mode.
  void optionDisplayPickOfTheEntryShown() {
    Started s;
    FrmOption window(s.state, s.dialogs, nullptr);
    QComboBox* display = Combo(&window, "Combo1_0");
    QCOMPARE(display->currentIndex(), 0);
    QVERIFY(Combo(&window, "Combo1_1")->isEnabled());
    PickIndex(display, 0);
    QVERIFY(!Combo(&window, "Combo1_1")->isEnabled());
    QCOMPARE(Combo(&window, "Combo1_1")->currentIndex(), 1);
    Pick(Combo(&window, "Combo1_2"), QStringLiteral("PA"));
    Child<QPushButton>(&window, "CommandOK")->click();
    window.CommitTo(s.state);
    QCOMPARE(s.state.Config().option.optionValues[0], 1);
    QCOMPARE(s.state.Config().option.optionValues[1], 1);
    QCOMPARE(s.state.Config().option.optionValues[2], 200);
    // The message nobody touched is stored as it was, lower case included.
    QCOMPARE(s.state.Config().option.powerOnMessage.Str(), std::string("Welcome"));
  }

  // Enter in a list moves on instead of closing the window.
  void optionEnterMovesOn() {
    Started s;
    FrmOption window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    Combo(&window, "Combo1_0")->setFocus();
    QTest::keyClick(Combo(&window, "Combo1_0"), Qt::Key_Return);
    QVERIFY(window.isVisible());
    QVERIFY(QApplication::focusWidget() != Combo(&window, "Combo1_0"));
  }

  // The seven boxes behave as one field.
  void optionMessageBoxesActAsOneField() {
    Started s;
    s.state.Config().option.powerOnMessage = "";
    FrmOption window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    QLineEdit* first = Edit(&window, "Text1_0");
    first->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("\\"));  // refused
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
    QCOMPARE(QApplication::focusWidget(), Edit(&window, "Text1_3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(QApplication::focusWidget(), Edit(&window, "Text1_2"));
    QCOMPARE(Edit(&window, "Text1_2")->text(), QString());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
    Child<QPushButton>(&window, "CommandOK")->click();
    window.CommitTo(s.state);
    QCOMPARE(s.state.Config().option.powerOnMessage.Str(), std::string("A1B    "));

    // A paste fills every box from the one it lands in, through the same filter.
    FrmOption again(s.state, s.dialogs, nullptr);
    ShowActive(&again);
    Edit(&again, "Text1_0")->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("hi there!"));
    Edit(&again, "Text1_0")->selectAll();
    QTest::keyClick(Edit(&again, "Text1_0"), Qt::Key_V, Qt::ControlModifier);
    QStringList boxes;
    for (int i = 0; i < 7; ++i) boxes << Edit(&again, QStringLiteral("Text1_%1").arg(i))->text();
    QCOMPARE(boxes, QStringList({"H", "I", "T", "H", "E", "R", "E"}));
    // An input method's commit obeys the same filter and spreads the same way.
    Edit(&again, "Text1_5")->setFocus();
    Edit(&again, "Text1_5")->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("z?9"));
    QApplication::sendEvent(Edit(&again, "Text1_5"), &commit);
    QCOMPARE(Edit(&again, "Text1_5")->text(), QStringLiteral("Z"));
    QCOMPARE(Edit(&again, "Text1_6")->text(), QStringLiteral("9"));
  }

  void optionPasswordShownWhenInForce() {
    Started s;
    s.state.Config().option.powerOnPasswordEnabled = 1;
    s.state.Config().option.powerOnPassword = "12";
    FrmOption window(s.state, s.dialogs, nullptr);
    window.show();
    QLineEdit* password = Edit(&window, "Text2");
    QVERIFY(password->isVisible());
    QCOMPARE(password->text(), QStringLiteral("12"));
    password->setText(QStringLiteral("1234"));
    window.EnablePassWord(false);
    QVERIFY(!password->isVisible());
    Child<QPushButton>(&window, "CommandOK")->click();
    window.CommitTo(s.state);
    QCOMPARE(s.state.Config().option.powerOnPassword.Str(), std::string("1234\0 ", 6));
  }

  // Menu item, tree node and the main window's refresh.
  void entryPointsInTheMainWindow() {
    MainHarness h;
    const EditorEntry* none = nullptr;
    QVERIFY(EditorForMenuItem("MnuViewScan") != none);
    QVERIFY(h.action("MnuViewScan")->isVisible());
    bool opened = false;
    WhenModal("FrmScan", [&](QWidget* window) {
      opened = true;
      PickIndex(Combo(window, "Combo1_0"), 1);
      Child<QPushButton>(window, "CommandOK")->click();
    });
    h.action("MnuViewScan")->trigger();
    QVERIFY(opened);
    QCOMPARE(h.state.Config().scan.scanEnable, 1);

    opened = false;
    WhenModal("FrmAlert", [&](QWidget* window) {
      opened = true;
      Child<QPushButton>(window, "CommandCancel")->click();
    });
    QTreeWidget* tree = h.window->Tree();
    emit tree->itemClicked(FindNode(tree, "N11"), 0);
    QVERIFY(opened);

    opened = false;
    WhenModal("FrmOption", [&](QWidget* window) {
      opened = true;
      Child<QPushButton>(window, "CommandOK")->click();
    });
    emit tree->itemClicked(FindNode(tree, "N4"), 0);
    QVERIFY(opened);
    // The tree was built anew and still offers the editors.
    QVERIFY(FindNode(h.window->Tree(), "N4"));
  }

  // Open a data file, change the scan settings in their editor, save: the
  // data file changes in exactly the scan bytes, and the image carries them.
  void endToEndScanChangeSavedAndEncoded() {
    MainHarness h;
    h.dialogs.defaultAnswer = MessageAnswer::Ok;
    const QString file = h.folder.file(QStringLiteral("fleet.dat"));
    h.files.saveAnswers = {file};
    h.action("mnuFileSaveAs")->trigger();
    const std::vector<std::uint8_t> before = FileBytes(file);
    QVERIFY(!before.empty());

    h.action("MnuSetInit")->trigger();
    h.files.openAnswers = {file};
    h.action("mnuFileOpen")->trigger();
    WhenModal("FrmScan", [&](QWidget* window) {
      PickIndex(Combo(window, "Combo1_0"), 1);  // on
      PickIndex(Combo(window, "Combo1_1"), 3);  // both priority channels
      PickIndex(Combo(window, "Combo1_6"), 7);  // priority CH2 + talkback
      Child<QPushButton>(window, "CommandOK")->click();
    });
    h.action("MnuViewScan")->trigger();
    h.action("mnuFileSave")->trigger();
    const std::vector<std::uint8_t> after = FileBytes(file);
    QCOMPARE(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
      if (after[i] != before[i]) changed.push_back(i);
    // Scan on, both priority channels, revert choice 7, and the wait time of a
    // new configuration (0) saved as the hidden list's first item (2 = 50 ms).
    QCOMPARE(changed.size(), std::size_t(4));
    const std::size_t scan = changed[0];
    QCOMPARE(changed, (std::vector<std::size_t>{scan, scan + 1, scan + 2, scan + 9}));
    QCOMPARE(int(after[scan]), 1);
    QCOMPARE(int(after[scan + 1]), 3);
    QCOMPARE(int(after[scan + 2]), 7);
    QCOMPARE(int(after[scan + 9]), 2);

    QVERIFY(EncodeDocument(h.state, h.state));
    const auto& image = h.state.radioImage;
    QCOMPARE(int(image[0x03B0]), 1);
    QCOMPARE(int(image[0x03B1]), 3);
    QCOMPARE(int(image[0x03B2]), 7);
    QCOMPARE(int(image[0x03B9]), 2);
  }
};

QTEST_MAIN(ScanAlertOptionEditorsTest)
#include "scan_alert_option_editors_test.moc"
