// The factory tools: the tuning-data window and the production file window,
// each rendered in English and Chinese, and where they are offered.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/language_text.h"
#include "app/message_table.h"
#include "base/atomic_file.h"
#include "editors/test_data_rules.h"
#include "factory/test_data.h"
#include "formats/digit_strings.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "ui/editors/FrmTestData.h"
#include "ui/editors/Frm_AutoTest.h"
#include "ui/main/editor_registry.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Finds the tuning field with the object name "Text1_" followed by the index, so index 5 gives
// "Text1_5"; the windows hold sixteen of them, 0 to 15.
QLineEdit* Field(QWidget* w, int i) {
  return Child<QLineEdit>(w, QStringLiteral("Text1_%1").arg(i));
}

// A started program in factory mode.
struct Factory {
  // The access file is written before StartedState runs, so the started state comes up in factory
  // mode (offeredOnlyInFactoryMode checks this). The line ends in CRLF here;
  // testDataFromTheMainWindow writes the code with no line end and still gets factory mode.
  Factory() {
    std::ofstream(folder.str() + "/TestData.ini") << kTestDataAccessCode << "\r\n";
    state = StartedState(folder, dialogs);
  }
  // Joins the folder and the name with "/", so File("good.ted") is a path inside the same
  // temporary program folder that holds TestData.ini.
  std::filesystem::path File(const char* name) const { return folder.str() + "/" + name; }
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  ScriptedFileDialogs files;
  ProgramState state;
};

// A missing or unreadable file gives an empty vector, so a comparison fails as a plain mismatch
// instead of stopping the test.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  return ReadWholeFile(file).value_or(std::vector<std::uint8_t>());
}

// An empty channel marked in use with a well-formed nine-digit receive frequency; autoTestExport
// breaks this digit string on purpose to make the encoder fail.
ChannelRecord Channel(int number) {
  ChannelRecord ch = MakeEmptyChannel(number);
  ch.inUse = 1;
  ch.rxFrequency = "044500000";
  return ch;
}

}  // namespace

// Q_OBJECT in a .cpp file needs the generated .moc include at its end; each private slot runs as
// its own test case.
class FactoryToolsTest : public QObject {
  Q_OBJECT

 private slots:
  // Factory() is a temporary that is used only to check that the access file turns factory mode
  // on.
  void offeredOnlyInFactoryMode() {
    QVERIFY(Factory().state.FactoryMode);
    QCOMPARE(QString(EditorForMenuItem("mnuTestData")->name), QStringLiteral("FrmTestData"));
    QCOMPARE(QString(EditorForTreeKey("N14")->name), QStringLiteral("FrmTestData"));
    QCOMPARE(QString(EditorForMenuItem("MnuHelpAutoTest")->name), QStringLiteral("Frm_AutoTest"));
    // Without factory mode there is nothing to open.
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    const ProgramState plain = StartedState(folder, dialogs);
    QVERIFY(!plain.FactoryMode);
    // The same registry entries exist without factory mode, but make returns nothing for either
    // editor when FactoryMode is off.
    EditorContext context{plain, dialogs, nullptr, 0, 0, 0, {}};
    QVERIFY(!EditorForMenuItem("mnuTestData")->make(context));
    QVERIFY(!EditorForMenuItem("MnuHelpAutoTest")->make(context));
  }

  // The menu item opens the window inside one undo step: OK makes the values
  // valid tuning values, Undo takes that back too.
  void testDataFromTheMainWindow() {
    // The callback writes the access code into the folder before the harness starts the program,
    // so the main window starts in factory mode.
    MainHarness h("en_US", [](ProgramFolder& folder) {
      std::ofstream(folder.str() + "/TestData.ini") << kTestDataAccessCode;
    });
    // Precondition: the tuning block starts invalid, so the test can see OK mark it valid and Undo
    // take that back.
    QVERIFY(h.state.FactoryMode && !h.state.testBlockValid);
    QVERIFY(h.action("mnuTestData")->isEnabled());
    WhenModal(QStringLiteral("FrmTestData"), [](QWidget* window) {
      // Field 2 is typed as "C3" and becomes testBlock[2] == 0xC3; after Undo that byte is 0
      // again.
      Field(window, 2)->setText(QStringLiteral("C3"));
      Child<QPushButton>(window, "CommandOK")->click();
    });
    h.action("mnuTestData")->trigger();
    QCOMPARE(h.state.testBlock[2], std::uint8_t(0xC3));
    QVERIFY(h.state.testBlockValid);
    h.action("mnuEditUndo")->trigger();
    QCOMPARE(h.state.testBlock[2], std::uint8_t(0));
    QVERIFY(!h.state.testBlockValid);
  }

