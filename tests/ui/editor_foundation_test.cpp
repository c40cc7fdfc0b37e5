// What every editor stands on: the window base (working copy, OK, Cancel),
// text fields under their rule whatever way text arrives, record texts in the
// interface's code page, and undo and redo of the main window's changes.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "app/language_text.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_window.h"
#include "ui/editors/field_binding.h"
#include "ui/main/channel_grid.h"
#include "ui/main/editor_registry.h"
#include "ui/record_text.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// A small editor of the scan on/off setting. Opening normalises a value in
// its working copy only, as real editors do.
class TestEditor : public EditorWindow {
 public:
  // Copies the live scan settings into working_, so every change the window makes stays in that
  // copy until CommitTo; failOnCommit makes CommitTo throw, which drives the rollback test.
  TestEditor(const EditorContext& c, bool failOnCommit = false)
      : EditorWindow(c.state, c.dialogs, c.parent, QStringLiteral("FrmTest"), 0),
        working_(c.state.Config().scan),
        failOnCommit_(failOnCommit) {
    setWindowTitle(QStringLiteral("Scan test"));
    // This normalises only working_: openingAndCancellingChangeNothing sets scanEntryTone to 5
    // beforehand and checks that the live record still holds 5 after each cancel.
    if (working_.scanEntryTone > 1) working_.scanEntryTone = 0;
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("Combo1_0"));
    // The Numbered list gives "off" the value 0 and "on" the value 1, so ChosenValue in Save
    // yields 0 or 1.
    FillChoices(list_, ChoiceList::Numbered({"off", "on"}));
    SelectValue(list_, working_.scanEnable);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("CommandOK"));
    // OK only accepts the dialog; the tests find this button by its object name CommandOK.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  }
  // The working copy is written into the state before the throw, so
  // aFailingCommitIsReportedAndRolledBack can see the config back at its earlier value only if the
  // caller undoes that write.
  void CommitTo(ProgramState& state) const override {
    state.Config().scan = working_;
    if (failOnCommit_) throw std::runtime_error("the disk went away");
  }

 protected:
  // Reads the chosen entry back into the working copy; the live state is left for CommitTo.
  bool Save() override {
    working_.scanEnable = static_cast<std::uint8_t>(ChosenValue(list_));
    return true;
  }

 private:
  ScanSettings working_;
  bool failOnCommit_;
  QComboBox* list_;
  QPushButton* ok_;
};

// The name FrmTest matches the one passed to EditorWindow and looked up by WhenModal; failOnCommit
// is captured by value, so each OpenEditor call builds a fresh TestEditor with it.
EditorEntry TestEntry(bool failOnCommit = false) {
  return {"FrmTest", "", "", "",
          [failOnCommit](const EditorContext& c) -> std::unique_ptr<EditorWindow> {
            return std::make_unique<TestEditor>(c, failOnCommit);
          }};
}

// Sends text into a field as an input method commits it.
void CommitByInputMethod(QLineEdit* edit, const QString& text) {
  // A commit string with no preedit arrives as confirmed text without any key events, so the
  // field's rule is tested on a path that key filtering alone would miss.
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(edit, &event);
}

void DropText(QLineEdit* edit, const QString& text) {
  // Both events only point to this mime data, so it is freed after the drop has been delivered;
  // enter comes first so the field accepts the drop.
  auto* data = new QMimeData;
  data->setText(text);
  const QPoint at = edit->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &drop);
  delete data;
}

}  // namespace

class EditorFoundationTest : public QObject {
  Q_OBJECT

 private slots:
  void openingAndCancellingChangeNothing();
  void okCommitsOneUndoStep();
  void aFailingCommitIsReportedAndRolledBack();
  void textFieldsObeyTheirRuleEveryWayTextArrives();
  void recordTextsUseTheInterfacesCodePage();
  void undoAndRedoOfTheMainWindowsChanges();
  void gridEditorIsCommittedWhenTheGridScrolls();
};

