/*
 * A modal dialog that writes, reads or scans several radios at once, one serial port per table
 * row. A timer adds a row for each newly listed port every second. Scan, Read and Start each
 * gather the ticked ports, build a FleetSettings and a TransferOptions, and pass them to RunPorts.
 * RunPorts makes one Session and one PortLink per port, then starts them all. The Session's
 * callbacks find a port's row by its device string and update its cells; when every transfer has
 * ended, OnFinished re-enables the buttons and writes a summary. Closing is refused while a run is
 * going.
 */
#include "ui/fleet/FrmFleet.h"

#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/bilingual_text.h"
#include "app/message_table.h"
#include "exchange/fleet_session.h"
#include "link/qt/qt_serial_link.h"
#include "link/qt/qt_step_timer.h"
#include "link/qt/serial_port_list.h"
#include "ui/editors/small_window.h"
#include "ui/main/file_dialogs.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Milliseconds between port rescans, so RescanPorts runs once a second until done() stops the
// timer.
constexpr int kRescanMs = 1000;

// Column indexes of the table; kColumns (7) is the column count and the size of kColumnTexts,
// whose entries must follow this order.
enum Column { kPort, kCable, kState, kProgress, kSerial, kRow, kResult, kColumns };

// clang-format off
constexpr BilingualText kTitle = {"Program several radios", "批量写频"};
// Header texts indexed by Column; ApplyTexts passes them to the table in this order.
constexpr BilingualText kColumnTexts[kColumns] = {
    {"Port", "端口"}, {"Cable", "数据线"}, {"State", "状态"}, {"Progress", "进度"},
    {"Serial number", "序列号"}, {"Values row", "数值行"}, {"Result", "结果"}};
constexpr BilingualText kValuesLabel = {"Values file (CSV):", "数值文件 (CSV):"};
constexpr BilingualText kNumberLabel = {"Counting field (PATH=START):", "递增字段 (路径=起始值):"};
constexpr BilingualText kLogLabel = {"Log file (CSV):", "记录文件 (CSV):"};
constexpr BilingualText kVerify = {"&Verify after writing", "写入后校验(&V)"};
constexpr BilingualText kWatch = {"&Watch for the next radio", "等待下一台对讲机(&W)"};
constexpr BilingualText kStart = {"&Start", "开始(&S)"};
constexpr BilingualText kScan = {"Sc&an", "扫描(&A)"};
constexpr BilingualText kRead = {"&Read", "读取(&R)"};
constexpr BilingualText kReadFolderLabel = {"Read into folder:", "读取到文件夹:"};
constexpr BilingualText kNoReadFolder = {"Choose an existing folder to read the radios into.",
                                         "请选择一个已有的文件夹用于保存读取的对讲机数据。"};
constexpr BilingualText kDeviceLabel = {"Other port (device path):", "其他端口 (设备路径):"};
constexpr BilingualText kAddPort = {"A&dd", "添加(&D)"};
// %1 is the model and %2 the firmware, both filled in by OnRadioScanned.
constexpr BilingualText kFound = {"found: model %1, firmware %2", "已找到：机型 %1，固件 %2"};
constexpr BilingualText kReadSummary = {"%1 radio(s) read, %2 failed", "已读取 %1 台，失败 %2 台"};
constexpr BilingualText kScanSummary = {"%1 radio(s) found, %2 failed", "找到 %1 台，失败 %2 台"};
constexpr BilingualText kStop = {"S&top", "停止(&T)"};
constexpr BilingualText kClose = {"&Close", "关闭(&C)"};
constexpr BilingualText kNoPort = {"Tick the ports with a radio first.", "请先勾选连接对讲机的端口。"};
// OnFinished fills these in order: written in total (written, verified and unverified added
// together), verified, failed, partly written, skipped.
constexpr BilingualText kSummary = {
    "%1 radio(s) written (%2 verified), %3 failed, %4 partly written, %5 skipped",
    "已写入 %1 台（已校验 %2 台），失败 %3 台，部分写入 %4 台，跳过 %5 台"};
