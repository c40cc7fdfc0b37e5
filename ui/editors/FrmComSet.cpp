#include "ui/editors/FrmComSet.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "app/program_settings.h"
#include "link/qt/serial_port_list.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

constexpr int kRescanMs = 1000;
constexpr int kFixedPortCount = 255;  // the fixed list COM1..COM255
constexpr int kDetailsRole = Qt::UserRole + 1;

// The open list shows each port's details after its name; the field keeps the
// bare name, which is what OK saves.
class PortItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString details = index.data(kDetailsRole).toString();
    if (!details.isEmpty()) option->text += QStringLiteral("    ") + details;
  }
};

// "COM" and the number where the system numbers its ports, else the name.
QString EntryText(const std::string& systemName) {
  const int number = ComPortNumber(systemName);
  return number > 0 ? QStringLiteral("COM%1").arg(number) : FromUtf8(systemName);
}

}  // namespace

// Every window takes the question interface; this one asks nothing.
FrmComSet::FrmComSet(ProgramState& state, UserDialogs& dialogs, QWidget* parent,
                     SerialPortLister listPorts)
    : QDialog(parent), state_(state), listPorts_(std::move(listPorts)) {
  setObjectName(QStringLiteral("FrmComSet"));
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);
  if (!listPorts_) listPorts_ = ListSystemSerialPorts;
  setSizeGripEnabled(true);
  setMinimumWidth(TwipsToPixels(7200, this));  // room for by-id names

  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("Combo1"));
  combo_->setEditable(true);  // a device path can be typed
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setMinimumWidth(TwipsToPixels(2400, this));
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  combo_->setItemDelegate(new PortItemDelegate(combo_));
  details_label_ = new QLabel(this);
  details_label_->setObjectName(QStringLiteral("LabelDetails"));
  details_label_->setWordWrap(true);
  details_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);

  auto* grid = MakeFieldGrid(this);
  auto* label = AddFieldRow(grid, 0, QStringLiteral("Label1"), combo_);
  grid->addWidget(details_label_, 1, 1);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow({ok, cancel}));

  setWindowTitle(FromUtf8(LanguageText(state_, 1401)));
  label->setText(FromUtf8(LanguageText(state_, 1402)));
  SetOkCancelCaptions(this, state_);

  entries_ = PortEntries();
  FillList(entries_);
  SelectInitialPort();
  ShowDetails();
  connect(combo_, &QComboBox::currentTextChanged, this, &FrmComSet::ShowDetails);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("ReShowComPortTimer"));
  timer_->setInterval(kRescanMs);
  connect(timer_, &QTimer::timeout, this, &FrmComSet::ReShowComPortTimer_Timer);
  if (!state_.IsWindowsVista) timer_->start();  // the fixed list never changes

  connect(ok, &QPushButton::clicked, this, &FrmComSet::CommandOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The entries, with details_ filled in the same order.
QStringList FrmComSet::PortEntries() {
  QStringList entries;
  details_.clear();
  if (state_.IsWindowsVista) {
    for (int n = 1; n <= kFixedPortCount; ++n) entries << QStringLiteral("COM%1").arg(n);
    details_ = QStringList(entries.size(), QString());
    return entries;
  }
  for (const SerialPortEntry& port : listPorts_()) {
    entries << EntryText(port.name);
    details_ << FromUtf8(SerialPortDetails(port));
  }
  return entries;
}

void FrmComSet::FillList(const QStringList& entries) {
  const QSignalBlocker quiet(combo_);
  combo_->clear();
  combo_->addItems(entries);
  for (int i = 0; i < entries.size() && i < details_.size(); ++i) {
    combo_->setItemData(i, details_[i], kDetailsRole);
    combo_->setItemData(i, details_[i], Qt::ToolTipRole);
  }
  // The open list is as wide as its longest line.
  combo_->view()->setMinimumWidth(combo_->view()->sizeHintForColumn(0) +
                                  combo_->view()->verticalScrollBar()->sizeHint().width());
}

void FrmComSet::ShowDetails() {
  const int index = entries_.indexOf(combo_->currentText().trimmed());
  details_label_->setText(index >= 0 && index < details_.size() ? details_[index] : QString());
}

// An entry, or a text that is no entry (a typed path) kept as typed; an empty
// text selects nothing.
void FrmComSet::SelectEntry(const QString& text) {
  const QSignalBlocker quiet(combo_);
  const int index =
      text.isEmpty() ? -1 : combo_->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  combo_->setCurrentIndex(index);
  if (index < 0) combo_->setEditText(text);
}

void FrmComSet::SelectInitialPort() {
  const QString saved = FromUtf8(state_.settings.portName);
  const QString numbered = QStringLiteral("COM%1").arg(state_.settings.comPort);
  const QString first = entries_.isEmpty() ? QString() : entries_.first();
  if (!saved.isEmpty() && (entries_.contains(saved) || saved.startsWith(QLatin1Char('/'))))
    SelectEntry(saved);
  else if (saved.isEmpty() && entries_.contains(numbered))
    SelectEntry(numbered);
  else
    SelectEntry(first);
}

int FrmComSet::PortID() const {
  return ComPortNumber(ToUtf8(combo_->currentText().trimmed()));
}

// Ports plugged in or pulled out show up within a second. The pick stays while
// its port is listed, a typed path stays as typed, a vanished port gives way
// to the first one.
void FrmComSet::ReShowComPortTimer_Timer() {
  const QStringList oldDetails = details_;
  const QStringList entries = PortEntries();
  // Nothing changed: leaves an open list and the user's typing alone.
  if (entries == entries_ && details_ == oldDetails) return;
  const QString pick = combo_->currentText().trimmed();
  const bool typed = !pick.isEmpty() && !entries_.contains(pick);
  const int cursor = combo_->lineEdit()->cursorPosition();
  entries_ = entries;
  FillList(entries_);
  if (entries_.contains(pick) || typed) {
    SelectEntry(pick);
    combo_->lineEdit()->setCursorPosition(cursor);
  } else {
    SelectEntry(entries_.isEmpty() ? QString() : entries_.first());
  }
  ShowDetails();
}

void FrmComSet::CommandOK_Click() {
  ProgramSettings& settings = state_.settings;
  const std::string pick = ToUtf8(combo_->currentText().trimmed());
  if (pick.empty()) {
    // No port: the link has nothing to open; the file keeps the last choice.
    settings.comPort = 0;
    settings.portName.clear();
    settings.portChosen = false;
  } else if (const int number = ComPortNumber(pick); number > 0) {
    settings.comPort = static_cast<std::int16_t>(number);
    settings.portName.clear();  // the link then opens COMn
    WriteSettingValue(state_.paths, "comPort", std::to_string(number));
    WriteSettingValue(state_.paths, "portName", "");
  } else {
    settings.portName = pick;  // a system name or a device path; comPort stays
    WriteSettingValue(state_.paths, "portName", pick);
  }
  if (!pick.empty()) settings.portChosen = true;
  accept();
}

void FrmComSet::done(int result) {
  timer_->stop();
  QDialog::done(result);
}

}  // namespace krv
