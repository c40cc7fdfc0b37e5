// The channel editor: its window in both languages, the name boxes as one
// field, OK and its messages, the main window's ways in (grid, menu, several
// rows), insert and move in the grid, and a data file changed in the editor
// down to its bytes and the radio image's.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "app/language_text.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "ui/editors/FrmCHEdit.h"
#include "ui/main/channel_find_bar.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frmMain.h"

using namespace krv;
using namespace krv::uitest;

namespace {

ChannelRecord& Put(ProgramState& state, int number, const char* rx = "044500000",
                   const char* name = "") {
  ChannelRecord c = MakeEmptyChannel(number);
  c.inUse = 1;
  c.rxFrequency = rx;
  c.name = name;
  Configuration& live = state.live;
  int i = FindChannelIndex(live, number);
  if (i < 0) i = live.record.channelCount++;
  live.channels[static_cast<std::size_t>(i)] = c;
  return live.channels[static_cast<std::size_t>(i)];
}

const ChannelRecord* Find(const ProgramState& state, int number) {
  const int i = FindChannelIndex(state.live, number);
  return i < 0 ? nullptr : &state.live.channels[static_cast<std::size_t>(i)];
}

QString NameBoxes(QWidget* w) {
  QString text;
  for (int k = 2; k <= 8; ++k) text += Edit(w, QStringLiteral("Text1_%1").arg(k))->text() + "|";
  return text;
}

struct Started {
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  ProgramState state = StartedState(folder, dialogs);
};

}  // namespace

class ChannelEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void rendersInBothLanguages();
  void nameBoxesAreOneField();
  void storedNameIsShownAsItIs();
  void enteringTheNameSelectsAllOfIt();
  void okWritesTheFixedTransmitChoice();
  void noFrequencyKeepsTheWindowOpen();
  void gridEnterAndMenuOpenTheEditor();
  void severalRowsAreEditedInOneStep();
  void reverseThenTalkAroundForSeveralChannels();
  void insertAndMoveFollowReferences();
  void findSelectsTheMatchingRow();
  void findBarOverlapsNothingAt1024x700();
  void sortIsOneStepAndHeadersSortNothing();
  void menuAccessKeysAreUnique();
  void editedDataFileDownToItsBytes();
  void columnWidthsAreKept();
};

void ChannelEditorTest::rendersInBothLanguages() {
  for (int language : {kEnglish, kChinese}) {
    Started s;
    SetLanguage(s.state, language);
    ChannelRecord& c = Put(s.state, 12, "046255000", "CH12");
    c.rxToneType = 1;
    c.signalling = 1;
    FrmCHEdit window(s.state, s.dialogs, nullptr, 12);
    window.show();
    QCOMPARE(window.windowTitle(), QString::fromStdString(LanguageText(s.state, 1300)) + " - 11");
    QCOMPARE(Child<QPushButton>(&window, "CommandOK")->text(),
             QString::fromStdString(LanguageText(s.state, 101)));
    QVERIFY(Combo(&window, "Combo5")->isVisible());
    QVERIFY(!Edit(&window, "Text1_10")->isVisible());
    QVERIFY(Combo(&window, "Combo3_0")->isVisible());
    QVERIFY(!Combo(&window, "Combo3_2")->isVisible());
    QVERIFY(Combo(&window, "Combo4_0")->isVisible());
    QCOMPARE(NameBoxes(&window), QStringLiteral("C|H|1|2||||"));
    SaveScreenshot(
        &window, QStringLiteral("FrmCHEdit_%1").arg(language == kEnglish ? "English" : "Chinese"));

    FrmCHEdit several(s.state, s.dialogs, nullptr, std::vector<int>{12, 13});
    several.show();
    QVERIFY(!Edit(&several, "Text1_0")->isEnabled());
    QCOMPARE(Combo(&several, "Combo1_1")->currentData().toInt(), FrmCHEdit::kKeep);
    QCOMPARE(Child<QCheckBox>(&several, "Check6")->checkState(), Qt::PartiallyChecked);
    QVERIFY(several.CurrentEdit().Empty());
    SaveScreenshot(
        &several,
        QStringLiteral("FrmCHEdit_several_%1").arg(language == kEnglish ? "English" : "Chinese"));
  }
}

