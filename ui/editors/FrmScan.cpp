/*
 * Edits the scan settings through ScanRules. Thirteen list slots are indexed like Combo1(i); a
 * slot whose label id is zero gets no widget and stays null, and lists 11 and 12 are laid out but
 * hidden. The constructor selects the shown values, builds the revert list for the current
 * priority mode and applies the enabling rules. After that, picks in list 0 re-run ApplyEnabling,
 * and picks in list 1 also rebuild the revert list first. Collect reads every list into a copy of
 * the rules' settings, Save hands it to the rules, and CommitTo writes the rules' settings into
 * the configuration.
 */
#include "ui/editors/FrmScan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"

namespace krv {
namespace {

constexpr int kCaption = ScanRules::kCaption;
// Label1(i) of Combo1(i); 0: the list does not exist.
constexpr int kLabelIds[FrmScan::kListCount] = {2402, 2403, 2404, 0,    2405, 0,   2406,
                                                2407, 2408, 2409, 2410, 2411, 2412};
constexpr int kEntryTone = 2413;

QString Index(const char* name, int i) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

}  // namespace

FrmScan::FrmScan(const ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), kCaption), rules_(state) {
  const ScanLists& l = rules_.Lists();
  // Slots 2 and 4 share the channel list. Slot 6 gets an empty list here because its choices
  // depend on the priority mode and are filled in by InitRevertList.
  const ChoiceList* choices[kListCount] = {
      &l.scanEnable,  &l.priorityMode, &l.channels,     nullptr,         &l.channels,
      nullptr,        nullptr,         &l.lookBackTime, &l.lookBackTime, &l.resumeDelay,
      &l.resumeDelay, &l.scanType,     &l.waitTime};
  auto* grid = MakeLabelGrid(this);
  int row = 0;
  for (int i = 0; i < kListCount; ++i) {
    // Skipped slots stay null, which ApplyEnabling checks; row advances only for lists that exist,
    // including the two hidden ones.
    if (!kLabelIds[i]) continue;
    lists_[i] = MakeList(this, Index("Combo1", i), choices[i] ? *choices[i] : ChoiceList(), 2200);
    QLabel* label = MakeLabel(this, Index("Label1", i), kLabelIds[i]);
    AddRow(grid, row++, label, lists_[i]);
    if (i >= 11) {  // scan type and wait time pass through unseen
      label->hide();
      lists_[i]->hide();
    }
  }
  entryTone_ = new QCheckBox(this);
  entryTone_->setObjectName(QStringLiteral("Check1"));
  SetCaptionId(entryTone_, kEntryTone);
  grid->addWidget(entryTone_, row, 1);

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));
  ApplyCaptions();

  const ScanSettings shown = rules_.Shown();
  const int values[kListCount] = {shown.scanEnable,
                                  shown.priorityMode,
                                  shown.priority1Channel,
                                  0,
                                  shown.priority2Channel,
                                  0,
                                  0,
                                  shown.lookBackTimeA,
                                  shown.lookBackTimeB,
                                  shown.rxResumeDelay,
                                  shown.txResumeDelay,
                                  shown.scanType,
                                  shown.waitTime};
  // The lists not named here are handled separately: 2 and 4 just below, 6 through InitRevertList,
  // and 3 and 5 do not exist.
  for (int i : {0, 1, 7, 8, 9, 10, 11, 12}) SelectValue(lists_[i], values[i]);
  // A priority channel not in the list shows nothing.
  SelectValue(lists_[2], values[2], -1);
  SelectValue(lists_[4], values[4], -1);
  // Must be set before InitRevertList, which takes revert_ as the choice to carry into the new
  // list.
  revert_ = shown.revertChannel;
  InitRevertList();
  entryTone_->setChecked(shown.scanEntryTone == 1);
  ApplyEnabling();

  OnUserChoice(lists_[0], [this](int) { ApplyEnabling(); });
  OnUserChoice(lists_[1], [this](int) {
    InitRevertList();
    ApplyEnabling();
  });
  // Keeping the user's revert pick lets a later change of priority mode carry it over through
  // InitRevertList.
  OnUserChoice(lists_[6], [this](int value) { revert_ = value; });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFocusProxy(lists_[0]);
}

void FrmScan::InitRevertList() {
  const int mode = ChosenValue(lists_[1]);
  FillChoices(lists_[6], rules_.RevertChoices(mode));
  // RevertFor receives the mode and the previous choice, and its result becomes both the stored
  // choice and the selection.
  revert_ = ScanRules::RevertFor(mode, revert_);
  SelectValue(lists_[6], revert_);
}

void FrmScan::ApplyEnabling() {
  const ScanEnabling e = ScanRules::Enabling(ChosenValue(lists_[0]), ChosenValue(lists_[1]));
  // List 0 is never disabled. Every other existing list, hidden ones included, follows e.others,
  // and then the two priority lists are overridden by their own flags.
  for (int i = 1; i < kListCount; ++i)
    if (lists_[i]) lists_[i]->setEnabled(e.others);
  entryTone_->setEnabled(e.others);
  lists_[2]->setEnabled(e.priority1);
  lists_[4]->setEnabled(e.priority2);
}

ScanSettings FrmScan::Collect() const {
  // Starting from the rules' settings keeps any field this window does not read. An empty
  // selection gives 0 for the channel and revert lists and 2 for the wait time.
  ScanSettings s = rules_.Settings();
  auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
  s.scanEnable = byte(ChosenValue(lists_[0]));
  s.priorityMode = byte(ChosenValue(lists_[1]));
  s.priority1Channel = byte(ChosenValue(lists_[2], 0));
  s.priority2Channel = byte(ChosenValue(lists_[4], 0));
  s.revertChannel = byte(ChosenValue(lists_[6], 0));
  s.lookBackTimeA = byte(ChosenValue(lists_[7]));
  s.lookBackTimeB = byte(ChosenValue(lists_[8]));
  s.rxResumeDelay = byte(ChosenValue(lists_[9]));
  s.txResumeDelay = byte(ChosenValue(lists_[10]));
  s.scanType = byte(ChosenValue(lists_[11]));
  s.waitTime = byte(ChosenValue(lists_[12], 2));
  // The box starts checked only when the stored value is exactly 1, so any other stored value is
  // saved back as 0 unless the box is ticked.
  s.scanEntryTone = entryTone_->isChecked() ? 1 : 0;
  return s;
}

bool FrmScan::Save() {
  rules_.Save(Collect());
  return true;
}

void FrmScan::CommitTo(ProgramState& state) const {
  state.Config().scan = rules_.Settings();
}

}  // namespace krv
