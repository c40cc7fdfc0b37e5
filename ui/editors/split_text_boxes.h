#pragma once
// A row of one-character boxes that the user handles as one field: a typed
// character moves on to the next box, Backspace in an empty box goes back and
// clears the box before, and a pasted or dropped text (or an input method's
// commit) fills the boxes from the one it arrives in. Every way text arrives
// obeys the rule of the boxes. Each box stays one control with its own name
// (Text1_0 ..), and the caller reads and stores the boxes one by one.

#include <QLineEdit>
#include <QWidget>
#include <vector>

#include "editors/editor_rules.h"

namespace krv {

class SplitTextBoxes : public QWidget {
  Q_OBJECT

 public:
  // rule.maxLength is ignored: each box holds one character.
  SplitTextBoxes(int count, const TextFieldRule& rule, const QString& namePrefix,
                 QWidget* parent = nullptr);

  int Count() const { return static_cast<int>(boxes_.size()); }
  QLineEdit* Box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
  // Box texts as Latin-1 bytes, "" for an empty box.
  std::vector<std::string> Texts() const;
  void SetTexts(const std::vector<std::string>& texts);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Edited(int box, const QString& text);
  void FocusBox(int box);

  std::vector<QLineEdit*> boxes_;
};

}  // namespace krv