void ChannelEditorTest::nameBoxesAreOneField() {
  Started s;
  Put(s.state, 30);
  FrmCHEdit window(s.state, s.dialogs, nullptr, 30);
  ShowActive(&window);
  QLineEdit* first = Edit(&window, "Text1_2");
  QVERIFY(first->contextMenuPolicy() == Qt::NoContextMenu);
  QVERIFY(Edit(&window, "Text1_0")->contextMenuPolicy() == Qt::NoContextMenu);
  first->setFocus();
  QTest::keyClicks(first, "a");
  QTRY_COMPARE(QApplication::focusWidget(), Edit(&window, "Text1_3"));
  QTest::keyClicks(QApplication::focusWidget(), "-b");  // "-" is no name character
  QTRY_COMPARE(QApplication::focusWidget(), Edit(&window, "Text1_4"));
  QCOMPARE(NameBoxes(&window), QStringLiteral("A|B||||||"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QTRY_COMPARE(QApplication::focusWidget(), Edit(&window, "Text1_3"));
  QCOMPARE(NameBoxes(&window), QStringLiteral("A|||||||"));

  // A paste fills the boxes from the one it lands in; refused characters drop out.
  QApplication::clipboard()->setText(QStringLiteral("x1-y2z9q8"));
  Edit(&window, "Text1_3")->selectAll();
  Edit(&window, "Text1_3")->paste();
  QTRY_COMPARE(NameBoxes(&window), QStringLiteral("A|X|1|Y|2|Z|9|"));
  // An input method's commit obeys the same rule and spreads the same way.
  QLineEdit* sixth = Edit(&window, "Text1_6");
  sixth->setFocus();
  sixth->selectAll();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("z\u4e2d7"));
  QApplication::sendEvent(sixth, &commit);
  QTRY_COMPARE(NameBoxes(&window), QStringLiteral("A|X|1|Y|Z|7|9|"));
  // Typing on past the last box changes nothing after it.
  QLineEdit* last = Edit(&window, "Text1_8");
  last->setFocus();
  last->selectAll();
  QTest::keyClicks(last, "K5");
  QTRY_COMPARE(QApplication::focusWidget(), last);
  QCOMPARE(NameBoxes(&window), QStringLiteral("A|X|1|Y|Z|7|K|"));
  QVERIFY(window.Rules().Record().name.Stripped().empty());  // nothing stored before OK
  Child<QPushButton>(&window, "CommandOK")->click();
  ProgramState after = s.state;
  window.CommitTo(after);
  QCOMPARE(QString::fromStdString(Find(after, 30)->name.Str()), QStringLiteral("AX1YZ7K"));
}

// A stored name the rule would refuse is shown as it is; editing one box
// leaves the other boxes' characters alone.
void ChannelEditorTest::storedNameIsShownAsItIs() {
  Started s;
  Put(s.state, 30, "044500000", "ab d\xe9");
  FrmCHEdit window(s.state, s.dialogs, nullptr, 30);
  ShowActive(&window);
  QCOMPARE(NameBoxes(&window), QStringLiteral("a|b||d|\u00e9|||"));
  Edit(&window, "Text1_4")->setFocus();
  QTest::keyClicks(QApplication::focusWidget(), "x");
  QCOMPARE(NameBoxes(&window), QStringLiteral("a|b|X|d|\u00e9|||"));
  Child<QPushButton>(&window, "CommandOK")->click();
  ProgramState after = s.state;
  window.CommitTo(after);
  QCOMPARE(Find(after, 30)->name.Str(), std::string("abXd\xe9  "));
}

// Entering the name boxes (a click or Tab into any of them) selects the whole
// name: typing replaces it, Backspace empties it; within the boxes they work
// box by box again.
void ChannelEditorTest::enteringTheNameSelectsAllOfIt() {
  Started s;
  Put(s.state, 30, "044500000", "DTMF1");
  FrmCHEdit window(s.state, s.dialogs, nullptr, 30);
  ShowActive(&window);
  QWidget* step = Combo(&window, "Combo1_0");  // a control outside the name
  QLineEdit* fourth = Edit(&window, "Text1_5");
  step->setFocus();
  QVERIFY(step->hasFocus());
  QTest::mouseClick(fourth, Qt::LeftButton, {}, fourth->rect().center());
  QCOMPARE(QApplication::focusWidget(), fourth);
  QTest::keyClicks(QApplication::focusWidget(), "x");
  QTest::keyClicks(QApplication::focusWidget(), "y");
  QCOMPARE(NameBoxes(&window), QStringLiteral("X|Y||||||"));
  QCOMPARE(QApplication::focusWidget(), Edit(&window, "Text1_4"));
  // A click within the boxes edits the box clicked only.
  QLineEdit* first = Edit(&window, "Text1_2");
  QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
  QTest::keyClicks(QApplication::focusWidget(), "z");
  QCOMPARE(NameBoxes(&window), QStringLiteral("Z|Y||||||"));

  // Shift+Tab into the last box; Backspace empties the name.
  step->setFocus();
  Edit(&window, "Text1_8")->setFocus(Qt::BacktabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QCOMPARE(NameBoxes(&window), QStringLiteral("|||||||"));
  QCOMPARE(QApplication::focusWidget(), first);
  step->setFocus();
  first->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(QApplication::focusWidget(), "ab");
  Child<QPushButton>(&window, "CommandOK")->click();
  ProgramState after = s.state;
  window.CommitTo(after);
  QCOMPARE(Find(after, 30)->name.Stripped(), std::string("AB"));
}

void ChannelEditorTest::okWritesTheFixedTransmitChoice() {
  Started s;
  FrmCHEdit window(s.state, s.dialogs, nullptr, 12);
  ShowActive(&window);
  QVERIFY(!Combo(&window, "Combo1_0")->isEnabled());
  QLineEdit* rx = Edit(&window, "Text1_0");
  rx->setFocus();
  QTest::keyClicks(rx, "462.55");
  QVERIFY(Combo(&window, "Combo1_0")->isEnabled());
  QCOMPARE(Combo(&window, "Combo5")->currentText(), QStringLiteral("462.550"));
  Pick(Combo(&window, "Combo5"), QStringLiteral("467.550"));
  // Enter in a list moves on instead of pressing OK.
  Combo(&window, "Combo1_1")->setFocus();
  QTest::keyClick(Combo(&window, "Combo1_1"), Qt::Key_Return);
  QVERIFY(window.isVisible());
  QVERIFY(!Combo(&window, "Combo1_1")->hasFocus());
  Pick(Combo(&window, "Combo1_5"), QStringLiteral("CTCSS"));
  QVERIFY(Combo(&window, "Combo3_0")->isVisible());
  // The squelch follows the tone: its second mode.
  QCOMPARE(Combo(&window, "Combo1_9")->currentData().toInt(), 1);
  Child<QPushButton>(&window, "CommandOK")->click();
  QCOMPARE(window.result(), int(QDialog::Accepted));
  window.CommitTo(s.state);
  const ChannelRecord* c = Find(s.state, 12);
  QVERIFY(c);
  QCOMPARE(QString::fromStdString(c->rxFrequency.Str()), QStringLiteral("046255000"));
  QCOMPARE(QString::fromStdString(c->offset.Str()), QStringLiteral("000500000"));
  QCOMPARE(int(c->offsetDirection), 2);
  QCOMPARE(int(c->rxToneType), 1);
  QCOMPARE(window.Outcome().channelRow, 12);
}

void ChannelEditorTest::noFrequencyKeepsTheWindowOpen() {
  Started s;
  Put(s.state, 12, "046255000");
  FrmCHEdit window(s.state, s.dialogs, nullptr, 12);
  ShowActive(&window);
  QLineEdit* rx = Edit(&window, "Text1_0");
  rx->setFocus();
  rx->selectAll();
  QTest::keyClicks(rx, "462.55.0");
  QCOMPARE(rx->text(), QStringLiteral("462.55.0"));
  QApplication::clipboard()->setText(QStringLiteral("1"));
  QTest::keySequence(rx, QKeySequence::Paste);  // the frequency boxes take no paste keys
  QCOMPARE(rx->text(), QStringLiteral("462.55.0"));
  Child<QPushButton>(&window, "CommandOK")->click();
  QVERIFY(window.isVisible());
  QCOMPARE(s.dialogs.Texts(), std::vector<std::string>{LanguageText(s.state, 2001)});
  QTRY_COMPARE(QApplication::focusWidget(), rx);
  // Emptied, the box removes the channel.
  rx->clear();
  emit rx->textEdited(QString());
  Child<QPushButton>(&window, "CommandOK")->click();
  QVERIFY(!window.isVisible());
  window.CommitTo(s.state);
  QVERIFY(!Find(s.state, 12));
}

void ChannelEditorTest::gridEnterAndMenuOpenTheEditor() {
  MainHarness h;
  Put(h.state, 12, "046255000");
  h.window->ShowListByData();
  h.grid()->SetCurrentCell(12, 3);
  WhenModal(QStringLiteral("FrmCHEdit"), [](QWidget* w) {
    Edit(w, "Text1_2")->setText(QStringLiteral("Q"));
    emit Edit(w, "Text1_2")->textEdited(QStringLiteral("Q"));
    Child<QPushButton>(w, "CommandOK")->click();
  });
  QTest::keyClick(h.grid(), Qt::Key_Return);
  QCOMPARE(h.grid()->TextMatrix(12, 3), QStringLiteral("Q"));
  QVERIFY(h.window->History().CanUndo());

  WhenModal(QStringLiteral("FrmCHEdit"), [](QWidget* w) {
    QCOMPARE(w->windowTitle().right(3), QStringLiteral(" 11"));
    Child<QPushButton>(w, "CommandCancel")->click();
  });
  h.action("mnuEditCH")->trigger();
  QCOMPARE(h.grid()->TextMatrix(12, 3), QStringLiteral("Q"));
}

void ChannelEditorTest::severalRowsAreEditedInOneStep() {
  MainHarness h;
  Put(h.state, 3);
  Put(h.state, 4);
  Put(h.state, 20);
  h.window->ShowListByData();
  h.grid()->SetCurrentCell(3, 1);
  QItemSelectionModel* selection = h.grid()->selectionModel();
  for (int row : {4, 20})
    selection->select(h.grid()->model()->index(row - 1, 0), QItemSelectionModel::Select);
  QCOMPARE(h.grid()->SelectedRows(), (std::vector<int>{3, 4, 20}));
  WhenModal(QStringLiteral("FrmCHEdit"), [](QWidget* w) {
    Pick(Combo(w, "Combo1_2"), QString::fromStdString("Middle"));
    Child<QCheckBox>(w, "Check6")->setCheckState(Qt::Checked);
    Child<QPushButton>(w, "CommandOK")->click();
  });
  QTest::keyClick(h.grid(), Qt::Key_Return);
  QCOMPARE(int(Find(h.state, 3)->txPower), 2);  // fixed on channels 0-7: reported
  QCOMPARE(int(Find(h.state, 20)->txPower), 1);
  for (int n : {3, 4, 20}) QCOMPARE(int(Find(h.state, n)->scanSkip), 1);
  QCOMPARE(h.dialogs.Texts().size(), std::size_t(1));
  // The report names the channel as the grid does, and says what the change stored.
  QVERIFY(h.dialogs.Texts()[0].find("channel 2: TX Power is fixed") != std::string::npos);
  QVERIFY(h.dialogs.Texts()[0].find("\nStored as the channel rules make it:\nchannel 2: TX Power "
                                    "set to Low") != std::string::npos);
  h.action("mnuEditUndo")->trigger();
  for (int n : {3, 4, 20}) QCOMPARE(int(Find(h.state, n)->scanSkip), 0);
}

// In the several-channel window reverse and talk-around exclude each other,
// and one click on the box the other cleared ticks it.
void ChannelEditorTest::reverseThenTalkAroundForSeveralChannels() {
  MainHarness h;
  Put(h.state, 3);
  Put(h.state, 20);
  h.window->ShowListByData();
  h.grid()->SetCurrentCell(3, 1);
  h.grid()->selectionModel()->select(h.grid()->model()->index(19, 0), QItemSelectionModel::Select);
  QList<std::pair<Qt::CheckState, Qt::CheckState>> seen;
  WhenModal(QStringLiteral("FrmCHEdit"), [&seen](QWidget* w) {
    auto* reverse = Child<QCheckBox>(w, "Check4_0");
    auto* talkAround = Child<QCheckBox>(w, "Check4_1");
    seen << std::pair{reverse->checkState(), talkAround->checkState()};
    for (QCheckBox* box : {reverse, talkAround, reverse}) {
      box->click();
      seen << std::pair{reverse->checkState(), talkAround->checkState()};
    }
    Child<QPushButton>(w, "CommandOK")->click();
  });
  QTest::keyClick(h.grid(), Qt::Key_Return);
  const QList<std::pair<Qt::CheckState, Qt::CheckState>> expected = {
      {Qt::PartiallyChecked, Qt::PartiallyChecked},
      {Qt::Checked, Qt::Unchecked},
      {Qt::Unchecked, Qt::Checked},
      {Qt::Checked, Qt::Unchecked},
  };
  QCOMPARE(seen, expected);
  for (int n : {3, 20}) {
    QCOMPARE(int(Find(h.state, n)->reverse), 1);
    QCOMPARE(int(Find(h.state, n)->talkAround), 0);
  }
}

void ChannelEditorTest::insertAndMoveFollowReferences() {
  MainHarness h;
  h.state.live.record.channelCount = 0;
  Put(h.state, 5, "044500000", "FIVE");
  h.state.Config().scan.priority1Channel = 5;
  h.window->ShowListByData();
  h.grid()->SetCurrentCell(5, 1);
  h.action("MnuCHMoveDown")->trigger();
  QCOMPARE(h.grid()->TextMatrix(6, 3), QStringLiteral("FIVE"));
  QCOMPARE(h.grid()->TextMatrix(5, 3), QString());
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 6);
  QCOMPARE(h.grid()->CurrentRow(), 6);
  h.action("MnuCHInsert")->trigger();
  QCOMPARE(h.grid()->TextMatrix(7, 3), QStringLiteral("FIVE"));
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 7);
  h.grid()->SetCurrentCell(7, 1);
  h.action("MnuCHDuplicate")->trigger();
  QCOMPARE(h.grid()->TextMatrix(8, 3), QStringLiteral("FIVE"));
  // The grid's menu offers the same commands.
  QStringList offered;
  QTimer::singleShot(50, [&offered] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions()) offered << a->objectName();
      menu->close();
    }
  });
  emit h.grid()->customContextMenuRequested(QPoint(5, 5));
  QVERIFY(offered.contains(QStringLiteral("MnuCHInsert")));
  QVERIFY(offered.contains(QStringLiteral("MnuCHEditSelected")));
  // No room below the last row the grid shows ("30"): nothing moves, and the
  // user is told.
  Put(h.state, 31, "044500000", "LAST");
  h.action("MnuCHInsert")->trigger();
  QCOMPARE(h.dialogs.Texts().size(), std::size_t(1));
  QCOMPARE(h.dialogs.Texts()[0], std::string("Channel 30 is in use: no channel can move down."));
  QCOMPARE(h.grid()->TextMatrix(7, 3), QStringLiteral("FIVE"));
  h.state.live.record.channelCount--;  // channel 31 again as it was
  h.action("mnuEditUndo")->trigger();
  h.action("mnuEditUndo")->trigger();
  h.action("mnuEditUndo")->trigger();
  QCOMPARE(h.grid()->TextMatrix(5, 3), QStringLiteral("FIVE"));
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 5);
}

