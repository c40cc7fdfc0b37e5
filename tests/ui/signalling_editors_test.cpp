// The DTMF, communication book and 2-Tone windows, and copy and paste in
// their grids. Each window is rendered in English and Chinese.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>

#include "app/language_text.h"
#include "app/message_table.h"
#include "base/atomic_file.h"
#include "files/comm_book_file.h"
#include "main_window_support.h"
#include "ui/editors/Frm2Tone.h"
#include "ui/editors/Frm5Tone.h"
#include "ui/editors/FrmCommuBook.h"
#include "ui/editors/FrmDTMF.h"
#include "ui/editors/editor_grid.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Drives the DTMF, communication book, 2-Tone and 5-Tone editor windows through their widgets and
// grids, and checks both what they show and what their rules objects hold. Each test builds its
// own Started bundle, so the folder, scripted dialogs and program state come from one fresh start
// and no case sees another's changes. Edits stay in a window's Rules() until CommitTo copies them
// into the program state, which several tests check on both sides of that call. Modal sub-windows
// are answered by WhenModal callbacks, which are registered before the click that opens them.
QString Option(const ProgramState& s, const char* key) {
  return U(SectionText(s, "OPTION", key));
}

struct Started {
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  // Members are initialised in declaration order, so folder and dialogs already exist when
  // StartedState receives them; moving state above them would hand it unconstructed objects.
  ProgramState state = StartedState(folder, dialogs);
};

// Clicks a cell, then types text key by key into whatever has the focus,
// letting the window handle its events between the keys as a user's typing
// does; Enter commits the cell editor.
void ClickAndType(EditorGrid* grid, int row, int column, const QString& text) {
  // Scrolling first gives the cell an on-screen rectangle; for a row outside the view the centre
  // of visualItemRect would not be a point inside the viewport.
  grid->scrollToItem(grid->item(row, column));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualItemRect(grid->item(row, column)).center());
  // The short waits let queued events run, so the editor the click opens can take the focus before
  // the first key arrives.
  QTest::qWait(20);
  for (QChar c : text) {
    // Each key goes to whichever widget has the focus at that moment, and toLatin1 limits the text
    // to Latin-1 characters.
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::qWait(20);
  }
  // Return is sent after the last character so the editor commits into the cell before the caller
  // reads it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::qWait(20);
}

}  // namespace

