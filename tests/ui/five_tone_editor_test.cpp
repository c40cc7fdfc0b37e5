// The 5-Tone editor and its special-call window, rendered in English and
// Chinese: what it shows, the own ID (never a trap), re-targeting, the grid's
// reset, composed calls and Cancel.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/language_text.h"
#include "main_window_support.h"
#include "ui/editors/Frm5Tone.h"
#include "ui/editors/editor_grid.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// Keeps the folder, the scripted dialogs and the state of one started program together. `state`
// must stay declared after `folder` and `dialogs`, because its default initializer reads both and
// members are built in declaration order.
struct Started {
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  ProgramState state = StartedState(folder, dialogs);
  // Reads an entry of the OPTION section by its numeric key, turned into the key text with
  // std::to_string.
  std::string Option(int key) const { return SectionText(state, "OPTION", std::to_string(key)); }
  // The MSG entry that the tests expect whenever the own ID is refused, both on leaving the field
  // and on OK.
  std::string IdMessage() const { return SectionText(state, "MSG", "900C"); }
};

// Moves the focus from the own ID to another control, as Tab does, and lets
// the window decide on the own ID.
void LeaveOwnId(QWidget* window, const QString& text, QWidget* to) {
  // Text2 takes the focus before its text is set, so that moving the focus away afterwards is a
  // real leave of the own ID field.
  Edit(window, "Text2")->setFocus();
  Edit(window, "Text2")->setText(text);
  // Qt::TabFocusReason makes the move look like Tab navigation rather than a mouse click or a
  // programmatic focus change.
  to->setFocus(Qt::TabFocusReason);
  // The short wait lets queued events be delivered before the caller looks at the shown dialogs or
  // the focus.
  QTest::qWait(20);
}

}  // namespace

class FiveToneEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Each language gets a fresh window, built only after SetLanguage, so the captions it reads at
  // construction are in that language.
  void windowInBothLanguages() {
    Started s;
    for (const Language& language : kLanguages) {
      SetLanguage(s.state, language.index);
      Frm5Tone window(s.state, s.dialogs, nullptr);
      QCOMPARE(window.windowTitle(), U(s.Option(60052)));
      QCOMPARE(Child<QLabel>(&window, "Label1_1")->text(), U(LanguageText(s.state, 3004)));
      // The frame title is language text 3005 with the digit 1 appended, not the bare text.
      QCOMPARE(Child<QGroupBox>(&window, "Frame3")->title(), U(LanguageText(s.state, 3005)) + "1");
      QCOMPARE(Button(&window, "CommandCANCEL")->text(), U(s.Option(60025)));
      // The defaults as shown.
      QCOMPARE(Edit(&window, "Text2")->text(), QString());
      QCOMPARE(Combo(&window, "Combo1_1")->currentText(), QStringLiteral("ZVEI1"));
      QCOMPARE(Combo(&window, "Combo1_3")->currentText(), QStringLiteral("70"));
      QCOMPARE(Combo(&window, "Combo1_7")->currentText(), QStringLiteral("10"));
      QCOMPARE(Combo(&window, "Combo1_9")->currentText(), QStringLiteral("200"));
      QVERIFY(!Combo(&window, "Combo1_9")->isEnabled());  // the pause code is off
      QCOMPARE(Combo(&window, "Combo1_11")->currentText(), QStringLiteral("20"));
      // The standard's text panel is expected to start with the default standard's name on its own
      // line.
      QVERIFY(Child<QPlainTextEdit>(&window, "Text1")
                  ->toPlainText()
                  .startsWith(QStringLiteral("ZVEI1\n")));
      EditorGrid* grid = window.Grid();
      // The grid always has 100 rows. The last row, index 99, is checked so that the defaults are
      // known to reach the end of the grid and not just its first row.
      QCOMPARE(grid->rowCount(), 100);
      QCOMPARE(grid->Cell(99, five_tone_column::standard), QStringLiteral("ZVEI1"));
      QCOMPARE(grid->Cell(99, five_tone_column::toneLength), QStringLiteral("70"));
      // The focus can only be checked once the window is shown and active.
      ShowActive(&window);
      // The first focus is on the standard list, not on the empty own ID.
      QCOMPARE(QApplication::focusWidget(), Combo(&window, "Combo1_1"));
      SaveScreenshot(&window, QStringLiteral("Frm5Tone_") + language.name);

      // The special-call window works on its own FiveToneRules, built from the state, and targets
      // grid row 3, which its Combo1_0 then shows.
      FiveToneRules rules(s.state);
      FrmSpecial special(rules, SpecialCallTarget::Row, 3, s.dialogs, nullptr);
      QCOMPARE(special.windowTitle(), U(s.Option(60062)));
      QCOMPARE(Combo(&special, "Combo1_0")->currentText(), QStringLiteral("3"));
      // show() is needed before the visibility checks, because isVisible() is false for any widget
      // that has never been shown.
      special.show();
      // For a row target the Frame2 group is visible and Frame4 is hidden.
      QVERIFY(Child<QGroupBox>(&special, "Frame2")->isVisible());
      QVERIFY(!Child<QGroupBox>(&special, "Frame4")->isVisible());
      SaveScreenshot(&special, QStringLiteral("Frm5ToneCall_") + language.name);
      // Rejecting closes the editor. The special-call window is destroyed when this loop iteration
      // ends.
      window.reject();
    }
  }

  // The empty own ID of a new configuration never holds the user; 1 to 4
  // digits do, except on the way to Cancel, Esc or the close box.
  void ownIdIsNeverATrap() {
    // Three leaves in turn: with an empty ID, with four digits towards another list, and with four
    // digits towards Cancel.
    Started s;
    Frm5Tone window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    QWidget* next = Combo(&window, "Combo1_2");
    LeaveOwnId(&window, QString(), next);
    // An empty own ID raises no message, and the focus goes where Tab sent it.
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(QApplication::focusWidget(), next);

    LeaveOwnId(&window, QStringLiteral("1234"), next);
    // Four digits raise exactly the own ID message and pull the focus back to Text2.
    QCOMPARE(s.dialogs.Texts(), std::vector<std::string>{s.IdMessage()});
    QCOMPARE(QApplication::focusWidget(), Edit(&window, "Text2"));

    // The record of shown messages is cleared so that the checks below count only what the Cancel
    // path shows.
    s.dialogs.shown.clear();
    LeaveOwnId(&window, QStringLiteral("1234"), Button(&window, "CommandCANCEL"));
    QVERIFY(s.dialogs.shown.empty());
    // Escape on the Cancel button must close the window without any own ID message, leaving it
    // Rejected.
    QTest::keyClick(Button(&window, "CommandCANCEL"), Qt::Key_Escape);
    QTest::qWait(20);
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(window.result(), int(QDialog::Rejected));
  }

  // OK with the default empty own ID must show the own ID message, keep the window open and put
  // the focus on Text2.
  void okRefusesAnOwnIdWithoutFiveDigits() {
    Started s;
    Frm5Tone window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    Button(&window, "CommandOK")->click();
    QCOMPARE(s.dialogs.Texts(), std::vector<std::string>{s.IdMessage()});
    QVERIFY(window.isVisible());
    QCOMPARE(QApplication::focusWidget(), Edit(&window, "Text2"));
    // Closes the window that OK left open.
    window.reject();
  }

  // A confirmed new own ID re-targets the codes and shows the window anew;
  // the same ID again changes nothing. Cancel then leaves everything live as
  // it was, the decode time included.
  void ownIdConfirmedAndCancelled() {
    Started s;
    // `f` refers to the live settings, so these edits happen before the window copies them and
    // before `before` is taken.
    FiveToneSettings& f = s.state.Config().fiveTone;
    f.ownId = "11111";
    f.ownIdLength = 5;
    // The stored code is "987651E1E1". After the ID changes to 12345, the test expects the digits
    // after 98765 to become 12345.
    f.specialCalls[0] = {0, 0, 0, 10, 7, FixedText<40>("987651E1E1"), FixedText<7>()};
    // A full copy of the live configuration, compared after Cancel to prove that nothing live
    // changed.
    const ConfigRecord before = s.state.Config();
    Frm5Tone window(s.state, s.dialogs, nullptr);
    ShowActive(&window);
    QCOMPARE(window.Grid()->Cell(0, five_tone_column::kind), QStringLiteral("ANI"));
    // Combo6 is moved off its shown value so that a fresh display of the window can be recognised
    // when it resets to "1".
    Pick(Combo(&window, "Combo6"), QStringLiteral("3"));
    Pick(Combo(&window, "Combo1_11"), QStringLiteral("500"));
    QWidget* next = Combo(&window, "Combo1_2");
    // Confirming the ID the window already has must not display the window anew, so Combo6 keeps
    // "3".
    LeaveOwnId(&window, QStringLiteral("11111"), next);
    QCOMPARE(Combo(&window, "Combo6")->currentText(), QStringLiteral("3"));  // not shown anew

    // A different five-digit ID is accepted without a message and displays the window anew: Combo6
    // returns to "1".
    LeaveOwnId(&window, QStringLiteral("12345"), next);
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(Combo(&window, "Combo6")->currentText(), QStringLiteral("1"));
    // The re-targeted code lives in the window's own rules, not in the state, which is what Cancel
    // later relies on.
    QCOMPARE(window.Rules().Settings().specialCalls[0].code.Stripped(), std::string("9876512345"));
    // The grid's code column shows only "98765", not the full stored code.
    QCOMPARE(window.Grid()->Cell(0, five_tone_column::code), QStringLiteral("98765"));
    // The decode time chosen in Combo1_11 survives the fresh display.
    QCOMPARE(Combo(&window, "Combo1_11")->currentText(), QStringLiteral("500"));
    Button(&window, "CommandCANCEL")->click();
    // After Cancel the live configuration equals the copy taken before the window opened, field
    // for field.
    QCOMPARE(s.state.Config(), before);
  }

  // Resetting a composed call by double-click also marks it not in use.
  void doubleClickResetsACall() {
    Started s;
    FiveToneSettings& f = s.state.Config().fiveTone;
    // A composed call in slot 4 with the name CAR. Its grid kind is PTTID and its code cell is
    // read-only.
    f.specialCalls[4] = {0, 0, 2, 7, 7, FixedText<40>("E6SelfID"), FixedText<7>("CAR")};
    Frm5Tone window(s.state, s.dialogs, nullptr);
    EditorGrid* grid = window.Grid();
    QCOMPARE(grid->Cell(4, five_tone_column::kind), QStringLiteral("PTTID"));
    QVERIFY(!grid->CellEditable(4, five_tone_column::code));
    // Each double-click asks one question. The first is answered Cancel, so the call stays; the
    // second is answered Ok, so it is reset.
    s.dialogs.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
    // Emitting the grid's signal stands in for a real double-click on the code cell of row 4.
    emit grid->cellDoubleClicked(4, five_tone_column::code);
    QCOMPARE(grid->Cell(4, five_tone_column::kind), QStringLiteral("PTTID"));
    emit grid->cellDoubleClicked(4, five_tone_column::code);
    // One question per double-click, two in all.
    QCOMPARE(s.dialogs.shown.size(), std::size_t(2));
    QCOMPARE(grid->Cell(4, five_tone_column::kind), QString());
    QCOMPARE(grid->Cell(4, five_tone_column::code), QString());
    // The reset clears the kind and the code but keeps the name.
    QCOMPARE(grid->Cell(4, five_tone_column::name), QStringLiteral("CAR"));
    // After the reset the call is marked not in use, and its code cell becomes editable again.
    QCOMPARE(int(window.Rules().Settings().specialCalls[4].empty), 1);
    QVERIFY(grid->CellEditable(4, five_tone_column::code));
  }

  void gridCellsAndPaste() {
    Started s;
    Frm5Tone window(s.state, s.dialogs, nullptr);
    EditorGrid* grid = window.Grid();
    QVERIFY(!grid->CellEditable(0, five_tone_column::name));  // waits for a code
    // Pasting starts at the current cell, so the first pasted column lands in the code column of
    // row 0.
    grid->setCurrentCell(0, five_tone_column::code);
    // A standard not in the list and a tone length not in the list are refused.
    QCOMPARE(grid->PasteText(QStringLiteral("112\teea\t45\tcar 1\n12\tNOPE\t100\tVAN")), 6);
    QCOMPARE(grid->Cell(0, five_tone_column::code), QStringLiteral("1E2"));
    // The standard is accepted case-insensitively and shown in upper case.
    QCOMPARE(grid->Cell(0, five_tone_column::standard), QStringLiteral("EEA"));
    QCOMPARE(grid->Cell(0, five_tone_column::toneLength), QStringLiteral("40"));  // EEA's
    // Row 1's refused standard leaves that row's default ZVEI1, while its valid tone length 100 is
    // taken.
    QCOMPARE(grid->Cell(1, five_tone_column::standard), QStringLiteral("ZVEI1"));
    QCOMPARE(grid->Cell(1, five_tone_column::toneLength), QStringLiteral("100"));
    const FiveToneCode& call = window.Rules().Settings().specialCalls[0];
    // The stored call holds the standard and the tone length as the numbers 9 and 4, not as the
    // texts shown in the grid.
    QCOMPARE(int(call.standard), 9);
    QCOMPARE(int(call.toneLength), 4);
    // The name is kept as typed, lower case and space included.
    QCOMPARE(call.name.Stripped(), std::string("car 1"));
    QVERIFY(
        Child<QPlainTextEdit>(&window, "Text1")->toPlainText().startsWith(QStringLiteral("EEA\n")));
  }

  void specialCallsForARowAndForThePttIdCodes() {
    Started s;
    // The own ID 67890 shows up at the end of the composed code that Command3 produces.
    s.state.Config().fiveTone.ownId = "67890";
    Frm5Tone window(s.state, s.dialogs, nullptr);
    // Command1 composes the call for the grid's current row, here row 2.
    window.Grid()->setCurrentCell(2, five_tone_column::kind);
    // WhenModal runs its handler once the named modal window opens, so the handler must be set
    // before the click that opens it.
    WhenModal(QStringLiteral("FrmSpecial"), [](QWidget* special) {
      Edit(special, "Text1_0")->setText(QStringLiteral("12345"));
      Edit(special, "Text2")->setText(QStringLiteral("hi"));
      Button(special, "CommandOK")->click();
    });
    Button(&window, "Command1")->click();
    // A row call composed with a message gets the kind text OPTION 60073. Its code shows the
    // called ID, OPTION 60084 and the message in upper case.
    QCOMPARE(window.Grid()->Cell(2, five_tone_column::kind), U(s.Option(60073)));
    QCOMPARE(window.Grid()->Cell(2, five_tone_column::code), "12345 " + U(s.Option(60084)) + "HI");
    // The stored form of the same call is compared as the exact string "E1E2345E4849".
    QCOMPARE(window.Rules().Settings().specialCalls[2].code.Stripped(),
             std::string("E1E2345E4849"));

    WhenModal(QStringLiteral("FrmSpecial"), [](QWidget* special) {
      // For a PTT-ID code there is no row to pick, so Combo1_0 is hidden.
      QVERIFY(!Combo(special, "Combo1_0")->isVisible());
      Pick(Combo(special, "Combo1_1"), QStringLiteral("ANI"));
      Edit(special, "Text1_1")->setText(QStringLiteral("12345"));
      Pick(Combo(special, "Combo3"), QStringLiteral("B"));
      Button(special, "CommandOK")->click();
    });
    Button(&window, "Command3")->click();
    // The result is the called ID, the chosen letter B, then the own ID: "12345" + "B" + "67890".
    QCOMPARE(Edit(&window, "Text4_1")->text(), QStringLiteral("12345B67890"));

    // A data call for a PTT-ID code that would not fit is refused, not cut.
    WhenModal(QStringLiteral("FrmSpecial"), [&s](QWidget* special) {
      Edit(special, "Text1_0")->setText(QStringLiteral("12345"));
      Edit(special, "Text2")->setText(QStringLiteral("ABCDEFGHI"));
      Button(special, "CommandOK")->click();
      // A refused OK leaves the special-call window open with one message, and the test closes it
      // with Cancel.
      QVERIFY(special->isVisible());
      QCOMPARE(s.dialogs.shown.size(), std::size_t(1));
      Button(special, "CommandCancel")->click();
    });
    Button(&window, "Command2")->click();
    // The cancelled call leaves Text4_0 empty.
    QCOMPARE(Edit(&window, "Text4_0")->text(), QString());
  }
};

// QTEST_MAIN supplies main(). The generated .moc file is included here because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(FiveToneEditorTest)
#include "five_tone_editor_test.moc"
