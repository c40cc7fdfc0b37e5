/*
 * Implements the main window: it builds the menus, the bars and a central area where the tree, the
 * splitter and the channel grid are placed by hand in twips, and it fills the grid from the live
 * configuration. Channel commands and editors change the configuration only through
 * ChangeConfiguration, so each change becomes one named undo step, and RunCommand puts back a
 * snapshot of the configuration and document when a command throws. Splitter dragging and relayout
 * on resize go through eventFilter. On close, FileCommands may refuse, then the other top-level
 * windows close and the placement and column widths are saved.
 */
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <exception>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "app/program_settings.h"
#include "app/reason_text.h"
#include "formats/band_table.h"
#include "link/qt/qt_serial_link.h"
#include "model/channel_moves.h"
#include "model/channel_table.h"
#include "ui/accessibility.h"
#include "ui/editors/editor_window.h"
#include "ui/language_texts_qt.h"
#include "ui/main/channel_find_bar.h"
#include "ui/main/channel_grid.h"
#include "ui/main/editor_registry.h"
#include "ui/main/file_commands.h"
#include "ui/main/file_dialogs.h"
#include "ui/main/main_layout.h"
#include "ui/main/navigation_tree.h"
#include "ui/main/print_dialogs.h"
#include "ui/main/recent_files.h"
#include "ui/main/toolbar_icons.h"
#include "ui/main/window_settings.h"
#include "ui/qt_translations.h"
#include "ui/twips.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Each text pairs an English and a Chinese form; Pick chooses one by language index, and FillIn or
// BilingualStepLabel replaces %1 and %2.
constexpr BilingualText kUndo = {"&Undo", "撤销(&U)"};
constexpr BilingualText kRedo = {"&Redo", "重做(&R)"};
constexpr BilingualText kUndoStep = {"&Undo %1", "撤销 %1(&U)"};
constexpr BilingualText kRedoStep = {"&Redo %1", "重做 %1(&R)"};
constexpr BilingualText kInsertStep = {"Insert channel %1", "插入信道 %1"};
constexpr BilingualText kDuplicateStep = {"Duplicate channel %1", "复制信道 %1"};
constexpr BilingualText kMoveUpStep = {"Move channel %1 up", "上移信道 %1"};
constexpr BilingualText kMoveDownStep = {"Move channel %1 down", "下移信道 %1"};
// Shown when an insert or duplicate fails while the last shown channel is occupied.
constexpr BilingualText kNoRoom = {"Channel %1 is in use: no channel can move down.",
                                   "信道 %1 已使用，无法下移信道。"};
// Shown when a channel command's target row lies outside kShownChannels.
constexpr BilingualText kStayShown = {
    "Channels stay within %1 to %2, the channels the grid shows and a write sends.",
    "信道只能在 %1 至 %2 之间移动，即表格显示且写入电台的信道。"};
constexpr BilingualText kCutStep = {"Cut channel %1", "剪切信道 %1"};
constexpr BilingualText kPasteStep = {"Paste channel %1", "粘贴信道 %1"};
constexpr BilingualText kDeleteStep = {"Delete channel %1", "删除信道 %1"};
constexpr BilingualText kTreeName = {"Settings", "设置"};
constexpr BilingualText kGridName = {"Channels", "信道"};
// Used by RunCommand: %1 is the command's plain caption, %2 the reason text.
constexpr BilingualText kCommandFailed = {"%1 failed:\r\n%2\r\nNothing was changed.",
                                          "%1 失败：\r\n%2\r\n没有做任何修改。"};

// A menu caption without its access key and dots: "&Open..." gives "Open".
QString PlainCaption(QString text) {
  // Drops a bracketed access key first, so "撤销(&U)" becomes "撤销" rather than "撤销(U)".
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  // Then any remaining ampersand: "&Undo" gives "Undo".
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QStringLiteral("..."))) text.chop(3);
  return text.trimmed();
}

}  // namespace