// Ctrl+F opens the find bar; typing selects the first row from the current
// one whose name, frequencies or tones hold the text; Enter and F3 go on
// (round to the first row again); Escape closes the bar.
void ChannelEditorTest::findSelectsTheMatchingRow() {
  for (const Language& language : kLanguages) {
    MainHarness h(language.index == kChinese ? "zh_CN" : "en_US");
    h.state.live.record.channelCount = 0;
    Put(h.state, 3, "044500000", "ALPHA");
    ChannelRecord& beta = Put(h.state, 10, "044612500", "BETA");
    beta.txToneType = 1;  // CTCSS
    beta.txCtcssIndex = 5;
    Put(h.state, 20, "044550000", "alpha2");
    h.window->ShowListByData();
    const QString tone = h.grid()->TextMatrix(10, 9);  // the transmit tone as shown
    QVERIFY(!tone.isEmpty() && tone != h.grid()->TextMatrix(3, 9));
    ShowActive(h.window.get());
    h.grid()->SetCurrentCell(2, 1);
    QTest::keyClick(h.window.get(), Qt::Key_F, Qt::ControlModifier);
    ChannelFindBar* bar = h.window->FindBar();
    QVERIFY(bar->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar->Field()));
    QTest::keyClicks(bar->Field(), "alp");
    QCOMPARE(h.grid()->SelectedRows(), std::vector<int>{3});
    SaveScreenshot(h.window.get(), QStringLiteral("frmMain_find_") + language.name);
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QCOMPARE(h.grid()->SelectedRows(), std::vector<int>{20});
    QTest::keyClick(h.window.get(), Qt::Key_F3);
    QCOMPARE(h.grid()->SelectedRows(), std::vector<int>{3});
    bar->Field()->clear();
    QTest::keyClicks(bar->Field(), "446.125");  // a frequency as shown
    QCOMPARE(h.grid()->SelectedRows(), std::vector<int>{10});
    bar->Field()->clear();
    h.grid()->SetCurrentCell(2, 1);
    QTest::keyClicks(bar->Field(), tone);  // a tone as shown
    QCOMPARE(h.grid()->SelectedRows(), std::vector<int>{10});
    bar->Field()->clear();
    QTest::keyClicks(bar->Field(), "446.1259");
    QCOMPARE(Child<QLabel>(bar, "lblFindResult")->text(), U(LanguageText(h.state, 1096)));
    QCOMPARE(h.grid()->SelectedRows(), std::vector<int>{10});
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.grid()));
  }
}

