// The main window's commands: file commands with their questions, closing,
// the channel clipboard, the language switch and the small windows.
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include "app/band_state.h"
#include "app/language_text.h"
#include "app/message_table.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"
#include "model/stored_forms.h"
#include "ui/main/navigation_tree.h"

using namespace krv;
using namespace krv::uitest;

// Registers MessageAnswer with Qt's meta-type system so that QList<MessageAnswer> can be a QTest
// data column.
Q_DECLARE_METATYPE(krv::MessageAnswer)
using Answers = QList<krv::MessageAnswer>;

namespace {

constexpr auto Yes = MessageAnswer::Yes;
constexpr auto No = MessageAnswer::No;
constexpr auto Ok = MessageAnswer::Ok;
constexpr auto Cancel = MessageAnswer::Cancel;

// Makes the live configuration differ from the saved one.
void ChangeSomething(ProgramState& state) {
  // Renaming the first channel is enough for the live configuration to count as modified.
  state.Channels()[0].name = "CHANGED";
}

// The questions asked, by name.
QStringList Asked(const MainHarness& h) {
  // Each known question's text is looked up in the current language, so the names stay correct
  // after a language switch.
  const std::string save = SectionText(h.state, "MSG", "9001");
  const std::string clear = MessageText(Msg::NewFile, h.state.LanguageIndex);
  const std::string unsaved = MessageText(Msg::UnsavedChanges, h.state.LanguageIndex);
  const std::string overwrite = MessageText(Msg::OverwriteFile, h.state.LanguageIndex);
  QStringList names;
  for (const auto& shown : h.dialogs.shown) {
    if (shown.text == save)
      names << "save";
    else if (shown.text == clear)
      names << "clear";
    else if (shown.text == unsaved)
      names << "unsaved";
    else if (shown.text.find(overwrite) != std::string::npos)
      names << "overwrite";
    else
      names << QString::fromStdString(shown.text);
  }
  return names;
}

void Script(MainHarness& h, const Answers& answers) {
  // Replaces the whole queue of answers the scripted dialogs will give, in the order the questions
  // come.
  h.dialogs.answers.assign(answers.begin(), answers.end());
}

// A channel in use at number (1..203) named name.
void Put(ProgramState& state, int number, const char* name) {
  // Builds a channel in use with a fixed receive frequency. If the number already has a slot, that
  // slot is overwritten; otherwise the channel takes the next slot and channelCount goes up by
  // one.
  ChannelRecord c = MakeEmptyChannel(number);
  c.inUse = 1;
  c.rxFrequency = "044500000";
  c.name = name;
  int i = FindChannelIndex(state.live, number);
  if (i < 0) i = state.live.record.channelCount++;
  state.live.channels[static_cast<std::size_t>(i)] = c;
}

// The names rows first..last show, "-" for an empty row.
QString RowNames(const ChannelGrid* g, int first, int last) {
  QStringList names;
  for (int row = first; row <= last; ++row) {
    // Column 3 is the name column. A grid row equals the stored channel number, and the label
    // shown is one less: row 2 is channel "1".
    const QString name = g->TextMatrix(row, 3);
    names << (name.isEmpty() ? QStringLiteral("-") : name);
  }
  return names.join(' ');
}

}  // namespace

class MainCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each *_data slot feeds the slot of the same name with one row per case.
  void newAndInitialiseAskFirst_data();
  void newAndInitialiseAskFirst();
  void saveAndSaveAs();
  void openAsksAboutUnsavedChanges();
  void closingAsksToSaveUnsavedChanges_data();
  void closingAsksToSaveUnsavedChanges();
  void readAsksToSaveFirst();
  void clipboardCommandsPatchTheirRow();
  void severalRowsCopyAndPasteAsOneStep();
  void channelsStayOnTheShownRows();
  void deleteRePointsTheOptionChannel();
  void initialiseIsAnUndoStep();
  void refusedOpenSaysWhy_data();
  void refusedOpenSaysWhy();
  void languageSwitchChangesEveryCaption();
  void undoLabelsFollowTheLanguage();
  void menusOpenTheirWindows_data();
  void menusOpenTheirWindows();
  void modelWindowOkKeepsTheConfiguration();
};