  // ---- FrmTestData ----

  void testDataWindowInBothLanguages() {
    Factory f;
    // i*17 spreads the bytes over 0x00 to 0xFF (3*17 = 51 = 0x33, 15*17 = 255 = 0xFF), so each
    // field shows a different two-digit hex text.
    for (int i = 0; i < 16; ++i)
      f.state.testBlock[static_cast<std::size_t>(i)] = std::uint8_t(i * 17);
    for (const Language& language : kLanguages) {
      SetLanguage(f.state, language.index);
      FrmTestData window(f.state, f.dialogs, &f.files, nullptr);
      window.show();
      QCOMPARE(window.windowTitle(), QString::fromStdString(TestDataCaption(language.index)));
      QCOMPARE(Child<QLabel>(&window, "Label1_2")->text(),
               language.index == kChinese ? QStringLiteral("频率调整")
                                          : QStringLiteral("Frequency Adjust"));
      QCOMPARE(Child<QPushButton>(&window, "CommandOK")->text(),
               QString::fromStdString(LanguageText(f.state, 101)));
      for (int i = 0; i < 16; ++i) {
        // Only fields 2 to 13 are visible, but the hidden fields 0, 1, 14 and 15 still hold their
        // bytes as text.
        QCOMPARE(Field(&window, i)->isVisible(), i >= 2 && i <= 13);
        QCOMPARE(Field(&window, i)->text(), QString::fromStdString(HexByte(std::uint8_t(i * 17))));
      }
      SaveScreenshot(&window, QStringLiteral("FrmTestData_") + language.name);
    }
  }

  // A field entered by a click has its digits selected: typing replaces them.
  void testDataClickSelectsTheField() {
    Factory f;
    // Zeroed bytes make field 5 show "00", so appended digits could be told apart from replaced
    // ones.
    f.state.testBlock.fill(0);
    FrmTestData window(f.state, f.dialogs, &f.files, nullptr);
    ShowActive(&window);
    QLineEdit* field = Field(&window, 5);
    QCOMPARE(field->text(), QStringLiteral("00"));
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    QCOMPARE(QApplication::focusWidget(), field);
    // Lowercase "3c" comes out as "3C", and it replaces the selected "00" instead of being added
    // to it.
    QTest::keyClicks(field, QStringLiteral("3c"));
    QCOMPARE(field->text(), QStringLiteral("3C"));
  }

  // A click into the field that already has the focus leaves nothing
  // selected: typing into its full "00" still replaces the digits.
  void testDataTypingReplacesAFullField() {
    Factory f;
    f.state.testBlock.fill(0);
    FrmTestData window(f.state, f.dialogs, &f.files, nullptr);
    ShowActive(&window);
    QLineEdit* field = Field(&window, 5);
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // The focus is set first, so this click goes into a field that already has the focus and
    // selects nothing.
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    QVERIFY(!field->hasSelectedText());
    // 'g' is not a hex digit and is dropped, so "1fg" gives "1F".
    QTest::keyClicks(field, QStringLiteral("1fg"));
    QCOMPARE(field->text(), QStringLiteral("1F"));
  }