// At 1024 x 700, in both languages, with "No match" shown: the find bar lies
// below the grid (no heading, no row under it, inside the window) and its
// parts do not cover each other; closed, the grid has its height back.
void ChannelEditorTest::findBarOverlapsNothingAt1024x700() {
  for (const Language& language : kLanguages) {
    MainHarness h(language.index == kChinese ? "zh_CN" : "en_US");
    h.window->resize(1024, 700);
    ShowActive(h.window.get());
    QTRY_COMPARE(h.window->size(), QSize(1024, 700));
    ChannelGrid* grid = h.grid();
    const int gridHeight = grid->height();
    QTest::keyClick(h.window.get(), Qt::Key_F, Qt::ControlModifier);
    ChannelFindBar* bar = h.window->FindBar();
    QTest::keyClicks(bar->Field(), "no such channel");
    auto* result = Child<QLabel>(bar, "lblFindResult");
    QCOMPARE(result->text(), U(LanguageText(h.state, 1096)));
    QApplication::processEvents();
    SaveScreenshot(h.window.get(), QStringLiteral("frmMain_find_1024x700_") + language.name);

    const QWidget* area = bar->parentWidget();
    const QRect barRect = bar->geometry();
    QVERIFY2(area->rect().contains(barRect), language.name);
    QVERIFY2(!barRect.intersects(grid->geometry()), language.name);
    QVERIFY(grid->horizontalHeader()->isVisible());
    // Its parts side by side, each whole: caption, field (with its clear
    // button inside), "No match", close.
    QList<QWidget*> parts = {bar->Caption(), bar->Field(), result,
                             Child<QWidget>(bar, "cmdFindClose")};
    for (int i = 0; i < parts.size(); ++i) {
      QVERIFY(bar->rect().contains(parts[i]->geometry()));
      QVERIFY2(parts[i]->width() >= parts[i]->minimumSizeHint().width(),
               qPrintable(parts[i]->objectName() + " is cut"));
      for (int j = i + 1; j < parts.size(); ++j)
        QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                 qPrintable(parts[i]->objectName() + " and " + parts[j]->objectName()));
    }
    QVERIFY(result->width() >= result->fontMetrics().horizontalAdvance(result->text()));

    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QTRY_COMPARE(grid->height(), gridHeight);
  }
}