void MainCommandsTest::newAndInitialiseAskFirst_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("modified");
  QTest::addColumn<Answers>("answers");
  QTest::addColumn<QStringList>("asked");
  QTest::addColumn<bool>("replaced");
  // Rows give the command, whether the configuration starts modified, the scripted answers, the
  // expected question names and whether the configuration is replaced by a new one.
  QTest::newRow("new, nothing to save, OK")
      << "mnuFileNew" << false << Answers{Ok} << QStringList{"clear"} << true;
  QTest::newRow("new, nothing to save, Cancel")
      << "TNewFile" << false << Answers{Cancel} << QStringList{"clear"} << false;
  QTest::newRow("new, unsaved, Cancel ends it")
      << "mnuFileNew" << true << Answers{Cancel} << QStringList{"save"} << false;
  QTest::newRow("new, unsaved, No then OK")
      << "mnuFileNew" << true << Answers{No, Ok} << QStringList{"save", "clear"} << true;
  // Yes opens a save dialog that has no scripted file, so it is cancelled. The clear question
  // still follows, and its OK replaces the configuration.
  QTest::newRow("new, unsaved, Yes, save dialog cancelled, OK")
      << "mnuFileNew" << true << Answers{Yes, Ok} << QStringList{"save", "clear"} << true;
  // Initialise with nothing unsaved asks nothing at all.
  QTest::newRow("initialise, nothing to save")
      << "MnuSetInit" << false << Answers{} << QStringList{} << true;
  QTest::newRow("initialise, unsaved, Cancel ends it")
      << "MnuSetInit" << true << Answers{Cancel} << QStringList{"save"} << false;
  QTest::newRow("initialise, unsaved, No")
      << "MnuSetInit" << true << Answers{No} << QStringList{"save"} << true;
}

void MainCommandsTest::newAndInitialiseAskFirst() {
  QFETCH(QString, command);
  QFETCH(bool, modified);
  QFETCH(Answers, answers);
  QFETCH(QStringList, asked);
  QFETCH(bool, replaced);
  MainHarness h;
  h.state.CurrentFileName = "before.dat";  // a new configuration is "new.dat"
  if (modified)
    ChangeSomething(h.state);
  else
    TakeSnapshot(h.state);
  // Fills the grid so that the row check below sees the new configuration.
  h.window->ShowListByData();
  Script(h, answers);
  h.dialogs.defaultAnswer = Cancel;  // an unexpected question changes nothing
  h.files.saveAnswers.clear();       // "Yes" meets a cancelled save dialog

  h.action(qPrintable(command))->trigger();

  QCOMPARE(Asked(h), asked);
  // saveInitialNames records each save dialog opened. Exactly one opens when Yes was among the
  // answers.
  QCOMPARE(h.files.saveInitialNames.size(), answers.contains(Yes) ? 1 : 0);
  // A replaced configuration is recognised by the file name new.dat, which the starting name
  // before.dat rules out.
  QCOMPARE(h.state.CurrentFileName == "new.dat", replaced);
  if (replaced) {
    QVERIFY(!IsConfigurationModified(h.state));
    // The new configuration's channel "1" shows CH1 on grid row 2.
    QCOMPARE(h.grid()->TextMatrix(2, 3), QStringLiteral("CH1"));
    QVERIFY(h.window->windowTitle().endsWith(QStringLiteral("[File:new.dat]")));
  }
  // When the configuration was not replaced, the unsaved change must still be there.
  if (modified && !replaced) QVERIFY(IsConfigurationModified(h.state));
}

void MainCommandsTest::saveAndSaveAs() {
  MainHarness h;
  QTemporaryDir files;
  const QString first = files.filePath("radio1.dat");
  ChangeSomething(h.state);

  // An untitled configuration goes straight to the save dialog.
  h.files.saveAnswers = {first};
  h.action("TSaveFile")->trigger();
  QCOMPARE(h.files.saveInitialNames, QStringList{"new.dat"});
  QVERIFY(h.dialogs.shown.empty());
  // Saving writes a .fre file next to the .dat file.
  QVERIFY(QFile::exists(first) && QFile::exists(files.filePath("radio1.fre")));
  QVERIFY(!IsConfigurationModified(h.state));
  QVERIFY(h.window->windowTitle().endsWith("[File:" + first + "]"));

  // Saved before: the overwrite question names the file; Cancel writes nothing.
  h.state.Channels()[0].name = "SECOND";
  Script(h, {Cancel});
  h.action("mnuFileSave")->trigger();
  QCOMPARE(h.dialogs.shown.size(), std::size_t(1));
  // The overwrite question quotes the file name without its folder.
  QCOMPARE(QString::fromStdString(h.dialogs.shown[0].text),
           QStringLiteral("\"radio1.dat\"file will be Overwrite,Continue?"));
  QVERIFY(IsConfigurationModified(h.state));
  Script(h, {Ok});
  // Answering Ok lets the save go ahead and clears the modified state.
  h.action("mnuFileSave")->trigger();
  QVERIFY(!IsConfigurationModified(h.state));

  // Save As offers the current name and asks nothing itself.
  const QString second = files.filePath("copy.dat");
  h.dialogs.shown.clear();
  h.files.saveAnswers = {second};
  h.action("mnuFileSaveAs")->trigger();
  // Save As offers the full path of the current file as its starting name.
  QCOMPARE(h.files.saveInitialNames.last(), first);
  QVERIFY(h.dialogs.shown.empty());
  QVERIFY(QFile::exists(second));
  QCOMPARE(QString::fromStdString(h.state.CurrentFileName), second);
}

