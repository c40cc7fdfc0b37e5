#include "ui/main/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <exception>

#include "app/language_text.h"
#include "app/program_settings.h"
#include "formats/band_table.h"
#include "link/qt/qt_serial_link.h"
#include "model/channel_table.h"
#include "ui/language_texts_qt.h"
#include "ui/main/channel_grid.h"
#include "ui/main/file_commands.h"
#include "ui/main/file_dialogs.h"
#include "ui/main/main_layout.h"
#include "ui/main/navigation_tree.h"
#include "ui/main/toolbar_icons.h"
#include "ui/main/window_settings.h"
#include "ui/twips.h"
#include "ui/ui_text.h"

namespace krv {

frmMain::frmMain(ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      dialogs_(dialogs),
      ownFileDialogs_(std::make_unique<QtFileDialogs>()),
      fileDialogs_(ownFileDialogs_.get()),
      serialLink_(std::make_unique<QtSerialLink>()),
      link_(std::make_unique<LinkEngine>(state, dialogs, *serialLink_, *serialLink_,
                                         static_cast<LinkView&>(*this))) {
  serialLink_->SetEventSink(link_.get());
  setObjectName(QStringLiteral("frmMain"));
  setWindowIcon(ProgramIcon());
  setContextMenuPolicy(Qt::NoContextMenu);  // the bars are shown and hidden by the View menu
  setMinimumWidth(TwipsToPixels(kMinMainWidthTwips, this));

  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CreateCentralArea();

  // Loading: menus by mode and options, texts, both bars shown, the link idle,
  // the saved position; then the tree and the grid.
  UpdateOptionalMenus();
  ApplyLanguageTexts(this, state_);
  ShowToolBar(true);
  ShowStatusBar(true);
  serialLink_->Stop();
  RestorePlacement();
  LoadShowTree();
  ShowListByData();
}

frmMain::~frmMain() {
  // The engine reports to this window; it goes first, then its port.
  serialLink_->SetEventSink(nullptr);
  link_.reset();
}

void frmMain::SetFileDialogs(FileDialogs& files) {
  fileDialogs_ = &files;
}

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

void frmMain::SetWindowCaption() {
  const std::string caption = std::string(kModelName) + "[" + state_.ModelDisplayName + ":" +
                              state_.BandText + "][" + LanguageText(state_, 2012) + ":" +
                              state_.CurrentFileName + "]";
  setWindowTitle(FromUtf8(caption));
}

void frmMain::ShowListByData() {
  SetWindowCaption();
  auto text = [this](int id) { return FromUtf8(LanguageText(state_, id)); };
  const QString lineBreak = QStringLiteral("\r\n");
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
  const int count = std::min<int>(state_.Config().channelCount, kChannelCapacity);
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int slot = 0; slot < count; ++slot) {
    const ChannelRecord& channel = state_.Channels()[static_cast<std::size_t>(slot)];
    if (channel.number < 1 || channel.number >= ChannelGrid::kRows) continue;
    rows.push_back({channel.number, ChannelCellTexts(channel, state_, dialogs_, words, steps)});
  }
  grid_->Reset(headers, rows);
  RelayoutAtCurrentSplitter();
}

void frmMain::ReShowGrid(QTableView* grid, int row, int /*col*/) {
  if (grid != grid_ || row < 1 || row >= ChannelGrid::kRows) return;
  const int slot = FindChannelIndex(state_.live, row);
  if (slot < 0) {
    grid_->ClearRowTexts(row);
    return;
  }
  grid_->SetRowTexts(
      row, ChannelCellTexts(state_.Channels()[static_cast<std::size_t>(slot)], state_, dialogs_,
                            LoadChannelGridWords(state_), StepList(state_.BandCode)));
}

void frmMain::Form_ReLoad() {
  ApplyLanguageTexts(this, state_);
  UpdateClock();
  LoadShowTree();
  ShowListByData();
}

// ---- layout ----

void frmMain::SizeControls(double splitterTwips) {
  auto px = [this](double twips) { return TwipsToPixels(twips, this); };
  const MainLayout l = ComputeMainLayout(
      splitterTwips, PixelsToTwips(frameGeometry().width(), this),
      PixelsToTwips(central_->width(), this), PixelsToTwips(central_->height(), this));
  splitterTwips_ = l.splitterX;
  tree_->setGeometry(0, 0, px(l.treeWidth), px(l.treeHeight));
  splitter_->setGeometry(px(l.splitterX), 0, px(kSplitterWidthTwips), px(l.treeHeight));
  grid_->setGeometry(px(l.gridLeft), 0, px(l.gridWidth), px(l.gridHeight));
  // The data columns keep their widths; the last column takes what is left of
  // the grid's inside, so a wide window shows no empty space and no scroll bar.
  int lastColumn = 0;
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
      splitterDrag_->setGeometry(splitter_->x(), splitter_->y() + TwipsToPixels(10, this),
                                 std::max(1, splitter_->width() / 2),
                                 std::max(1, splitter_->height() - TwipsToPixels(20, this)));
      splitterDrag_->show();
      splitterDrag_->raise();
      return true;
    case QEvent::MouseMove:
      if (!draggingSplitter_) break;
      splitterDrag_->move(TwipsToPixels(barTwips(), this), splitterDrag_->y());
      return true;
    case QEvent::MouseButtonRelease:
      if (!draggingSplitter_ || mouse->button() != Qt::LeftButton) break;
      draggingSplitter_ = false;
      splitterDrag_->hide();
      SizeControls(barTwips());
      return true;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::ShowToolBar(bool shown) {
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
  const QRect placement = LoadMainWindowPlacement(this);
  move(placement.topLeft());
  resize(placement.size());
}

void frmMain::SavePlacement() {
  // The frame's corner and the inside's size: restoring them gives the same window.
  SaveMainWindowPlacement(this, QRect(frameGeometry().topLeft(), size()));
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
  if (!isMinimized()) SavePlacement();
  WriteOptionPresence(state_.paths, state_.optionPresence);
  event->accept();
}

// ---- tree and grid events ----

void frmMain::tvTreeView_NodeClick(QTreeWidgetItem* item) {
  if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
  const std::string key = NodeKey(item);
  if (key == "N1") {
    grid_->show();
    grid_->setFocus();
  } else if (key == "N9") {
    RunCommand(&frmMain::ReadRMGDataFromRadio);
  }
}

void frmMain::MSFlexGrid_DblClick(int row, int col) {
  if (row < 1 || col < 1) return;
  editCellRow_ = row;
  editCellCol_ = col;
  editChannelNumber_ = row;
  // The channel editor opens here once it is part of the program.
}

void frmMain::SetCHEdit(char command, int gridIndex) {
  if (gridIndex != kChannelGrid) return;
  const int number = grid_->CurrentRow();
  if (number < 1) return;
  switch (command) {
    case 'X':
      CutChannel(state_, gridIndex, number);
      break;
    case 'C':
      CopyChannel(state_, gridIndex, number);
      break;
    case 'V':
      PasteChannel(state_, gridIndex, number);
      break;
    case 'D':
      DeleteChannel(state_.live, number);
      break;
    default:
      return;
  }
  // As after the channel editor: scan and alert keep pointing at channels that exist.
  if (command != 'C') RevalidateChannelRefs(state_.live);
  ReShowGrid(grid_, number);
}

void frmMain::RunCommand(void (frmMain::*command)()) {
  try {
    (this->*command)();
  } catch (const std::exception&) {
    // A failing command leaves the window as it is; the user can try again.
  }
}

}  // namespace krv
