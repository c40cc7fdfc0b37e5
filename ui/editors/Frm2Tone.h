#pragma once
// The 2-Tone editor: the timing lists, the side tone and the 32 entries (tone
// pairs with names) on the first tab; the call sequence, the answer and tones
// A-D on the second. OK computes the sequence's tones and dividers; channels
// that used an entry no longer in use are moved to one in use.

#include <array>

#include "editors/two_tone_rules.h"
#include "ui/editors/editor_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace krv {

class UserDialogs;

class EditorGrid;

class Frm2Tone : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "Frm2Tone";

  Frm2Tone(const ProgramState& state, UserDialogs& dialogs, QWidget* parent);

  void CommitTo(ProgramState& state) const override;
  EditorOutcome Outcome() const override { return {kRefreshToneRefs, 0}; }
  PrintedRows Rows() const override { return rules_.Rows(); }
  const TwoToneRules& Rules() const { return rules_; }
  EditorGrid* Grid() const { return grid_; }

 protected:
  bool Save() override;

 private:
  void ShowTwoToneWindow();
  TwoToneForm Collect() const;
  void EnableToneBoxes(int sequence);
  void EnableEntryCells(int entry);
  void CellEdited(int row, int column);
  void CellEntered(int row, int column);

  TwoToneRules rules_;
  QTabWidget* tabs_ = nullptr;
  std::array<QComboBox*, 5> combo1_{};
  std::array<QComboBox*, 2> combo2_{};
  std::array<QLineEdit*, 4> tones_{};
  QCheckBox* sideTone_ = nullptr;
  EditorGrid* grid_ = nullptr;
};

}  // namespace krv