void MainCommandsTest::openAsksAboutUnsavedChanges() {
  MainHarness h;
  QTemporaryDir files;
  const QString saved = files.filePath("site.dat");
  h.state.Channels()[1].name = "OPENME";
  h.files.saveAnswers = {saved};
  // Saves a configuration with OPENME on channel "2" to a real file, which is opened later in this
  // test.
  h.window->FileSaveAs();

  // Unsaved changes, Cancel: no open dialog.
  ChangeSomething(h.state);
  Script(h, {Cancel});
  h.action("TOpenFile")->trigger();
  QCOMPARE(Asked(h), QStringList{"unsaved"});
  QCOMPARE(h.files.openCalls, 0);

  // Yes: the overwrite question first; its Cancel still leads to the dialog.
  h.dialogs.shown.clear();
  Script(h, {Yes, Cancel});
  h.action("mnuFileOpen")->trigger();
  QCOMPARE(Asked(h), QStringList({"unsaved", "overwrite"}));
  // With no scripted file the open dialog is cancelled, so the unsaved change stays.
  QCOMPARE(h.files.openCalls, 1);  // cancelled: nothing changes
  QVERIFY(IsConfigurationModified(h.state));

  // No, then a file: its channels, its name, its band.
  h.dialogs.shown.clear();
  // A fresh configuration, then a change, so that the open below starts from a modified state.
  NewConfiguration(h.state, h.dialogs);
  ChangeSomething(h.state);
  Script(h, {No});
  h.files.openAnswers = {saved};
  h.action("mnuFileOpen")->trigger();
  QCOMPARE(Asked(h), QStringList{"unsaved"});
  // Grid row 3 shows the opened file's second channel, OPENME.
  QCOMPARE(h.grid()->TextMatrix(3, 3), QStringLiteral("OPENME"));
  QVERIFY(h.window->windowTitle().endsWith("[File:" + saved + "]"));
  QVERIFY(!IsConfigurationModified(h.state));
}

void MainCommandsTest::closingAsksToSaveUnsavedChanges_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<Answers>("answers");
  QTest::addColumn<bool>("chooseFile");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("saved");
  // Rows give whether the configuration starts modified, the answers, whether the save dialog gets
  // a file, whether the window closes and whether the file is written.
  QTest::newRow("nothing unsaved") << false << Answers{} << false << true << false;
  QTest::newRow("Cancel keeps the window") << true << Answers{Cancel} << false << false << false;
  QTest::newRow("No closes without saving") << true << Answers{No} << false << true << false;
  QTest::newRow("Yes, save dialog cancelled: stays")
      << true << Answers{Yes} << false << false << false;
  QTest::newRow("Yes saves and closes") << true << Answers{Yes} << true << true << true;
}

void MainCommandsTest::closingAsksToSaveUnsavedChanges() {
  QFETCH(bool, modified);
  QFETCH(Answers, answers);
  QFETCH(bool, chooseFile);
  QFETCH(bool, closes);
  QFETCH(bool, saved);
  MainHarness h;
  QTemporaryDir files;
  const QString file = files.filePath("closing.dat");
  // The save dialog gets a file only in the cases that should save.
  if (chooseFile) h.files.saveAnswers = {file};
  if (modified) ChangeSomething(h.state);
  Script(h, answers);
  h.window->show();
  // The window must be exposed before Exit, so that closing it actually changes its visibility.
  QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
  SaveScreenshot(h.window.get(), QStringLiteral("main_window_before_closing"));

  h.action("mnuFileExit")->trigger();

  QCOMPARE(Asked(h), modified ? QStringList{"save"} : QStringList{});
  // Closing is read from the window no longer being visible.
  QCOMPARE(!h.window->isVisible(), closes);
  QCOMPARE(QFile::exists(file), saved);
}