constexpr BilingualText kRunning = {"Stop the radios being written first.", "请先停止正在写入的对讲机。"};
// clang-format on

struct PhaseText {
  TransferPhase phase;
  BilingualText text;
};
// OnRowChanged searches this list for the transfer's phase; a phase not listed leaves the State
// cell's text as it was.
constexpr PhaseText kPhases[] = {
    {TransferPhase::Waiting, {"waiting", "等待"}},
    {TransferPhase::Identifying, {"identifying", "识别中"}},
    {TransferPhase::Writing, {"writing", "写入中"}},
    {TransferPhase::Verifying, {"verifying", "校验中"}},
    {TransferPhase::Reading, {"reading", "读取中"}},
    {TransferPhase::Ended, {"ended", "结束"}},
};

struct ResultText {
  RadioResult result;
  BilingualText text;
};
// OnRadioReported searches this list for the result; None and any result not listed give empty
// text, to which a reason may still be appended.
constexpr ResultText kResults[] = {
    {RadioResult::None, {"", ""}},
    {RadioResult::Written, {"written", "已写入"}},
    {RadioResult::Verified, {"verified", "已校验"}},
    {RadioResult::Read, {"read", "已读取"}},
    {RadioResult::Failed, {"failed", "失败"}},
    {RadioResult::PartlyWritten, {"partly written", "部分写入"}},
    {RadioResult::Unverified, {"written, not verified", "已写入，未校验"}},
};

}  // namespace

// The fleet's rules, reporting into the table.
class FrmFleet::Session : public FleetSession {
 public:
  // The session keeps a reference to the window that owns it through session_, so the window
  // outlives every callback made through that reference.
  Session(FrmFleet& window, FleetSettings settings)
      : FleetSession(std::move(settings)), window_(window) {}

 protected:
  void OnProgress(RadioTransfer& t) override { window_.OnRowChanged(t); }
  void OnRadioReported(RadioTransfer& t, RadioResult result, const std::string& reason) override {
    window_.OnRadioReported(t, result, reason);
  }
  void OnRadioScanned(RadioTransfer& t) override { window_.OnRadioScanned(t); }
  // OnFinished is posted to the event loop, so it runs after the session's own call has returned;
  // with the window as context, the call is dropped if the window is gone.
  void OnAllEnded() override {
    QTimer::singleShot(0, &window_, [w = &window_] { w->OnFinished(); });
  }

 private:
  FrmFleet& window_;
};

// One per port of a run, owned by links_. Members are destroyed in reverse order, so transfer goes
// before the step timer and the port it refers to.
struct FrmFleet::PortLink {
  QtSerialLink port;
  std::unique_ptr<QtStepTimer> step;
  std::unique_ptr<RadioTransfer> transfer;
};

