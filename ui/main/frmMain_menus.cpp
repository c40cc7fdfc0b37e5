// The main window's menu bar, tool bar and status bar.
#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/bilingual_text.h"
#include "editors/signalling_offers.h"
#include "ui/main/editor_registry.h"
#include "ui/main/frmMain.h"
#include "ui/main/recent_files.h"
#include "ui/main/toolbar_icons.h"
#include "ui/main/write_verify.h"

namespace krv {
namespace {

using Command = void (frmMain::*)();

// One menu item. Items without a command belong to windows that are not part
// of the program yet: they are in their place but disabled.
struct MenuItem {
  const char* name;  // "" for a separator
  // 0 means no design caption: the action starts with empty text, and ApplyOwnTexts gives it one.
  int textId;
  QKeySequence shortcut;
  // Run through RunCommand when triggered; nullptr leaves the item to an editor from
  // EditorForMenuItem, to the wiring after the table, or disabled.
  Command command;
};

// One top-level menu: its object name, its caption's text id and its items in display order.
struct Menu {
  const char* name;
  int textId;
  std::vector<MenuItem> items;
};

// CreateMenus treats an item whose name is empty as a separator.
MenuItem Separator() {
  return {"", 0, {}, nullptr};
}

}  // namespace

// The table is built first, then the items with handlers of their own are wired. Those steps find
// their actions with findChild, so they must come after the loop.
void frmMain::CreateMenus() {
  // The order of this table is the order of the menus on the menu bar, from left to right.
  const Menu menus[] = {
      {"mnuFile",
       1000,
       {{"mnuFileNew", 1001, QKeySequence(QStringLiteral("Ctrl+N")), &frmMain::FileNew},
        {"mnuFileOpen", 1002, QKeySequence(QStringLiteral("Ctrl+O")), &frmMain::FileOpen},
        {"mnuFileSave", 1003, QKeySequence(QStringLiteral("Ctrl+S")), &frmMain::FileSave},
        {"mnuFileSaveAs", 1004, QKeySequence(QStringLiteral("Ctrl+Shift+S")), &frmMain::FileSaveAs},
        Separator(),
        {"mnuFileOpenImage", 0, {}, &frmMain::FileOpenImage},
        {"mnuFileSaveImage", 0, {}, &frmMain::FileSaveImage},
        {"mnuFileImportChannels", 0, {}, &frmMain::FileImportChannels},
        {"mnuFileExportChannels", 0, {}, &frmMain::FileExportChannels},
        Separator(),
        {"mnuFilePrint", 1005, QKeySequence::Print, &frmMain::FilePrint},
        {"mnuFilePrintPreview", 0, {}, &frmMain::FilePrintPreview},
        {"mnuFileExportPdf", 0, {}, &frmMain::FileExportPdf},
        Separator(),
        {"mnuFileExit", 1006, QKeySequence(QStringLiteral("Ctrl+Q")), nullptr}}},
      {"MnuModel", 1060, {{"MnuModelInfo", 1061, {}, &frmMain::OpenModelWindow}}},
      {"MnuCHEdit",
       1070,
       {{"MnuCHCut", 1071, QKeySequence(QStringLiteral("Ctrl+X")), nullptr},
        {"MnuCHCopy", 1072, QKeySequence(QStringLiteral("Ctrl+C")), nullptr},
        {"MnuCHPaste", 1073, QKeySequence(QStringLiteral("Ctrl+V")), nullptr},
        {"MnuCHDelete", 1074, QKeySequence(Qt::Key_Delete), nullptr},
        Separator(),
        {"MnuCHEditSelected", 0, {}, &frmMain::EditSelectedChannels},
        {"MnuCHInsert", 0, {}, nullptr},
        {"MnuCHDuplicate", 0, {}, nullptr},
        {"MnuCHMoveUp", 0, QKeySequence(QStringLiteral("Ctrl+Shift+Up")), nullptr},
        {"MnuCHMoveDown", 0, QKeySequence(QStringLiteral("Ctrl+Shift+Down")), nullptr}}},
      {"mnuEdit",
       1010,
       {{"mnuEditUndo", 0, QKeySequence::Undo, &frmMain::Undo},
        {"mnuEditRedo", 0, QKeySequence(QStringLiteral("Ctrl+Shift+Z")), &frmMain::Redo},
        Separator(),
        {"mnuEditCH", 1011, {}, &frmMain::EditCurrentChannel},
        {"MnuViewSetMode", 1021, {}, nullptr},
        {"MnuViewRadio", 1022, {}, nullptr},
        {"MnuViewDTMF", 1023, {}, nullptr},
        {"MnuView2Tone", 1024, {}, nullptr},
        {"MnuView5Tone", 1025, {}, nullptr},
        {"MnuViewScan", 2401, {}, nullptr},
        {"MnuViewAlert", 2601, {}, nullptr},
        {"MnuCommBook", 1804, {}, nullptr},
        {"MnuEMg", 1028, {}, &frmMain::ReadRMGDataFromRadio},
        {"mnuTestData", 8001, {}, nullptr}}},
      {"MnuSet",
       1030,
       {{"MnuSetCom", 1031, {}, &frmMain::OpenPortWindow},
        {"MnuSetLanguage", 1032, {}, &frmMain::OpenLanguageWindow},
        {"MnuSetInit", 1033, {}, &frmMain::Initialise},
        Separator(),
        {"MnuSetVerify", 0, {}, nullptr},
        {"MnuSetBackups", 0, {}, nullptr}}},
      {"mnuPro",
       1040,
       {{"mnuProRead", 1041, {}, &frmMain::ReadRadio},
        {"MnuProWrite", 1042, {}, &frmMain::WriteRadio},
        {"MnuProFleet", 0, {}, &frmMain::OpenFleetWindow},
        {"MnuProPassWord", 1043, {}, &frmMain::OpenPasswordWindow}}},
      {"MnuView",
       1020,
       {{"MnuViewToolBar", 1026, {}, nullptr}, {"MnuViewStatusBar", 1027, {}, nullptr}}},
      {"MnuHelp",
       1050,
       {{"MnuHelpManual", 0, QKeySequence(Qt::Key_F1), &frmMain::OpenUserManual},
        {"MnuHelpAbout", 1052, {}, &frmMain::OpenAboutWindow},
        {"MnuHelpAutoTest", 1053, {}, nullptr}}},
  };

  // Each menu and each action gets an object name, so later code can find it with findChild.
  QMenuBar* bar = menuBar();
  for (const Menu& m : menus) {
    // Design captions are the text ids; the language texts replace them.
    QMenu* menu = bar->addMenu(QString::number(m.textId));
    menu->setObjectName(QLatin1String(m.name));
    menu->setProperty("tag", m.textId);
    // The menu's own title action gets the name plus "_action", so findChild can tell it apart
    // from the QMenu of the same name.
    menu->menuAction()->setObjectName(QLatin1String(m.name) + QStringLiteral("_action"));
    for (const MenuItem& item : m.items) {
      // Checks the first character: an empty name marks a separator.
      if (!*item.name) {
        menu->addSeparator();
        continue;
      }
      // With textId 0 the action starts without a caption and without a "tag" property, so the
      // language pass leaves it alone.
      QAction* action = menu->addAction(item.textId ? QString::number(item.textId) : QString());
      action->setObjectName(QLatin1String(item.name));
      if (item.textId) action->setProperty("tag", item.textId);
      action->setShortcut(item.shortcut);
      if (item.command) {
        const Command command = item.command;
        connect(action, &QAction::triggered, this,
                [this, command, action] { RunCommand(command, action->text()); });
      } else if (const EditorEntry* editor = EditorForMenuItem(item.name)) {
        connect(action, &QAction::triggered, this, [this, editor, action] {
          RunCommand(action->text(), [this, editor] { OpenEditor(*editor); });
        });
      } else {
        action->setEnabled(false);
      }
    }
  }

  // Items with commands of their own.
  auto item = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };
  // Exit has no command in the table, so unless an editor is registered under its name the loop
  // disabled it; it is enabled here and closes the window.
  item("mnuFileExit")->setEnabled(true);
  // Recent Files, above Exit.
  auto* fileMenu = findChild<QMenu*>(QStringLiteral("mnuFile"));
  // The submenu is named "mnuFileRecentMenu" and its title action "mnuFileRecent", the name
  // ApplyOwnTexts looks up to give it a caption.
  recentMenu_ = new QMenu(fileMenu);
  recentMenu_->setObjectName(QStringLiteral("mnuFileRecentMenu"));
  recentMenu_->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
  // Both inserts go in before Exit, so the menu ends with the table's separator, Recent Files, a
  // new separator, then Exit.
  fileMenu->insertMenu(item("mnuFileExit"), recentMenu_);
  fileMenu->insertSeparator(item("mnuFileExit"));
  // recentMenu_ must be set first: UpdateRecentFilesMenu returns at once while it is null.
  UpdateRecentFilesMenu();
  connect(item("mnuFileExit"), &QAction::triggered, this, &QWidget::close);
  // The letters passed to SetCHEdit; the tool bar's Cut, Copy, Paste and Delete buttons pass the
  // same letters.
  const std::pair<const char*, char> channelCommands[] = {
      {"MnuCHCut", 'X'},    {"MnuCHCopy", 'C'},      {"MnuCHPaste", 'V'},  {"MnuCHDelete", 'D'},
      {"MnuCHInsert", 'I'}, {"MnuCHDuplicate", 'U'}, {"MnuCHMoveUp", '<'}, {"MnuCHMoveDown", '>'}};
  for (const auto& [name, letter] : channelCommands) {
    QAction* action = item(name);
    action->setEnabled(true);
    // The letter is copied into the lambda, and every item passes 0 as the second argument.
    connect(action, &QAction::triggered, this, [this, l = letter] { SetCHEdit(l, 0); });
  }
  // Checkable, so triggered carries the new checked state that ShowToolBar and ShowStatusBar
  // receive.
  for (const char* name : {"MnuViewToolBar", "MnuViewStatusBar"}) {
    item(name)->setEnabled(true);
    item(name)->setCheckable(true);
  }
  connect(item("MnuViewToolBar"), &QAction::triggered, this, [this](bool on) { ShowToolBar(on); });
  connect(item("MnuViewStatusBar"), &QAction::triggered, this,
          [this](bool on) { ShowStatusBar(on); });
  // Redo also answers Ctrl+Y, as on most desktops.
  item("mnuEditRedo")
      ->setShortcuts(
          {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
  // The check starts from the stored setting and is saved on every toggle; WriteRadio reads the
  // setting again at each write.
  QAction* verify = item("MnuSetVerify");
  verify->setEnabled(true);
  verify->setCheckable(true);
  verify->setChecked(LoadVerifyAfterWrite());
  connect(verify, &QAction::toggled, this, [](bool on) { SaveVerifyAfterWrite(on); });
  item("MnuSetBackups")->setEnabled(true);
  connect(item("MnuSetBackups"), &QAction::triggered, this, &frmMain::OpenBackupFolder);
  // Switched off in the design: no command reaches it.
  item("MnuViewRadio")->setVisible(false);
}

// The submenu is cleared and rebuilt from RecentFiles() on each call, so its numbering always
// matches the stored order.
void frmMain::UpdateRecentFilesMenu() {
  if (!recentMenu_) return;
  recentMenu_->clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    QAction* action =
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setObjectName(QStringLiteral("mnuFileRecent_%1").arg(i));
    action->setData(path);
    action->setStatusTip(path);
    action->setToolTip(path);
    // The path is captured by value, so the slot still has it after the submenu is rebuilt.
    connect(action, &QAction::triggered, this, [this, path, action] {
      RunCommand(action->text(), [this, path] {
        if (!QFileInfo::exists(path)) {
          RemoveRecentFile(path);  // gone: the open says so, the list forgets it
          UpdateRecentFilesMenu();
        }
        OpenDataFile(path);
      });
    });
  }
  // With no recent files the submenu stays in place but disabled.
  recentMenu_->menuAction()->setEnabled(!files.isEmpty());
}

// Gives their captions to items that have no text id in the table or need captions of their own,
// in the language LanguageIndex picks; names that are not found are skipped. The find bar's texts
// follow.
void frmMain::ApplyOwnTexts() {
  struct OwnText {
    const char* item;
    BilingualText text;
  };
  static constexpr OwnText kTexts[] = {
      {"mnuFilePrintPreview", {"Print Pre&view...", "打印预览(&V)..."}},
      {"mnuFileExportPdf", {"Export P&DF...", "导出PDF(&D)..."}},
      {"mnuFileOpenImage", {"Open radio &image...", "打开对讲机映像(&I)..."}},
      {"mnuFileSaveImage", {"Save radio i&mage...", "保存对讲机映像(&M)..."}},
      {"mnuFileImportChannels", {"Import &channels...", "导入信道(&C)..."}},
      {"mnuFileExportChannels", {"Export c&hannels...", "导出信道(&H)..."}},
      {"MnuSetVerify", {"&Verify after writing", "写入后校验(&V)"}},
      {"MnuSetBackups", {"Open &backup folder", "打开备份文件夹(&B)"}},
      {"MnuProFleet", {"Program &several radios...", "批量写频(&S)..."}},
      {"MnuCHEditSelected", {"&Edit selected channels...", "编辑所选信道(&E)..."}},
      {"MnuCHInsert", {"&Insert channel", "插入信道(&I)"}},
      {"MnuCHDuplicate", {"Dup&licate channel", "复制为新信道(&L)"}},
      {"MnuCHMoveUp", {"Move channel &up", "上移信道(&U)"}},
      {"MnuCHMoveDown", {"Move channel d&own", "下移信道(&O)"}},
      {"mnuFileRecent", {"Recent &Files", "最近的文件(&F)"}},
      {"MnuHelpManual", {"&User manual", "用户手册(&U)"}},
  };
  for (const OwnText& t : kTexts)
    if (auto* action = findChild<QAction*>(QLatin1String(t.item)))
      action->setText(QString::fromUtf8(Pick(t.text, state_.LanguageIndex)));
  ApplyFindTexts();
}

// The test items show only in factory mode, and the signalling editors only when OfferedSignalling
// offers them.
void frmMain::UpdateOptionalMenus() {
  auto show = [this](const char* name, bool visible) {
    if (auto* action = findChild<QAction*>(QLatin1String(name))) action->setVisible(visible);
  };
  show("mnuTestData", state_.FactoryMode);
  show("MnuHelpAutoTest", state_.FactoryMode);
  // The same offers as the tree's: a radio had the option, or the configuration uses it.
  const SignallingOffers offers = OfferedSignalling(state_);
  show("MnuView5Tone", offers.fiveTone);
  show("MnuView2Tone", offers.twoTone);
  show("MnuViewDTMF", offers.dtmf);
  // Cached so that RefreshSignallingOffers can skip the menu and tree rebuild when nothing has
  // changed.
  offers_ = offers;
}

// Rebuilds the optional menus and the tree only when the offers differ from those cached at the
// last UpdateOptionalMenus.
void frmMain::RefreshSignallingOffers() {
  if (OfferedSignalling(state_) == offers_) return;
  UpdateOptionalMenus();
  LoadShowTree();
}

// Each key names both the icon and the object name. A button runs either a command or a channel
// edit letter, and tipId is kept as the "toolTipId" property instead of "tag".
void frmMain::CreateToolBar() {
  struct Button {
    const char* key;  // "" for a separator
    int tipId;        // 0: no tip
    Command command;
    char channelCommand;
  };
  const Button buttons[] = {
      {"TNewFile", 1001, &frmMain::FileNew, 0},
      {"TOpenFile", 1002, &frmMain::FileOpen, 0},
      {"TSaveFile", 1003, &frmMain::FileSave, 0},
      {"", 0, nullptr, 0},
      {"TCommRead", 1041, &frmMain::ReadRadio, 0},
      {"TCommPort", 0, &frmMain::OpenPortWindow, 0},
      {"TCommWrite", 1042, &frmMain::WriteRadio, 0},
      {"", 0, nullptr, 0},
      {"CHCut", 1071, nullptr, 'X'},
      {"CHCopy", 1072, nullptr, 'C'},
      {"CHPaste", 1073, nullptr, 'V'},
      {"CHDelete", 1074, nullptr, 'D'},
      {"", 0, nullptr, 0},
      {"TAbout", 1052, &frmMain::OpenAboutWindow, 0},
  };
  // Fixed in place: the tool bar can be neither moved nor floated.
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName(QStringLiteral("tbToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  for (const Button& b : buttons) {
    if (!*b.key) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = toolBar_->addAction(ToolBarIcon(QLatin1String(b.key)), QString());
    action->setObjectName(QLatin1String(b.key));
    if (b.tipId) action->setProperty("toolTipId", b.tipId);
    if (b.command) {
      const Command command = b.command;
      connect(action, &QAction::triggered, this,
              [this, command, action] { RunCommand(command, action->toolTip()); });
    } else {
      connect(action, &QAction::triggered, this, [this, l = b.channelCommand] { SetCHEdit(l, 0); });
    }
  }
}

namespace {

// A status message that is shortened with "…" in a narrow window instead of
// being cut off; its full text stays what it reads to a screen reader.
class StatusMessageLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // The smallest width is the "…" plus the left and right margins and the frame on both sides, so
  // the layout may shrink the panel down to that.
  QSize minimumSizeHint() const override {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() +
                margins.right() + 2 * frameWidth(),
            QLabel::minimumSizeHint().height()};
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // QFrame's paint draws only the frame, not QLabel's own text; the text is then drawn elided at
    // the right to fit the contents width.
    QFrame::paintEvent(event);  // the sunken panel
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, static_cast<int>(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
  }
};

}  // namespace

// Three panels: the message panel stretches on the left, and the date and time panels are
// permanent widgets on the right.
void frmMain::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("sbStatusBar"));
  bar->setSizeGripEnabled(true);
  for (int i = 0; i < 3; ++i) {
    // The message panel gives way first, its text shortened with "…": the
    // date and the time stay whole in a narrow window with large letters, at
    // any hour ("11:59 PM" is wider).
    statusPanels_[i] = i == 0 ? new StatusMessageLabel(bar) : new QLabel(bar);
    statusPanels_[i]->setObjectName(QStringLiteral("sbStatusBar_%1").arg(i + 1));
    statusPanels_[i]->setFrameShape(QFrame::StyledPanel);
    statusPanels_[i]->setFrameShadow(QFrame::Sunken);
    statusPanels_[i]->setContentsMargins(4, 0, 4, 0);
    if (i == 0)
      bar->addWidget(statusPanels_[i], 1);
    else
      bar->addPermanentWidget(statusPanels_[i]);
  }
  statusPanels_[0]->setText(QStringLiteral("Status"));
  // Ticks once a second; UpdateClock also runs at once, so the date and time panels are not blank
  // for the first second.
  clock_ = new QTimer(this);
  clock_->setObjectName(QStringLiteral("tmrClock"));
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, &frmMain::UpdateClock);
  clock_->start();
  UpdateClock();
}

void frmMain::UpdateClock() {
  const QDateTime now = QDateTime::currentDateTime();
  // A default-constructed QLocale follows the application's default locale, with the short date
  // and time formats.
  const QLocale locale;
  statusPanels_[1]->setText(locale.toString(now.date(), QLocale::ShortFormat));
  statusPanels_[2]->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

}  // namespace krv