void MainCommandsTest::readAsksToSaveFirst() {
  MainHarness h;
  h.state.settings.portName = "/nonexistent/krv620-port";
  h.state.settings.portChosen = true;  // picked in the port window
  ChangeSomething(h.state);
  // The port error is recognised by its opening text, compared below as a prefix with rfind(...,
  // 0).
  const std::string portMessage = LanguageText(h.state, 2002);

  // Cancel ends the command: no port is opened, nothing is read.
  Script(h, {Cancel});
  h.action("mnuProRead")->trigger();
  QCOMPARE(Asked(h), QStringList{"save"});

  // No goes on without saving: here the port cannot be opened.
  h.dialogs.shown.clear();
  Script(h, {No});
  h.action("TCommRead")->trigger();
  // Two messages: the save question, then the port error from the failed open.
  QCOMPARE(h.dialogs.shown.size(), std::size_t(2));
  QCOMPARE(Asked(h).first(), QStringLiteral("save"));
  QVERIFY(h.dialogs.shown[1].text.rfind(portMessage, 0) == 0);
  QVERIFY(IsConfigurationModified(h.state));
  // The failed port leaves the link idle and the change unsaved.
  QVERIFY(!h.window->Link().Busy());

  // Write and the embedded information ask no save question.
  h.dialogs.shown.clear();
  h.action("MnuProWrite")->trigger();
  h.action("MnuEMg")->trigger();
  // Write and the embedded-information command each show only the port error.
  QCOMPARE(h.dialogs.shown.size(), std::size_t(2));
  QVERIFY(h.dialogs.shown[0].text.rfind(portMessage, 0) == 0);
  QVERIFY(h.dialogs.shown[1].text.rfind(portMessage, 0) == 0);
}

void MainCommandsTest::clipboardCommandsPatchTheirRow() {
  MainHarness h;
  ChannelGrid* g = h.grid();
  // The texts of columns 1 to 10 of one grid row.
  auto rowTexts = [g](int row) {
    QStringList t;
    for (int c = 1; c <= 10; ++c) t << g->TextMatrix(row, c);
    return t;
  };
  const QStringList first = rowTexts(2);
  QCOMPARE(first[2], QStringLiteral("CH1"));
  const QStringList empty(10, QString());
  QCOMPARE(rowTexts(20), empty);

  // Copy channel "1", paste on "19".
  g->SetCurrentCell(2, 3);
  h.action("MnuCHCopy")->trigger();
  g->SetCurrentCell(20, 1);
  h.action("CHPaste")->trigger();
  QCOMPARE(rowTexts(20), first);
  // Grid row 20 is channel number 20, shown as "19". The paste must create that channel in the
  // live configuration, not only on the grid.
  QCOMPARE(FindChannelIndex(h.state.live, 20) >= 0, true);

  // Cut "2": its row empties and it pastes elsewhere.
  const QStringList second = rowTexts(3);
  g->SetCurrentCell(3, 1);
  h.action("CHCut")->trigger();
  QCOMPARE(rowTexts(3), empty);
  g->SetCurrentCell(25, 1);
  h.action("MnuCHPaste")->trigger();
  QCOMPARE(rowTexts(25), second);

  // Delete, by menu and by tool bar.
  g->SetCurrentCell(20, 5);
  h.action("MnuCHDelete")->trigger();
  QCOMPARE(rowTexts(20), empty);
  g->SetCurrentCell(25, 5);
  h.action("CHDelete")->trigger();
  QCOMPARE(rowTexts(25), empty);
  // After the copy, cut, paste and delete steps, channel "1" is still unchanged.
  QCOMPARE(rowTexts(2), first);  // other rows stay
  QVERIFY(IsConfigurationModified(h.state));
}

