// The small windows: language, port, password, model, embedded information,
// About and the progress window. Each is rendered in English and Chinese.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>
#include <string>
#include <vector>

#include "app/band_state.h"
#include "app/language_text.h"
#include "app/program_settings.h"
#include "base/fixed_text.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "model/configuration_ops.h"
#include "ui/editors/FrmComSet.h"
#include "ui/editors/FrmEMG.h"
#include "ui/editors/FrmLanguage.h"
#include "ui/editors/FrmModel.h"
#include "ui/editors/FrmPassWord.h"
#include "ui/main/FrmProgress.h"
#include "ui/main/frmAbout.h"
#include "ui/twips.h"
#include "ui_test_support.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Child searches the whole widget tree under the window by object name. A missing name aborts the
// run through qFatal rather than returning null, so every caller can dereference the result
// directly, and a renamed control fails loudly with both names in the message.
template <typename T>
T* Child(QWidget* window, const char* name) {
  T* found = window->findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("%s has no control %s", qPrintable(window->objectName()), name);
  return found;
}

// Every LanguageText result and Chinese literal goes through U, because fromLatin1 would split
// each multibyte character into several wrong ones.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Items copies the entries in display order so a whole list can be checked with one comparison. An
// empty box gives an empty list, which the no-port rows rely on.
QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// A program folder started in English with one system port (ttyS0), so
// mysetup.ini holds comPort=1 and portName=ttyS0.
struct Started {
  // Declaration order matters here: folder and dialogs are constructed before state, so
  // StartedState can use both while state is being initialized.
  uitest::ProgramFolder folder;
  uitest::ScriptedDialogs dialogs;
  ProgramState state = uitest::StartedState(folder, dialogs);
};

}  // namespace