// The default dialog objects are owned here and the plain pointers point at them until a test
// swaps them. The header declares serialLink_ before link_, so the port exists when the engine is
// built; the engine uses it in both port roles and reports to this window as its LinkView.
frmMain::frmMain(ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      dialogs_(dialogs),
      ownFileDialogs_(std::make_unique<QtFileDialogs>()),
      fileDialogs_(ownFileDialogs_.get()),
      ownPrintDialogs_(std::make_unique<QtPrintDialogs>()),
      printDialogs_(ownPrintDialogs_.get()),
      serialLink_(std::make_unique<QtSerialLink>()),
      link_(std::make_unique<LinkEngine>(state, dialogs, *serialLink_, *serialLink_,
                                         static_cast<LinkView&>(*this))) {
  // Connected only once the engine exists, so port events always have somewhere to go.
  serialLink_->SetEventSink(link_.get());
  setObjectName(QStringLiteral("frmMain"));
  setWindowIcon(ProgramIcon());
  setContextMenuPolicy(Qt::NoContextMenu);  // the bars are shown and hidden by the View menu
  setMinimumWidth(TwipsToPixels(kMinMainWidthTwips, this));

  UseQtTranslations(state_.LanguageIndex);
  // NameControls below needs the tool bar and the MnuSetCom action, so the menus and the tool bar
  // are built before it runs.
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CreateCentralArea();
  CreateFindAndSort();

  // Loading: menus by mode and options, texts, both bars shown, the link idle,
  // the saved position; then the tree and the grid.
  UpdateOptionalMenus();
  ApplyLanguageTexts(this, state_);
  ApplyOwnTexts();
  NameControls();
  KeepAccessible(this);
  ShowToolBar(true);
  ShowStatusBar(true);
  serialLink_->Stop();
  RestorePlacement();
  // The tree and the grid come after the placement is restored, so the grid's last column is sized
  // for the restored window.
  LoadShowTree();
  ShowListByData();
  UpdateUndoActions();
}

// The engine keeps a reference to this window as its LinkView, so it is destroyed explicitly while
// the window is still whole. The port's sink is cleared first so that no event reaches it halfway
// through.
frmMain::~frmMain() {
  // The engine reports to this window; it goes first, then its port.
  serialLink_->SetEventSink(nullptr);
  link_.reset();
}

// Only the pointer changes; the object passed must outlive the window. The owned default stays
// alive but unused.
void frmMain::SetFileDialogs(FileDialogs& files) {
  fileDialogs_ = &files;
}

void frmMain::SetPrintDialogs(PrintDialogs& printDialogs) {
  printDialogs_ = &printDialogs;
}

// No Qt layout is used: SizeControls sets each child's geometry, and the event filter on central_
// redoes it on every resize.
void frmMain::CreateCentralArea() {
  central_ = new QWidget(this);
  central_->setObjectName(QStringLiteral("centralArea"));
  setCentralWidget(central_);

  tree_ = new QTreeWidget(central_);
  tree_->setObjectName(QStringLiteral("tvTreeView"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  connect(tree_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { tvTreeView_NodeClick(item); });

  splitter_ = new QFrame(central_);
  splitter_->setObjectName(QStringLiteral("imgSplitter"));
  splitter_->setCursor(Qt::SplitHCursor);
  splitter_->installEventFilter(this);

  grid_ = new ChannelGrid(central_);
  connect(grid_, &ChannelGrid::cellActivated, this,
          [this](int row, int col) { MSFlexGrid_DblClick(row, col); });
  {
    // kept starts as all zeros; the saved widths fill it from column 0.
    const std::vector<int> widths = LoadChannelColumnWidths(this, ChannelGrid::kCols);
    std::array<int, ChannelGrid::kCols> kept{};
    std::copy(widths.begin(), widths.end(), kept.begin());
    grid_->SetUserColumnWidths(kept);
  }
  // The channel commands on the rows under the mouse.
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is rebuilt on each request from actions found by object name. An empty name adds a
  // separator and an action that is not found is skipped, so the menu holds only what exists.
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuChannelContext"));
    for (const char* name : {"MnuCHCut", "MnuCHCopy", "MnuCHPaste", "MnuCHDelete", "", "mnuEditCH",
                             "MnuCHEditSelected", "", "MnuCHInsert", "MnuCHDuplicate",
                             "MnuCHMoveUp", "MnuCHMoveDown"}) {
      if (!*name)
        menu.addSeparator();
      else if (auto* action = findChild<QAction*>(QLatin1String(name)))
        menu.addAction(action);
    }
    // For a scroll area the requested point is in viewport coordinates, so it is mapped from the
    // viewport.
    menu.exec(grid_->viewport()->mapToGlobal(at));
  });

  // The drag bar stays hidden except while the left button holds the splitter.
  splitterDrag_ = new QFrame(central_);
  splitterDrag_->setObjectName(QStringLiteral("picSplitter"));
  splitterDrag_->setAutoFillBackground(true);
  splitterDrag_->setBackgroundRole(QPalette::Dark);
  splitterDrag_->hide();

  central_->installEventFilter(this);
}

// ---- refreshes ----

void frmMain::LoadShowTree() {
  FillNavigationTree(tree_, state_);
}

// For example, display name "X", band "B" and file "a.dat" give kModelName followed by
// "[X:B][<text 2012>:a.dat]".
void frmMain::SetWindowCaption() {
  const std::string caption = std::string(kModelName) + "[" + state_.ModelDisplayName + ":" +
                              state_.BandText + "][" + LanguageText(state_, 2012) + ":" +
                              state_.CurrentFileName + "]";
  setWindowTitle(FromUtf8(caption));
  // A file opened or saved (also by a read's save) joins the recent files.
  if (!state_.IsUntitled && QFileInfo::exists(FromUtf8(state_.CurrentFileName))) {
    AddRecentFile(FromUtf8(state_.CurrentFileName));
    UpdateRecentFilesMenu();
  }
}

void frmMain::ShowListByData() {
  SetWindowCaption();
  auto text = [this](int id) { return FromUtf8(LanguageText(state_, id)); };
  const QString lineBreak = QStringLiteral("\r\n");
  // Two headers stack two texts on separate lines. The last column has no header; it is the one
  // SizeControls stretches.
  const std::array<QString, ChannelGrid::kCols> headers = {text(3006),
                                                           text(1101),
                                                           text(1140),
                                                           text(1103),
                                                           text(1104),
                                                           text(1106),
                                                           text(1108),
                                                           text(1109),
                                                           text(1107) + lineBreak + text(1112),
                                                           text(1107) + lineBreak + text(1113),
                                                           text(1110),
                                                           QString()};

  const ChannelGridWords words = LoadChannelGridWords(state_);
  const std::vector<std::string> steps = StepList(state_.BandCode);
  std::vector<ChannelGrid::Row> rows;
  // The count is capped at kChannelCapacity; a zero or negative count gives no rows and a reserve
  // of 0.
  const int count = std::min<int>(state_.Config().channelCount, kChannelCapacity);
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int slot = 0; slot < count; ++slot) {
    const ChannelRecord& channel = state_.Channels()[static_cast<std::size_t>(slot)];
    // A channel's number is its grid row. Numbers below 1 or at or above kRows have no row and are
    // left out.
    if (channel.number < 1 || channel.number >= ChannelGrid::kRows) continue;
    rows.push_back({channel.number, ChannelCellTexts(channel, state_, dialogs_, words, steps)});
  }
  grid_->SetRecordTextLanguage(state_.LanguageIndex);
  // Relayout comes after the rows because the last column's width depends on whether the vertical
  // scroll bar now shows.
  grid_->Reset(headers, rows);
  RelayoutAtCurrentSplitter();
}