void MainCommandsTest::severalRowsCopyAndPasteAsOneStep() {
  MainHarness h;
  ChannelGrid* g = h.grid();
  // Starting from zero channels, the table holds exactly the four channels put here. The snapshot
  // makes them the saved state.
  h.state.live.record.channelCount = 0;
  Put(h.state, 2, "A");
  Put(h.state, 3, "B");
  Put(h.state, 21, "X");
  Put(h.state, 22, "Y");
  h.state.Config().scan.priority1Channel = 22;
  TakeSnapshot(h.state);
  h.window->ShowListByData();

  // Rows "1", "2" and the empty "4" copied; the copy changes nothing.
  g->SetCurrentCell(2, 1);
  for (int row : {3, 5})
    g->selectionModel()->select(g->model()->index(row - 1, 0), QItemSelectionModel::Select);
  QCOMPARE(g->SelectedRows(), (std::vector<int>{2, 3, 5}));
  h.action("MnuCHCopy")->trigger();
  // Copying takes no undo step.
  QVERIFY(!h.window->History().CanUndo());

  // Pasted on "19": channels "20" and "21" in use are replaced after one question.
  g->SetCurrentCell(20, 1);
  Script(h, {No});
  h.action("MnuCHPaste")->trigger();
  // The one question counts the two channels in use among the three targets. Answering No pastes
  // nothing.
  QCOMPARE(h.dialogs.shown.size(), std::size_t(1));
  QCOMPARE(QString::fromStdString(h.dialogs.shown[0].text),
           QStringLiteral("Channels 19 to 21: 2 of them in use will be replaced.\r\n"
                          "Paste the copied channels?"));
  QCOMPARE(RowNames(g, 20, 22), QStringLiteral("- X Y"));
  Script(h, {Yes});
  h.action("CHPaste")->trigger();
  // Yes pastes A, B and the empty copied row onto "19" to "21", so the shown rows 19 to 23 read "-
  // A B - -".
  QCOMPARE(h.dialogs.shown.size(), std::size_t(2));
  QCOMPARE(RowNames(g, 19, 23), QStringLiteral("- A B - -"));
  QCOMPARE(RowNames(g, 2, 3), QStringLiteral("A B"));
  // The emptied channel's reference follows, as after a single paste: to the
  // memory channel in the last table slot, "19" added by this paste.
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 20);
  // The undo label uses the shown numbers of the pasted range.
  QCOMPARE(h.action("mnuEditUndo")->text(), QStringLiteral("&Undo Paste channels 19 to 21"));

  // Onto free channels: no question.
  g->SetCurrentCell(25, 1);
  h.action("MnuCHPaste")->trigger();
  QCOMPARE(h.dialogs.shown.size(), std::size_t(2));
  QCOMPARE(RowNames(g, 25, 27), QStringLiteral("A B -"));

  // Past the last row the grid shows ("30"): refused, nothing changes (the
  // channels would vanish from the grid and never reach the radio).
  g->SetCurrentCell(30, 1);
  h.action("MnuCHPaste")->trigger();
  // Pasting three channels from "29" would reach "31", so it is refused with a message, and the
  // undo label still names the earlier paste.
  QCOMPARE(h.dialogs.shown.size(), std::size_t(3));
  QVERIFY2(h.dialogs.shown[2].text.rfind("3 channels pasted from channel 29 run past channel "
                                         "30",
                                         0) == 0,
           h.dialogs.shown[2].text.c_str());
  QCOMPARE(RowNames(g, 30, 33), QStringLiteral("- - - -"));
  QVERIFY(ChannelsBeyondRadioRange(h.state.live).empty());
  QCOMPARE(h.action("mnuEditUndo")->text(), QStringLiteral("&Undo Paste channels 24 to 26"));

  // Each paste is one step.
  h.action("mnuEditUndo")->trigger();
  h.action("mnuEditUndo")->trigger();
  QCOMPARE(RowNames(g, 19, 23), QStringLiteral("- - X Y -"));
  QCOMPARE(RowNames(g, 25, 27), QStringLiteral("- - -"));
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 22);
  QVERIFY(!IsConfigurationModified(h.state));

  // One row copied: a single paste again, without a question.
  g->SetCurrentCell(3, 1);
  h.action("MnuCHCopy")->trigger();
  g->SetCurrentCell(21, 1);
  h.action("MnuCHPaste")->trigger();
  // A single copied row pastes onto "20" over X without any question.
  QCOMPARE(RowNames(g, 20, 22), QStringLiteral("- B Y"));
  QCOMPARE(h.dialogs.shown.size(), std::size_t(3));
}

