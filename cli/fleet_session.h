#pragma once
// The rules of a fleet run, for the fleet verbs and the fleet window alike:
// which radio is taken (watching, radios done before are skipped), which
// values it gets (in the order the radios start), the backups, the saved
// reads, the log, the counts, and the ports that stop waiting once the values
// run out. The owner makes the ports and transfers and shows what happens.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/fleet_plan.h"
#include "exchange/radio_transfer.h"

namespace krv {

struct FleetSettings {
  bool write = true;
  bool watch = false;
  bool again = false;      // watching: radios done before are programmed again
  bool noBackup = false;   // no backups before a write or after a read
  std::string readFolder;  // read: where <serial>.dat goes
  std::optional<std::string> logFile;
  FleetPlan plan;
};

class FleetSession : public TransferEvents {
 public:
  explicit FleetSession(FleetSettings settings);

  // The log's radios done before (read from the log file; missing is empty).
  void LoadLog();
  // Each transfer of the run, before the first starts.
  void AddTransfer(RadioTransfer& transfer) { transfers_.push_back(&transfer); }
  void StartAll();
  void StopAll();

  int Succeeded() const { return succeeded_; }
  int Failed() const { return failed_; }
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
  // A radio left alone because it was done before.
  virtual void OnRadioSkipped(RadioTransfer&) {}
  virtual void OnWarning(const std::string&) {}
  virtual void OnAllEnded() {}

 private:
  bool SaveRead(RadioTransfer& transfer, std::string& reason);
  void Log(RadioTransfer& transfer, RadioResult result, const std::string& reason);
  void EndIdlePortsOnceValuesRunOut(RadioTransfer* justDone);

  FleetSettings settings_;
  std::set<std::string> logged_;      // serial numbers the log records as done
  std::set<std::string> done_;        // serial numbers done in this run
  std::set<std::string> savedStems_;  // file names a read of this run has taken
  std::vector<RadioTransfer*> transfers_;
  std::map<const RadioTransfer*, std::string> values_;
  std::map<const RadioTransfer*, int> rows_;
  std::size_t started_ = 0;  // radios given values so far
  std::size_t running_ = 0;
  int succeeded_ = 0;
  int failed_ = 0;
};

}  // namespace krv
