#pragma once
// A row of one-character boxes that the user handles as one field: a typed
// character moves on to the next box (past the last box, to the next control
// as Tab does), Backspace in an empty box goes back and clears the box
// before, the arrow keys cross from box to box, and a pasted, middle-clicked
// or dropped text (or an input method's commit) fills the boxes from the one
// it arrives in. Every way text arrives obeys the rule of the boxes.
//
// Stored characters are shown as they are, also those the rule would refuse
// (a lower-case letter, a byte beyond ASCII); a box keeps its character until
// the user edits that box. Each box stays one control with its own name
// (namePrefix_firstIndex, namePrefix_firstIndex+1, ...).

#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "editors/editor_rules.h"

namespace krv {

class SplitTextBoxes : public QWidget {
  Q_OBJECT

 public:
  // rule.maxLength is ignored: each box holds one character.
  SplitTextBoxes(int count, const TextFieldRule& rule, const QString& namePrefix, int firstIndex,
                 QWidget* parent);

  int Count() const { return static_cast<int>(boxes_.size()); }
  QLineEdit* Box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }

  // Box by box, Latin-1 bytes: "" for an empty box.
  std::vector<std::string> Texts() const;
  void SetTexts(const std::vector<std::string>& texts);
  // One byte a box, a blank for an empty box; SetText shows a blank (or a
  // missing byte) as an empty box.
  std::string Text() const;
  void SetText(const std::string& bytes);

 signals:
  // The user changed the boxes (never sent by SetText/SetTexts).
  void edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Edited(int box, const QString& text);
  void FocusBox(int box);

  std::vector<QLineEdit*> boxes_;
};

}  // namespace krv
