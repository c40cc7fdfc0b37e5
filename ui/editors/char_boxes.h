#pragma once
// A row of one-character boxes that the user meets as one field: a taken
// character moves the focus on, Backspace in an empty box goes back and
// clears the box before, and text that arrives in any way (a paste, a
// middle-click, an input method, a drop) fills the boxes from the one it
// lands in. Each box obeys the rule; what is stored stays one character a box.

#include <QObject>
#include <QString>
#include <vector>

#include "editors/editor_rules.h"

class QLineEdit;
class QWidget;

namespace krv {

class CharBoxes : public QObject {
  Q_OBJECT

 public:
  // count boxes named objectPrefix + "_" + (firstIndex + k), children of owner.
  CharBoxes(QWidget* owner, int count, const QString& objectPrefix, int firstIndex,
            const TextFieldRule& rule);

  const std::vector<QLineEdit*>& Boxes() const { return boxes_; }
  // One character a box; the rest empty.
  void SetText(const QString& text);
  // The boxes in order, an empty box giving a blank.
  QString Text() const;
  void SetEnabled(bool enabled);
  // Spreads text over the boxes from box index on (used by every way of input).
  void Spread(int index, const QString& text);

 signals:
  void edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Focus(int index);

  std::vector<QLineEdit*> boxes_;
  TextFieldRule rule_;
  bool spreading_ = false;
};

}  // namespace krv
