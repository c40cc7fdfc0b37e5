#pragma once
// The 5-Tone editor: own ID, standard and timing, the eight information
// codes, the PTT-ID codes, the information box of the standard last picked
// and the grid of 100 special calls. FrmSpecial composes data, ANI and PTT ID
// calls into this window's working copy. The own ID is checked when it is
// left with 1 to 4 digits (not on the way to Cancel, Esc or the close box)
// and on OK; a changed own ID re-targets the codes that carried the old one.

#include <QDialog>
#include <array>

#include "editors/five_tone_rules.h"
#include "editors/special_call_rules.h"
#include "ui/editors/editor_window.h"
#include "ui/editors/field_binding.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace krv {

class UserDialogs;

class EditorGrid;

class Frm5Tone : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "Frm5Tone";

  Frm5Tone(const ProgramState& state, UserDialogs& dialogs, QWidget* parent);

  void CommitTo(ProgramState& state) const override;
  EditorOutcome Outcome() const override { return {kRefreshFiveToneRefs, 0}; }
  PrintedRows Rows() const override { return rules_.Rows(); }
  const FiveToneRules& Rules() const { return rules_; }
  EditorGrid* Grid() const { return grid_; }
  int CurInfoCodeID() const { return curInfoCode_; }

  // The special-call window for a grid row (Command1) or a PTT-ID code
  // (Command2, Command3).
  void OpenSpecialCall(SpecialCallTarget target);
  // Cancel and Esc: nothing is saved and the own ID is not checked.
  void reject() override;

 protected:
  bool Save() override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFiveToneWindow();
  FiveToneForm Collect() const;
  void ShowRow(int entry);
  void ShowInfoCode(int number);
  InfoCodeForm CollectInfo() const;
  void FunctionChosen(int function, int answer);
  void ShowStandardInfo(int standard);
  void OwnIdLeft();
  void CellEdited(int row, int column);
  void CellDoubleClicked(int row, int column);

  FiveToneRules rules_;
  QLineEdit* ownId_ = nullptr;
  std::array<QComboBox*, 12> combo1_{};  // Combo1(1..11)
  QCheckBox* sideTone_ = nullptr;
  QGroupBox* infoFrame_ = nullptr;
  QComboBox* infoNumber_ = nullptr;
  std::array<QComboBox*, 2> combo7_{};
  QLineEdit* infoCode_ = nullptr;
  RecordTextField infoName_;
  std::array<QComboBox*, 2> pttStandard_{};
  std::array<QComboBox*, 2> pttToneLength_{};
  std::array<QLineEdit*, 2> pttCode_{};
  QPlainTextEdit* infoBox_ = nullptr;
  QPushButton* cancel_ = nullptr;
  EditorGrid* grid_ = nullptr;
  int curInfoCode_ = 0;   // CurInfoCodeID
  bool closing_ = false;  // Cancel, Esc or the close box: no own-ID message
};

// The special-call window over the 5-Tone editor's working copy.
class FrmSpecial : public QDialog {
  Q_OBJECT

 public:
  FrmSpecial(FiveToneRules& fiveTone, SpecialCallTarget target, int currentEntry,
             UserDialogs& dialogs, QWidget* parent);
  // After OK: the row composed (target Row) or the PTT-ID code.
  int Row() const { return row_; }
  const std::string& PttIdCode() const { return pttIdCode_; }
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KindChosen(int kind);
  void CommandOK_Click();

  SpecialCallRules rules_;
  UserDialogs& dialogs_;
  QComboBox* row_box_ = nullptr;
  QComboBox* kind_ = nullptr;
  QComboBox* separator_ = nullptr;
  QGroupBox* dataFrame_ = nullptr;
  QGroupBox* aniFrame_ = nullptr;
  std::array<QLineEdit*, 2> targetIds_{};
  QLineEdit* message_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool closing_ = false;
  int row_ = 0;
  std::string pttIdCode_;
};

}  // namespace krv
