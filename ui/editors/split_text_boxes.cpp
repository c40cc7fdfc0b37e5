#include "ui/editors/split_text_boxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QValidator>

#include "ui/editors/field_binding.h"
#include "ui/twips.h"

namespace krv {

SplitTextBoxes::SplitTextBoxes(int count, const TextFieldRule& rule, const QString& namePrefix,
                               int firstIndex, QWidget* parent)
    : QWidget(parent) {
  // The filter lets a whole paste through; Edited() spreads it over the boxes.
  TextFieldRule unlimited = rule;
  unlimited.maxLength = 0;
  rule_ = unlimited;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(TwipsToPixels(30, this));
  for (int i = 0; i < count; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("%1_%2").arg(namePrefix).arg(firstIndex + i));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(TwipsToPixels(330, this));
    BindTextField(box, unlimited);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) { Edited(i, text); });
    row->addWidget(box);
    boxes_.push_back(box);
  }
  row->addStretch(1);
  if (!boxes_.empty()) setFocusProxy(boxes_.front());
}

std::vector<std::string> SplitTextBoxes::Texts() const {
  std::vector<std::string> texts;
  for (const QLineEdit* box : boxes_) texts.push_back(box->text().left(1).toLatin1().toStdString());
  return texts;
}

void SplitTextBoxes::SetTexts(const std::vector<std::string>& texts) {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const std::string text = i < texts.size() ? texts[i].substr(0, 1) : std::string();
    // Past the filter: a stored character the rule would refuse stays as it is.
    QLineEdit* box = boxes_[i];
    const QSignalBlocker block(box);
    const QValidator* rule = box->validator();
    box->setValidator(nullptr);
    box->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    box->setValidator(rule);
  }
}

std::string SplitTextBoxes::Text() const {
  std::string bytes;
  for (const std::string& text : Texts()) bytes += text.empty() ? ' ' : text[0];
  return bytes;
}

void SplitTextBoxes::SetText(const std::string& bytes) {
  std::vector<std::string> texts;
  for (char c : bytes) texts.push_back(c == ' ' ? std::string() : std::string(1, c));
  SetTexts(texts);
}

// The text of a box after the user's edit, already filtered: one character
// stays, more spill into the boxes after it, and the focus moves on.
void SplitTextBoxes::Edited(int box, const QString& text) {
  if (text.isEmpty()) {
    emit edited();
    return;
  }
  int at = box;
  for (QChar c : text) {
    if (at >= Count()) break;
    const QSignalBlocker block(boxes_[static_cast<std::size_t>(at)]);
    boxes_[static_cast<std::size_t>(at)]->setText(QString(c));
    ++at;
  }
  emit edited();
  // The last box keeps the focus when it is full, as a field at its length
  // does: a further key must not land in the control after it (a list would
  // take it as a choice).
  if (at < Count()) FocusBox(at);
}

void SplitTextBoxes::FocusBox(int box) {
  QLineEdit* edit = boxes_[static_cast<std::size_t>(box)];
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
}

int SplitTextBoxes::IndexOf(const QObject* box) const {
  for (int i = 0; i < Count(); ++i)
    if (boxes_[static_cast<std::size_t>(i)] == box) return i;
  return -1;
}

void SplitTextBoxes::SelectWhole(bool whole) {
  whole_ = whole;
  for (QLineEdit* box : boxes_) {
    if (box->hasFocus()) continue;  // the focused box keeps its own selection
    if (whole)
      box->selectAll();
    else
      box->deselect();
  }
}

bool SplitTextBoxes::ReplaceWhole(QKeyEvent* key) {
  const bool erase = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
  const bool paste = key->matches(QKeySequence::Paste);
  const QString typed = key->text();
  const bool character = !typed.isEmpty() && typed.at(0).isPrint() &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!erase && !paste && !character) {
    if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt)
      SelectWhole(false);  // arrows, Home, End, Tab: box by box from here on
    return false;
  }
  // A character the boxes refuse replaces nothing.
  if (character && FilteredByRule(rule_, typed).isEmpty()) return true;
  SelectWhole(false);
  for (QLineEdit* box : boxes_) {
    const QSignalBlocker block(box);
    box->clear();
  }
  QLineEdit* first = boxes_.front();
  first->setFocus(Qt::OtherFocusReason);
  if (erase) {
    emit edited();
    return true;
  }
  // The key goes to the first box as typed there: it spreads on from there.
  QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                  static_cast<ushort>(key->count()));
  QCoreApplication::sendEvent(first, &again);
  return true;
}

bool SplitTextBoxes::eventFilter(QObject* watched, QEvent* event) {
  const int index = IndexOf(watched);
  if (index >= 0 && event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool entered = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                         reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (entered && !inside_) {
      SelectWhole(true);
      pressEnters_ = reason == Qt::MouseFocusReason;
    } else if (inside_ && whole_ && reason != Qt::ActiveWindowFocusReason &&
               reason != Qt::PopupFocusReason) {
      SelectWhole(false);  // moved to another box: box by box
    }
    inside_ = true;
  } else if (index >= 0 && event->type() == QEvent::FocusOut) {
    // Still inside when the focus moves on to another box.
    if (IndexOf(QApplication::focusWidget()) < 0) {
      inside_ = false;
      SelectWhole(false);
    }
  } else if (index >= 0 && event->type() == QEvent::MouseButtonPress) {
    if (whole_ && !pressEnters_) SelectWhole(false);  // a click within the boxes: box by box
    pressEnters_ = false;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (index >= 0 && whole_ && ReplaceWhole(key)) return true;
  for (int i = 0; i < Count(); ++i) {
    QLineEdit* box = boxes_[static_cast<std::size_t>(i)];
    if (watched != box) continue;
    const bool atStart =
        box->text().isEmpty() || (box->cursorPosition() == 0 && !box->hasSelectedText());
    if (key->key() == Qt::Key_Backspace && atStart && i > 0) {
      QLineEdit* previous = boxes_[static_cast<std::size_t>(i - 1)];
      previous->clear();
      previous->setFocus(Qt::BacktabFocusReason);
      emit edited();
      return true;
    }
    if (key->key() == Qt::Key_Left && box->cursorPosition() == 0 && i > 0) {
      FocusBox(i - 1);
      return true;
    }
    if (key->key() == Qt::Key_Right && box->cursorPosition() == box->text().size() &&
        !box->hasSelectedText() && i + 1 < Count()) {
      FocusBox(i + 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace krv
