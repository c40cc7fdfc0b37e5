#pragma once
// The option editor: the radio's function options in lists and check boxes,
// the power-on message in seven one-character boxes and the power-on password.
// Every pick goes into the working copy at once; OK adds the message and the
// password and asks for a new navigation tree.

#include "editors/option_rules.h"
#include "ui/editors/editor_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace krv {

class UserDialogs;

class SplitTextBoxes;

class FrmOption : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "FrmOption";

  FrmOption(const ProgramState& state, UserDialogs& dialogs, QWidget* parent);

  void CommitTo(ProgramState& state) const override;
  EditorOutcome Outcome() const override { return {kRefreshTree, 0}; }
  PrintedRows Rows() const override { return rules_.Rows(); }
  const OptionRules& Rules() const { return rules_; }

  // Shows the password label and box when state is on.
  void EnablePassWord(bool state);

 protected:
  bool Save() override;
  // Enter in a list or check box moves on, as Tab does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The lists the display rule sets, shown anew after a pick in list 0.
  void ShowList(int list);

  OptionRules rules_;
  QComboBox* lists_[kOptionListCount] = {};
  QCheckBox* checks_[kOptionCheckCount] = {};
  SplitTextBoxes* message_ = nullptr;
  QCheckBox* passwordEnabled_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
  QLineEdit* password_ = nullptr;
};

}  // namespace krv
