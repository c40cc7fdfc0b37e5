/*
 * Edits the alert settings through AlertRules. The constructor builds ten labelled lists and a
 * hidden lone-worker frame, fills them from rules_.Form(), applies the enabling rules, and only
 * then connects the handlers. Combo1(2) holds the identity codes of the type chosen in Combo1(1),
 * and idCode_ keeps the chosen code so that each refill selects it again. Save hands Collect() to
 * rules_ and always succeeds; CommitTo copies rules_.Settings() into the config.
 */
#include "ui/editors/FrmAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "ui/editors/signalling_widgets.h"
#include "ui/editors/small_window.h"

namespace krv {
namespace {

constexpr int kCaption = AlertRules::kCaption;
// One label key per Combo1(i), in the same order as lists_.
constexpr int kLabelIds[FrmAlert::kListCount] = {2602, 2603, 2604, 2605, 2606,
                                                 2607, 2608, 2609, 2610, 2611};
constexpr int kFrameLoneWorker = 2612;
constexpr int kAutoDetect = 2613;
constexpr int kLoneWorkerLabels[2] = {2614, 2615};

QString Index(const char* name, int i) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

}  // namespace

FrmAlert::FrmAlert(const ProgramState& state, UserDialogs& dialogs, QWidget* parent)
    : EditorWindow(state, dialogs, parent, QLatin1String(kName), kCaption), rules_(state) {
  const AlertLists& l = rules_.Lists();
  const ChoiceList empty;
  // Combo1(2) starts empty and is filled by FillIdCodes. Combo1(7) stays empty and is hidden.
  const ChoiceList* choices[kListCount] = {
      &l.alarmMode, &l.idCodeType,    &empty, &l.seconds,  &l.seconds,
      &l.seconds,   &l.channelSelect, &empty, &l.channels, &l.alarmCycle};
  auto* grid = MakeLabelGrid(this);
  for (int i = 0; i < kListCount; ++i) {
    lists_[i] = MakeList(this, Index("Combo1", i), *choices[i], 2200);
    QLabel* label = MakeLabel(this, Index("Label1", i), kLabelIds[i]);
    AddRow(grid, i, label, lists_[i]);
    if (i == 7) {  // the group list holds no setting
      label->hide();
      lists_[i]->hide();
    }
  }
  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame1"));
  SetCaptionId(frame_, kFrameLoneWorker);
  autoDetect_ = new QCheckBox(frame_);
  autoDetect_->setObjectName(QStringLiteral("Check1"));
  SetCaptionId(autoDetect_, kAutoDetect);
  auto* frameGrid = MakeLabelGrid(this);
  frameGrid->addWidget(autoDetect_, 0, 1);
  const ChoiceList* loneLists[2] = {&l.preAlertTime, &l.loneWorkerTime};
  for (int i = 0; i < 2; ++i) {
    loneWorker_[i] = MakeList(frame_, Index("Combo2", i), *loneLists[i]);
    AddRow(frameGrid, i + 1, MakeLabel(frame_, Index("Label2", i), kLoneWorkerLabels[i]),
           loneWorker_[i]);
  }
  frame_->setLayout(frameGrid);
  frame_->hide();  // lone-worker settings pass through unseen

  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(frame_);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));
  ApplyCaptions();

  const AlertForm f = rules_.Form();
  SelectValue(lists_[0], f.alarmMode);
  SelectValue(lists_[1], f.idCodeType);
  // idCode_ is set before FillIdCodes, because FillIdCodes selects idCode_ in the refilled list.
  idCode_ = f.idCodeNumber;
  FillIdCodes();
  SelectValue(lists_[3], f.alarmTime);
  SelectValue(lists_[4], f.alarmTxTime);
  SelectValue(lists_[5], f.alarmRxTime);
  SelectValue(lists_[6], f.channelSelect);
  SelectValue(lists_[8], f.emergencyChannel, -1);  // a channel no longer there shows none
  SelectValue(lists_[9], f.alarmCycle);
  autoDetect_->setChecked(f.autoDetect);
  SelectValue(loneWorker_[0], f.preAlertTime);
  SelectValue(loneWorker_[1], f.loneWorkerTime);
  // Runs after every value is loaded, so the enabling reflects the loaded mode, channel selection
  // and auto-detect state.
  ApplyEnabling();

  OnUserChoice(lists_[0], [this](int) { ApplyEnabling(); });
  OnUserChoice(lists_[6], [this](int) { ApplyEnabling(); });
  OnUserChoice(lists_[1], [this](int) { FillIdCodes(); });
  // Only a user choice updates idCode_. A refill that finds no match leaves it unchanged, so
  // switching back to the earlier type selects that code again.
  OnUserChoice(lists_[2], [this](int value) { idCode_ = value; });
  connect(autoDetect_, &QCheckBox::toggled, this, [this] { ApplyEnabling(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Focus given to the window goes to the alarm-mode list.
  setFocusProxy(lists_[0]);
}

void FrmAlert::FillIdCodes() {
  // Refills Combo1(2) for the code type now shown and selects idCode_ in it.
  FillChoices(lists_[2], rules_.IdCodes(ChosenValue(lists_[1])));
  SelectValue(lists_[2], idCode_, -1);
}

void FrmAlert::ApplyEnabling() {
  const AlertEnabling e = AlertRules::Enabling(ChosenValue(lists_[0]), ChosenValue(lists_[6]),
                                               autoDetect_->isChecked());
  lists_[3]->setEnabled(e.alarmTime);
  // The identity lists and the transmit and receive times share one flag; Combo1(7) and Combo1(8)
  // share another. The lone-worker lists follow their flag even while their frame is hidden.
  for (int i : {1, 2, 4, 5}) lists_[i]->setEnabled(e.idAndTimes);
  lists_[7]->setEnabled(e.emergencyChannel);
  lists_[8]->setEnabled(e.emergencyChannel);
  loneWorker_[0]->setEnabled(e.loneWorkerTimes);
  loneWorker_[1]->setEnabled(e.loneWorkerTimes);
}

AlertForm FrmAlert::Collect() const {
  AlertForm f;
  // Combo1(7) is not read, since it holds no setting. The hidden lone-worker lists are read like
  // the others, so their values are saved along with the rest.
  f.alarmMode = ChosenValue(lists_[0]);
  f.idCodeType = ChosenValue(lists_[1]);
  f.idCodeNumber = ChosenValue(lists_[2], -1);
  f.alarmTime = ChosenValue(lists_[3], 1);
  f.alarmTxTime = ChosenValue(lists_[4], 1);
  f.alarmRxTime = ChosenValue(lists_[5], 1);
  f.channelSelect = ChosenValue(lists_[6]);
  f.emergencyChannel = ChosenValue(lists_[8], 0);
  f.alarmCycle = ChosenValue(lists_[9]);
  f.autoDetect = autoDetect_->isChecked();
  f.preAlertTime = ChosenValue(loneWorker_[0], 1);
  f.loneWorkerTime = ChosenValue(loneWorker_[1], 5);
  return f;
}

bool FrmAlert::Save() {
  // rules_.Save reports nothing back, so the window never refuses OK.
  rules_.Save(Collect());
  return true;
}

void FrmAlert::CommitTo(ProgramState& state) const {
  state.Config().alert = rules_.Settings();
}

}  // namespace krv