// The column is ignored, and so are other grids and rows outside 1 to kRows-1.
void frmMain::ReShowGrid(QTableView* grid, int row, int /*col*/) {
  if (grid != grid_ || row < 1 || row >= ChannelGrid::kRows) return;
  const int slot = FindChannelIndex(state_.live, row);
  // No channel with this number, for example after a delete or cut: the row is blanked.
  if (slot < 0) {
    grid_->ClearRowTexts(row);
    return;
  }
  grid_->SetRowTexts(
      row, ChannelCellTexts(state_.Channels()[static_cast<std::size_t>(slot)], state_, dialogs_,
                            LoadChannelGridWords(state_), StepList(state_.BandCode)));
}

// Repeats the constructor's text steps in the same order, then the clock, the tree and the grid.
void frmMain::Form_ReLoad() {
  UseQtTranslations(state_.LanguageIndex);
  ApplyLanguageTexts(this, state_);
  ApplyOwnTexts();
  NameControls();
  UpdateUndoActions();
  UpdateClock();
  LoadShowTree();
  ShowListByData();
}

// The tree and the grid have no label; the port button no tip of its own.
void frmMain::NameControls() {
  const int language = state_.LanguageIndex;
  tree_->setAccessibleName(QString::fromUtf8(Pick(kTreeName, language)));
  grid_->setAccessibleName(QString::fromUtf8(Pick(kGridName, language)));
  auto* port = toolBar_->widgetForAction(findChild<QAction*>(QStringLiteral("TCommPort")));
  auto* portMenu = findChild<QAction*>(QStringLiteral("MnuSetCom"));
  // Only a port button without a tip takes the menu item's plain caption as its accessible name.
  if (port && portMenu && port->toolTip().isEmpty())
    port->setAccessibleName(PlainCaption(portMenu->text()));
  MakeAccessible(this);
}

