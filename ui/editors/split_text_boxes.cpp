#include "ui/editors/split_text_boxes.h"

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

bool SplitTextBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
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
