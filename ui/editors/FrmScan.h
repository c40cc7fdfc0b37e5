#pragma once
// The scan editor: scan on or off, the priority mode and channels, the revert
// channel, the look-back and resume times and the scan-entry tone. Scan type
// and wait time are kept in lists that are not shown.

#include "editors/scan_rules.h"
#include "ui/editors/editor_window.h"

class QCheckBox;
class QComboBox;

namespace krv {

class UserDialogs;

class FrmScan : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "FrmScan";
  static constexpr int kListCount = 13;  // Combo1(0..12)

  FrmScan(const ProgramState& state, UserDialogs& dialogs, QWidget* parent);

  void CommitTo(ProgramState& state) const override;
  EditorOutcome Outcome() const override { return {}; }
  PrintedRows Rows() const override { return rules_.Rows(); }
  const ScanRules& Rules() const { return rules_; }

 protected:
  bool Save() override;

 private:
  // The revert list for the priority mode shown, keeping the revert choice.
  void InitRevertList();
  void ApplyEnabling();
  ScanSettings Collect() const;

  ScanRules rules_;
  QComboBox* lists_[kListCount] = {};
  QCheckBox* entryTone_ = nullptr;
  int revert_ = 0;  // the revert choice of the working copy
};

}  // namespace krv