// ---- layout ----

void frmMain::SizeControls(double splitterTwips) {
  auto px = [this](double twips) { return TwipsToPixels(twips, this); };
  // The layout is computed in twips from the requested splitter, the frame width and the central
  // size. splitterTwips_ keeps the splitter position the layout settled on, not the one asked for.
  const MainLayout l = ComputeMainLayout(
      splitterTwips, PixelsToTwips(frameGeometry().width(), this),
      PixelsToTwips(central_->width(), this), PixelsToTwips(central_->height(), this));
  splitterTwips_ = l.splitterX;
  tree_->setGeometry(0, 0, px(l.treeWidth), px(l.treeHeight));
  splitter_->setGeometry(px(l.splitterX), 0, px(kSplitterWidthTwips), px(l.treeHeight));
  // The find bar, while shown, takes its height from the grid's bottom.
  const int findHeight = findBar_ && !findBar_->isHidden() ? findBar_->sizeHint().height() : 0;
  grid_->setGeometry(px(l.gridLeft), 0, px(l.gridWidth),
                     std::max(0, px(l.gridHeight) - findHeight));
  if (findHeight > 0) findBar_->Place();
  // The data columns keep their widths; the last column takes what is left of
  // the grid's inside, so a wide window shows no empty space and no scroll bar.
  int lastColumn = 0;
  // For example, a 800 px grid with a 1 px frame, data columns of 700 px and a 16 px scroll bar
  // gives the last column 800 - 2 - 700 - 16 = 82 px. When the layout gives the last column no
  // width, it is set to 0.
  if (l.lastColumnWidth > 0) {
    int used = 2 * grid_->frameWidth() + grid_->ColWidthPixels(0);
    for (int c = 1; c < ChannelGrid::kCols - 1; ++c) used += grid_->ColWidthPixels(c);
    if (grid_->verticalScrollBar()->isVisible()) used += grid_->verticalScrollBar()->width();
    lastColumn = grid_->width() - used;
  }
  grid_->SetLastColumnWidth(lastColumn);
}

void frmMain::RelayoutAtCurrentSplitter() {
  SizeControls(splitterTwips_);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == central_ && event->type() == QEvent::Resize) {
    RelayoutAtCurrentSplitter();
    // Returning false lets the resize carry on normally after the relayout.
    return false;
  }
  if (watched != splitter_) return QMainWindow::eventFilter(watched, event);

  // Dragging the splitter: a bar follows the pointer, kept between the left
  // margin and half the window's width; releasing lays the window out there.
  auto* mouse = static_cast<QMouseEvent*>(event);
  const double windowTwips = PixelsToTwips(frameGeometry().width(), this);
  auto barTwips = [&] {
    const int x = splitter_->mapTo(central_, mouse->position().toPoint()).x();
    return ClampSplitterDrag(PixelsToTwips(x, this), windowTwips);
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) break;
      draggingSplitter_ = true;
      // The bar starts over the splitter, half its width and inset by 10 twips at the top and
      // bottom, at least 1 px each way. The press is consumed.
      splitterDrag_->setGeometry(splitter_->x(), splitter_->y() + TwipsToPixels(10, this),
                                 std::max(1, splitter_->width() / 2),
                                 std::max(1, splitter_->height() - TwipsToPixels(20, this)));
      splitterDrag_->show();
      splitterDrag_->raise();
      return true;
    case QEvent::MouseMove:
      if (!draggingSplitter_) break;
      // Only x follows the pointer, clamped to the allowed range; moves without a drag pass on.
      splitterDrag_->move(TwipsToPixels(barTwips(), this), splitterDrag_->y());
      return true;
    case QEvent::MouseButtonRelease:
      if (!draggingSplitter_ || mouse->button() != Qt::LeftButton) break;
      draggingSplitter_ = false;
      splitterDrag_->hide();
      // The release lays out at the clamped position, and SizeControls stores it as the new
      // splitter.
      SizeControls(barTwips());
      return true;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::ShowToolBar(bool shown) {
  // The menu check mark follows the bar even when the call does not come from the menu.
  if (auto* item = findChild<QAction*>(QStringLiteral("MnuViewToolBar"))) item->setChecked(shown);
  toolBar_->setVisible(shown);
  RelayoutAtCurrentSplitter();
}

