/*
 * Runs a fleet over the transfers in transfers_. For each radio a transfer finds, OnRadioFound
 * picks a row of the plan and applies its changes to the radio's state. OnRadioDone then counts
 * the result, records it in the ledger and appends it to the log. RowFor and RowsLeft read the
 * shared ledger_, given_ (rows kept or taken per serial) and busy_ (each transfer's row in hand),
 * so a row another radio holds or has in hand is not handed out. LoadLog belongs before StartAll,
 * because it resets given_ to the log's kept rows.
 */
#include "exchange/fleet_session.h"

#include <filesystem>
#include <fstream>

#include "base/atomic_file.h"
#include "base/path_text.h"
#include "base/user_dialogs.h"
#include "exchange/backups.h"
#include "files/data_file.h"

namespace krv {

namespace fs = std::filesystem;

FleetSession::FleetSession(FleetSettings settings) : settings_(std::move(settings)) {}

// Three things must hold: the path is not a folder, its folder (the current one for a bare name)
// exists, and the file opens for appending. Append mode creates a missing file empty, so Log later
// sees it as fresh and writes the header.
std::optional<std::string> FleetSession::LogProblem() const {
  if (!settings_.logFile) return std::nullopt;
  const fs::path log = PathFromText(*settings_.logFile);
  std::error_code error;
  if (fs::is_directory(log, error)) return "the log " + *settings_.logFile + " is a folder";
  const fs::path folder = log.has_parent_path() ? log.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error))
    return "cannot write the log " + *settings_.logFile + ": its folder " + PathText(folder) +
           " does not exist";
  // Opened to append and closed again: nothing is written to it yet.
  std::ofstream out(log, std::ios::app | std::ios::binary);
  if (!out) return "cannot write the log " + *settings_.logFile;
  return std::nullopt;
}

// Without a log setting neither map changes. When reading the file gives nothing, the ledger stays
// as it was and given_ still takes its kept rows, which RowFor then reserves for the radios that
// failed on them.
void FleetSession::LoadLog() {
  if (!settings_.logFile) return;
  if (const auto bytes = ReadWholeFile(PathFromText(*settings_.logFile)))
    ledger_ = ReadFleetLedger(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
        settings_.plan);
  given_ = ledger_.kept;  // rows of radios that failed wait for them
}

void FleetSession::StartAll() {
  // running_ is set before any Start, so an end reported while starting counts down from the full
  // number; with no transfers, OnAllEnded comes at once.
  running_ = transfers_.size();
  for (RadioTransfer* t : transfers_) t->Start();
  if (running_ == 0) OnAllEnded();
}

void FleetSession::StopAll() {
  for (RadioTransfer* t : transfers_) t->Stop();
}

std::string FleetSession::ValuesOf(const RadioTransfer& transfer) const {
  const auto it = values_.find(&transfer);
  return it == values_.end() ? std::string() : it->second;
}

int FleetSession::RowOf(const RadioTransfer& transfer) const {
  const auto it = rows_.find(&transfer);
  return it == rows_.end() ? 0 : it->second;
}

std::string FleetSession::Summary() const {
  if (settings_.scan)
    return std::to_string(scanned_) + " radio(s) found, " + std::to_string(Failed()) + " failed";
  if (!settings_.write)
    return std::to_string(Count(RadioResult::Read)) + " radio(s) read, " +
           std::to_string(Failed()) + " failed";
  return std::to_string(Count(RadioResult::Written) + Count(RadioResult::Verified) +
                        Count(RadioResult::Unverified)) +
         " radio(s) written (" + std::to_string(Count(RadioResult::Verified)) + " verified), " +
         std::to_string(Count(RadioResult::Failed)) + " failed, " +
         std::to_string(Count(RadioResult::PartlyWritten)) + " partly written, " +
         std::to_string(skipped_) + " skipped";
}