// Each of the three ways of closing without OK must make OpenEditor return false and leave the
// config, the modified flag and the undo history as they were.
void EditorFoundationTest::openingAndCancellingChangeNothing() {
  MainHarness h;
  h.state.Config().scan.scanEntryTone = 5;  // opening normalises this in its copy only
  // Taken after setting the tone to 5, so that value is part of the baseline before any editor
  // opens.
  TakeSnapshot(h.state);
  const ConfigRecord before = h.state.Config();
  for (const char* way : {"cancel", "escape", "close box"}) {
    WhenModal("FrmTest", [way](QWidget* w) {
      // A "tag" property is not set on the dialog while it is shown.
      QCOMPARE(w->property("tag").isValid(), false);
      if (QByteArray(way) == "escape")
        QTest::keyClick(w, Qt::Key_Escape);
      else if (QByteArray(way) == "close box")
        w->close();
      else
        static_cast<QDialog*>(w)->reject();
    });
    // The handler is registered before OpenEditor because the modal dialog blocks that call; it
    // runs while the dialog is up.
    QVERIFY2(!h.window->OpenEditor(TestEntry()), way);
    QVERIFY2(h.state.Config() == before, way);
    QVERIFY2(!IsConfigurationModified(h.state), way);
    QVERIFY2(!h.window->History().CanUndo(), way);
  }
}

void EditorFoundationTest::okCommitsOneUndoStep() {
  MainHarness h;
  QCOMPARE(int(h.state.Config().scan.scanEnable), 0);
  WhenModal("FrmTest", [](QWidget* w) {
    auto* list = w->findChild<QComboBox*>("Combo1_0");
    list->setCurrentIndex(1);
    w->findChild<QPushButton*>("CommandOK")->click();
  });
  QVERIFY(h.window->OpenEditor(TestEntry()));
  QCOMPARE(int(h.state.Config().scan.scanEnable), 1);
  QVERIFY(IsConfigurationModified(h.state));
  // The undo label is "&Undo " plus the editor's window title, here "Scan test".
  QCOMPARE(h.action("mnuEditUndo")->text(), QStringLiteral("&Undo Scan test"));
  h.action("mnuEditUndo")->trigger();
  QCOMPARE(int(h.state.Config().scan.scanEnable), 0);
  QVERIFY(!IsConfigurationModified(h.state));
  QCOMPARE(h.action("mnuEditRedo")->text(), QStringLiteral("&Redo Scan test"));
  h.action("mnuEditRedo")->trigger();
  QCOMPARE(int(h.state.Config().scan.scanEnable), 1);
}

void EditorFoundationTest::aFailingCommitIsReportedAndRolledBack() {
  MainHarness h;
  const ConfigRecord before = h.state.Config();
  WhenModal("FrmTest", [](QWidget* w) {
    w->findChild<QComboBox*>("Combo1_0")->setCurrentIndex(1);
    w->findChild<QPushButton*>("CommandOK")->click();
  });
  const EditorEntry failing = TestEntry(true);
  // The failure message starts with the command label without its ampersand and dots: "Scan
  // &test..." becomes "Scan test failed:".
  h.window->RunCommand(QStringLiteral("Scan &test..."), [&] { h.window->OpenEditor(failing); });
  QVERIFY(h.state.Config() == before);
  QCOMPARE(h.dialogs.shown.size(), std::size_t{1});
  const std::string& message = h.dialogs.shown[0].text;
  QVERIFY2(message.rfind("Scan test failed:", 0) == 0, message.c_str());
  QVERIFY2(message.find("the disk went away") != std::string::npos, message.c_str());
  // The rolled-back commit leaves no undo step behind.
  QVERIFY(!h.window->History().CanUndo());
}