// Sort channels puts the channels in order over the numbers they hold (every
// memory channel, or the rows selected) as one undo step; references follow.
// A click on a column heading changes no order.
void ChannelEditorTest::sortIsOneStepAndHeadersSortNothing() {
  MainHarness h;
  h.state.live.record.channelCount = 0;
  Put(h.state, 3, "044600000", "C");
  Put(h.state, 4, "044500000", "a");
  Put(h.state, 6, "044550000", "B");
  Put(h.state, 9, "044400000", "D");
  h.state.Config().scan.priority1Channel = 3;
  h.window->ShowListByData();
  ShowActive(h.window.get());
  auto names = [&h] {
    QStringList shown;
    for (int row : {3, 4, 6, 9}) shown << h.grid()->TextMatrix(row, 3);
    return shown.join(QLatin1Char(' '));
  };
  QTest::mouseClick(h.grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(h.grid()->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
  QCOMPARE(names(), QStringLiteral("C a B D"));

  h.grid()->SetCurrentCell(4, 1);
  h.action("MnuCHSortName")->trigger();
  QCOMPARE(names(), QStringLiteral("a B C D"));
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 6);
  QCOMPARE(h.action("mnuEditUndo")->text(), QStringLiteral("&Undo Sort channels"));
  h.action("mnuEditUndo")->trigger();
  QCOMPARE(names(), QStringLiteral("C a B D"));
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 3);

  // Rows 3 to 6 selected: channel 9 stays where it is.
  h.grid()->SetCurrentCell(3, 1);
  h.grid()->selectionModel()->select(
      QItemSelection(h.grid()->model()->index(2, 0), h.grid()->model()->index(5, 0)),
      QItemSelectionModel::Select);
  h.action("MnuCHSortRx")->trigger();
  QCOMPARE(names(), QStringLiteral("a B C D"));
  h.grid()->SetCurrentCell(3, 1);
  h.action("MnuCHSortRx")->trigger();
  QCOMPARE(names(), QStringLiteral("D a B C"));
}