// Returns rows no written radio holds, rows in hand included, numbered from 1 with their file line
// and the serial each waits for, if any. Without a values file there are none.
std::vector<FleetSession::UnusedRow> FleetSession::UnusedRows() const {
  std::vector<UnusedRow> unused;
  if (!settings_.plan.values) return unused;
  const auto& rows = settings_.plan.values->rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (ledger_.holder.count(i)) continue;
    const auto kept = given_.find(i);
    unused.push_back({i + 1, rows[i].line, kept == given_.end() ? std::string() : kept->second});
  }
  return unused;
}

// Tries in order: the values row naming this serial, refused if taken, whatever its port. Next,
// the row this serial last got, if it is free for it, below the limit, and untied or for this port
// (any row when there are no values rows). Then rows for this port, then untied rows, both
// skipping held, given or in-hand rows. Example: first row for port A, second untied, third for
// serial S; an unknown radio on port B gets the second.
std::optional<std::size_t> FleetSession::RowFor(const std::string& serial, const std::string& port,
                                                std::string& why) const {
  const auto inHand = [this](std::size_t row) {
    for (const auto& [transfer, busyRow] : busy_)
      if (busyRow == row) return true;
    return false;
  };
  // Free for this radio: nobody else holds it, has it in hand or waits for it.
  const auto freeFor = [&](std::size_t row) {
    const auto holder = ledger_.holder.find(row);
    const auto given = given_.find(row);
    return !inHand(row) &&
           (holder == ledger_.holder.end() || (!serial.empty() && holder->second == serial)) &&
           (given == given_.end() || (!serial.empty() && given->second == serial));
  };
  const auto* rows = settings_.plan.values ? &settings_.plan.values->rows : nullptr;
  const auto limit = settings_.plan.RadioLimit();
  const auto fits = [&](std::size_t row, bool portRow) {
    if (!rows || row >= rows->size()) return !portRow;
    const FleetValueRow& r = (*rows)[row];
    if (!r.serial.empty()) return false;  // only for its radio, below
    return portRow ? r.port == port : r.port.empty();
  };
  if (rows && !serial.empty()) {
    for (std::size_t row = 0; row < rows->size(); ++row) {
      if ((*rows)[row].serial != serial) continue;
      if (freeFor(row)) return row;
      why = "its row (line " + std::to_string((*rows)[row].line) + ") is in use";
      return std::nullopt;
    }
  }
  if (!serial.empty()) {
    if (const auto own = ledger_.lastRow.find(serial); own != ledger_.lastRow.end()) {
      const std::size_t row = own->second;
      const bool ownsRow = rows && row < rows->size() && (*rows)[row].serial.empty() &&
                           ((*rows)[row].port.empty() || (*rows)[row].port == port);
      if ((ownsRow || !rows) && freeFor(row) && (!limit || row < *limit)) return row;
    }
  }
  for (const bool portRow : {true, false}) {
    for (std::size_t row = 0; !limit || row < *limit; ++row) {
      if (!fits(row, portRow)) {
        // In the port pass, rows past the values rows (or with none) never fit, so the pass ends
        // there.
        if (!rows || row >= rows->size()) break;
        continue;
      }
      if (!ledger_.holder.count(row) && !given_.count(row) && !inHand(row)) return row;
    }
  }
  why = "no values row left for this radio";
  return std::nullopt;
}

// Rows no radio holds or has in hand (one kept for a radio that failed counts).
bool FleetSession::RowsLeft() const {
  const auto limit = settings_.plan.RadioLimit();
  if (!limit) return true;
  for (std::size_t row = 0; row < *limit; ++row) {
    if (ledger_.holder.count(row)) continue;
    bool inHand = false;
    for (const auto& [transfer, busyRow] : busy_) inHand = inHand || busyRow == row;
    if (!inHand) return true;
  }
  return false;
}