  // Typing: hex digits only, a-f as A-F, Enter moves on; OK hands the values
  // over as valid tuning values; an empty field refuses OK with the focus on it.
  void testDataTypingAndOk() {
    Factory f;
    // 0x5A in every byte shows which bytes the window leaves alone: byte 3 before a refused OK and
    // the hidden byte 0 after the commit.
    f.state.testBlock.fill(0x5A);
    FrmTestData window(f.state, f.dialogs, &f.files, nullptr);
    ShowActive(&window);
    QLineEdit* field = Field(&window, 3);
    field->setFocus();
    field->clear();
    // The 'g' is dropped and the later lowercase 'f' is stored as 'F', so the field reads "1F".
    QTest::keyClicks(field, QStringLiteral("1g"));
    QTest::keyClicks(field, QStringLiteral("f"));
    QCOMPARE(field->text(), QStringLiteral("1F"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(Field(&window, 4)->hasFocus());

    // With field 7 empty, OK shows the empty-field message for index 7, keeps the window open and
    // puts the focus on that field.
    Field(&window, 7)->clear();
    Child<QPushButton>(&window, "CommandOK")->click();
    QVERIFY(window.isVisible());
    QCOMPARE(f.dialogs.Texts(), std::vector<std::string>{TestDataEmptyFieldMessage(kEnglish, 7)});
    QVERIFY(Field(&window, 7)->hasFocus());
    QCOMPARE(window.WorkingCopy()[3], std::uint8_t(0x5A));  // not read in part

    // A single digit is accepted: "7" becomes 0x07.
    Field(&window, 7)->setText(QStringLiteral("7"));
    Child<QPushButton>(&window, "CommandOK")->click();
    QVERIFY(!window.isVisible());
    // OK alone leaves the program state as it was; only CommitTo copies the working bytes and sets
    // testBlockValid, so it must follow OK.
    QVERIFY(!f.state.testBlockValid);
    window.CommitTo(f.state);
    QCOMPARE(f.state.testBlock[3], std::uint8_t(0x1F));
    QCOMPARE(f.state.testBlock[7], std::uint8_t(0x07));
    QCOMPARE(f.state.testBlock[0], std::uint8_t(0x5A));
    QVERIFY(f.state.testBlockValid);
  }

  // Load and Save: a short, missing or unwritable file is reported and changes
  // nothing; a cancelled save dialog writes nothing, even with a preset name.
  void testDataFiles() {
    Factory f;
    f.state.testBlock.fill(0x11);
    const auto shortFile = f.File("short.ted"), goodFile = f.File("good.ted"),
               preset = f.File("preset.ted");
    // Fifteen bytes is one short of the sixteen fields, so this file is refused as too short.
    WriteFileAtomically(shortFile, std::vector<std::uint8_t>(15, 0x22));
    std::vector<std::uint8_t> good(20);
    // The good file holds 0x30 plus the index, so field 2 shows "32"; only its first 16 of 20
    // bytes are used.
    for (std::size_t i = 0; i < good.size(); ++i) good[i] = std::uint8_t(0x30 + i);
    WriteFileAtomically(goodFile, good);
    // The last file name is used as the save dialog's starting name, yet nothing is written under
    // it when the dialog is cancelled.
    f.state.LastTestDataFile = preset.string();
    // Each Load_Click uses up the next queued answer in order: the short file first, then the
    // missing one.
    f.files.openAnswers = {QString::fromStdString(shortFile.string()),
                           QString::fromStdString(f.File("missing.ted").string())};
    FrmTestData window(f.state, f.dialogs, &f.files, nullptr);
    window.Load_Click();
    window.Load_Click();
    QCOMPARE(f.dialogs.Texts(), (std::vector<std::string>{TestDataTooShortMessage(kEnglish),
                                                          MessageText(Msg::FileError, kEnglish)}));
    QCOMPARE(Field(&window, 2)->text(), QStringLiteral("11"));

    window.Save_Click();  // the dialog is cancelled
    QCOMPARE(f.files.saveInitialNames, QStringList{QString::fromStdString(preset.string())});
    QVERIFY(!std::filesystem::exists(preset));

    f.files.openAnswers = {QString::fromStdString(goodFile.string())};
    window.Load_Click();
    QCOMPARE(Field(&window, 2)->text(), QStringLiteral("32"));
    QCOMPARE(window.WorkingCopy()[0], std::uint8_t(0x30));  // a hidden byte comes along

    f.dialogs.shown.clear();
    Field(&window, 5)->setText(QStringLiteral("AB"));
    // The first save goes into a folder that does not exist and reports FileError; the second goes
    // to "saved", which is written as "saved.ted".
    f.files.saveAnswers = {QString::fromStdString(f.File("no/such/folder/x.ted").string()),
                           QString::fromStdString(f.File("saved").string())};
    window.Save_Click();
    QCOMPARE(f.dialogs.Texts(), std::vector<std::string>{MessageText(Msg::FileError, kEnglish)});
    window.Save_Click();
    // The saved file holds 16 bytes, the first 16 of the loaded file with byte 5 set to 0xAB by
    // the edit.
    std::vector<std::uint8_t> expected(good.begin(), good.begin() + 16);
    expected[5] = 0xAB;
    QCOMPARE(Bytes(f.File("saved.ted")), expected);
  }

  // ---- Frm_AutoTest ----

  void autoTestWindowInBothLanguages() {
    Factory f;
    // ProductionSectionChoice is shared state that outlives the window; entries 0, 6 and 10 are
    // set, so Check1_0 (checked, locked), Check1_6 (checked) and Check1_7 (not checked) match it.
    ProductionSectionChoice() = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (const Language& language : kLanguages) {
      SetLanguage(f.state, language.index);
      Frm_AutoTest window(f.state, f.dialogs, &f.files, nullptr);
      window.show();
      const bool chinese = language.index == kChinese;
      QCOMPARE(window.windowTitle(),
               chinese ? QStringLiteral("电调生产频设置") : QStringLiteral("Production File"));
      QCOMPARE(Child<QCheckBox>(&window, "Check1_10")->text(),
               chinese ? QStringLiteral("通讯簿") : QStringLiteral("Communication Book"));
      QCOMPARE(Child<QPushButton>(&window, "Command1")->text(),
               chinese ? QStringLiteral("导出") : QStringLiteral("Export"));
      auto* channels = Child<QCheckBox>(&window, "Check1_0");
      QVERIFY(channels->isChecked() && !channels->isEnabled());
      QVERIFY(!Child<QCheckBox>(&window, "Check1_1")->isVisible());
      QVERIFY(Child<QCheckBox>(&window, "Check1_6")->isChecked());
      QVERIFY(!Child<QCheckBox>(&window, "Check1_7")->isChecked());
      SaveScreenshot(&window, QStringLiteral("Frm_AutoTest_") + language.name);
    }
  }

  // A cancelled dialog or an encoder failure writes nothing and keeps the
  // window open; an export writes the file and closes it; the program's image
  // and hook stay as they were.
  void autoTestExport() {
    Factory f;
    // Only the first section is chosen.
    ProductionSectionChoice() = {1};
    ConfigRecord& r = f.state.Config();
    // Three channels: 1, 5 and the VFO channel, each made by Channel().
    r.channelCount = 3;
    f.state.Channels()[0] = Channel(1);
    f.state.Channels()[1] = Channel(5);
    f.state.Channels()[2] = Channel(kChannelVFO);
    // The image is copied now so the test can show that exporting leaves the program's own image
    // as it was.
    const RadioImage imageBefore = f.state.radioImage;
    const QString file = QString::fromStdString(f.File("line").string());

    Frm_AutoTest window(f.state, f.dialogs, &f.files, nullptr);
    window.show();
    Child<QCheckBox>(&window, "Check1_9")->setChecked(true);
    Child<QPushButton>(&window, "Command1")->click();  // the dialog is cancelled
    QVERIFY(window.isVisible());
    QCOMPARE(f.files.saveFilters.constFirst(), QStringLiteral("Production File (*.EPM)"));
    // Ticking Check1_9 is kept in the shared choice even though the dialog was cancelled.
    QCOMPARE(ProductionSectionChoice()[9], std::int16_t(1));  // kept for the run

    // The 'X' in the digit string makes the encoder fail: the window stays open, shows
    // "SetCommDataByFrequencyError" and writes no file.
    f.state.Channels()[1].rxFrequency = "04X500000";
    f.files.saveAnswers = {file};
    Child<QPushButton>(&window, "Command1")->click();
    QVERIFY(window.isVisible());
    QCOMPARE(f.dialogs.Texts(), std::vector<std::string>{"SetCommDataByFrequencyError"});
    // The extension ".EPM" is added to the chosen name "line".
    QVERIFY(!std::filesystem::exists(f.File("line.EPM")));

    f.state.Channels()[1].rxFrequency = "044500000";
    f.files.saveAnswers = {file};
    Child<QPushButton>(&window, "Command1")->click();
    QVERIFY(!window.isVisible());
    const auto bytes = Bytes(f.File("line.EPM"));
    // The exact line count of the export for this configuration is checked, so a change in its
    // layout shows up here.
    QCOMPARE(std::count(bytes.begin(), bytes.end(), '\n'), 17427);
    QVERIFY(f.state.radioImage == imageBefore);
    // Exporting leaves no block report hook behind.
    QVERIFY(f.state.blockReport == nullptr);
  }
};

// QTEST_MAIN supplies main: it creates the application object and runs each private slot in turn.
QTEST_MAIN(FactoryToolsTest)
#include "factory_tools_test.moc"