// QTEST_MAIN runs each private slot as one test case, in declaration order, in one application.
class SignallingEditorsTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- FrmDTMF ----

  void dtmfWindowInBothLanguages() {
    Started s;
    // The language is set before each window is built, and every label is compared with a text
    // looked up in that same language.
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      FrmDTMF window(s.state, s.dialogs, nullptr);
      QCOMPARE(window.windowTitle(), QStringLiteral("DTMF"));
      QCOMPARE(Child<QLabel>(&window, "Label3_1")->text(), U(LanguageText(s.state, 1740)));
      QCOMPARE(Child<QLabel>(&window, "Label1_0")->text(), QStringLiteral("M1"));
      QCOMPARE(Child<QLabel>(&window, "Label1_16")->text(), Option(s.state, "60302"));
      QCOMPARE(Child<QLabel>(&window, "Label1_19")->text(), Option(s.state, "60093"));
      QCOMPARE(Combo(&window, "Combo1_8")->count(), 251);
      QCOMPARE(Combo(&window, "Combo1_6")->currentText(), QStringLiteral("A"));
      QCOMPARE(Edit(&window, "Text3")->text(), QStringLiteral("000"));
      window.show();
      QVERIFY(!Combo(&window, "Combo1_3")->isVisible());  // kept, not shown
      // One screenshot per window and language.
      SaveScreenshot(&window, QStringLiteral("FrmDTMF_") + language.name);

      // The special-code window is given '*' and "000" here, and only its label text is checked.
      FrmDTMFSpecial special(s.state, s.dialogs, '*', "000", nullptr);
      QCOMPARE(Child<QLabel>(&special, "Label2")->text(), Option(s.state, "60076"));
      special.show();
      SaveScreenshot(&special, QStringLiteral("FrmDTMFSpecial_") + language.name);
    }
  }

  // Leaving the own ID re-targets composed codes of the old ID only.
  void dtmfOwnIdRetargetsOnlyCodesOfTheOldId() {
    Started s;
    // The own ID is set in the configuration before the window is built, so the window starts from
    // 456.
    s.state.Config().dtmf.selfId = "456";
    FrmDTMF window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    Edit(&window, "Text2_2")->setText(QStringLiteral("123*456"));
    Edit(&window, "Text2_3")->setText(QStringLiteral("123*999"));  // typed by hand
    Edit(&window, "Text2_4")->setText(QStringLiteral("*456"));
    // Focus enters Text3, the text changes, then focus leaves for Text2_0: the re-targeting
    // happens when focus leaves the own ID, so the last setFocus is what triggers it.
    Edit(&window, "Text3")->setFocus();
    Edit(&window, "Text3")->setText(QStringLiteral("7"));
    Edit(&window, "Text2_0")->setFocus();
    // A short own ID is padded to three digits: 7 becomes 700.
    QCOMPARE(Edit(&window, "Text3")->text(), QStringLiteral("700"));
    // Text2_2 and Text2_4 end in the separator and the old ID 456, so both follow the new ID;
    // Text2_3 ends in 999 and keeps it.
    QCOMPARE(Edit(&window, "Text2_2")->text(), QStringLiteral("123*700"));
    QCOMPARE(Edit(&window, "Text2_3")->text(), QStringLiteral("123*999"));
    QCOMPARE(Edit(&window, "Text2_4")->text(), QStringLiteral("*700"));

    // A new separator follows the codes of the own ID.
    Pick(Combo(&window, "Combo1_5"), QStringLiteral("#"));
    // Picking '#' rewrites only the separator of the two own-ID codes; the hand-typed code keeps
    // its '*'.
    QCOMPARE(Edit(&window, "Text2_2")->text(), QStringLiteral("123#700"));
    QCOMPARE(Edit(&window, "Text2_4")->text(), QStringLiteral("#700"));
    QCOMPARE(Edit(&window, "Text2_3")->text(), QStringLiteral("123*999"));
  }

  // OK completes the own ID and saves at once: nothing waits on a timer that a
  // Cancel or a second OK could overtake.
  void dtmfOkSavesAtOnce() {
    Started s;
    s.state.Config().dtmf.selfId = "456";
    FrmDTMF window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    Edit(&window, "Text2_1")->setText(QStringLiteral("12*456"));
    Edit(&window, "Text2_5")->setText(QStringLiteral("123*456"));
    Edit(&window, "Text3")->setFocus();
    // Text3 still holds the focus when OK is clicked, so OK itself has to pad "5" to "500" and
    // re-target the codes before saving.
    Edit(&window, "Text3")->setText(QStringLiteral("5"));
    Button(&window, "CommandOK")->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
    // Code 5 follows the new own ID while code 1 keeps 456; in both, the '*' typed in the window
    // is stored as E.
    QCOMPARE(window.Rules().Settings().selfId.Stripped(), std::string("500"));
    QCOMPARE(window.Rules().Settings().memoryCode[5].digits.Stripped(), std::string("123E500"));
    QCOMPARE(window.Rules().Settings().memoryCode[1].digits.Stripped(), std::string("12E456"));
    QCOMPARE(s.state.Config().dtmf.selfId.Stripped(), std::string("456"));  // until the commit
    window.CommitTo(s.state);
    QCOMPARE(s.state.Config().dtmf.selfId.Stripped(), std::string("500"));
  }

  void dtmfKillCodeEqualToStunCodeIsRefused() {
    Started s;
    FrmDTMF window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    // Kill and stun codes get the same value, which OK must refuse with message 3001 while the
    // window stays open.
    Edit(&window, "Text2_18")->setText(QStringLiteral("12"));
    Edit(&window, "Text2_19")->setText(QStringLiteral("12"));
    Edit(&window, "Text2_0")->setFocus();
    Button(&window, "CommandOK")->click();
    QCOMPARE(s.dialogs.Texts(), std::vector<std::string>{LanguageText(s.state, 3001)});
    QVERIFY(window.isVisible());
    // After the refusal, focus is put back on the first of the two equal fields.
    QCOMPARE(QApplication::focusWidget(), Edit(&window, "Text2_18"));
    Button(&window, "CommandCancel")->click();
    QCOMPARE(window.result(), int(QDialog::Rejected));
  }

  void dtmfSpecialComposesIntoTheLastCodeField() {
    Started s;
    s.state.Config().dtmf.selfId = "700";
    FrmDTMF window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    // The focused field is the one the special window's result goes into.
    Edit(&window, "Text2_2")->setFocus();
    // The handler is registered before the click because the click opens a modal window and only
    // returns once that window closes.
    WhenModal(QStringLiteral("FrmDTMFSpecial"), [](QWidget* special) {
      Edit(special, "Text1")->setText(QStringLiteral("12"));
      Button(special, "CommandOK")->click();
    });
    Button(&window, "CommandSpecial")->click();
    // The typed 12 is padded to 120 and followed by the separator and the own ID 700.
    QCOMPARE(Edit(&window, "Text2_2")->text(), QStringLiteral("120*700"));

    // Kill and stun codes are never composed.
    window.activateWindow();
    // The window is activated again after the modal one closed, so the next focus change lands in
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Edit(&window, "Text2_18")->setFocus();
    // CurDTMFEditID reports the focused code field, here 18; Special then opens nothing.
    QCOMPARE(window.CurDTMFEditID(), 18);
    Button(&window, "CommandSpecial")->click();  // would block if a window opened
    QCOMPARE(Edit(&window, "Text2_18")->text(), QString());
  }

  // ---- FrmCommuBook ----

  void bookWindowInBothLanguages() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      ScriptedFileDialogs files;
      FrmCommuBook window(s.state, s.dialogs, &files, nullptr);
      QCOMPARE(window.windowTitle(), U(LanguageText(s.state, 1800)));
      EditorGrid* grid = window.Grid();
      // The book has 128 entries, numbered 0 to 127 in the row headers.
      QCOMPARE(grid->rowCount(), 128);
      QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("0"));
      QCOMPARE(grid->verticalHeaderItem(127)->text(), QStringLiteral("127"));
      // The first column header is the same in every language; the second column header and the
      // button text come from the language table.
      QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Call ID"));
      QCOMPARE(grid->horizontalHeaderItem(1)->text(), U(LanguageText(s.state, 1801)));
      QCOMPARE(Button(&window, "CommandInput")->text(), U(LanguageText(s.state, 1802)));
      window.show();
      SaveScreenshot(&window, QStringLiteral("FrmCommuBook_") + language.name);
    }
  }

  // A cancelled or failed import changes nothing and the window goes on.
  void bookImportFailuresChangeNothing() {
    Started s;
    s.state.Config().commBook[0].callId = "111";
    // A valid book file cut to 1000 bytes, which the import must refuse as too short.
    const std::filesystem::path shortFile = s.folder.str() + "/short.cb";
    std::vector<std::uint8_t> bytes = CommBookFileBytes(s.state.Config().commBook);
    bytes.resize(1000);
    WriteFileAtomically(shortFile, bytes);
    ScriptedFileDialogs files;
    // Three answers in order: an empty name as a cancelled dialog, the short file, and a file that
    // does not exist.
    files.openAnswers = {QString(), QString::fromStdString(shortFile.string()),
                         s.folder.file(QStringLiteral("missing.cb"))};
    FrmCommuBook window(s.state, s.dialogs, &files, nullptr);
    // 222 is pasted into row 0 first, so the checks can show that a failed import leaves the grid
    // and the rules as they were.
    window.Grid()->setCurrentCell(0, comm_book_column::callId);
    window.Grid()->PasteText(QStringLiteral("222"));
    for (int i = 0; i < 3; ++i) window.CommandInput_Click();
    QVERIFY(files.openFilters.constFirst().contains(QStringLiteral("*.cb")));
    const std::string fileError = MessageText(Msg::FileError, kEnglish);
    // Two file errors for three attempts: the cancelled dialog shows no message.
    QCOMPARE(s.dialogs.Texts(), (std::vector<std::string>{fileError, fileError}));
    QCOMPARE(window.Grid()->Cell(0, 0), QStringLiteral("222"));
    QCOMPARE(window.Rules().Book()[0].callId.Stripped(), std::string("222"));

    // A book file replaces the window's book, not yet the configuration's.
    CommBook other = s.state.Config().commBook;
    // Only row 5's name differs in the file; row 0 shows the file's 111 again, so the pasted 222
    // was replaced with the rest of the book.
    other[5].name = "FLEET";
    const std::filesystem::path good = s.folder.str() + "/good.cb";
    WriteCommBookFile(good, other);
    files.openAnswers = {QString::fromStdString(good.string())};
    window.CommandInput_Click();
    QCOMPARE(window.Grid()->Cell(5, 1), QStringLiteral("FLEET"));
    QCOMPARE(window.Grid()->Cell(0, 0), QStringLiteral("111"));
    QCOMPARE(s.state.Config().commBook[5].name.Stripped(), std::string());
  }

  // Export writes exactly the book, 1792 bytes, into a ".cb" file.
  void bookExportWritesAWholeBookFile() {
    Started s;
    ScriptedFileDialogs files;
    const QString longer = s.folder.file(QStringLiteral("old.cb"));
    // An existing 4000-byte file shows that export replaces the whole file and leaves no longer
    // tail behind.
    WriteFileAtomically(longer.toStdString(), std::vector<std::uint8_t>(4000, 0x41));
    // Four answers: a cancel, the longer file, a name without a suffix, and a name with another
    // suffix.
    files.saveAnswers = {QString(), longer, s.folder.file(QStringLiteral("fleet")),
                         s.folder.file(QStringLiteral("radio.dat"))};
    FrmCommuBook window(s.state, s.dialogs, &files, nullptr);
    for (int i = 0; i < 4; ++i) window.CommandOutput_Click();
    QVERIFY(files.saveFilters.constFirst().contains(QStringLiteral("*.cb")));
    QCOMPARE(files.saveSuffixes.constFirst(), QStringLiteral("cb"));
    QCOMPARE(files.saveInitialNames.constFirst(), QStringLiteral("new.cb"));
    const auto expected = CommBookFileBytes(s.state.Config().commBook);
    // old.cb keeps its name, while fleet and radio.dat both gain ".cb".
    for (const char* name : {"old.cb", "fleet.cb", "radio.dat.cb"})
      QVERIFY2(ReadWholeFile(s.folder.str() + "/" + name) == expected, name);
    QVERIFY(!QFile::exists(s.folder.file(QStringLiteral("radio.dat"))));
    // Neither the cancel nor the three exports shows any message.
    QVERIFY(s.dialogs.shown.empty());
    // After the commit, the program state holds the name of the last exported file.
    window.CommitTo(s.state);
    QCOMPARE(QString::fromStdString(s.state.CommBookFileName),
             s.folder.file(QStringLiteral("radio.dat.cb")));
  }

  // The book goes to the configuration sorted, and only by OK.
  void bookIsSortedOnOkOnly() {
    Started s;
    ScriptedFileDialogs files;
    const CommBook before = s.state.Config().commBook;
    {
      // The first window lives in its own block and is destroyed before the second is built; its
      // Cancel must leave the book as it was.
      FrmCommuBook window(s.state, s.dialogs, &files, nullptr);
      window.Grid()->setCurrentCell(0, 0);
      window.Grid()->PasteText(QStringLiteral("12\tAL\n120\tBOB"));
      Button(&window, "CommandCancel")->click();
    }
    QCOMPARE(s.state.Config().commBook, before);
    FrmCommuBook window(s.state, s.dialogs, &files, nullptr);
    window.Grid()->setCurrentCell(0, 0);
    // The names are pasted in lower case to show that the grid applies the name rule.
    window.Grid()->PasteText(QStringLiteral("12\tal\n120\tBOB"));
    QCOMPARE(window.Grid()->Cell(0, 1), QStringLiteral("AL"));  // through the name rule
    Button(&window, "CommandOK")->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    window.CommitTo(s.state);
    // After the commit 120 comes first and 12 second, the reverse of the pasted order.
    QCOMPARE(s.state.Config().commBook[0].callId.Stripped(), std::string("120"));
    QCOMPARE(s.state.Config().commBook[1].callId.Stripped(), std::string("12"));
    QCOMPARE(s.state.Config().commBook[1].name.Stripped(), std::string("AL"));
  }

  void bookCsvImportAndExport() {
    Started s;
    ScriptedFileDialogs files;
    const QString bad = s.folder.file(QStringLiteral("bad.csv"));
    const QString good = s.folder.file(QStringLiteral("good.csv"));
    auto write = [](const QString& name, const std::string& text) {
      WriteFileAtomically(name.toStdString(), std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    // The bad file's third line has a call ID that is not all digits, so its valid second line
    // must not be applied either.
    write(bad, "Call ID,Name\n100,ONE\n12a,TWO\n");
    write(good, "Call ID,Name\n100,one\n200,TWO\n");
    files.openAnswers = {bad, good};
    files.saveAnswers = {s.folder.file(QStringLiteral("out"))};
    FrmCommuBook window(s.state, s.dialogs, &files, nullptr);
    window.CommandInputCsv_Click();
    QCOMPARE(s.dialogs.shown.size(), std::size_t(1));
    QVERIFY2(s.dialogs.shown[0].text.find("Line 3") != std::string::npos,
             s.dialogs.shown[0].text.c_str());
    QCOMPARE(window.Grid()->Cell(0, 0), QString());  // nothing applied
    window.CommandInputCsv_Click();
    // The good file replaces the grid, and its lower-case 'one' is stored as ONE.
    QCOMPARE(window.Grid()->Cell(0, 1), QStringLiteral("ONE"));
    QCOMPARE(window.Grid()->Cell(1, 0), QStringLiteral("200"));
    // The save name "out" gains ".csv", and the dialog offers "new.csv" at first.
    window.CommandOutputCsv_Click();
    QCOMPARE(files.saveInitialNames.constLast(), QStringLiteral("new.csv"));
    const auto written = ReadWholeFile(s.folder.str() + "/out.csv");
    QVERIFY(written);
    // Export writes the header and every row with CRLF line ends and with the names as the grid
    // holds them.
    QCOMPARE(std::string(written->begin(), written->end()),
             std::string("Call ID,Name\r\n100,ONE\r\n200,TWO\r\n"));
  }

  // ---- Frm2Tone ----

  void twoToneWindowInBothLanguages() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      Frm2Tone window(s.state, s.dialogs, nullptr);
      QCOMPARE(window.windowTitle(), Option(s.state, "60051"));
      auto* tabs = Child<QTabWidget>(&window, "SSTab1");
      QCOMPARE(tabs->tabText(0), Option(s.state, "60043"));
      QCOMPARE(tabs->tabText(1), Option(s.state, "60044"));
      QCOMPARE(Child<QLabel>(&window, "Label3_0")->text(), "A" + Option(s.state, "60056"));
      QCOMPARE(Button(&window, "CommandCANCEL")->text(), Option(s.state, "60025"));
      QCOMPARE(Edit(&window, "Text2_3")->text(), QStringLiteral("2043.8"));
      QVERIFY(!Edit(&window, "Text2_2")->isEnabled());  // A-B uses A and B
      QCOMPARE(window.Grid()->Cell(0, 0), QStringLiteral("321.7"));
      window.show();
      SaveScreenshot(&window, QStringLiteral("Frm2Tone_") + language.name);
      // The second tab is shown so the sequence page gets its own screenshot.
      tabs->setCurrentIndex(1);
      SaveScreenshot(&window, QStringLiteral("Frm2Tone_sequence_") + language.name);
    }
  }

  void twoToneBoxesAndSequence() {
    Started s;
    Frm2Tone window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    Child<QTabWidget>(&window, "SSTab1")->setCurrentIndex(1);
    // Each pair is the text typed into Text2_0 and the text it shows once focus has left it: 250
    // shows as 288, 4000 as 3116, empty or unreadable text shows 288, and 321.75 is kept.
    const std::pair<const char*, const char*> rows[] = {
        {"250", "288"}, {"4000", "3116"}, {"", "288"}, {"1.2.3", "288"}, {"321.75", "321.75"}};
    for (const auto& [typed, shown] : rows) {
      // Focus goes into the box before setText and on to Text2_1 after it, because the box checks
      // its text when it loses focus.
      Edit(&window, "Text2_0")->setFocus();
      Edit(&window, "Text2_0")->setText(QString::fromLatin1(typed));
      Edit(&window, "Text2_1")->setFocus();
      QCOMPARE(Edit(&window, "Text2_0")->text(), QString::fromLatin1(shown));
    }
    // With Long B picked, Text2_1 is the only one of the four boxes left enabled.
    Pick(Combo(&window, "Combo2_0"), QStringLiteral("Long B"));
    for (int box = 0; box < 4; ++box)
      QCOMPARE(Edit(&window, QStringLiteral("Text2_%1").arg(box))->isEnabled(), box == 1);
  }

  // Scrolling commits the open cell editor into its own row and hides it.
  void twoToneScrollCommitsTheOpenEditor() {
    Started s;
    Frm2Tone window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    EditorGrid* grid = window.Grid();
    grid->setCurrentCell(0, two_tone_column::name);
    grid->editItem(grid->item(0, two_tone_column::name));
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
    QVERIFY(editor);
    // The name rule drops '~', so CAR~1 is stored as CAR1.
    QTest::keyClicks(editor, QStringLiteral("CAR~1"));
    // Scrolling to the end while the editor is open moves row 0 out of view.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(grid->Cell(0, two_tone_column::name), QStringLiteral("CAR1"));
    QCOMPARE(window.Rules().Settings().codes[0].name.Stripped(), std::string("CAR1"));
    // Every other row's name stays empty, so the text went into row 0 only.
    for (int row = 1; row < kTwoToneEntries; ++row)
      QCOMPARE(grid->Cell(row, two_tone_column::name), QString());

    // Without a first tone an entry takes its first tone first.
    grid->setCurrentCell(4, two_tone_column::name);
    // QTRY_COMPARE retries while events are processed, because the move to the tone column need
    // not have happened when setCurrentCell returns.
    QTRY_COMPARE(grid->currentColumn(), two_tone_column::tone1);
  }

  // A double-click on the name of an entry without a first tone opens no
  // editor there, and typing stores no name in the unused entry.
  void twoToneDoubleClickOnAnUnusedName() {
    Started s;
    Frm2Tone window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    EditorGrid* grid = window.Grid();
    // The test relies on entry 4 being unused in the started state.
    QVERIFY(!window.Rules().EntryInUse(4));
    const QRect cell = grid->visualRect(grid->model()->index(4, two_tone_column::name));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!grid->CellEditable(4, two_tone_column::name));
    // Keys go to whatever has the focus; with no editor open they must not reach the cell.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // CommitEditor is called in case an editor did open, so that any typed name is stored before
    // the checks.
    grid->CommitEditor();
    QCOMPARE(window.Rules().Settings().codes[4].name.Stripped(), std::string());
    QCOMPARE(grid->Cell(4, two_tone_column::name), QString());
  }

  // The key that opens a cell editor is the cell's first character, and the
  // keys after it follow it: nothing selects over them.
  void gridCellEditorsKeepEveryKey() {
    Started s;
    {
      // Each window lives in its own block and is destroyed before the next one is built.
      ScriptedFileDialogs files;
      FrmCommuBook window(s.state, s.dialogs, &files, nullptr);
      ShowActive(&window);
      ClickAndType(window.Grid(), 3, 0, QStringLiteral("123"));
      QCOMPARE(window.Grid()->Cell(3, 0), QStringLiteral("123"));
    }
    {
      Frm2Tone window(s.state, s.dialogs, nullptr);
      ShowActive(&window);
      ClickAndType(window.Grid(), 0, two_tone_column::tone1, QStringLiteral("1234"));
      // A separate rules object formats "1234" as the window does, so the expected cell text is
      // not spelt out here.
      TwoToneRules typed(s.state);  // the cell as the rules keep "1234"
      typed.CommitToneCell(0, two_tone_column::tone1, "1234");
      QCOMPARE(window.Grid()->Cell(0, two_tone_column::tone1),
               QString::fromStdString(typed.CellText(0, two_tone_column::tone1)));
      // The formatted cell must still begin with every typed key.
      QVERIFY(window.Grid()->Cell(0, two_tone_column::tone1).startsWith(QStringLiteral("1234")));
    }
    {
      Frm5Tone window(s.state, s.dialogs, nullptr);
      ShowActive(&window);
      ClickAndType(window.Grid(), 0, five_tone_column::code, QStringLiteral("123"));
      QCOMPARE(window.Grid()->Cell(0, five_tone_column::code), QStringLiteral("123"));
    }
  }

  // Blocks of cells copy as tab-separated text and paste through the cell rules.
  void gridCopyAndPaste() {
    Started s;
    Frm2Tone window(s.state, s.dialogs, nullptr);
    EditorGrid* grid = window.Grid();
    grid->setCurrentCell(1, 0);
    // Two lines of three cells pasted from row 1, column 0; 5 cells are reported, because the
    // empty middle cell of the second line is not counted.
    QCOMPARE(grid->PasteText(QStringLiteral("1000\t2000\tCAR\r\n100\t\tvan~\r\n")), 5);
    QCOMPARE(grid->Cell(1, 0), QStringLiteral("1000.0"));
    // The 100 pasted in row 2 shows as 288.0, as the tone box showed it.
    QCOMPARE(grid->Cell(2, 0), QStringLiteral("288.0"));
    QCOMPARE(grid->Cell(2, 2), QStringLiteral("van"));
    const TwoToneCode& entry = window.Rules().Settings().codes[1];
    // The second tone pasted as 2000 is stored as 20000, ten times the shown value, and empty is 0
    // once the entry has tones.
    QCOMPARE(int(entry.tone2), 20000);
    QCOMPARE(int(entry.empty), 0);

    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 2), true);
    // Cells are joined with tabs and rows with newlines; row 0's empty name still gets its tab,
    // and the last row has no newline after it.
    QCOMPARE(grid->SelectionText(),
             QStringLiteral("321.7\t928.1\t\n1000.0\t2000.0\tCAR\n288.0\t\tvan"));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), grid->SelectionText());

    // One value fills the selected cells; Delete empties them (and the entries).
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(5, 0, 6, 0), true);
    // One value is pasted into each of the two selected cells, so the count is 2.
    QCOMPARE(grid->PasteText(QStringLiteral("500")), 2);
    QCOMPARE(grid->Cell(6, 0), QStringLiteral("500.0"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->Cell(5, 0), QString());
    QCOMPARE(int(window.Rules().Settings().codes[6].empty), 1);

    // Cancel: the configuration is as it was.
    const ConfigRecord before = s.state.Config();
    // reject() with no CommitTo must leave the configuration unchanged.
    window.reject();
    QCOMPARE(s.state.Config(), before);
  }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot of the class.
QTEST_MAIN(SignallingEditorsTest)
#include "signalling_editors_test.moc"
