#pragma once
// The channel editor: one channel of the grid (frequencies, name, step,
// bandwidth, power, tones, signalling, squelch and the switches). OK writes the
// channel, appends it, or removes it when the receive box was emptied.
//
// Opened with several channels, the window edits them together: every list
// starts at "keep" and every check box half-checked; what the user sets is
// applied to each channel through the same rules, and what a channel does not
// allow is reported and left out for that channel.

#include <array>
#include <optional>

#include "editors/channel_apply.h"
#include "editors/channel_editor_rules.h"
#include "ui/editors/editor_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace krv {

class UserDialogs;

class SplitTextBoxes;

class FrmCHEdit : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "FrmCHEdit";
  // The item value of "keep" in the lists of a change to several channels.
  static constexpr int kKeep = -1000;

  // One channel (number 1..203).
  FrmCHEdit(const ProgramState& state, UserDialogs& dialogs, QWidget* parent, int number);
  // Several channels at once.
  FrmCHEdit(const ProgramState& state, UserDialogs& dialogs, QWidget* parent,
            std::vector<int> numbers);
  ~FrmCHEdit() override;

  void CommitTo(ProgramState& state) const override;
  EditorOutcome Outcome() const override;
  StepLabel UndoLabel() const override;
  PrintedRows Rows() const override { return rules_.Rows(); }

  const ChannelEditorRules& Rules() const { return rules_; }
  bool MultiEdit() const { return !numbers_.empty(); }
  // What the user has set in the window now.
  ChannelForm CurrentForm() const { return form_; }
  ChannelEdit CurrentEdit() const;
  const ChannelEditReport& EditReport() const { return report_; }

 protected:
  bool Save() override;

 private:
  void Build();
  void Fill();
  void ShowForm();  // the controls from form_, without signals
  void UpdateEnabling();
  void FillSquelchList();
  void Connect();

  std::vector<int> numbers_;  // several channels; empty for one
  ChannelEditorRules rules_;
  ChannelForm form_;
  bool rxEdited_ = false;
  bool nameEdited_ = false;
  bool loading_ = true;
  ChannelEditorOkResult ok_;   // OK on one channel
  Configuration multiResult_;  // the channels after a change to several
  ChannelEditReport report_;

  QLineEdit* rx_ = nullptr;         // Text1(0)
  QLineEdit* tx_ = nullptr;         // Text1(10)
  QComboBox* fixedTx_ = nullptr;    // Combo5
  SplitTextBoxes* name_ = nullptr;  // Text1(2)..Text1(8)
  std::array<QComboBox*, 14> combo1_{};
  std::array<QComboBox*, 4> combo3_{};
  std::array<QComboBox*, 3> combo4_{};
  QCheckBox* txInhibit_ = nullptr;      // Check1
  QCheckBox* compander_ = nullptr;      // Check5
  QCheckBox* scanSkip_ = nullptr;       // Check6
  std::array<QCheckBox*, 2> check4_{};  // reverse, talk-around
  std::array<QLabel*, 2> pttIdLabels_{};
};

}  // namespace krv
