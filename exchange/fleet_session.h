#pragma once
// The rules of a fleet run, for the fleet verbs and the fleet window alike:
// which radio is taken (watching, radios written before are skipped by their
// serial number), which row of values it gets (the log is the ledger: a row a
// written radio holds is never given again, a radio that failed gets its own
// row back), the backups, the saved reads, the log, the counts, and the ports
// that stop waiting once the rows run out. The owner makes the ports and
// transfers and shows what happens.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exchange/fleet_plan.h"
#include "exchange/radio_transfer.h"

namespace krv {

struct FleetSettings {
  bool write = true;
  bool watch = false;
  bool again = false;      // watching: radios done before are programmed again
  bool noBackup = false;   // no backups before a write or after a read
  bool scan = false;       // each radio's identity only: nothing read or written
  std::string readFolder;  // read: where <serial>.dat goes
  std::optional<std::string> logFile;
  FleetPlan plan;
};

class FleetSession : public TransferEvents {
 public:
  explicit FleetSession(FleetSettings settings);

  // Whether the log can be appended to (before any radio is touched):
  // nothing, or what is wrong.
  std::optional<std::string> LogProblem() const;
  // The log's radios done before and the rows they hold (read from the log
  // file; missing is empty).
  void LoadLog();
  // Each transfer of the run, before the first starts.
  void AddTransfer(RadioTransfer& transfer) { transfers_.push_back(&transfer); }
  void StartAll();
  void StopAll();

  // Radios written (verified among them) or read.
  int Succeeded() const {
    return Count(RadioResult::Written) + Count(RadioResult::Verified) + Count(RadioResult::Read);
  }
  // Radios failed or partly written.
  int Failed() const { return Count(RadioResult::Failed) + Count(RadioResult::PartlyWritten); }
  int Count(RadioResult result) const {
    const auto it = counts_.find(result);
    return it == counts_.end() ? 0 : it->second;
  }
  int Skipped() const { return skipped_; }
  int Scanned() const { return scanned_; }
  // The log could not be written: no new radio was started after that.
  bool LogFailed() const { return logFailed_; }
  // "N radio(s) written (V verified), F failed, P partly written, S skipped"
  // ("N radio(s) read, F failed" for a read).
  std::string Summary() const;
  // The values rows no written radio holds.
  struct UnusedRow {
    std::size_t row = 0;  // from 1
    int line = 0;         // of the values file
    std::string keptFor;  // the serial of the radio that failed on it, if any
  };
  std::vector<UnusedRow> UnusedRows() const;
  bool Running() const { return running_ > 0; }
  // The values of the radio on transfer ("path=value; ..."), "" when none.
  std::string ValuesOf(const RadioTransfer& transfer) const;
  // Which values row (from 1) the radio on transfer got; 0 when none.
  int RowOf(const RadioTransfer& transfer) const;

  // TransferEvents.
  RadioDecision OnRadioFound(RadioTransfer& transfer) override;
  void OnTransferProgress(RadioTransfer& transfer) override { OnProgress(transfer); }
  void OnRadioDone(RadioTransfer& transfer) override;
  void OnTransferEnded(RadioTransfer& transfer) override;

 protected:
  // What the owner shows.
  virtual void OnProgress(RadioTransfer&) {}
  // A radio is done: its result (a read that could not be saved is failed).
  virtual void OnRadioReported(RadioTransfer&, RadioResult, const std::string& /*reason*/) {}
  // A radio left alone because it was written before: when and on which port
  // ("10:25 on port /dev/ttyUSB0").
  virtual void OnRadioSkipped(RadioTransfer&, const std::string& /*writtenAt*/) {}
  // Scanning: a radio identified (its serial number, model and firmware).
  virtual void OnRadioScanned(RadioTransfer&) {}
  virtual void OnWarning(const std::string&) {}
  virtual void OnAllEnded() {}

 private:
  bool SaveRead(RadioTransfer& transfer, std::string& reason);
  void Log(RadioTransfer& transfer, RadioResult result, const std::string& reason);
  void EndIdlePortsOnceValuesRunOut(RadioTransfer* justDone);
  // The row for a radio of serial on port: the row naming its serial; its own
  // again when it had one no other radio holds; else the first row nobody
  // holds of those naming the port, then of those naming neither. Nothing
  // (and why set) when none is left for it.
  std::optional<std::size_t> RowFor(const std::string& serial, const std::string& port,
                                    std::string& why) const;
  bool RowsLeft() const;

  FleetSettings settings_;
  FleetLedger ledger_;                                // the log's, then this run's too
  std::map<std::size_t, std::string> given_;          // rows given in this run -> serial
  std::map<const RadioTransfer*, std::size_t> busy_;  // radios in hand -> their row
  std::set<std::string> savedStems_;                  // file names a read of this run has taken
  std::vector<RadioTransfer*> transfers_;
  std::map<const RadioTransfer*, std::string> values_;
  std::map<const RadioTransfer*, int> rows_;
  std::size_t running_ = 0;
  std::map<RadioResult, int> counts_;
  int skipped_ = 0;
  int scanned_ = 0;
  bool logFailed_ = false;
};

}  // namespace krv