FrmFleet::FrmFleet(const ProgramState& document, UserDialogs& dialogs, QWidget* parent,
                   SerialPortLister listPorts)
    : QDialog(parent), document_(document), dialogs_(dialogs), listPorts_(std::move(listPorts)) {
  setObjectName(QStringLiteral("FrmFleet"));
  InstallManualHelp(this, document, dialogs, objectName());
  setModal(true);
  setSizeGripEnabled(true);
  // With no lister given, the system's serial ports are listed; a caller can pass its own lister
  // instead.
  if (!listPorts_) listPorts_ = ListSystemSerialPorts;
  setMinimumWidth(TwipsToPixels(11000, this));

  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("tblFleet"));
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  values_ = new QLineEdit(this);
  values_->setObjectName(QStringLiteral("txtValues"));
  number_ = new QLineEdit(this);
  number_->setObjectName(QStringLiteral("txtNumber"));
  number_->setPlaceholderText(QStringLiteral("DtmfSettings.selfId=101"));
  log_ = new QLineEdit(this);
  log_->setObjectName(QStringLiteral("txtLog"));
  verify_ = new QCheckBox(this);
  verify_->setObjectName(QStringLiteral("chkVerify"));
  verify_->setChecked(true);  // every write is read back unless the dealer says otherwise
  watch_ = new QCheckBox(this);
  watch_->setObjectName(QStringLiteral("chkWatch"));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("lblSummary"));
  device_ = new QLineEdit(this);
  device_->setObjectName(QStringLiteral("txtDevice"));
  device_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, COM12"));
  readFolder_ = new QLineEdit(this);
  readFolder_->setObjectName(QStringLiteral("txtReadFolder"));
  auto* browseFolder = new QPushButton(QStringLiteral("..."), this);
  browseFolder->setObjectName(QStringLiteral("cmdReadFolder"));
  auto* addPort = new QPushButton(this);
  addPort->setObjectName(QStringLiteral("cmdAddPort"));
  start_ = MakeButton(QStringLiteral("cmdStart"), this);
  scan_ = MakeButton(QStringLiteral("cmdScan"), this);
  read_ = MakeButton(QStringLiteral("cmdRead"), this);
  stop_ = MakeButton(QStringLiteral("cmdStop"), this);
  close_ = MakeButton(QStringLiteral("cmdClose"), this);
  stop_->setEnabled(false);

  auto* browseValues = new QPushButton(QStringLiteral("..."), this);
  browseValues->setObjectName(QStringLiteral("cmdValues"));
  auto* browseLog = new QPushButton(QStringLiteral("..."), this);
  browseLog->setObjectName(QStringLiteral("cmdLog"));
  // Puts an edit and its button side by side in a row without margins, so the pair fills one field
  // cell of the grid.
  const auto withButton = [this](QLineEdit* edit, QPushButton* button) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
  };
  // ApplyTexts looks these label names up again with findChild, so a name changed here must change
  // there too, or findChild returns null.
  auto* grid = MakeFieldGrid(this);
  AddFieldRow(grid, 0, QStringLiteral("lblValues"), withButton(values_, browseValues));
  AddFieldRow(grid, 1, QStringLiteral("lblNumber"), number_);
  AddFieldRow(grid, 2, QStringLiteral("lblLog"), withButton(log_, browseLog));
  AddFieldRow(grid, 3, QStringLiteral("lblDevice"), withButton(device_, addPort));
  AddFieldRow(grid, 4, QStringLiteral("lblReadFolder"), withButton(readFolder_, browseFolder));
  grid->addWidget(verify_, 5, 1);
  grid->addWidget(watch_, 6, 1);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(grid);
  layout->addWidget(summary_);
  layout->addLayout(MakeButtonRow({scan_, read_, start_, stop_, close_}));

  // One CSV filter, shared by the values browse button and the log browse button.
  const QString csvFilter = FileFilter(QStringLiteral("CSV"), QStringLiteral("csv"));
  connect(browseValues, &QPushButton::clicked, this, [this, csvFilter] {
    const QString file = QtFileDialogs().OpenFileName(this, csvFilter);
    if (!file.isEmpty()) values_->setText(file);
  });
  connect(browseLog, &QPushButton::clicked, this, [this, csvFilter] {
    // An existing log is appended to, never replaced: no overwrite question.
    const QString file = QFileDialog::getSaveFileName(this, {}, log_->text(), csvFilter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (!file.isEmpty()) log_->setText(file);
  });
  // A blank or whitespace-only entry is ignored; the field is cleared once the device has been
  // added.
  connect(addPort, &QPushButton::clicked, this, [this] {
    const QString device = device_->text().trimmed();
    if (device.isEmpty()) return;
    AddPort(device);
    device_->clear();
  });
  connect(start_, &QPushButton::clicked, this, [this] { StartFleet(); });
  connect(scan_, &QPushButton::clicked, this, [this] { ScanPorts(); });
  connect(read_, &QPushButton::clicked, this, [this] { ReadPorts(); });
  connect(browseFolder, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, {}, readFolder_->text());
    if (!folder.isEmpty()) readFolder_->setText(folder);
  });
  connect(stop_, &QPushButton::clicked, this, [this] { StopFleet(); });
  connect(close_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  // Parented to the dialog, so it is deleted with it; done() stops it when the dialog closes.
  rescan_ = new QTimer(this);
  connect(rescan_, &QTimer::timeout, this, [this] { RescanPorts(); });
  rescan_->start(kRescanMs);
  ApplyTexts();
  // The first rescan runs at once, so the ports are listed before the timer's first second has
  // passed.
  RescanPorts();
}