void frmMain::ShowStatusBar(bool shown) {
  if (auto* item = findChild<QAction*>(QStringLiteral("MnuViewStatusBar"))) item->setChecked(shown);
  statusBar()->setVisible(shown);
  RelayoutAtCurrentSplitter();
}

// ---- position and closing ----

void frmMain::RestorePlacement() {
  // move takes the frame's corner and resize the inside size, the pair SavePlacement stores.
  const QRect placement = LoadMainWindowPlacement(this);
  move(placement.topLeft());
  resize(placement.size());
}

void frmMain::SavePlacement() {
  // The frame's corner and the inside's size: restoring them gives the same window.
  SaveMainWindowPlacement(this, QRect(frameGeometry().topLeft(), size()));
  // The user's column widths are saved with the placement, and CreateCentralArea reads them back.
  const auto widths = grid_->UserColumnWidths();
  SaveChannelColumnWidths(this, std::vector<int>(widths.begin(), widths.end()));
}

void frmMain::closeEvent(QCloseEvent* event) {
  // Unsaved changes are not dropped without a word.
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  if (!files.MayClose()) {
    event->ignore();
    return;
  }
  // Other windows first, the most recently opened first.
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (auto it = windows.crbegin(); it != windows.crend(); ++it)
    if (*it != this && (*it)->isVisible()) (*it)->close();
  // A minimized window's geometry is not stored, so the last normal placement stays.
  if (!isMinimized()) SavePlacement();
  // Written on every close that goes ahead.
  WriteOptionPresence(state_.paths, state_.optionPresence);
  event->accept();
}

// ---- tree and grid events ----

void frmMain::tvTreeView_NodeClick(QTreeWidgetItem* item) {
  // Disabled nodes and clicks with no item do nothing.
  if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
  const std::string key = NodeKey(item);
  // Node keys pick the action. Keys with no registered editor do nothing.
  if (key == "N1") {
    grid_->show();
    grid_->setFocus();
  } else if (key == "N9") {
    // The node's text names the command in a failure message.
    RunCommand(&frmMain::ReadRMGDataFromRadio, item->text(0));
  } else if (const EditorEntry* editor = EditorForTreeKey(key)) {
    RunCommand(item->text(0), [this, editor] { OpenEditor(*editor); });
  }
}

void frmMain::MSFlexGrid_DblClick(int row, int col) {
  // Clicks on row 0 or column 0 are ignored.
  if (row < 1 || col < 1) return;
  // Enter on several selected rows edits them together.
  if (grid_->SelectedRows().size() > 1) {
    EditSelectedChannels();
    return;
  }
  // OpenEditor passes these to the editor. The channel number is the row, since grid rows are
  // channel numbers.
  editCellRow_ = row;
  editCellCol_ = col;
  editChannelNumber_ = row;
  // Without an editor registered as FrmCHEdit nothing opens.
  if (const EditorEntry* editor = EditorByName("FrmCHEdit"))
    RunCommand(QString::fromLatin1(editor->name), [this, editor] { OpenEditor(*editor); });
}

void frmMain::EditCurrentChannel() {
  MSFlexGrid_DblClick(grid_->CurrentRow(), grid_->CurrentCol());
}

void frmMain::EditSelectedChannels() {
  if (const EditorEntry* editor = EditorByName(kChannelsEditorName))
    RunCommand(QString::fromLatin1(editor->name), [this, editor] { OpenEditor(*editor); });
}