void EditorFoundationTest::textFieldsObeyTheirRuleEveryWayTextArrives() {
  // A DTMF code: digits, A-D, * and #, upper-cased, at most 6.
  const TextFieldRule rule{"0123456789ABCD*#", true, 6};
  struct Row {
    const char* way;
    QString text;
    QString expected;
  };
  // Trace of "paste": "9a-b#c7d0" upper-cases to "9A-B#C7D0", the dash is dropped to give
  // "9AB#C7D0", and the 6-character limit leaves "9AB#C7".
  const Row rows[] = {
      {"typing", QStringLiteral("12ab x*"), QStringLiteral("12AB*")},
      {"typing into a full field", QStringLiteral("123456789"), QStringLiteral("123456")},
      {"paste", QStringLiteral("9a-b#c7d0"), QStringLiteral("9AB#C7")},
      {"input method", QStringLiteral("4d\u4f60*"), QStringLiteral("4D*")},
      {"drop", QStringLiteral("e1f2#"), QStringLiteral("12#")},
      {"set by the program", QStringLiteral("abcdef123"), QStringLiteral("ABCD12")},
  };
  QWidget window;
  auto* edit = new QLineEdit(&window);
  BindTextField(edit, rule);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const Row& row : rows) {
    // Clearing and refocusing per row keeps each result independent and sends key events to this
    // field.
    edit->clear();
    edit->setFocus();
    const QString way = QString::fromLatin1(row.way);
    if (way.startsWith(QStringLiteral("typing"))) {
      QTest::keyClicks(edit, row.text);
    } else if (way == "paste") {
      QApplication::clipboard()->setText(row.text);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "input method") {
      CommitByInputMethod(edit, row.text);
    } else if (way == "drop") {
      DropText(edit, row.text);
    } else {
      edit->setText(row.text);
    }
    QVERIFY2(edit->text() == row.expected, qPrintable(way + QStringLiteral(": ") + edit->text()));
  }
  // Middle-click pastes the selection, where the platform has one.
  if (QApplication::clipboard()->supportsSelection()) {
    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("x7y8"), QClipboard::Selection);
    QTest::mouseClick(edit, Qt::MiddleButton);
    QCOMPARE(edit->text(), QStringLiteral("78"));
  }
  // Enter moves on to the next field, as Tab does.
  auto* next = new QLineEdit(&window);
  next->show();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  // Polled, as the focus change may arrive after keyClick returns.
  QTRY_VERIFY(next->hasFocus());
}

void EditorFoundationTest::recordTextsUseTheInterfacesCodePage() {
  const std::string gbk = "\xC4\xE3\xBA\xC3";  // 你好 in GBK
  QCOMPARE(RecordTextToQt(gbk, kChinese), QStringLiteral("\u4f60\u597d"));
  // Under English the same four bytes read one character per byte, so the language alone decides
  // how record bytes decode.
  QCOMPARE(RecordTextToQt(gbk, kEnglish), QStringLiteral("\u00c4\u00e3\u00ba\u00c3"));
  QCOMPARE(RecordTextFromQt(QStringLiteral("\u4f60\u597d"), kChinese), gbk);

  // The grid shows a channel's name by the interface's language.
  MainHarness h;
  const int row = h.state.Channels()[0].number;
  h.state.Channels()[0].name = gbk;
  TakeSnapshot(h.state);
  h.window->ShowListByData();
  QCOMPARE(h.grid()->TextMatrix(row, 3), QStringLiteral("\u00c4\u00e3\u00ba\u00c3"));
  SetLanguage(h.state, kChinese);
  // Form_ReLoad redraws the grid after SetLanguage so the name is decoded again.
  h.window->Form_ReLoad();
  QCOMPARE(h.grid()->TextMatrix(row, 3), QStringLiteral("\u4f60\u597d"));

  // A field keeps the exact bytes while its text is unchanged, even bytes
  // GBK cannot show; typing gives the code page's bytes.
  QLineEdit edit;
  BindTextField(&edit, TextFieldRule{});
  RecordTextField field(&edit, kChinese);
  const std::string odd = std::string("\x81\x20", 2) + "A";
  // With no edit in between, Bytes returns exactly the bytes that were shown rather than a
  // re-encoding of the text.
  field.Show(odd);
  QCOMPARE(field.Bytes(), odd);
  field.Show(gbk);
  QCOMPARE(edit.text(), QStringLiteral("\u4f60\u597d"));  // kept although the rule refuses new ones
  edit.end(false);
  QTest::keyClicks(&edit, QStringLiteral("1"));
  // Typing converts the whole text back through the code page: the unchanged Chinese prefix gives
  // the same GBK bytes, followed by "1".
  QCOMPARE(field.Bytes(), gbk + "1");
}