// The transfers are stopped before the port links they use are destroyed.
FrmFleet::~FrmFleet() {
  if (session_) session_->StopAll();
  links_.clear();
}

void FrmFleet::ApplyTexts() {
  const int language = document_.LanguageIndex;
  auto text = [language](const BilingualText& t) { return FromUtf8(Pick(t, language)); };
  setWindowTitle(text(kTitle));
  QStringList headers;
  for (const auto& column : kColumnTexts) headers << text(column);
  table_->setHorizontalHeaderLabels(headers);
  findChild<QLabel*>(QStringLiteral("lblValues"))->setText(text(kValuesLabel));
  findChild<QLabel*>(QStringLiteral("lblNumber"))->setText(text(kNumberLabel));
  findChild<QLabel*>(QStringLiteral("lblLog"))->setText(text(kLogLabel));
  verify_->setText(text(kVerify));
  watch_->setText(text(kWatch));
  start_->setText(text(kStart));
  scan_->setText(text(kScan));
  read_->setText(text(kRead));
  findChild<QLabel*>(QStringLiteral("lblReadFolder"))->setText(text(kReadFolderLabel));
  findChild<QLabel*>(QStringLiteral("lblDevice"))->setText(text(kDeviceLabel));
  findChild<QPushButton*>(QStringLiteral("cmdAddPort"))->setText(text(kAddPort));
  stop_->setText(text(kStop));
  close_->setText(text(kClose));
}

// Matches on the device string stored under Qt::UserRole of the port cell, not on the shown text;
// returns -1 when no row has it, and every callback then leaves the table alone.
int FrmFleet::RowOf(const QString& port) const {
  for (int row = 0; row < table_->rowCount(); ++row)
    if (table_->item(row, kPort)->data(Qt::UserRole).toString() == port) return row;
  return -1;
}

// A device that already has a row gets no second one; a true ticked only ticks it and never
// unticks it. A new row gets an item in every column, so later item(row, column) calls never
// return null.
void FrmFleet::AddPort(const QString& device, const QString& cable, bool ticked) {
  if (const int row = RowOf(device); row >= 0) {
    if (ticked) table_->item(row, kPort)->setCheckState(Qt::Checked);
    return;
  }
  const int row = table_->rowCount();
  table_->insertRow(row);
  auto* port = new QTableWidgetItem(device);
  port->setData(Qt::UserRole, device);
  port->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  port->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  table_->setItem(row, kPort, port);
  for (int column = kCable; column < kColumns; ++column)
    table_->setItem(row, column, new QTableWidgetItem);
  table_->item(row, kCable)->setText(cable);
}

// New cables appear as they are plugged in; a port that went away keeps its
// row (its result stays readable).
void FrmFleet::RescanPorts() {
  // The location is preferred; when it is empty, the name is the device string, and it is the
  // row's key from then on.
  for (const SerialPortEntry& entry : listPorts_()) {
    const QString device = FromUtf8(entry.location.empty() ? entry.name : entry.location);
    if (RowOf(device) >= 0) continue;
    // Unticked: a built-in port without a radio is never tried by itself.
    AddPort(device, FromUtf8(SerialPortDetails(entry)), false);
  }
}

bool FrmFleet::Running() const {
  return session_ && session_->Running();
}

// Gathers the device strings of the checked rows in table order.
std::vector<std::string> FrmFleet::TickedPorts() const {
  std::vector<std::string> ports;
  for (int row = 0; row < table_->rowCount(); ++row)
    if (table_->item(row, kPort)->checkState() == Qt::Checked)
      ports.push_back(ToUtf8(table_->item(row, kPort)->data(Qt::UserRole).toString()));
  // Nothing ticked: said once, for Scan, Read and Start alike.
  if (ports.empty()) dialogs_.ShowMessage(Pick(kNoPort, document_.LanguageIndex));
  return ports;
}