// Only the channel grid is handled, and a current row below 1 does nothing.
void frmMain::SetCHEdit(char command, int gridIndex) {
  if (gridIndex != kChannelGrid) return;
  const int number = grid_->CurrentRow();
  if (number < 1) return;
  const std::string channel = ChannelRowName(number);
  auto label = [&](const BilingualText& text) { return BilingualStepLabel(text, {channel}); };
  switch (command) {
    case 'C':
      if (CopySeveralChannels()) return;
      CopyChannel(state_, gridIndex, number);  // the configuration stays as it is
      return;
    case 'X':
      // The cut is single, so no earlier several-row copy is left for the next paste.
      copiedRows_.clear();
      ChangeConfiguration(label(kCutStep), [&] {
        CutChannel(state_, gridIndex, number);
        // References are checked inside the same step, so one Undo restores them along with the
        // channel.
        RevalidateChannelRefs(state_.live);
      });
      break;
    case 'V':
      if (PasteSeveralChannels(number)) return;
      ChangeConfiguration(label(kPasteStep), [&] {
        PasteChannel(state_, gridIndex, number);
        RevalidateChannelRefs(state_.live);
      });
      break;
    case 'D':
      ChangeConfiguration(label(kDeleteStep), [&] {
        DeleteChannel(state_.live, number);
        RevalidateChannelRefs(state_.live);
      });
      break;
    case 'I':
    case 'U':
    case '<':
    case '>': {
      // Channel numbers change: every row and reference follows (one undo step).
      Configuration after = state_.live;
      const int delta = command == '<' ? -1 : 1;
      // Channels stay on the rows the grid shows: past them a channel would
      // vanish from the grid and never reach the radio.
      const bool done = command == 'I'   ? InsertChannel(after, number, kShownChannels)
                        : command == 'U' ? DuplicateChannel(after, number, kShownChannels)
                                         : MoveChannel(after, number, delta, kShownChannels);
      if (!done) {
        // Say why nothing happened.
        const int language = state_.LanguageIndex;
        // Insert targets the current row, the others the row one away: moving channel 5 down
        // targets 6, and duplicating the last shown channel targets one past it, which gives
        // kStayShown.
        const int target = command == 'I' ? number : number + delta;
        if (!kShownChannels.Holds(target))
          dialogs_.ShowMessage(
              FillIn(Pick(kStayShown, language),
                     {ChannelRowName(kShownChannels.first), ChannelRowName(kShownChannels.last)}),
              MessageIcon::Information);
        else if ((command == 'I' || command == 'U') &&
                 FindChannelIndex(state_.live, kShownChannels.last) >= 0)
          dialogs_.ShowMessage(
              FillIn(Pick(kNoRoom, language), {ChannelRowName(kShownChannels.last)}),
              MessageIcon::Information);
        return;
      }
      const BilingualText& step = command == 'I'   ? kInsertStep
                                  : command == 'U' ? kDuplicateStep
                                  : command == '<' ? kMoveUpStep
                                                   : kMoveDownStep;
      ChangeConfiguration(label(step), [&] { state_.live = after; });
      // Numbers shifted across many rows, so the whole grid is rebuilt rather than one row.
      ShowListByData();
      // The cursor follows the channel: duplicate goes to the copy at number+1, insert stays at
      // number, and moving 5 up goes to 4.
      const int follow = command == 'U' ? number + 1 : command == 'I' ? number : number + delta;
      grid_->SetCurrentCell(follow, std::max(1, grid_->CurrentCol()));
      return;
    }
    default:
      return;
  }
  // Only cut, paste and delete reach here; they change one row.
  ReShowGrid(grid_, number);
}

void frmMain::RunCommand(const QString& name, const std::function<void()>& command) {
  // Nothing a command does is left half done: the configuration goes back to
  // where it was, and the user is told which command failed and why.
  const ConfigSnapshot before = TakeConfigSnapshot(state_);
  std::string reason;
  try {
    command();
    return;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    // An exception that is not a std::exception still gets a reason, so the message always has
    // both parts.
    reason = "unexpected failure";
  }
  RestoreConfigSnapshot(state_, before);
  // The document is put back along with the configuration, then every view is rebuilt from them.
  RestoreDocument(state_, before.document);
  RefreshAll();
  dialogs_.ShowMessage(
      FillIn(Pick(kCommandFailed, state_.LanguageIndex),
             {ToUtf8(PlainCaption(name)), ReasonText(reason, state_.LanguageIndex)}),
      MessageIcon::Exclamation);
}

// ---- editors and undo ----