// Channels stay on the rows the grid shows ("1" to "30"): what would push one
// past "30" or onto the hidden "0" is refused with a message; Sort with
// nothing selected sorts those rows only; Write names the channels it will
// not send before it starts.
void MainCommandsTest::channelsStayOnTheShownRows() {
  const std::string stay =
      "Channels stay within 1 to 30, the channels the grid shows and a write sends.";
  const std::string noRoom = "Channel 30 is in use: no channel can move down.";
  // Each case gives the grid row made current, the command, and the one message it must show.
  const struct {
    const char* trace;
    int row;
    const char* action;
    std::string says;
  } rows[] = {
      {"move \"30\" down", 31, "MnuCHMoveDown", stay},
      {"duplicate \"30\"", 31, "MnuCHDuplicate", stay},
      {"move \"1\" up onto \"0\"", 2, "MnuCHMoveUp", stay},
      {"insert while \"30\" is in use", 5, "MnuCHInsert", noRoom},
      {"duplicate while \"30\" is in use", 2, "MnuCHDuplicate", noRoom},
  };
  for (const auto& row : rows) {
    // Every case starts from a fresh harness with hidden "0", "1" and "30" in use. It must show
    // only its message and change neither the channels nor the record, and it must not add an undo
    // step.
    MainHarness h;
    h.state.live.record.channelCount = 0;
    Put(h.state, 1, "ZERO");
    Put(h.state, 2, "A");
    Put(h.state, 31, "LAST");
    h.state.Config().scan.priority1Channel = 31;
    const Configuration before = h.state.live;
    h.window->ShowListByData();
    h.grid()->SetCurrentCell(row.row, 1);
    h.action(row.action)->trigger();
    QVERIFY2(h.dialogs.Texts() == std::vector<std::string>{row.says}, row.trace);
    QVERIFY2(h.state.live.channels == before.channels && h.state.live.record == before.record,
             row.trace);
    QVERIFY2(!h.window->History().CanUndo(), row.trace);
  }

  // Sort by name with one row current: the shown rows only.
  MainHarness h;
  h.state.live.record.channelCount = 0;
  // Channel number 1 is the hidden "0" and number 40 lies past "30"; neither may move in the sort.
  Put(h.state, 1, "ZERO");
  Put(h.state, 2, "M");
  Put(h.state, 10, "B");
  Put(h.state, 40, "A");
  h.window->ShowListByData();
  h.grid()->SetCurrentCell(2, 1);
  h.action("MnuCHSortName")->trigger();
  // Only the shown rows 2 and 10 trade names, giving B before M.
  QCOMPARE(RowNames(h.grid(), 2, 2) + " " + RowNames(h.grid(), 10, 10), QStringLiteral("B M"));
  for (const auto& [number, name] : {std::pair{1, "ZERO"}, std::pair{40, "A"}})
    QCOMPARE(h.state.Channels()[static_cast<std::size_t>(FindChannelIndex(h.state.live, number))]
                 .name.Stripped(),
             std::string(name));

  // Write: the channel past "30" is named first; Cancel starts nothing.
  Script(h, {MessageAnswer::Cancel});
  h.action("MnuProWrite")->trigger();
  QCOMPARE(h.dialogs.shown.size(), std::size_t(1));
  QVERIFY(h.dialogs.shown[0].question);
  // The channel past the range is named by its shown number, 39 for stored number 40.
  QCOMPARE(QString::fromStdString(h.dialogs.shown[0].text),
           QStringLiteral("These channels are kept in the file but are not in the radio's range, "
                          "and a write does not send them: 39.\r\n"
                          "Write the other channels to the radio?"));
  QVERIFY(!h.window->Link().Busy());
}

void MainCommandsTest::deleteRePointsTheOptionChannel() {
  MainHarness h;
  h.state.live.record.channelCount = 0;
  Put(h.state, 3, "A");
  Put(h.state, 8, "B");
  // The option value is stored as the shown number 7, which is channel number 8, while
  // priority1Channel stores the channel number 8 itself.
  h.state.Config().option.optionValues[kOptionChannelValue] = 7;  // channel "7"
  h.state.Config().scan.priority1Channel = 8;
  TakeSnapshot(h.state);
  h.window->ShowListByData();

  h.grid()->SetCurrentCell(8, 1);
  h.action("MnuCHDelete")->trigger();
  // Both follow to channel "2", the memory channel left.
  QCOMPARE(int(h.state.Config().option.optionValues[kOptionChannelValue]), 2);
  // After deleting number 8 the only memory channel left is number 3, shown as "2". So the option
  // value becomes 2 and priority1Channel becomes 3.
  QCOMPARE(int(h.state.Config().scan.priority1Channel), 3);
  h.action("mnuEditUndo")->trigger();
  // Undo restores the option value and the saved state.
  QCOMPARE(int(h.state.Config().option.optionValues[kOptionChannelValue]), 7);
  QVERIFY(!IsConfigurationModified(h.state));
}