// A scan writes nothing and gets no log file or read folder; only the password is passed on with
// the options.
bool FrmFleet::ScanPorts() {
  if (Running()) return false;
  const std::vector<std::string> ports = TickedPorts();
  if (ports.empty()) return false;
  FleetSettings settings;
  settings.write = false;
  settings.scan = true;
  TransferOptions options;
  options.write = false;
  options.password = document_.EnteredPassword;
  return RunPorts(ports, std::move(settings), options);
}

bool FrmFleet::ReadPorts() {
  if (Running()) return false;
  const int language = document_.LanguageIndex;
  const std::vector<std::string> ports = TickedPorts();
  if (ports.empty()) return false;
  const QString folder = readFolder_->text().trimmed();
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be checked counts as no folder.
  if (folder.isEmpty() || !std::filesystem::is_directory(ToPath(folder), error)) {
    dialogs_.ShowMessage(Pick(kNoReadFolder, language));
    return false;
  }
  // Anything but Ok cancels the read before any port is opened.
  if (dialogs_.Ask(MessageText(Msg::ReadQuestion, language), MessageButtons::OkCancel,
                   MessageIcon::Question) != MessageAnswer::Ok)
    return false;
  FleetSettings settings;
  settings.write = false;
  settings.readFolder = ToUtf8(folder);
  if (!log_->text().trimmed().isEmpty()) settings.logFile = ToUtf8(log_->text().trimmed());
  TransferOptions options;
  options.write = false;
  options.password = document_.EnteredPassword;
  return RunPorts(ports, std::move(settings), options);
}

void FrmFleet::OnRadioScanned(RadioTransfer& t) {
  const int row = RowOf(FromUtf8(t.PortName()));
  if (row < 0) return;
  table_->item(row, kSerial)->setText(FromBytes(t.Serial()));
  table_->item(row, kResult)
      ->setText(FromUtf8(Pick(kFound, document_.LanguageIndex))
                    .arg(FromBytes(t.Model()), FromBytes(t.Firmware())));
}