namespace {

// The access keys of a menu's items ("&Open" gives O) that more than one item has.
QStringList RepeatedAccessKeys(const QList<QAction*>& actions) {
  QStringList seen, repeated;
  for (const QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QString text = action->text();
    for (int i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != QLatin1Char('&')) continue;
      if (text[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      const QString key = text.mid(i + 1, 1).toUpper();
      if (seen.contains(key)) repeated << key + QStringLiteral(" (") + text + QLatin1Char(')');
      seen << key;
      break;
    }
  }
  return repeated;
}

}  // namespace

// Every menu (the menu bar, its menus and submenus, the grid's right-button
// menu) gives each item an access key of its own, in both languages.
void ChannelEditorTest::menuAccessKeysAreUnique() {
  for (const Language& language : kLanguages) {
    MainHarness h(language.index == kChinese ? "zh_CN" : "en_US");
    QCOMPARE(h.state.LanguageIndex, language.index);
    QStringList repeated = RepeatedAccessKeys(h.window->menuBar()->actions());
    for (const QMenu* menu : h.window->findChildren<QMenu*>())
      for (const QString& key : RepeatedAccessKeys(menu->actions()))
        repeated << menu->objectName() + QStringLiteral(": ") + key;
    ShowActive(h.window.get());
    QTimer::singleShot(50, [&repeated] {
      QWidget* popup = QApplication::activePopupWidget();
      QVERIFY(popup);
      for (const QString& key : RepeatedAccessKeys(popup->actions()))
        repeated << popup->objectName() + QStringLiteral(": ") + key;
      popup->close();
    });
    emit h.grid()->customContextMenuRequested(QPoint(10, 10));
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QStringLiteral(", "))));
  }
}