// The row is marked in hand and stored as the serial's last row before the changes are applied,
// and the end check comes last, so this radio's row already counts as taken.
RadioDecision FleetSession::OnRadioFound(RadioTransfer& t) {
  // A transfer may find one radio after another; the previous radio's values and row must not show
  // for this one.
  values_.erase(&t);
  rows_.erase(&t);
  if (logFailed_) return {RadioDecision::Kind::EndPort, {}};
  if (settings_.scan) {
    ++scanned_;
    OnRadioScanned(t);
    return {RadioDecision::Kind::Skip, {}};
  }
  const std::string serial = FleetSerialKey(t.Serial());
  // Watching, a radio written before (in the log, or in this run) is left alone;
  // a blank serial number tells no radio apart.
  if (settings_.watch && !settings_.again && !serial.empty()) {
    if (const auto written = ledger_.written.find(serial); written != ledger_.written.end()) {
      ++skipped_;
      OnRadioSkipped(t, written->second);
      return {RadioDecision::Kind::Skip, {}};
    }
  }
  if (serial.empty()) {
    OnWarning(t.PortName() +
              ": the radio gives no serial number; the log cannot tell it from another radio");
  } else {
    // Only radios in hand are compared, so a serial written earlier in this run raises no warning
    // here.
    for (const auto& [other, row] : busy_)
      if (other != &t && other->Serial() == serial)
        OnWarning(t.PortName() + ": serial " + serial + " is also the radio's on port " +
                  other->PortName() + "; two radios share one serial number");
  }
  std::string reason;
  const auto found = RowFor(serial, t.PortName(), reason);
  if (!found) {
    // While watching, a radio that finds no row once every row is taken ends its port instead of
    // being refused.
    if (settings_.watch && !RowsLeft()) return {RadioDecision::Kind::EndPort, {}};
    return {RadioDecision::Kind::Refuse, reason};
  }
  const std::size_t row = *found;
  const auto changes = settings_.plan.ChangesFor(row, reason);
  if (!changes) return {RadioDecision::Kind::Refuse, reason};
  busy_[&t] = row;
  if (!serial.empty()) ledger_.lastRow[serial] = row;
  // Without values or numbers, RowOf stays 0, so the log's row cell is empty.
  if (settings_.plan.values || !settings_.plan.numbers.empty())
    rows_[&t] = static_cast<int>(row + 1);
  values_[&t] = DescribeChanges(*changes);
  const auto problems = ApplyFieldChanges(t.State(), *changes);
  if (!problems.empty())
    return {RadioDecision::Kind::Refuse, "values refused: " + DescribeProblem(problems.front())};
  if (settings_.write && !settings_.noBackup) {
    const BackupResult backup = BackupBeforeWrite(t.State());
    if (!backup.warning.empty()) OnWarning(backup.warning);
  }
  EndIdlePortsOnceValuesRunOut(nullptr);
  return {RadioDecision::Kind::Go, {}};
}

// A read radio whose file cannot be saved counts as failed. The row in hand goes to the ledger: if
// written, the serial (blank too) holds it; if not, a known serial keeps it in given_ for its
// return, and a blank serial leaves it free. Logging precedes the end check, so a log that has
// just failed already stops the waiting ports.
void FleetSession::OnRadioDone(RadioTransfer& t) {
  RadioResult result = t.Result();
  std::string reason = t.Reason();
  if (result == RadioResult::Read && !SaveRead(t, reason)) result = RadioResult::Failed;
  const bool written = result == RadioResult::Written || result == RadioResult::Verified ||
                       result == RadioResult::Unverified;
  ++counts_[result];
  const std::string serial = FleetSerialKey(t.Serial());
  if (const auto busy = busy_.find(&t); busy != busy_.end()) {
    const std::size_t row = busy->second;
    busy_.erase(busy);
    if (written) {
      ledger_.holder[row] = serial;
      given_[row] = serial;
    } else if (!serial.empty()) {
      given_[row] = serial;  // kept for this radio: it may come back
    }
  }
  // Hours and minutes come from FleetLogTime's fixed layout. While watching, OnRadioFound skips
  // this serial with this text.
  if (written && !serial.empty())
    ledger_.written[serial] = FleetLogTime().substr(11, 5) + " on port " + t.PortName();
  OnRadioReported(t, result, reason);
  Log(t, result, reason);
  EndIdlePortsOnceValuesRunOut(&t);
}

