#pragma once
// The alert editor: the alarm mode and times, the identity code sent with an
// alarm (a DTMF memory code or a 5-Tone entry), the emergency channel and the
// cycle. The lone-worker settings pass through a frame that is not shown.

#include "editors/alert_rules.h"
#include "ui/editors/editor_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace krv {

class UserDialogs;

class FrmAlert : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "FrmAlert";
  static constexpr int kListCount = 10;  // Combo1(0..9)

  FrmAlert(const ProgramState& state, UserDialogs& dialogs, QWidget* parent);

  void CommitTo(ProgramState& state) const override;
  EditorOutcome Outcome() const override { return {}; }
  PrintedRows Rows() const override { return rules_.Rows(); }
  const AlertRules& Rules() const { return rules_; }

 protected:
  bool Save() override;

 private:
  // Combo1(2) for the code type shown, selecting the working copy's code.
  void FillIdCodes();
  void ApplyEnabling();
  AlertForm Collect() const;

  AlertRules rules_;
  QComboBox* lists_[kListCount] = {};
  QComboBox* loneWorker_[2] = {};  // Combo2(0..1)
  QCheckBox* autoDetect_ = nullptr;
  QGroupBox* frame_ = nullptr;
  int idCode_ = -1;  // the working copy's identity code (-1: none shown)
};

}  // namespace krv