void ChannelEditorTest::editedDataFileDownToItsBytes() {
  MainHarness h;
  // A data file with channel 12 (shown as 11), made by the program itself.
  Configuration config = h.state.live;
  {
    ProgramState other = h.state;
    Put(other, 12, "044500000", "OLD");
    config = other.live;
  }
  const std::filesystem::path file = std::filesystem::path(h.folder.str()) / "radio.dat";
  QVERIFY(WriteDataFile(file, config).ok);
  h.window->OpenDataFile(QString::fromStdString(file.string()));
  QCOMPARE(h.grid()->TextMatrix(12, 3), QStringLiteral("OLD"));

  h.grid()->SetCurrentCell(12, 1);
  WhenModal(QStringLiteral("FrmCHEdit"), [](QWidget* w) {
    QLineEdit* rx = Edit(w, "Text1_0");
    rx->setText(QStringLiteral("462.6"));
    emit rx->textEdited(rx->text());
    Pick(Combo(w, "Combo5"), QStringLiteral("467.600"));
    Edit(w, "Text1_2")->setFocus();
    Edit(w, "Text1_2")->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("new1"));
    Edit(w, "Text1_2")->paste();
    QTRY_COMPARE(NameBoxes(w), QStringLiteral("N|E|W|1||||"));
    Child<QPushButton>(w, "CommandOK")->click();
  });
  QTest::keyClick(h.grid(), Qt::Key_Return);
  h.dialogs.answers.push_back(MessageAnswer::Ok);  // the overwrite question
  h.window->FileSave();

  // The channel file: the 108-byte record of channel 12.
  std::vector<std::uint8_t> fre;
  {
    QFile f(QString::fromStdString(CompanionPath(file).string()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    fre.assign(bytes.begin(), bytes.end());
  }
  QCOMPARE(fre.size(), std::size_t(108) * std::size_t(config.record.channelCount));
  const int slot = FindChannelIndex(config, 12);
  const auto record = fre.begin() + 108 * slot;
  auto text = [&](int at, int n) { return std::string(record + at, record + at + n); };
  QCOMPARE(int(record[0]) | int(record[1]) << 8, 12);
  QCOMPARE(QString::fromStdString(text(6, 9)), QStringLiteral("046260000"));
  QCOMPARE(QString::fromStdString(text(15, 9)), QStringLiteral("000500000"));
  QCOMPARE(QString::fromStdString(text(24, 7)), QStringLiteral("NEW1   "));
  QCOMPARE(int(record[47]) | int(record[48]) << 8, 2);  // plus
  QCOMPARE(QString::fromStdString(text(103, 5)), QStringLiteral("00000"));

  // The radio image: channel 12's block.
  ProgramState encoded = h.state;
  QVERIFY(EncodeDocument(encoded, encoded));
  const int block = 0x2000 + 32 * 11;
  QByteArray blockBytes(reinterpret_cast<const char*>(encoded.radioImage.data()) + block, 32);
  QCOMPARE(blockBytes.left(8).toHex(' '), QByteArray("04 62 60 00 00 05 00 00"));
  QCOMPARE(blockBytes.mid(10, 1).toHex(), QByteArray("03"));  // plus, high power
  QCOMPARE(blockBytes.mid(19, 7), QByteArray("NEW1   "));
}

void ChannelEditorTest::columnWidthsAreKept() {
  MainHarness h;
  ChannelGrid* grid = h.grid();
  QVERIFY(grid->ColWidthPixels(3) >=
          grid->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")));
  QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  grid->horizontalHeader()->resizeSection(3 - 1, 211);
  h.window->ShowListByData();  // a full refresh keeps what the user set
  QCOMPARE(grid->ColWidthPixels(3), 211);
  h.window->close();
  h.Open();
  QCOMPARE(h.grid()->ColWidthPixels(3), 211);
  QVERIFY(h.grid()->ColWidthPixels(1) != 211);
}

QTEST_MAIN(ChannelEditorTest)
#include "channel_editor_test.moc"
