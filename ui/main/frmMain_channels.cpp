// The main window's copy and paste of several channels: every selected row is
// copied, and the copies go onto consecutive channels from the current row.
#include "app/bilingual_text.h"
#include "base/user_dialogs.h"
#include "model/channel_moves.h"
#include "model/channel_table.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frmMain.h"

namespace krv {
namespace {

constexpr BilingualText kPasteSeveralStep = {"Paste channels %1 to %2", "粘贴信道 %1 至 %2"};
constexpr BilingualText kReplaceInUse = {
    "Channels %1 to %2: %3 of them in use will be replaced.\r\nPaste the copied channels?",
    "信道 %1 至 %2 中有 %3 个已使用的信道将被替换。\r\n是否粘贴复制的信道？"};
constexpr BilingualText kPastePastLast = {
    "%1 channels pasted from channel %2 run past channel %3, the last channel the grid shows "
    "and a write sends.\r\nNothing was pasted.",
    "从信道 %2 起粘贴 %1 个信道将超出信道 %3，即表格显示且写入电台的最后一个信道。\r\n"
    "未粘贴任何信道。"};

}  // namespace

bool frmMain::CopySeveralChannels() {
  const std::vector<int> rows = grid_->SelectedRows();
  if (rows.size() < 2) {
    copiedRows_.clear();
    return false;
  }
  copiedRows_ = CopyChannels(state_.live, rows);  // the configuration stays as it is
  return true;
}

bool frmMain::PasteSeveralChannels(int number) {
  if (copiedRows_.size() < 2) return false;
  const int language = state_.LanguageIndex;
  const ChannelPastePlan plan =
      PlanChannelPaste(state_.live, number, copiedRows_.size(), kShownChannels);
  if (!plan.fits) {
    dialogs_.ShowMessage(FillIn(Pick(kPastePastLast, language),
                                {std::to_string(copiedRows_.size()), ChannelRowName(number),
                                 ChannelRowName(kShownChannels.last)}),
                         MessageIcon::Exclamation);
    return true;
  }
  const std::string first = ChannelRowName(plan.first), last = ChannelRowName(plan.last);
  // One question for all of them, before anything is replaced.
  if (plan.inUse > 0 &&
      dialogs_.Ask(FillIn(Pick(kReplaceInUse, language), {first, last, std::to_string(plan.inUse)}),
                   MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
    return true;
  ChangeConfiguration(BilingualStepLabel(kPasteSeveralStep, {first, last}),
                      [&] { PasteChannels(state_.live, number, copiedRows_, kShownChannels); });
  ShowListByData();
  return true;
}

}  // namespace krv