void MainCommandsTest::initialiseIsAnUndoStep() {
  MainHarness h;
  QTemporaryDir files;
  const QString file = files.filePath("site.dat");
  h.files.saveAnswers = {file};
  h.action("mnuFileSaveAs")->trigger();
  ChangeSomething(h.state);
  // The channel number of the renamed channel, used as its grid row.
  const int row = h.state.Channels()[0].number;
  h.window->ShowListByData();

  // Not saved, then initialised: one step, which takes the file back as well.
  Script(h, {No});
  h.action("MnuSetInit")->trigger();
  // No skips saving, and Initialise still replaces the configuration.
  QCOMPARE(h.state.CurrentFileName, std::string("new.dat"));
  QCOMPARE(h.action("mnuEditUndo")->text(), QStringLiteral("&Undo Initialize"));
  h.action("mnuEditUndo")->trigger();
  QCOMPARE(h.grid()->TextMatrix(row, 3), QStringLiteral("CHANGED"));
  QCOMPARE(QString::fromStdString(h.state.CurrentFileName), file);
  QVERIFY(!h.state.IsUntitled);
  QVERIFY(h.window->windowTitle().endsWith("[File:" + file + "]"));
  QVERIFY(IsConfigurationModified(h.state));  // the edit is still unsaved
  // Save writes the file again, with no dialog.
  Script(h, {Ok});
  h.action("mnuFileSave")->trigger();
  // The single save dialog so far is the Save As at the start. The Save after the undo asks only
  // the overwrite question, answered Ok.
  QCOMPARE(h.files.saveInitialNames.size(), qsizetype(1));
  QVERIFY(!IsConfigurationModified(h.state));

  // Saved first (Yes): undo comes back to the saved file, unmodified.
  h.state.Channels()[0].name = "SECOND";
  Script(h, {Yes, Ok});
  h.action("MnuSetInit")->trigger();
  QCOMPARE(h.state.CurrentFileName, std::string("new.dat"));
  h.action("mnuEditUndo")->trigger();
  QCOMPARE(h.grid()->TextMatrix(row, 3), QStringLiteral("SECOND"));
  // When the configuration was saved first, undoing the initialise returns to a state that counts
  // as saved.
  QVERIFY(!IsConfigurationModified(h.state));
  h.action("mnuEditRedo")->trigger();
  QVERIFY(h.window->windowTitle().endsWith(QStringLiteral("[File:new.dat]")));

  // New starts a new history.
  Script(h, {Ok});
  h.action("mnuFileNew")->trigger();
  // After New, nothing is left to undo.
  QVERIFY(!h.window->History().CanUndo());
}

void MainCommandsTest::refusedOpenSaysWhy_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<QString>("reason");
  // Rows give the damage done to a saved file and the reason the refusal message must contain.
  QTest::newRow("no channel file") << "no channel file"
                                   << "the channel file cannot be read";
  QTest::newRow("channel count") << "channel count 250"
                                 << "a channel count of 250";
}

void MainCommandsTest::refusedOpenSaysWhy() {
  QFETCH(QString, fault);
  QFETCH(QString, reason);
  MainHarness h;
  QTemporaryDir files;
  const QString file = files.filePath("bad.dat");
  h.files.saveAnswers = {file};
  h.action("mnuFileSaveAs")->trigger();
  if (fault == "no channel file") {
    QVERIFY(QFile::remove(files.filePath("bad.fre")));
  } else {
    QFile dat(file);
    QVERIFY(dat.open(QIODevice::ReadWrite));
    // The two bytes 0xFA 0x00 written at the stored channel-count offset give a count of 250.
    QVERIFY(dat.seek(config_stored::channelCount));
    QCOMPARE(dat.write(QByteArray("\xFA\x00", 2)), qint64(2));
  }
  // A new configuration replaces the one saved above, so the refused open must leave the name
  // new.dat.
  NewConfiguration(h.state, h.dialogs);
  h.window->ShowListByData();

  h.files.openAnswers = {file};
  h.action("mnuFileOpen")->trigger();
  QCOMPARE(h.dialogs.shown.size(), std::size_t(1));
  const QString shown = QString::fromStdString(h.dialogs.shown[0].text);
  QVERIFY2(shown.startsWith(QStringLiteral("file error.\r\n")), qPrintable(shown));
  QVERIFY2(shown.contains(reason), qPrintable(shown));
  QCOMPARE(h.state.CurrentFileName, std::string("new.dat"));
}

void MainCommandsTest::languageSwitchChangesEveryCaption() {
  MainHarness h;
  h.window->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
  WhenModal("FrmLanguage", [](QWidget* window) {
    // Index 1 of the language list is the Chinese entry, as the check on LanguageIndex below
    // confirms.
    window->findChild<QComboBox*>("Combo1")->setCurrentIndex(1);
    window->findChild<QPushButton*>("CommandOK")->click();
  });
  h.action("MnuSetLanguage")->trigger();

  QCOMPARE(int(h.state.LanguageIndex), int(kChinese));
  auto text = [&](int id) { return QString::fromStdString(LanguageText(h.state, id)); };
  QCOMPARE(h.window->menuBar()->actions().at(0)->text(), text(1000));
  QCOMPARE(h.action("mnuFileNew")->text(), text(1001));
  QCOMPARE(h.action("MnuHelpAbout")->text(), text(1052));
  QCOMPARE(h.action("TCommRead")->toolTip(), QStringLiteral("读频"));
  QCOMPARE(h.grid()->TextMatrix(0, 1), QStringLiteral("接收频率"));
  QCOMPARE(h.grid()->TextMatrix(2, 7), text(1204));
  QCOMPARE(FindNode(h.window->Tree(), "N4")->text(0), text(5021));
  QVERIFY(h.window->windowTitle().endsWith(QStringLiteral("[文件:new.dat]")));
  QCOMPARE(h.window->font().family(), QStringLiteral("WenQuanYi Zen Hei"));
  QCOMPARE(QString::fromStdString(MessageText(Msg::NewFile, h.state.LanguageIndex)),
           QStringLiteral("所有数据将被清空。"));
  // The short wait lets the switched window repaint before the screenshot.
  QTest::qWait(50);
  SaveScreenshot(h.window.get(), QStringLiteral("main_window_chinese_new_configuration"));

  // Back to English the same way.
  WhenModal("FrmLanguage", [](QWidget* window) {
    window->findChild<QComboBox*>("Combo1")->setCurrentIndex(0);
    window->findChild<QPushButton*>("CommandOK")->click();
  });
  h.action("MnuSetLanguage")->trigger();
  QCOMPARE(h.action("mnuFileNew")->text(), QStringLiteral("&New"));
  QCOMPARE(h.grid()->TextMatrix(0, 1), QStringLiteral("RX Frequency"));
}

