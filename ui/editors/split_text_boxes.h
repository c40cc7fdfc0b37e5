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
//
// Entering the boxes from another control (a click or Tab into any box)
// selects the whole text: a typed character or a paste then replaces it from
// the first box on, and Backspace or Delete empties every box. A click or an
// arrow key within the boxes ends that, and the boxes behave box by box.

#include <QKeyEvent>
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
  // The whole text selected (entered from outside) or box by box.
  void SelectWhole(bool whole);
  // A key while the whole text is selected; true when it was taken.
  bool ReplaceWhole(QKeyEvent* key);
  int IndexOf(const QObject* box) const;

  std::vector<QLineEdit*> boxes_;
  TextFieldRule rule_;
  bool whole_ = false;        // the whole text is selected
  bool inside_ = false;       // one of the boxes has the focus
  bool pressEnters_ = false;  // the mouse press under way gave the focus
};

}  // namespace krv
