/*
 * Runs the decisions of a fleet run as the TransferEvents of its transfers. The owner adds each
 * transfer, may load the log, then calls StartAll. For each radio a transfer finds, OnRadioFound
 * skips it, ends the port, refuses it or hands it the next plan index through started_.
 * OnRadioDone then saves a read, counts and logs the result. OnTransferEnded counts running_ down
 * to OnAllEnded. The values text and row number of each radio are kept per transfer pointer and
 * cleared when that transfer finds its next radio.
 */
#include "cli/fleet_session.h"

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

void FleetSession::LoadLog() {
  // A missing or unreadable log leaves logged_ empty, so no radio is skipped.
  if (!settings_.logFile) return;
  if (const auto bytes = ReadWholeFile(PathFromText(*settings_.logFile)))
    logged_ = LoggedSerials(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void FleetSession::StartAll() {
  // running_ holds the full count before any transfer starts; with no transfers nothing would ever
  // end, so OnAllEnded is called here.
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

RadioDecision FleetSession::OnRadioFound(RadioTransfer& t) {
  // A transfer may meet several radios; the entries of its previous radio must not stay with the
  // new one.
  values_.erase(&t);
  rows_.erase(&t);
  // Watching, a radio done before (in the log, or in this run) is left alone.
  if (settings_.watch && !settings_.again &&
      (logged_.count(t.Serial()) || done_.count(t.Serial()))) {
    OnRadioSkipped(t);
    return {RadioDecision::Kind::Skip, {}};
  }
  const auto limit = settings_.plan.RadioLimit();
  // Watching, once the values rows are used up the port ends quietly; not watching, ChangesFor
  // refuses the radio with "no values row left".
  if (settings_.watch && limit && started_ >= *limit) return {RadioDecision::Kind::EndPort, {}};
  std::string reason;
  const auto changes = settings_.plan.ChangesFor(started_, reason);
  if (!changes) return {RadioDecision::Kind::Refuse, reason};
  // started_ is advanced before the changes are applied, so a radio refused below still uses up
  // its row and counter values. Its row number (from 1) is started_ after the increment.
  ++started_;
  if (settings_.plan.values) rows_[&t] = static_cast<int>(started_);
  values_[&t] = DescribeChanges(*changes);
  const auto problems = ApplyFieldChanges(t.State(), *changes);
  if (!problems.empty())
    return {RadioDecision::Kind::Refuse, "values refused: " + DescribeProblem(problems.front())};
  if (settings_.write && !settings_.noBackup) {
    const BackupResult backup = BackupBeforeWrite(t.State());
    if (!backup.warning.empty()) OnWarning(backup.warning);
  }
  // Taking the last row must stop the ports still waiting; this transfer is busy with its radio,
  // so none is passed.
  EndIdlePortsOnceValuesRunOut(nullptr);
  return {RadioDecision::Kind::Go, {}};
}

void FleetSession::OnRadioDone(RadioTransfer& t) {
  RadioResult result = t.Result();
  std::string reason = t.Reason();
  // A read that cannot be saved counts as failed, with SaveRead's reason in place of the
  // transfer's.
  if (result == RadioResult::Read && !SaveRead(t, reason)) result = RadioResult::Failed;
  const bool ok = result == RadioResult::Written || result == RadioResult::Verified ||
                  result == RadioResult::Read;
  if (ok) {
    ++succeeded_;
    // done_ holds read radios too, so in this run a watched port skips a radio already read,
    // unlike the log, which records only writes.
    done_.insert(t.Serial());
  } else {
    ++failed_;
  }
  OnRadioReported(t, result, reason);
  Log(t, result, reason);
  EndIdlePortsOnceValuesRunOut(&t);
}

void FleetSession::OnTransferEnded(RadioTransfer& t) {
  OnProgress(t);
  // The guard keeps a repeated end from wrapping running_ below zero and calling OnAllEnded twice.
  if (running_ > 0 && --running_ == 0) OnAllEnded();
}

// Watching, once every values row is taken: the ports without a radio in hand
// (and the one whose radio just finished) wait no longer.
void FleetSession::EndIdlePortsOnceValuesRunOut(RadioTransfer* justDone) {
  const auto limit = settings_.plan.RadioLimit();
  if (!settings_.watch || !limit || started_ < *limit) return;
  // Busy ports keep their radio; only waiting ones and the one just done are stopped.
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
  // A stem already taken gets "-2", "-3" and so on; an empty serial number gives "unknown", then
  // "unknown-2".
  for (int n = 2; !savedStems_.insert(stem).second; ++n)
    stem = SerialFileStem(t.Serial()) + "-" + std::to_string(n);
  const fs::path file = PathFromText(settings_.readFolder) / (stem + ".dat");
  if (!SaveConfiguration(t.State(), dialogs, file, &reason)) return false;
  reason = "saved as " + PathText(file);
  return true;
}

void FleetSession::Log(RadioTransfer& t, RadioResult result, const std::string& reason) {
  if (!settings_.logFile) return;
  const FleetLogEntry entry{
      FleetLogTime(),          t.PortName(), t.Serial(), t.Model(), t.Firmware(), ValuesOf(t),
      RadioResultName(result), reason};
  std::error_code error;
  const fs::path logFile = PathFromText(*settings_.logFile);
  // The header is written only to a missing or empty log. The error_code overloads report failure
  // instead of throwing, and a failure counts as fresh.
  const bool fresh = !fs::exists(logFile, error) || fs::file_size(logFile, error) == 0;
  std::ofstream out(logFile, std::ios::app | std::ios::binary);
  if (fresh) out << FleetLogHeader();
  out << FleetLogLine(entry);
  out.flush();
  // A failed append is only a warning; the radio's result stays as it is.
  if (!out) OnWarning("cannot append to " + *settings_.logFile);
}

}  // namespace krv