// Checks run in order: values file opened and parsed, counting field parsed, every values row
// checked, warnings gathered, then the user's confirmation. Any failure shows a message and
// returns false with nothing started.
bool FrmFleet::StartFleet() {
  if (Running()) return false;
  const int language = document_.LanguageIndex;
  const std::vector<std::string> ports = TickedPorts();
  if (ports.empty()) return false;
  FleetSettings settings;
  settings.write = true;
  settings.watch = watch_->isChecked();
  if (!log_->text().trimmed().isEmpty()) settings.logFile = ToUtf8(log_->text().trimmed());
  std::string error;
  const QString valuesFile = values_->text().trimmed();
  if (!valuesFile.isEmpty()) {
    QFile file(valuesFile);
    if (!file.open(QIODevice::ReadOnly)) {
      // The file error text and the path are joined by CR LF, so the path stands on its own line.
      dialogs_.ShowMessage(MessageText(Msg::FileError, language) + "\r\n" + ToUtf8(valuesFile));
      return false;
    }
    const QByteArray bytes = file.readAll();
    settings.plan.values = ParseFleetValues(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
    // ParseFleetValues returns an empty value on failure and puts its reason in error, which is
    // shown after the file's path.
    if (!settings.plan.values) {
      dialogs_.ShowMessage(ToUtf8(valuesFile) + ": " + error);
      return false;
    }
  }
  if (!number_->text().trimmed().isEmpty()) {
    const auto number = ParseFleetNumber(ToUtf8(number_->text().trimmed()), error);
    if (!number) {
      dialogs_.ShowMessage(error);
      return false;
    }
    // Only one counting field can come from the dialog, so numbers holds zero or one entry.
    settings.plan.numbers.push_back(*number);
  }
  // Every values row is checked before any radio is touched.
  if (const auto refusal = settings.plan.FirstRefusal(document_, ToUtf8(valuesFile))) {
    dialogs_.ShowMessage(*refusal);
    return false;
  }
  // Channels the values store where a write does not reach, named in the question.
  std::string question;
  // Each warning takes its own line, and the write question comes last.
  for (const std::string& warning : settings.plan.Warnings(document_, ToUtf8(valuesFile)))
    question += warning + "\r\n";
  question += MessageText(Msg::WriteQuestion, language);
  if (dialogs_.Ask(question, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
    return false;

  TransferOptions options;
  options.write = true;
  // Watch is copied from settings, so transfers and session agree on waiting for the next radio.
  options.verify = verify_->isChecked();
  options.watch = settings.watch;
  options.password = document_.EnteredPassword;
  return RunPorts(ports, std::move(settings), options);
}

// Shared by scan, read and write runs. scanning_ and reading_ choose the summary in OnFinished: a
// scan sets scanning_; write false with scan false is a read; a write sets neither.
bool FrmFleet::RunPorts(const std::vector<std::string>& ports, FleetSettings settings,
                        const TransferOptions& options) {
  scanning_ = settings.scan;
  reading_ = !settings.write && !settings.scan;
  // The previous run's links are dropped before a new session is made.
  links_.clear();
  session_ = std::make_unique<Session>(*this, std::move(settings));
  // A log file that cannot be used stops the run before any port is touched; resetting session_
  // keeps Running() false.
  if (const auto problem = session_->LogProblem()) {
    session_.reset();
    dialogs_.ShowMessage(*problem);
    return false;
  }
  // The session loads its log before the first transfer is added or started.
  session_->LoadLog();
  for (const std::string& port : ports) {
    auto link = std::make_unique<PortLink>();
    PortLink* raw = link.get();
    // The raw pointer stays valid because the timer is owned by the same link; transfer is set on
    // the next line, and the lambda reads it only when called.
    link->step = std::make_unique<QtStepTimer>([raw] { raw->transfer->OnStepTimer(); });
    link->transfer = std::make_unique<RadioTransfer>(document_, port, link->port, link->port,
                                                     *link->step, *session_, options);
    // Events from the port go to the transfer's link.
    link->port.SetEventSink(&link->transfer->Link());
    session_->AddTransfer(*link->transfer);
    // The ports came from ticked rows, and rows are never removed, so the row is found.
    const int row = RowOf(FromUtf8(port));
    // Clears state, progress, serial, values row and result, with their colours; port and cable
    // stay.
    for (int column = kState; column < kColumns; ++column) {
      table_->item(row, column)->setText({});
      table_->item(row, column)->setData(Qt::BackgroundRole, {});
      table_->item(row, column)->setData(Qt::ForegroundRole, {});
    }
    links_.push_back(std::move(link));
  }
  summary_->clear();
  start_->setEnabled(false);
  scan_->setEnabled(false);
  read_->setEnabled(false);
  stop_->setEnabled(true);
  // Close is disabled while running; done() also refuses, which covers Escape and the window's
  // close button.
  close_->setEnabled(false);
  // Started only after every transfer has been added and every row cleared.
  session_->StartAll();
  return true;
}

void FrmFleet::StopFleet() {
  if (session_) session_->StopAll();
}

void FrmFleet::OnRowChanged(RadioTransfer& t) {
  const int row = RowOf(FromUtf8(t.PortName()));
  if (row < 0) return;
  const int language = document_.LanguageIndex;
  for (const auto& p : kPhases)
    if (p.phase == t.Phase()) table_->item(row, kState)->setText(FromUtf8(Pick(p.text, language)));
  // Progress shows only while writing or verifying, e.g. "42%"; other phases empty the cell.
  const bool moving = t.Phase() == TransferPhase::Writing || t.Phase() == TransferPhase::Verifying;
  table_->item(row, kProgress)
      ->setText(moving ? QStringLiteral("%1%").arg(t.Percent()) : QString());
  if (t.Phase() == TransferPhase::Writing || t.Phase() == TransferPhase::Reading) {
    // A new radio on the port: the previous radio's result goes.
    QTableWidgetItem* result = table_->item(row, kResult);
    // At 0% of a new write or read, a result left from the previous radio on this port is cleared;
    // later percentages leave the cell alone.
    if (!result->text().isEmpty() && t.Percent() == 0) {
      result->setText({});
      result->setToolTip({});
      result->setData(Qt::BackgroundRole, {});
      result->setData(Qt::ForegroundRole, {});
    }
  }
  if (t.Phase() != TransferPhase::Waiting && t.Phase() != TransferPhase::Ended) {
    table_->item(row, kSerial)->setText(FromBytes(t.Serial()));
    // The row and the values it gives.
    const int valuesRow = session_ ? session_->RowOf(t) : 0;
    const QString values = session_ ? FromUtf8(session_->ValuesOf(t)) : QString();
    // For example, row 3 with values "a,b" shows "3: a,b"; row 0 or empty values shows the values
    // alone.
    table_->item(row, kRow)->setText(valuesRow > 0 && !values.isEmpty()
                                         ? QStringLiteral("%1: %2").arg(valuesRow).arg(values)
                                         : values);
    table_->item(row, kRow)->setToolTip(values);
  }
}

void FrmFleet::OnRadioReported(RadioTransfer& t, RadioResult result, const std::string& reason) {
  const int row = RowOf(FromUtf8(t.PortName()));
  if (row < 0) return;
  const int language = document_.LanguageIndex;
  QString text;
  for (const auto& r : kResults)
    if (r.result == result) text = FromUtf8(Pick(r.text, language));
  if (!reason.empty()) text += QStringLiteral(": ") + FromUtf8(reason);
  // The serial is set again here, so it shows even when no progress call came in between.
  table_->item(row, kSerial)->setText(FromBytes(t.Serial()));
  table_->item(row, kResult)->setText(text);
  table_->item(row, kResult)->setToolTip(text);
  // Failed and partly written radios stand out from the rest.
  const bool bad = result == RadioResult::Failed || result == RadioResult::PartlyWritten;
  QTableWidgetItem* cell = table_->item(row, kResult);
  if (bad) {
    // Light red for failed, light amber for partly written; the other results clear both colours
    // back to the palette's.
    cell->setBackground(result == RadioResult::Failed ? QColor(0xF8, 0xD0, 0xD0)
                                                      : QColor(0xF8, 0xE4, 0xC0));
    cell->setForeground(QColor(Qt::black));  // readable on a dark palette too
  } else {
    cell->setData(Qt::BackgroundRole, {});
    cell->setData(Qt::ForegroundRole, {});
  }
}

void FrmFleet::OnFinished() {
  // No session means nothing was run, so the buttons and the summary are left as they are.
  if (!session_) return;
  start_->setEnabled(true);
  scan_->setEnabled(true);
  read_->setEnabled(true);
  stop_->setEnabled(false);
  close_->setEnabled(true);
  if (scanning_ || reading_) {
    // A scan counts the radios scanned and a read the successes; both add the failures.
    summary_->setText(
        FromUtf8(Pick(scanning_ ? kScanSummary : kReadSummary, document_.LanguageIndex))
            .arg(scanning_ ? session_->Scanned() : session_->Succeeded())
            .arg(session_->Failed()));
    return;
  }
  // For example, 3 written, 2 verified and 1 unverified show 6 written and 2 verified.
  summary_->setText(FromUtf8(Pick(kSummary, document_.LanguageIndex))
                        .arg(session_->Count(RadioResult::Written) +
                             session_->Count(RadioResult::Verified) +
                             session_->Count(RadioResult::Unverified))
                        .arg(session_->Count(RadioResult::Verified))
                        .arg(session_->Count(RadioResult::Failed))
                        .arg(session_->Count(RadioResult::PartlyWritten))
                        .arg(session_->Skipped()));
}

// Escape, the close button and Close all end here; while a run is going, only a message is shown
// and the dialog stays open.
void FrmFleet::done(int result) {
  if (Running()) {
    dialogs_.ShowMessage(Pick(kRunning, document_.LanguageIndex));
    return;
  }
  rescan_->stop();
  QDialog::done(result);
}

}  // namespace krv
