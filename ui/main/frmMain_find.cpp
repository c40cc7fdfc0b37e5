// The main window's Edit > Find over the channel grid and Channel > Sort channels.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "model/channel_moves.h"
#include "ui/main/channel_find_bar.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frmMain.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Language text ids.
constexpr int kFindItem = 1090;
constexpr int kFindNextItem = 1091;
constexpr int kSortMenu = 1092;
constexpr int kSortByRxItem = 1093;
constexpr int kSortByNameItem = 1094;
constexpr int kFindCaption = 1095;
constexpr int kNoMatch = 1096;
constexpr int kSortStep = 1097;

// The caption starts as the text id written as a number and the "tag" property holds the id, as
// with the menus CreateMenus builds, so the language texts can replace it. The menu owns the
// action.
QAction* NewItem(QMenu* menu, const char* name, int textId, const QKeySequence& shortcut = {}) {
  auto* action = new QAction(QString::number(textId), menu);
  action->setObjectName(QLatin1String(name));
  action->setProperty("tag", textId);
  action->setShortcut(shortcut);
  menu->addAction(action);
  return action;
}

}  // namespace

void frmMain::CreateFindAndSort() {
  // The find bar is a child of the grid; its caption is tagged so that the language pass gives it
  // its text.
  findBar_ = new ChannelFindBar(grid_);
  findBar_->Caption()->setProperty("tag", kFindCaption);
  // Opening or closing the bar changes the room the grid has, so the layout is redone at the
  // current splitter position.
  connect(findBar_, &ChannelFindBar::VisibilityChanged, this, &frmMain::RelayoutAtCurrentSplitter);

  auto* edit = findChild<QMenu*>(QStringLiteral("mnuEdit"));
  edit->addSeparator();
  // Find takes the platform's standard Find key, and Find next takes F3.
  QAction* find = NewItem(edit, "mnuEditFind", kFindItem, QKeySequence(QKeySequence::Find));
  QAction* next = NewItem(edit, "mnuEditFindNext", kFindNextItem, QKeySequence(Qt::Key_F3));
  connect(find, &QAction::triggered, this, [this] { findBar_->Open(); });
  connect(next, &QAction::triggered, this, [this] { findBar_->FindNext(); });

  auto* channel = findChild<QMenu*>(QStringLiteral("MnuCHEdit"));
  channel->addSeparator();
  auto* sort = new QMenu(channel);
  sort->setObjectName(QStringLiteral("MnuCHSort"));
  sort->setProperty("tag", kSortMenu);
  sort->menuAction()->setObjectName(QStringLiteral("MnuCHSort_action"));
  channel->addMenu(sort);
  QAction* byRx = NewItem(sort, "MnuCHSortRx", kSortByRxItem);
  QAction* byName = NewItem(sort, "MnuCHSortName", kSortByNameItem);
  // The action's text is read when it is triggered, so RunCommand gets the caption in the current
  // language.
  connect(byRx, &QAction::triggered, this, [this, byRx] {
    RunCommand(byRx->text(),
               [this] { SortChannelsBy(static_cast<int>(ChannelSortKey::RxFrequency)); });
  });
  connect(byName, &QAction::triggered, this, [this, byName] {
    RunCommand(byName->text(), [this] { SortChannelsBy(static_cast<int>(ChannelSortKey::Name)); });
  });
}

// The no-match text comes from the language table by id; the close tip is one of the two built-in
// texts chosen by LanguageIndex.
void frmMain::ApplyFindTexts() {
  static constexpr BilingualText kClose = {"Close the find bar", "关闭查找栏"};
  findBar_->SetTexts(FromUtf8(LanguageText(state_, kNoMatch)),
                     FromUtf8(Pick(kClose, state_.LanguageIndex)));
}

void frmMain::SortChannelsBy(int key) {
  // Several rows selected: those; otherwise the rows the grid shows (a
  // channel sorted into a hidden row would vanish from view).
  std::vector<int> numbers = grid_->SelectedRows();
  // With one row selected, or none, every shown channel is sorted, not just the current row.
  if (numbers.size() < 2) numbers = ChannelNumbers(kShownChannels);
  // The sort runs on a copy; when SortChannels reports no change, nothing is recorded, so there is
  // no empty undo step.
  Configuration after = state_.live;
  if (!SortChannels(after, numbers, static_cast<ChannelSortKey>(key))) return;  // already in order
  // The label function ignores its int argument and looks up kSortStep in the language in force
  // when it is called.
  ChangeConfiguration([this](int) { return LanguageText(state_, kSortStep); },
                      [&] { state_.live = after; });
  ShowListByData();
}

}  // namespace krv