bool frmMain::OpenEditor(const EditorEntry& entry) {
  // The cell and channel come from the last double-click or EditCurrentChannel, the selection from
  // the grid at this moment.
  EditorContext context{state_, dialogs_, this, 0, 0, 0, {}};
  context.channelNumber = editChannelNumber_;
  context.cellRow = editCellRow_;
  context.cellColumn = editCellCol_;
  context.selectedChannels = grid_->SelectedRows();
  context.fileDialogs = fileDialogs_;
  std::unique_ptr<EditorWindow> window = entry.make(context);
  // When no window is made or it is not accepted, the configuration is unchanged and there is no
  // undo step.
  if (!window || window->exec() != QDialog::Accepted) return false;
  const EditorOutcome outcome = window->Outcome();
  ChangeConfiguration(window->UndoLabel(), [&] {
    window->CommitTo(state_);
    // References follow within the same step, so one Undo takes all back.
    if (outcome.refresh & kRefreshChannelRefs) RevalidateChannelRefs(state_.live);
    if (outcome.refresh & (kRefreshToneRefs | kRefreshFiveToneRefs))
      RevalidateToneRefs(state_.live, (outcome.refresh & kRefreshFiveToneRefs) != 0);
  });
  // Refreshes run after the step is recorded, so the views show the committed state.
  ApplyOutcome(outcome);
  return true;
}

// The label keeps a reference to text and a copy of the fills, so text must outlive the label; the
// namespace-scope constants do.
StepLabel BilingualStepLabel(const BilingualText& text, std::vector<std::string> fills) {
  return [&text, fills = std::move(fills)](int language) {
    std::string label = Pick(text, language);
    for (std::size_t i = 0; i < fills.size(); ++i) {
      // For example, "Cut channel %1" with fills {"5"} gives "Cut channel 5".
      const std::string mark = "%" + std::to_string(i + 1);
      // The search goes on past the inserted fill, so a fill that contains its own mark is not
      // replaced again.
      for (auto at = label.find(mark); at != std::string::npos;
           at = label.find(mark, at + fills[i].size()))
        label.replace(at, mark.size(), fills[i]);
    }
    return label;
  };
}

// The history runs the change and records it. Afterwards the Undo and Redo captions and the
// signalling offers are brought up to date.
void frmMain::ChangeConfiguration(StepLabel label, const std::function<void()>& change) {
  history_.Change(state_, std::move(label), change);
  UpdateUndoActions();
  RefreshSignallingOffers();
}

void frmMain::ApplyOutcome(const EditorOutcome& outcome) {
  if (outcome.refresh & kRefreshTree) {
    UpdateOptionalMenus();
    LoadShowTree();
  }
  // Tone reference changes can alter any row's cells, so they rebuild the whole grid;
  // kRefreshChannelRow alone redraws only outcome.channelRow.
  if (outcome.refresh & (kRefreshGrid | kRefreshToneRefs | kRefreshFiveToneRefs))
    ShowListByData();
  else if (outcome.refresh & kRefreshChannelRow)
    ReShowGrid(grid_, outcome.channelRow);
}

void frmMain::Undo() {
  // The views refresh only when a step was taken; the menu captions are updated either way.
  if (history_.Undo(state_)) RefreshAll();
  UpdateUndoActions();
}

void frmMain::Redo() {
  if (history_.Redo(state_)) RefreshAll();
  UpdateUndoActions();
}

// The menus come first so the tree is built with the current options.
void frmMain::RefreshAll() {
  UpdateOptionalMenus();
  LoadShowTree();
  ShowListByData();
}

void frmMain::UpdateUndoActions() {
  auto* undo = findChild<QAction*>(QStringLiteral("mnuEditUndo"));
  auto* redo = findChild<QAction*>(QStringLiteral("mnuEditRedo"));
  // Before the menus exist there is nothing to update.
  if (!undo || !redo) return;
  const int language = state_.LanguageIndex;
  undo->setEnabled(history_.CanUndo());
  redo->setEnabled(history_.CanRedo());
  // For example, after a cut of channel 5 the English caption reads "&Undo Cut channel 5", and
  // plain "&Undo" when nothing can be undone.
  undo->setText(FromUtf8(history_.CanUndo()
                             ? FillIn(Pick(kUndoStep, language), {history_.UndoLabel(language)})
                             : Pick(kUndo, language)));
  redo->setText(FromUtf8(history_.CanRedo()
                             ? FillIn(Pick(kRedoStep, language), {history_.RedoLabel(language)})
                             : Pick(kRedo, language)));
}

}  // namespace krv
