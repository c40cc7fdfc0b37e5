/*
 * Builds a row of one-character line edits that act as one field. Each box gets the field binding
 * of the rule and then a SpreadingValidator, which keeps the first accepted character and hands
 * the rest to Spread for the boxes after it. Spread fills boxes in order with spreading_ set, so
 * the textEdited handler does not also move the focus; Spread places the focus itself when it
 * ends. An event filter on every box turns Backspace at the start of a box into clearing the box
 * before and going back to it.
 */
#include "ui/editors/char_boxes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "ui/editors/field_binding.h"

namespace krv {
namespace {

// Keeps one character in its box and hands the rest to the boxes after it.
class SpreadingValidator : public QValidator {
 public:
  SpreadingValidator(CharBoxes* boxes, int index, const TextFieldRule& rule, QLineEdit* edit)
      : QValidator(edit), boxes_(boxes), index_(index), rule_(rule) {
    // The copy's length limit is set to 0, as Spread does too, so the filter is not what trims the
    // input; the cut to one character happens in validate.
    rule_.maxLength = 0;
  }
  State validate(QString& input, int& pos) const override {
    QString filtered = FilteredByRule(rule_, input);
    if (filtered.size() > 1) {
      // One character stays; what came with it goes on into the next boxes.
      QTimer::singleShot(0, boxes_, [boxes = boxes_, index = index_, rest = filtered.mid(1)] {
        boxes->Spread(index + 1, rest);
      });
      filtered.truncate(1);
    }
    input = filtered;
    // After the cut the cursor could point past the one character left: a paste of "ABC" with pos
    // 3 ends with pos 1.
    pos = std::clamp(pos, 0, static_cast<int>(input.size()));
    // Refused characters are removed rather than the input rejected, so an input with nothing
    // allowed leaves the box empty.
    return Acceptable;
  }

 private:
  CharBoxes* boxes_;
  int index_;
  TextFieldRule rule_;
};

}  // namespace

CharBoxes::CharBoxes(QWidget* owner, int count, const QString& objectPrefix, int firstIndex,
                     const TextFieldRule& rule)
    : QObject(owner), rule_(rule) {
  for (int k = 0; k < count; ++k) {
    auto* box = new QLineEdit(owner);
    // For example, prefix P with firstIndex 1 and count 3 gives P_1, P_2 and P_3.
    box->setObjectName(QStringLiteral("%1_%2").arg(objectPrefix).arg(firstIndex + k));
    BindTextField(box, rule);
    // The spreading validator replaces the single-field one; the field's other
    // habits (Enter moves on, whole text selected on entry) stay.
    box->setValidator(new SpreadingValidator(this, k, rule, box));
    box->setAlignment(Qt::AlignCenter);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, k](const QString& text) {
      // Only a single typed character moves on; during Spread, spreading_ keeps this from running
      // so that Spread alone decides the final focus.
      if (!spreading_ && text.size() == 1) Focus(k + 1);
      emit edited();
    });
    boxes_.push_back(box);
  }
}

// Each box takes the character at its position, trimmed, so a blank gives an empty box: "A B" on
// four boxes gives "A", "", "B", "". Characters past the last box are dropped.
void CharBoxes::SetText(const QString& text) {
  for (std::size_t k = 0; k < boxes_.size(); ++k)
    boxes_[k]->setText(k < static_cast<std::size_t>(text.size())
                           ? QString(text[static_cast<qsizetype>(k)]).trimmed()
                           : QString());
}

// The inverse of SetText: one character per box, so the result's length equals the box count.
QString CharBoxes::Text() const {
  QString text;
  for (QLineEdit* box : boxes_)
    text += box->text().isEmpty() ? QStringLiteral(" ") : box->text().left(1);
  return text;
}

void CharBoxes::SetEnabled(bool enabled) {
  for (QLineEdit* box : boxes_) box->setEnabled(enabled);
}

void CharBoxes::Spread(int index, const QString& text) {
  spreading_ = true;
  int k = index;
  // Filtered with no length limit; characters beyond the last box are dropped. Focus(k) then goes
  // to the box after the last one filled, or nowhere when the last box was filled.
  for (QChar c : FilteredByRule({rule_.allowed, rule_.upperCase, 0, rule_.refuseAbove127}, text)) {
    if (k >= static_cast<int>(boxes_.size())) break;
    boxes_[static_cast<std::size_t>(k++)]->setText(QString(c));
  }
  spreading_ = false;
  emit edited();
  Focus(k);
}

void CharBoxes::Focus(int index) {
  // An index outside the row does nothing, which ends the forward move at the last box.
  if (index < 0 || index >= static_cast<int>(boxes_.size())) return;
  QLineEdit* box = boxes_[static_cast<std::size_t>(index)];
  box->setFocus(Qt::TabFocusReason);
  box->selectAll();
}

bool CharBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto it = std::find(boxes_.begin(), boxes_.end(), watched);
  if (it == boxes_.end()) return false;
  const int k = static_cast<int>(it - boxes_.begin());
  auto* key = static_cast<QKeyEvent*>(event);
  QLineEdit* box = *it;
  // Applies when the box is empty or the cursor is at its start, with nothing selected; the first
  // box has no box before it. Returning true swallows the key so the box does not also handle it.
  if (key->key() == Qt::Key_Backspace && (box->text().isEmpty() || box->cursorPosition() == 0) &&
      !box->hasSelectedText() && k > 0) {
    QLineEdit* before = boxes_[static_cast<std::size_t>(k - 1)];
    before->clear();
    emit edited();
    Focus(k - 1);
    return true;
  }
  return false;
}

}  // namespace krv
