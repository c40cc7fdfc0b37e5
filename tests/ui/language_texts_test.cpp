// Language texts on windows: captions, menus, tabs and tool tips by id, in
// English and again in Chinese on the same window.

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app/language_text.h"
#include "ui/language_texts_qt.h"
#include "ui_test_support.h"

using namespace krv;

namespace {

// Finds a descendant by object name, searching recursively. qFatal ends the test run when the
// control is missing, so callers never get a null pointer.
template <typename T>
T* Named(QObject* root, const char* name) {
  T* found = root->findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("no control %s", name);
  return found;
}

// Creates a named child of the given type. The "tag" property is set only when a tag is given,
// because the default QVariant is invalid.
template <typename T>
T* Add(QWidget* parent, const char* name, const QVariant& tag = {}) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  if (tag.isValid()) widget->setProperty("tag", tag);
  return widget;
}

// A window as the designs carry their ids: numeric menu captions, tags,
// tool-tip ids, a numeric tip typed in the design.
std::unique_ptr<QMainWindow> MakeWindow() {
  auto window = std::make_unique<QMainWindow>();
  window->setProperty("tag", 1052);  // "&About..." as a title: "About"
  // The menu's caption "1000" is a numeric id typed as a caption. After the texts are applied, the
  // test expects it to remain as the tag 1000.
  QMenu* file = window->menuBar()->addMenu(QStringLiteral("1000"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(QStringLiteral("1001"))->setObjectName(QStringLiteral("mnuFileNew"));
  // The Open action carries a design caption and its id as the string tag "1002".
  QAction* open = file->addAction(QStringLiteral("design"));
  open->setObjectName(QStringLiteral("mnuFileOpen"));
  open->setProperty("tag", "1002");
  // An action with no id in either place, expected to keep its design caption "Exit".
  file->addAction(QStringLiteral("Exit"))->setObjectName(QStringLiteral("mnuNoId"));

  QToolBar* bar = window->addToolBar(QStringLiteral("tools"));
  QAction* newFile = bar->addAction(QString());
  newFile->setObjectName(QStringLiteral("TNewFile"));
  // A tool-tip id given as an int property.
  newFile->setProperty("toolTipId", 1001);
  QAction* about = bar->addAction(QString());
  about->setObjectName(QStringLiteral("TAbout"));
  // A numeric tip typed into the tool tip itself, expected to become the toolTipId 1052.
  about->setToolTip(QStringLiteral("1052"));

  auto* central = new QWidget;
  window->setCentralWidget(central);
  Add<QLabel>(central, "Label1", 1503)->setText(QStringLiteral("design"));
  // A non-numeric tag, expected to leave the label's text as it was.
  Add<QLabel>(central, "LabelNoId", QStringLiteral("abc"))->setText(QStringLiteral("kept"));
  Add<QPushButton>(central, "Command1", 101);
  Add<QCheckBox>(central, "Check1", 1402);
  Add<QGroupBox>(central, "Frame1", 2300);
  auto* edit = Add<QLineEdit>(central, "Text1", 2012);  // a tag on a field has no caption
  edit->setText(QStringLiteral("value"));
  // A tool-tip id given as a string, next to an int tag.
  edit->setProperty("toolTipId", "1041");
  auto* tabs = Add<QTabWidget>(central, "SSTab1");
  auto* scan = new QWidget;
  // On a tab page, the tag gives the tab's text and the toolTipId gives the tab's tool tip.
  scan->setProperty("tag", 2402);
  scan->setProperty("toolTipId", 1041);
  tabs->addTab(scan, QStringLiteral("design"));
  // A tab with no id, expected to keep its design text.
  tabs->addTab(new QWidget, QStringLiteral("no id"));
  return window;
}

// The expected texts for one language. The fields follow the order of the kExpected initializers,
// so any new field must be added in both places at the same position.
struct Expected {
  const char* language;
  int languageIndex;
  const char* title;
  const char* font;
  const char* fileMenu;
  const char* newItem;
  const char* openItem;
  const char* newTip;
  const char* aboutTip;
  const char* label;
  const char* button;
  const char* checkBox;
  const char* frame;
  const char* fieldTip;
  const char* tabText;
};

// English first, then Chinese, applied to the same window, so the second row checks that ids
// survive the first application.
const Expected kExpected[] = {
    {"English", kEnglish, "About", "DejaVu Sans", "&File", "&New", "&Open...", "New", "About",
     "Language", "OK", "COM Port", "Model Setting", "Read from Radio", "Scan"},
    {"Chinese", kChinese, "关于", "WenQuanYi Zen Hei", "文件(&F)", "新建(&N)", "打开(&O)...",
     "新建", "关于", "语言", "确定", "串口", "机型设置", "读频", "扫描"},
};

}  // namespace

class LanguageTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // One window, English first, then Chinese: the second run finds every id
  // again, the ones taken from design captions and tips included.
  void appliesTextsAndAgainAfterLanguageChange() {
    uitest::ProgramFolder folder;
    uitest::ScriptedDialogs dialogs;
    ProgramState state = uitest::StartedState(folder, dialogs);
    auto window = MakeWindow();
    window->show();
    for (const Expected& e : kExpected) {
      // Each failure message is prefixed with the language name, so a failing check names the run
      // it came from.
      const QByteArray trace = QByteArray("language ") + e.language;
      SetLanguage(state, e.languageIndex);
      ApplyLanguageTexts(window.get(), state);
      // Compares a shown text with the expected UTF-8 text and reports both texts with the trace
      // when they differ.
      auto is = [&](const QString& actual, const char* expected) {
        QVERIFY2(actual == QString::fromUtf8(expected),
                 (trace + ": \"" + actual.toUtf8() + "\" is not \"" + expected + "\"").constData());
      };
      is(window->windowTitle(), e.title);
      is(window->font().family(), e.font);
      // Both languages use a 9-point font.
      QCOMPARE(window->font().pointSize(), 9);
      is(Named<QMenu>(window.get(), "mnuFile")->title(), e.fileMenu);
      is(Named<QAction>(window.get(), "mnuFileNew")->text(), e.newItem);
      is(Named<QAction>(window.get(), "mnuFileOpen")->text(), e.openItem);
      // Controls without an id keep their design texts in every language.
      is(Named<QAction>(window.get(), "mnuNoId")->text(), "Exit");
      is(Named<QAction>(window.get(), "TNewFile")->toolTip(), e.newTip);
      is(Named<QAction>(window.get(), "TAbout")->toolTip(), e.aboutTip);
      is(Named<QLabel>(window.get(), "Label1")->text(), e.label);
      is(Named<QLabel>(window.get(), "LabelNoId")->text(), "kept");
      is(Named<QPushButton>(window.get(), "Command1")->text(), e.button);
      is(Named<QCheckBox>(window.get(), "Check1")->text(), e.checkBox);
      is(Named<QGroupBox>(window.get(), "Frame1")->title(), e.frame);
      is(Named<QLineEdit>(window.get(), "Text1")->text(), "value");
      is(Named<QLineEdit>(window.get(), "Text1")->toolTip(), e.fieldTip);
      auto* tabs = Named<QTabWidget>(window.get(), "SSTab1");
      is(tabs->tabText(0), e.tabText);
      is(tabs->tabToolTip(0), e.fieldTip);
      is(tabs->tabText(1), "no id");
      uitest::SaveScreenshot(window.get(), QStringLiteral("language_texts_") + e.language);
    }
    // Ids found in design captions and tips are kept on the controls.
    QCOMPARE(Named<QMenu>(window.get(), "mnuFile")->property("tag").toInt(), 1000);
    QCOMPARE(Named<QAction>(window.get(), "mnuFileNew")->property("tag").toInt(), 1001);
    QCOMPARE(Named<QAction>(window.get(), "TAbout")->property("toolTipId").toInt(), 1052);
  }

  // A dialog open over the window keeps its own texts; a window without ids
  // and a missing language file change nothing.
  void leavesOtherWindowsAlone() {
    uitest::ProgramFolder folder;
    uitest::ScriptedDialogs dialogs;
    ProgramState state = uitest::StartedState(folder, dialogs);
    auto window = MakeWindow();
    // The dialog is a child of the window and has its own tag and a tagged label. Applying the
    // texts to the window is expected to leave both untouched.
    auto* dialog = new QDialog(window.get());
    dialog->setProperty("tag", 1401);
    dialog->setWindowTitle(QStringLiteral("dialog"));
    Add<QLabel>(dialog, "DialogLabel", 1503)->setText(QStringLiteral("dialog label"));
    ApplyLanguageTexts(window.get(), state);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("dialog"));
    QCOMPARE(Named<QLabel>(dialog, "DialogLabel")->text(), QStringLiteral("dialog label"));

    // No language file: captions become empty, the font stays.
    QFile::remove(folder.file(QStringLiteral("language/english.ini")));
    const QFont before = window->font();
    ApplyLanguageTexts(window.get(), state);
    // Captions with a missing language file become empty rather than keeping their ids or design
    // texts.
    QCOMPARE(Named<QLabel>(window.get(), "Label1")->text(), QString());
    QCOMPARE(Named<QAction>(window.get(), "mnuFileNew")->text(), QString());
    // The font is compared before and after to show that it is left as it was.
    QCOMPARE(window->font(), before);
  }

  void okCancelAndCloseHelpCaptions() {
    uitest::ProgramFolder folder;
    uitest::ScriptedDialogs dialogs;
    ProgramState state = uitest::StartedState(folder, dialogs);
    QDialog dialog;
    // Four buttons, found by object name alone, with no tag property.
    for (const char* name : {"CommandOK", "CommandCancel", "CommandClose", "CommandHelp"})
      Add<QPushButton>(&dialog, name);
    // The expected captions for the four buttons in one language.
    struct Row {
      int language;
      const char *ok, *cancel, *close, *help;
    };
    for (const Row& row : {Row{kEnglish, "OK", "Cancel", "&Close", "&Help"},
                           Row{kChinese, "确定", "取消", "关闭(&C)", "帮助(&H)"}}) {
      SetLanguage(state, row.language);
      SetOkCancelCaptions(&dialog, state);
      SetCloseHelpCaptions(&dialog, state);
      // Failure messages name the language by its index.
      const QByteArray trace = "language " + QByteArray::number(row.language);
      QVERIFY2(Named<QPushButton>(&dialog, "CommandOK")->text() == QString::fromUtf8(row.ok),
               trace);
      QVERIFY2(
          Named<QPushButton>(&dialog, "CommandCancel")->text() == QString::fromUtf8(row.cancel),
          trace);
      QVERIFY2(Named<QPushButton>(&dialog, "CommandClose")->text() == QString::fromUtf8(row.close),
               trace);
      QVERIFY2(Named<QPushButton>(&dialog, "CommandHelp")->text() == QString::fromUtf8(row.help),
               trace);
    }
  }
};

QTEST_MAIN(LanguageTextsTest)
#include "language_texts_test.moc"
