#include "ui/editors/FrmComSet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "app/program_settings.h"
#include "link/qt/serial_port_list.h"
#include "ui/editors/small_window.h"
#include "ui/language_texts_qt.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

constexpr int kRescanMs = 1000;
constexpr int kFixedPortCount = 255;  // the fixed list COM1..COM255

// "COM" and the number where the system numbers its ports, else the name.
QString EntryText(const std::string& systemName) {
  const int number = ComPortNumber(systemName);
  return number > 0 ? QStringLiteral("COM%1").arg(number) : FromUtf8(systemName);
}

}  // namespace

// Every window takes the question interface; this one asks nothing.
FrmComSet::FrmComSet(ProgramState& state, UserDialogs& /*dialogs*/, QWidget* parent,
                     SerialPortLister listPorts)
    : QDialog(parent), state_(state), listPorts_(std::move(listPorts)) {
  setObjectName(QStringLiteral("FrmComSet"));
  setModal(true);
  if (!listPorts_) listPorts_ = SystemSerialPortNames;

  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("Combo1"));
  combo_->setEditable(true);  // a device path can be typed
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setMinimumWidth(TwipsToPixels(2400, this));
  auto* ok = MakeButton(QStringLiteral("CommandOK"), this);
  auto* cancel = MakeButton(QStringLiteral("CommandCancel"), this);
  ok->setDefault(true);

  auto* grid = MakeFieldGrid(this);
  auto* label = AddFieldRow(grid, 0, QStringLiteral("Label1"), combo_);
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

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("ReShowComPortTimer"));
  timer_->setInterval(kRescanMs);
  connect(timer_, &QTimer::timeout, this, &FrmComSet::ReShowComPortTimer_Timer);
  if (!state_.IsWindowsVista) timer_->start();  // the fixed list never changes

  connect(ok, &QPushButton::clicked, this, &FrmComSet::CommandOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList FrmComSet::PortEntries() const {
  QStringList entries;
  if (state_.IsWindowsVista) {
    for (int n = 1; n <= kFixedPortCount; ++n) entries << QStringLiteral("COM%1").arg(n);
    return entries;
  }
  for (const std::string& name : listPorts_()) entries << EntryText(name);
  return entries;
}

void FrmComSet::FillList(const QStringList& entries) {
  const QSignalBlocker quiet(combo_);
  combo_->clear();
  combo_->addItems(entries);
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
  const QStringList entries = PortEntries();
  if (entries == entries_) return;  // leaves an open list and the user's typing alone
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
}

void FrmComSet::CommandOK_Click() {
  ProgramSettings& settings = state_.settings;
  const std::string pick = ToUtf8(combo_->currentText().trimmed());
  if (pick.empty()) {
    // No port: the link has nothing to open; the file keeps the last choice.
    settings.comPort = 0;
    settings.portName.clear();
  } else if (const int number = ComPortNumber(pick); number > 0) {
    settings.comPort = static_cast<std::int16_t>(number);
    settings.portName.clear();  // the link then opens COMn
    WriteSettingValue(state_.paths, "comPort", std::to_string(number));
    WriteSettingValue(state_.paths, "portName", "");
  } else {
    settings.portName = pick;  // a system name or a device path; comPort stays
    WriteSettingValue(state_.paths, "portName", pick);
  }
  accept();
}

void FrmComSet::done(int result) {
  timer_->stop();
  QDialog::done(result);
}

}  // namespace krv