void EditorFoundationTest::undoAndRedoOfTheMainWindowsChanges() {
  MainHarness h;
  const int number = h.state.Channels()[0].number;
  const ChannelRecord original = h.state.Channels()[0];
  h.grid()->SetCurrentCell(number, 1);
  h.action("MnuCHCopy")->trigger();
  QVERIFY(!h.action("mnuEditUndo")->isEnabled());  // a copy changes nothing
  h.action("MnuCHDelete")->trigger();
  QCOMPARE(FindChannelIndex(h.state.live, number), -1);
  // The undo label shows the grid row minus one, e.g. row 1 is "Delete channel 0"; the paste below
  // at number + 5 is labelled number + 4.
  const QString channel = QString::number(number - 1);
  QCOMPARE(h.action("mnuEditUndo")->text(), QStringLiteral("&Undo Delete channel ") + channel);
  h.grid()->SetCurrentCell(number + 5, 1);
  h.action("MnuCHPaste")->trigger();
  QVERIFY(FindChannelIndex(h.state.live, number + 5) >= 0);
  QCOMPARE(h.action("mnuEditUndo")->text(),
           QStringLiteral("&Undo Paste channel ") + QString::number(number + 4));
  // Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y are the shortcuts.
  QCOMPARE(h.action("mnuEditUndo")->shortcut(), QKeySequence(QKeySequence::Undo));
  QVERIFY(h.action("mnuEditRedo")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
  // Two undos revert the paste and then the delete, most recent first.
  h.action("mnuEditUndo")->trigger();
  h.action("mnuEditUndo")->trigger();
  QVERIFY(h.state.Channels()[0] == original);
  QVERIFY(!IsConfigurationModified(h.state));
  QCOMPARE(h.grid()->TextMatrix(number, 3), QString::fromStdString(original.name.Stripped()));
  // One redo reapplies only the delete, so the channel is gone again.
  h.action("mnuEditRedo")->trigger();
  QCOMPARE(FindChannelIndex(h.state.live, number), -1);
  // File New clears the history.
  h.dialogs.defaultAnswer = MessageAnswer::No;
  h.dialogs.answers = {MessageAnswer::No, MessageAnswer::Ok};
  h.action("mnuFileNew")->trigger();
  QVERIFY(!h.action("mnuEditUndo")->isEnabled());
  QVERIFY(!h.action("mnuEditRedo")->isEnabled());
}

void EditorFoundationTest::gridEditorIsCommittedWhenTheGridScrolls() {
  // 100 rows give the grid room to scroll; column 1 accepts digits only, at most 5.
  EditorGrid grid(100, 2);
  grid.SetColumnRule(1, TextFieldRule{"0123456789", false, 5});
  grid.resize(300, 200);
  grid.show();
  QVERIFY(QTest::qWaitForWindowExposed(&grid));
  QList<int> edited;
  connect(&grid, &EditorGrid::cellEdited, [&](int row, int) { edited << row; });
  grid.setCurrentCell(2, 1);
  grid.editItem(grid.item(2, 1));
  QVERIFY(grid.EditorOpen());
  auto* editor = grid.findChild<QLineEdit*>(QStringLiteral("CellEditor"));
  QVERIFY(editor);
  // "12x345678" loses the x and is cut to 5 characters, leaving "12345".
  QTest::keyClicks(editor, QStringLiteral("12x345678"));
  // Scrolling closes the open editor and commits its text, so cellEdited fires exactly once, for
  // row 2.
  grid.scrollToBottom();
  QVERIFY(!grid.EditorOpen());
  QCOMPARE(grid.Cell(2, 1), QStringLiteral("12345"));
  QCOMPARE(edited, QList<int>{2});
  // A read-only column opens no editor.
  grid.setCurrentCell(98, 0);
  grid.editItem(grid.item(98, 0));
  QVERIFY(!grid.EditorOpen());
}

// QTEST_MAIN creates the QApplication that the widgets in these tests need.
QTEST_MAIN(EditorFoundationTest)
#include "editor_foundation_test.moc"