// A step taken before a language switch is named in the new language, in
// the Edit menu's Undo and Redo alike.
void MainCommandsTest::undoLabelsFollowTheLanguage() {
  MainHarness h;
  h.state.live.record.channelCount = 0;
  Put(h.state, 3, "A");
  Put(h.state, 4, "B");
  h.window->ShowListByData();
  for (int row : {3, 4}) {
    h.grid()->SetCurrentCell(row, 1);
    // Deletes number 3, then number 4 (shown "2" and "3"). The single undo leaves "Delete channel
    // 2" to undo and "Delete channel 3" to redo.
    h.action("MnuCHDelete")->trigger();
  }
  h.action("mnuEditUndo")->trigger();
  // Opens the language window and picks the given index, with the handler set before the command
  // that opens it.
  const auto switchTo = [&h](int index) {
    WhenModal("FrmLanguage", [index](QWidget* window) {
      window->findChild<QComboBox*>("Combo1")->setCurrentIndex(index);
      window->findChild<QPushButton*>("CommandOK")->click();
    });
    h.action("MnuSetLanguage")->trigger();
  };
  const struct {
    int index;
    const char* undo;
    const char* redo;
  } rows[] = {
      {1, "撤销 删除信道 2(&U)", "重做 删除信道 3(&R)"},
      {0, "&Undo Delete channel 2", "&Redo Delete channel 3"},
  };
  for (const auto& row : rows) {
    switchTo(row.index);
    QCOMPARE(h.action("mnuEditUndo")->text(), QString::fromUtf8(row.undo));
    QCOMPARE(h.action("mnuEditRedo")->text(), QString::fromUtf8(row.redo));
  }
}

void MainCommandsTest::menusOpenTheirWindows_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("window");
  QTest::newRow("port") << "MnuSetCom"
                        << "FrmComSet";
  QTest::newRow("port, tool bar") << "TCommPort"
                                  << "FrmComSet";
  QTest::newRow("password") << "MnuProPassWord"
                            << "FrmPassWord";
  QTest::newRow("several radios") << "MnuProFleet"
                                  << "FrmFleet";
  QTest::newRow("model") << "MnuModelInfo"
                         << "FrmModel";
  QTest::newRow("about") << "MnuHelpAbout"
                         << "frmAbout";
  QTest::newRow("about, tool bar") << "TAbout"
                                   << "frmAbout";
  QTest::newRow("language") << "MnuSetLanguage"
                            << "FrmLanguage";
}

void MainCommandsTest::menusOpenTheirWindows() {
  QFETCH(QString, command);
  QFETCH(QString, window);
  MainHarness h;
  bool opened = false;
  // The handler checks that the opened window's parent is the main window, records that it opened
  // and closes it.
  WhenModal(window, [&](QWidget* w) {
    opened = true;
    QCOMPARE(w->parentWidget(), h.window.get());
    SaveScreenshot(w, "opened_from_main_" + window);
    w->close();
  });
  h.action(qPrintable(command))->trigger();
  // `opened` stays false if no window with that name opened.
  QVERIFY(opened);
}

void MainCommandsTest::modelWindowOkKeepsTheConfiguration() {
  MainHarness h;
  SetBand(h.state, 10);  // no list entry of its own: the window shows code 18
  ChangeSomething(h.state);
  WhenModal("FrmModel", [](QWidget* w) { w->findChild<QPushButton*>("CommandOK")->click(); });
  h.action("MnuModelInfo")->trigger();
  // OK in the model window keeps band code 10, although the window shows another code, and leaves
  // the unsaved change as it was.
  QCOMPARE(int(h.state.BandCode), 10);
  QVERIFY(h.dialogs.shown.empty());
  QVERIFY(IsConfigurationModified(h.state));
}

QTEST_MAIN(MainCommandsTest)
#include "main_commands_test.moc"