void FleetSession::OnTransferEnded(RadioTransfer& t) {
  // A transfer ending without a result gives up its row in hand. running_ is only counted down
  // while above zero, so OnAllEnded follows the last of the transfers StartAll counted.
  busy_.erase(&t);
  OnProgress(t);
  if (running_ > 0 && --running_ == 0) OnAllEnded();
}

// Watching, once every row is held or in hand (or the log can no longer be
// written): the ports without a radio in hand (and the one whose radio just
// finished) wait no longer.
void FleetSession::EndIdlePortsOnceValuesRunOut(RadioTransfer* justDone) {
  // Returns unless the log failed, or unless watching has no row left. In those cases, transfers
  // still Waiting and the one just done are stopped, while those with a radio in hand finish.
  if (!logFailed_ && (!settings_.watch || RowsLeft())) return;
  for (RadioTransfer* other : transfers_)
    if (other == justDone || other->Phase() == TransferPhase::Waiting) other->Stop();
}

// A read radio into FOLDER/<serial>.dat (and its channel file), with its backup.
bool FleetSession::SaveRead(RadioTransfer& t, std::string& reason) {
  if (!settings_.noBackup) {
    const BackupResult backup = BackupAfterRead(t.State(), t.Received());
    if (!backup.warning.empty()) OnWarning(backup.warning);
  }
  SilentDialogs dialogs;
  // Two radios of one run never share a file (an empty or repeated serial number).
  std::string stem = SerialFileStem(t.Serial());
  // A taken stem gets -2, -3 and so on: two radios without a serial save as unknown.dat and
  // unknown-2.dat.
  for (int n = 2; !savedStems_.insert(stem).second; ++n)
    stem = SerialFileStem(t.Serial()) + "-" + std::to_string(n);
  const fs::path file = PathFromText(settings_.readFolder) / (stem + ".dat");
  // On failure, SaveConfiguration's reason stands and OnRadioDone turns the result into failed; on
  // success, the reason names the file.
  if (!SaveConfiguration(t.State(), dialogs, file, &reason)) return false;
  reason = "saved as " + PathText(file);
  return true;
}

void FleetSession::Log(RadioTransfer& t, RadioResult result, const std::string& reason) {
  if (!settings_.logFile) return;
  const FleetLogEntry entry{FleetLogTime(),
                            t.PortName(),
                            t.Serial(),
                            t.Model(),
                            t.Firmware(),
                            ValuesOf(t),
                            RadioResultName(result),
                            reason,
                            static_cast<std::size_t>(RowOf(t))};
  std::error_code error;
  const fs::path logFile = PathFromText(*settings_.logFile);
  // The header goes first only when the file is missing or empty, as LogProblem leaves a new one;
  // each entry reopens the file to append.
  const bool fresh = !fs::exists(logFile, error) || fs::file_size(logFile, error) == 0;
  std::ofstream out(logFile, std::ios::app | std::ios::binary);
  if (fresh) out << FleetLogHeader();
  out << FleetLogLine(entry);
  out.flush();
  // Flushing makes a failed write show in the stream now. The flag is set once, so the warning
  // comes once. From then on, OnRadioFound ends each port and the end check stops the waiting
  // ones.
  if (!out && !logFailed_) {
    // A run without its record is stopped: the radios in hand finish.
    logFailed_ = true;
    OnWarning("cannot append to the log " + *settings_.logFile +
              "; no further radio is started, the radios in hand finish");
  }
}

}  // namespace krv