// Each slot is one Qt Test case, and each builds its own Started. Within a case, a loop over
// languages or table rows often reuses one Started and changes its state between passes, so the
// order of setting state and building a window matters.
class SmallWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- FrmLanguage ----

  void languageWindowCaptionsAndChoice() {
    Started s;
    // The language is switched before each window is built because the window reads its captions
    // at construction. Expected texts come from LanguageText on the same state, so the test
    // follows whatever the language files hold.
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      FrmLanguage window(s.state, s.dialogs, nullptr);
      const QString caption = U(LanguageText(s.state, 1503));
      // This guards against a hollow pass: with an empty caption text, the title and label checks
      // would also match a window that shows nothing.
      QVERIFY(!caption.isEmpty());
      QCOMPARE(window.windowTitle(), caption);
      QCOMPARE(Child<QLabel>(&window, "Label1")->text(), caption);
      QCOMPARE(Items(Child<QComboBox>(&window, "Combo1")),
               QStringList({U(LanguageText(s.state, 1501)), U(LanguageText(s.state, 1502))}));
      // The combo is zero-based and language.index is not, so the first language maps to entry 0.
      QCOMPARE(Child<QComboBox>(&window, "Combo1")->currentIndex(), language.index - 1);
      QCOMPARE(Child<QPushButton>(&window, "CommandOK")->text(), U(LanguageText(s.state, 101)));
      QCOMPARE(Child<QPushButton>(&window, "CommandCancel")->text(), U(LanguageText(s.state, 102)));
      window.show();
      uitest::SaveScreenshot(&window, QStringLiteral("FrmLanguage_") + language.name);
    }
  }

  void languageWindowOkSwitchesAndCancelKeeps() {
    Started s;
    int reloads = 0;
    {
      // The braces destroy the first window before the state is checked. Cancel must leave both
      // the language and the reload counter untouched.
      FrmLanguage window(s.state, s.dialogs, nullptr, [&] { ++reloads; });
      // Entry 1 is the second language in the list, which the OK half below expects to be Chinese.
      Child<QComboBox>(&window, "Combo1")->setCurrentIndex(1);
      Child<QPushButton>(&window, "CommandCancel")->click();
      QCOMPARE(window.result(), int(QDialog::Rejected));
    }
    QCOMPARE(s.state.LanguageIndex, kEnglish);
    QCOMPARE(reloads, 0);

    // The check inside the callback shows the language is already switched when the reload runs,
    // not only after the window returns.
    FrmLanguage window(s.state, s.dialogs, nullptr, [&] {
      ++reloads;
      QCOMPARE(s.state.LanguageIndex, kChinese);  // the main window reloads in the new language
    });
    Child<QComboBox>(&window, "Combo1")->setCurrentIndex(1);
    Child<QPushButton>(&window, "CommandOK")->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(s.state.LanguageIndex, kChinese);
    QCOMPARE(s.state.LanguageFilePath, std::string("/language/chinese.ini"));
    QCOMPARE(reloads, 1);
  }

  // ---- FrmComSet ----

  void portWindowListsAndPreselects() {
    // ports is what the injected scanner reports, and comPort and portName are the saved settings.
    // entries, shown and portId are what the window must list, display and return from PortID.
    struct Row {
      const char* trace;
      std::vector<std::string> ports;
      int comPort;
      std::string portName;
      QStringList entries;
      QString shown;
      int portId;
    };
    // Traced rows: comPort 12 with COM3, COM1 and COM12 listed shows COM12 with PortID 12. comPort
    // 7 is not listed, so the first entry COM3 is taken and PortID is 3. Named ports give PortID
    // 0. A saved path that is not listed is still shown as editable text, and a missing saved name
    // falls back to ttyS0.
    const Row rows[] = {
        {"numbered, in the system's order",
         {"COM3", "COM1", "COM12"},
         12,
         "",
         {"COM3", "COM1", "COM12"},
         "COM12",
         12},
        {"saved port gone", {"COM3", "COM1"}, 7, "", {"COM3", "COM1"}, "COM3", 3},
        {"no port", {}, 1, "", {}, "", 0},
        {"named ports", {"ttyS0", "ttyUSB0"}, 1, "ttyUSB0", {"ttyS0", "ttyUSB0"}, "ttyUSB0", 0},
        {"saved device path", {"ttyS0"}, 1, "/dev/pts/3", {"ttyS0"}, "/dev/pts/3", 0},
        {"saved name gone", {"ttyS0"}, 1, "ttyACM9", {"ttyS0"}, "ttyS0", 0},
    };
    // One Started serves every row. Each pass overwrites comPort and portName before building the
    // window, so earlier rows leave nothing behind that the window reads.
    Started s;
    for (const Row& row : rows) {
      s.state.settings.comPort = static_cast<std::int16_t>(row.comPort);
      s.state.settings.portName = row.portName;
      // The scanner captures row by reference. This is sound only because the window is destroyed
      // at the end of the pass, before row moves on.
      FrmComSet window(s.state, s.dialogs, nullptr, [&] { return NamedSerialPorts(row.ports); });
      auto* combo = Child<QComboBox>(&window, "Combo1");
      QVERIFY2(Items(combo) == row.entries, row.trace);
      QVERIFY2(combo->currentText() == row.shown, row.trace);
      QVERIFY2(window.PortID() == row.portId, row.trace);
      // The field must stay editable so that a device path that is not listed can be typed.
      QVERIFY2(combo->isEditable(), row.trace);
    }
  }

  void portWindowCaptions() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      FrmComSet window(s.state, s.dialogs, nullptr, [] {
        return NamedSerialPorts({"ttyS0", "ttyUSB0"});
      });
      QCOMPARE(window.windowTitle(), U(LanguageText(s.state, 1401)));
      QCOMPARE(Child<QLabel>(&window, "Label1")->text(), U(LanguageText(s.state, 1402)));
      QCOMPARE(Child<QPushButton>(&window, "CommandOK")->text(), U(LanguageText(s.state, 101)));
      window.show();
      uitest::SaveScreenshot(&window, QStringLiteral("FrmComSet_") + language.name);
    }
  }

  // OK keeps the pick in the state and in mysetup.ini; no pick sets comPort 0
  // and writes nothing.
  void portWindowOkSavesThePick() {
    // comPort and portName are what the state must hold after OK. fileComPort and filePortName are
    // what mysetup.ini must hold when read back from disk.
    struct Row {
      const char* trace;
      std::vector<std::string> ports;
      int pickIndex;      // -1: type
      const char* typed;  // typed into the list's field
      int comPort;
      std::string portName;
      int fileComPort;
      std::string filePortName;
    };
    // Traced rows: picking entry 2 of COM3, COM1, COM12 saves comPort 12 with no name. A named
    // port saves comPort 1 plus the name. Typing COM5 is parsed into comPort 5. An empty field
    // leaves comPort 0 in the state, while the file keeps the comPort=1 it had at start.
    const Row rows[] = {
        {"numbered port", {"COM3", "COM1", "COM12"}, 2, "", 12, "", 12, ""},
        {"named port", {"ttyS0", "ttyUSB0"}, 1, "", 1, "ttyUSB0", 1, "ttyUSB0"},
        {"typed device path", {"ttyS0"}, -1, "/tmp/radio", 1, "/tmp/radio", 1, "/tmp/radio"},
        {"typed COM name", {}, -1, "COM5", 5, "", 5, ""},
        // The file keeps what the user saved: here nothing (the start-up's
        // stand-in port is not saved as a pick).
        {"no port at all", {}, -1, "", 0, "", 1, ""},
    };
    for (const Row& row : rows) {
      // Each row gets a fresh Started because OK writes mysetup.ini, and a file left by one row
      // would hide a missing write in the next.
      Started s;
      FrmComSet window(s.state, s.dialogs, nullptr, [&] { return NamedSerialPorts(row.ports); });
      auto* combo = Child<QComboBox>(&window, "Combo1");
      if (row.pickIndex >= 0) {
        combo->setCurrentIndex(row.pickIndex);
      } else {
        // The field already holds the preselected port and keyClicks appends, so it is cleared
        // first.
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(row.typed));
      }
      Child<QPushButton>(&window, "CommandOK")->click();
      QVERIFY2(window.result() == QDialog::Accepted, row.trace);
      QVERIFY2(s.state.settings.comPort == row.comPort, row.trace);
      QVERIFY2(s.state.settings.portName == row.portName, row.trace);
      // The settings are read back from disk, so the check covers the write itself and not just
      // the in-memory copy.
      const ProgramSettings file = ReadProgramSettings(s.state.paths);
      QVERIFY2(file.comPort == row.fileComPort, row.trace);
      QVERIFY2(file.portName == row.filePortName, row.trace);
    }
  }

  void portWindowCancelChangesNothing() {
    Started s;
    // comPort 1 with an empty name makes the window preselect COM1 from the scanned list, as
    // checked just below.
    s.state.settings.comPort = 1;
    s.state.settings.portName.clear();
    const ProgramSettings before = ReadProgramSettings(s.state.paths);
    FrmComSet window(s.state, s.dialogs, nullptr, [] {
      return NamedSerialPorts({"COM3", "COM1"});
    });
    auto* combo = Child<QComboBox>(&window, "Combo1");
    QCOMPARE(combo->currentText(), QStringLiteral("COM1"));
    // Choosing entry 0 changes PortID to 3 immediately, before any OK. The checks after Cancel
    // therefore prove that a changed pick is thrown away.
    combo->setCurrentIndex(0);
    QCOMPARE(window.PortID(), 3);
    auto* timer = Child<QTimer>(&window, "ReShowComPortTimer");
    // The rescan timer runs while the window is open. Cancel must stop it so it does not fire
    // against a closed window.
    QVERIFY(timer->isActive());
    Child<QPushButton>(&window, "CommandCancel")->click();
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(!timer->isActive());
    QCOMPARE(s.state.settings.comPort, std::int16_t(1));
    QCOMPARE(s.state.settings.portName, std::string());
    const ProgramSettings after = ReadProgramSettings(s.state.paths);
    QCOMPARE(after.comPort, before.comPort);
    QCOMPARE(after.portName, before.portName);
  }

  // The list follows the system every second: the pick stays while its port
  // is listed, a vanished port gives way to the first, a typed path stays.
  void portWindowRescans() {
    Started s;
    s.state.settings.portName = "ttyUSB0";
    std::vector<std::string> ports = {"ttyS0", "ttyUSB0"};
    // ports is captured by reference, so each reassignment below changes what the next timer tick
    // scans.
    FrmComSet window(s.state, s.dialogs, nullptr, [&] { return NamedSerialPorts(ports); });
    auto* combo = Child<QComboBox>(&window, "Combo1");
    QCOMPARE(Child<QTimer>(&window, "ReShowComPortTimer")->interval(), 1000);
    window.show();
    QCOMPARE(combo->currentText(), QStringLiteral("ttyUSB0"));

    ports = {"ttyACM0", "ttyS0", "ttyUSB0"};  // plugged in
    // The timer fires every 1000 ms, so a 3000 ms timeout allows at least two rescans while QTRY
    // keeps processing events.
    QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 3, 3000);
    QCOMPARE(combo->currentText(), QStringLiteral("ttyUSB0"));

    ports = {"ttyACM0", "ttyS0"};  // pulled out
    QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 2, 3000);
    // ttyUSB0 vanished, so the pick falls to the new first entry, ttyACM0.
    QCOMPARE(combo->currentText(), QStringLiteral("ttyACM0"));

    // A typed path that is not in the list must survive rescans untouched.
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("/dev/pts/7"));
    ports = {"ttyS0"};
    QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 1, 3000);
    QCOMPARE(combo->currentText(), QStringLiteral("/dev/pts/7"));

    // Picking entry 0 replaces the typed path with ttyS0. The next rescan then finds no port,
    // empties the field and drops PortID to 0.
    combo->setCurrentIndex(0);
    ports = {};
    QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 0, 3000);
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(window.PortID(), 0);
  }

  // ---- FrmPassWord ----

  void passwordWindowCaptions() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      FrmPassWord window(s.state, s.dialogs, nullptr);
      QCOMPARE(window.windowTitle(), U(LanguageText(s.state, 3100)));
      QCOMPARE(Child<QLabel>(&window, "Label1")->text(), U(LanguageText(s.state, 3101)));
      window.show();
      uitest::SaveScreenshot(&window, QStringLiteral("FrmPassWord_") + language.name);
    }
    // Without the language file the built-in captions stand in.
    QFile::remove(s.folder.file(QStringLiteral("language/chinese.ini")));
    FrmPassWord window(s.state, s.dialogs, nullptr);
    QCOMPARE(window.windowTitle(), U("编程密码"));
    QCOMPARE(Child<QLabel>(&window, "Label1")->text(), U("密码"));
  }

  void passwordWindowOkCancelAndMask() {
    Started s;
    // The window prefills its field from EnteredPassword.
    s.state.EnteredPassword = "ab";
    {
      FrmPassWord window(s.state, s.dialogs, nullptr);
      auto* text = Child<QLineEdit>(&window, "Text1");
      QCOMPARE(text->text(), QStringLiteral("ab"));  // prefilled
      // Four characters at most: the fifth key of 12345 is dropped, and each kept character is
      // masked with an asterisk.
      QCOMPARE(text->maxLength(), 4);
      text->clear();
      QTest::keyClicks(text, QStringLiteral("12345"));
      QCOMPARE(text->text(), QStringLiteral("1234"));
      QCOMPARE(text->displayText(), QStringLiteral("****"));
      // Cancel happens inside the scope, and the password must still be ab after the window is
      // gone.
      Child<QPushButton>(&window, "CommandCancel")->click();
    }
    QCOMPARE(s.state.EnteredPassword, std::string("ab"));

    struct Row {
      const char* typed;
      const char* entered;
    };
    // Traced rows: typing Ab followed by a space stores Ab, so trailing blanks are trimmed on OK.
    // An empty field stores an empty password, and four characters, the maximum, pass unchanged.
    // The rows run in sequence on one state, so each OK overwrites the last.
    for (const Row& row : {Row{"12", "12"}, Row{"Ab ", "Ab"}, Row{"", ""}, Row{"1234", "1234"}}) {
      FrmPassWord window(s.state, s.dialogs, nullptr);
      auto* text = Child<QLineEdit>(&window, "Text1");
      text->clear();
      QTest::keyClicks(text, QString::fromLatin1(row.typed));
      Child<QPushButton>(&window, "CommandOK")->click();
      QVERIFY2(s.state.EnteredPassword == row.entered, row.typed);
    }
  }

  // ---- FrmModel ----

  void modelWindowShowsModelAndBand() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      FrmModel window(s.state, s.dialogs, nullptr);
      QCOMPARE(window.windowTitle(), U(LanguageText(s.state, 2300)));
      QCOMPARE(Child<QLabel>(&window, "Label1_0")->text(), U(LanguageText(s.state, 2301)));
      QCOMPARE(Child<QLabel>(&window, "Label1_1")->text(), U(LanguageText(s.state, 2302)));
      auto* model = Child<QComboBox>(&window, "Combo1_0");
      auto* band = Child<QComboBox>(&window, "Combo1_1");
      // The single model and both disabled combos make the window display-only.
      QCOMPARE(Items(model), QStringList({QStringLiteral("KRV620")}));
      QVERIFY(!model->isEnabled());
      QVERIFY(!band->isEnabled());
      // 32 band entries are listed, and each entry's text comes from BandList in the same order.
      QCOMPARE(band->count(), 32);
      QCOMPARE(band->itemText(10), U(BandList()[10].text));
      QCOMPARE(band->currentIndex(), 25);  // band 49
      window.show();
      uitest::SaveScreenshot(&window, QStringLiteral("FrmModel_") + language.name);
    }
  }

  // Nothing can be chosen, so OK never asks and never clears the configuration,
  // even for a band code whose list shows another band.
  void modelWindowOkOnlyCloses() {
    struct Row {
      const char* trace;
      int bandCode;
      int shownIndex;
    };
    // Traced rows: code 49 shows entry 25, and code 10 shows entry 10. Code 63 has no list entry,
    // leaving currentIndex at -1 with nothing selected.
    const Row rows[] = {
        {"same band", 49, 25},
        {"code 10 shows index 10, code 18", 10, 10},
        {"code without a list entry", 63, -1},
    };
    for (const Row& row : rows) {
      Started s;
      SetBand(s.state, row.bandCode);
      // channelCount 77 marks the configuration so that any reset or reload would break the
      // equality check after OK.
      s.state.Config().channelCount = 77;
      const ConfigRecord before = s.state.Config();
      FrmModel window(s.state, s.dialogs, nullptr);
      QVERIFY2(Child<QComboBox>(&window, "Combo1_1")->currentIndex() == row.shownIndex, row.trace);
      Child<QPushButton>(&window, "CommandOK")->click();
      QVERIFY2(window.result() == QDialog::Accepted, row.trace);
      QVERIFY2(s.state.BandCode == row.bandCode, row.trace);
      // An empty dialogs.shown proves OK asked nothing.
      QVERIFY2(s.dialogs.shown.empty(), row.trace);
      QVERIFY2(s.state.Config() == before, row.trace);
    }
  }

  // ---- FrmEMG ----

  void embeddedInfoDefaults() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      FrmEMG window(s.state, s.dialogs, nullptr);
      const bool english = language.index == kEnglish;
      // These captions are fixed literals rather than LanguageText lookups, so they are checked
      // against exact texts in both languages.
      QCOMPARE(window.windowTitle(), english ? U("Embedded Message") : U("嵌入信息"));
      QCOMPARE(Child<QGroupBox>(&window, "Frame1")->title(),
               english ? U("Dealer Information") : U("经销商信息"));
      // The Description label stays empty in Chinese.
      QCOMPARE(Child<QLabel>(&window, "Label1_7")->text(), english ? U("Description") : QString());
      QCOMPARE(Child<QLabel>(&window, "Label1_0")->text(),
               english ? U("Area Code") : U("销售区号"));
      QCOMPARE(Child<QLabel>(&window, "Label1_14")->text(), english ? U("Seller") : U("经手人"));
      QCOMPARE(Child<QPushButton>(&window, "CommandClose")->text(),
               english ? U("&Close") : U("关闭(&C)"));
      QCOMPARE(Child<QPushButton>(&window, "CommandHelp")->text(),
               english ? U("&Help") : U("帮助(&H)"));

      const EmbeddedInfo& info = s.state.embeddedInfo;
      // Stripped trims the fixed-width text before display. The default serial number is also
      // expected to end in 0001.
      QCOMPARE(Child<QLineEdit>(&window, "Text1_1")->text(), U(info.serialNumber.Stripped()));
      QVERIFY(Child<QLineEdit>(&window, "Text1_1")->text().endsWith(QStringLiteral("0001")));
      QCOMPARE(Child<QLineEdit>(&window, "Text1_2")->text(), U(info.productionDate.Stripped()));
      QCOMPARE(Child<QLineEdit>(&window, "Text1_7")->text(), QStringLiteral("001A"));
      QCOMPARE(Child<QLineEdit>(&window, "Text1_5")->text(), QStringLiteral("V1.01"));
      QCOMPARE(Items(Child<QComboBox>(&window, "Combo1_0")),
               QStringList({QStringLiteral("KRV620")}));
      QCOMPARE(Child<QComboBox>(&window, "Combo1_1")->currentIndex(), 0);
      // Every Text1_ and Combo1_ control must be disabled, so the window only shows data and
      // cannot edit it.
      for (QWidget* field : window.findChildren<QWidget*>()) {
        const QString name = field->objectName();
        if (name.startsWith(QLatin1String("Text1_")) || name.startsWith(QLatin1String("Combo1_")))
          QVERIFY2(!field->isEnabled(), qPrintable(name));
      }
      window.show();
      uitest::SaveScreenshot(&window, QStringLiteral("FrmEMG_") + language.name);
    }
  }

  void embeddedInfoOfARadio() {
    Started s;
    // put copies the characters byte by byte into the image at the given offset, without a
    // terminator.
    auto put = [&](int offset, const std::string& text) {
      for (std::size_t i = 0; i < text.size(); ++i)
        s.state.radioImage[offset + i] = static_cast<std::uint8_t>(text[i]);
    };
    // Zero-filling first makes every field not written below decode as empty, as Text1_6 is
    // expected to.
    s.state.radioImage.fill(0x00);
    // Band code 49 goes into byte 0x0017, and the window shows it at entry 25, as in the model
    // window.
    s.state.radioImage[0x0017] = 49;
    put(0x0020, "0755");
    put(0x0024, "SN1234567890");
    put(0x0060, "DEALER-7");
    std::string note;
    while (note.size() < 96) note += "Replaced the antenna and the battery contacts. ";
    note.resize(96);
    put(0x00A0, note);
    // The image is decoded into the state before the window exists, because the window reads the
    // state when it is built.
    DecodeEmbeddedInfoInto(s.state.radioImage, s.state);

    FrmEMG window(s.state, s.dialogs, nullptr);
    QCOMPARE(Child<QComboBox>(&window, "Combo1_1")->currentIndex(), 25);
    QCOMPARE(Child<QLineEdit>(&window, "Text1_0")->text(), QStringLiteral("0755"));
    QCOMPARE(Child<QLineEdit>(&window, "Text1_1")->text(), QStringLiteral("SN1234567890"));
    QCOMPARE(Child<QLineEdit>(&window, "Text1_8")->text(), QStringLiteral("DEALER-7"));
    QCOMPARE(Child<QLineEdit>(&window, "Text1_6")->text(), QString());
    auto* shownNote = Child<QPlainTextEdit>(&window, "Text1_4");
    QCOMPARE(shownNote->toPlainText(), QString::fromLatin1(note.c_str()));
    window.show();
    // Line counts are only meaningful once the window is exposed and laid out. More than one line
    // proves the note wraps.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(shownNote->document()->firstBlock().layout()->lineCount() > 1);
    uitest::SaveScreenshot(&window, QStringLiteral("FrmEMG_radio"));

    // ShowByData rereads the state into the controls. Unlike the model window's -1, an unknown
    // band code here falls back to entry 0.
    s.state.embeddedInfo.radioBandCode = 200;  // no band of the list: the first is shown
    window.ShowByData();
    QCOMPARE(Child<QComboBox>(&window, "Combo1_1")->currentIndex(), 0);
    Child<QPushButton>(&window, "CommandClose")->click();
    QVERIFY(!window.isVisible());
  }

  // ---- frmAbout ----

  void aboutWindow() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      frmAbout window(s.state, s.dialogs, nullptr);
      const bool english = language.index == kEnglish;
      QCOMPARE(window.windowTitle(), english ? U("About") : U("关于"));
      QCOMPARE(Child<QLabel>(&window, "lblVersion")->text(),
               U(LanguageText(s.state, 2200)) + " 1.0.5");
      QCOMPARE(Child<QLabel>(&window, "lblDisclaimer")->text(), U(LanguageText(s.state, 2100)));
      QCOMPARE(Child<QLabel>(&window, "lblDescription")->text(), U(LanguageText(s.state, 2101)));
      QCOMPARE(Child<QPushButton>(&window, "cmdOK")->text(), U(LanguageText(s.state, 101)));
      // The font family is itself a LanguageText entry, so each language can bring its own font.
      QCOMPARE(window.font().family(), U(LanguageText(s.state, 20)));
      window.show();
      uitest::SaveScreenshot(&window, QStringLiteral("frmAbout_") + language.name);
      Child<QPushButton>(&window, "cmdOK")->click();
      QVERIFY(!window.isVisible());
    }
  }

  // ---- FrmProgress ----

  void progressWindowTextsAndValues() {
    struct Row {
      LinkOperation operation;
      int language;
      const char* title;
      const char* label;
      const char* screenshot;
    };
    const Row rows[] = {
        {LinkOperation::ReadImage, kEnglish, "Read data from radio",
         "Completion percentage:", "FrmProgress_read_English"},
        {LinkOperation::WriteImage, kEnglish, "Write data to radio",
         "Completion percentage:", "FrmProgress_write_English"},
        {LinkOperation::ReadImage, kChinese, "从对讲机读取数据",
         "完成进度:", "FrmProgress_read_Chinese"},
        {LinkOperation::WriteImage, kChinese, "向对讲机写入数据",
         "完成进度:", "FrmProgress_write_Chinese"},
    };
    Started s;
    for (const Row& row : rows) {
      SetLanguage(s.state, row.language);
      // The operation alone chooses the title; the label text is the same for reading and writing.
      FrmProgress window(s.state, s.dialogs, nullptr, row.operation);
      window.show();
      auto* label1 = Child<QLabel>(&window, "Label1");
      auto* label2 = Child<QLabel>(&window, "Label2");
      auto* bar = Child<QProgressBar>(&window, "ProgressBar1");
      QVERIFY2(window.windowTitle() == U(row.title), row.screenshot);
      QVERIFY2(label1->text() == U(row.label), row.screenshot);
      QVERIFY2(label2->text() == QStringLiteral("0%"), row.screenshot);
      // The window starts at 0% on a 0 to 100 bar.
      QVERIFY2(bar->value() == 0 && bar->minimum() == 0 && bar->maximum() == 100, row.screenshot);
      QVERIFY2(
          Child<QPushButton>(&window, "CommandCancel")->text() == U(LanguageText(s.state, 102)),
          row.screenshot);
      // The label ends 10 twips before the percentage.
      QVERIFY2(label1->x() + label1->width() + TwipsToPixels(10, &window) == label2->x(),
               row.screenshot);
      // The label must be at least as wide as its text needs, so the longer captions are not
      // clipped.
      QVERIFY2(label1->width() >= label1->sizeHint().width(), row.screenshot);
      // SetProgressValue moves the bar and the percentage text together.
      window.SetProgressValue(37);
      QVERIFY2(bar->value() == 37 && label2->text() == QStringLiteral("37%"), row.screenshot);
      uitest::SaveScreenshot(&window, QString::fromLatin1(row.screenshot));
      window.SetProgressValue(100);
      QVERIFY2(label2->text() == QStringLiteral("100%"), row.screenshot);
      // 100% is the widest percentage text and must still fit its label.
      QVERIFY2(label2->width() >= label2->sizeHint().width(), row.screenshot);
    }
  }

  // Under the bar: what the link is busy with and the time the bytes still to
  // move take on the wire.
  void progressWindowShowsPhaseAndTimeLeft() {
    Started s;
    {
      FrmProgress window(s.state, s.dialogs, nullptr, LinkOperation::ReadImage);
      window.show();
      auto* phase = Child<QLabel>(&window, "Label3");
      // The phase text at 0 names the first step and its time left. It changes with the
      // percentage: at 37 it is signalling with 10 s left, and at 100 it shows the phase with no
      // time part.
      QCOMPARE(phase->text(), QStringLiteral("Connecting to the radio \u2014 About 16 s left"));
      window.SetProgressValue(37);
      QCOMPARE(phase->text(), QStringLiteral("Reading signalling \u2014 About 10 s left"));
      uitest::SaveScreenshot(&window, QStringLiteral("FrmProgress_phase_English"));
      window.SetProgressValue(100);
      QCOMPARE(phase->text(), QStringLiteral("Reading channels"));
    }
    SetLanguage(s.state, kChinese);
    FrmProgress window(s.state, s.dialogs, nullptr, LinkOperation::WriteImage);
    window.show();
    window.SetProgressValue(37);
    // A write at 37 shows 9 s left where a read showed 10, so the estimate depends on the
    // operation as well as the percentage.
    QCOMPARE(Child<QLabel>(&window, "Label3")->text(),
             QStringLiteral("正在写入信令 \u2014 剩余约 9 秒"));
    uitest::SaveScreenshot(&window, QStringLiteral("FrmProgress_phase_Chinese"));
  }

  // Shown modally, the window lets the link start once its loop runs and
  // returns when the link closes it, also at once from the start.
  void progressWindowRunsTheLinkModally() {
    Started s;
    for (const int stepsBeforeClose : {0, 3}) {
      // The load callback reaches the dialog through this pointer, which is set only after
      // construction. It is used only once exec's loop calls the callback.
      FrmProgress* window = nullptr;
      int loads = 0, cancels = 0;
      FrmProgress dialog(
          s.state, s.dialogs, nullptr, LinkOperation::ReadImage,
          [&] {
            ++loads;
            // With zero steps, the callback closes the window during its own start, which must
            // still end exec with Accepted.
            if (stepsBeforeClose == 0) return window->CloseProgress();  // the port failed at once
            for (int step = 1; step <= stepsBeforeClose; ++step)
              QTimer::singleShot(10 * step, window, [=] { window->SetProgressValue(step * 30); });
            QTimer::singleShot(10 * stepsBeforeClose + 10, window,
                               [=] { window->CloseProgress(); });
          },
          [&] { ++cancels; });
      window = &dialog;
      // done(99) returns a code that is neither Accepted nor Rejected, so a hang shows up as a
      // failed comparison instead of a stuck run.
      QTimer::singleShot(5000, &dialog, [&] { dialog.done(99); });  // never hang the test
      QCOMPARE(dialog.exec(), int(QDialog::Accepted));
      QCOMPARE(loads, 1);
      QCOMPARE(cancels, 0);
      QVERIFY(!dialog.CancelledByUser());
      QCOMPARE(Child<QLabel>(&dialog, "Label2")->text(),
               QStringLiteral("%1%").arg(stepsBeforeClose * 30));
    }
  }

  // Cancel, the close box and Esc of a write ask once whether to stop; on Yes
  // the link is asked to stop and then closes the window, which asks nothing more.
  void progressWindowCancel() {
    Started s;
    enum class Stop { CancelButton, CloseBox, Escape };
    for (Stop stop : {Stop::CancelButton, Stop::CloseBox, Stop::Escape}) {
      FrmProgress* window = nullptr;
      int cancels = 0;
      // Each pass clears the recorded messages and scripts a single Yes, so a second question
      // would find no scripted answer.
      s.dialogs.shown.clear();
      s.dialogs.answers = {MessageAnswer::Yes};
      FrmProgress dialog(
          s.state, s.dialogs, nullptr, LinkOperation::WriteImage,
          [&] {
            // The 20 ms delay makes the stop happen inside exec's running loop, as a user's action
            // would.
            QTimer::singleShot(20, window, [&] {
              switch (stop) {
                case Stop::CancelButton:
                  Child<QPushButton>(window, "CommandCancel")->click();
                  break;
                case Stop::CloseBox:
                  window->close();
                  break;
                case Stop::Escape:
                  QTest::keyClick(window, Qt::Key_Escape);
                  break;
              }
            });
          },
          [&] {
            ++cancels;
            window->CloseProgress();  // as the link's FinishLink(false) does
          });
      window = &dialog;
      QTimer::singleShot(5000, &dialog, [&] { dialog.done(99); });
      // A user stop ends exec with Rejected and sets CancelledByUser.
      QCOMPARE(dialog.exec(), int(QDialog::Rejected));
      QCOMPARE(cancels, 1);
      QVERIFY(dialog.CancelledByUser());
      QCOMPARE(s.dialogs.shown.size(), std::size_t{1});
      QVERIFY(s.dialogs.shown[0].buttons == MessageButtons::YesNo);
    }
    // Without a link to stop, Cancel just closes the window.
    FrmProgress dialog(s.state, s.dialogs, nullptr, LinkOperation::ReadImage);
    dialog.show();
    Child<QPushButton>(&dialog, "CommandCancel")->click();
    QVERIFY(!dialog.isVisible());
  }
};

QTEST_MAIN(SmallWindowsTest)
#include "small_windows_test.moc"
