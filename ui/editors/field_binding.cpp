#include "ui/editors/field_binding.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "ui/ui_text.h"

namespace krv {
namespace {

// Characters of a stored text that may stay although the rule would refuse
// them (a name stored with characters beyond ASCII keeps them while edited).
const char* const kKeptCharacters = "keptCharacters";

// Filters in place: whatever arrives leaves only what the rule lets through,
// so the field never holds a refused character.
class RuleValidator : public QValidator {
 public:
  RuleValidator(const TextFieldRule& rule, QLineEdit* edit)
      : QValidator(edit), rule_(rule), edit_(edit) {}

  State validate(QString& input, int& pos) const override {
    const QString kept = edit_->property(kKeptCharacters).toString();
    // Filtered at full length first, so that refused characters of a paste
    // do not use up the room; then cut to the maximum.
    TextFieldRule unlimited = rule_;
    unlimited.maxLength = 0;
    QString filtered = FilteredByRule(unlimited, input, kept);
    int cursor = static_cast<int>(FilteredByRule(unlimited, input.left(pos), kept).size());
    if (rule_.maxLength > 0 && filtered.size() > rule_.maxLength) {
      if (accepted_.size() >= rule_.maxLength && input.size() > accepted_.size()) {
        // A full field takes no more: the keystroke or drop is refused.
        filtered = accepted_;
        cursor = std::min(pos - static_cast<int>(input.size() - accepted_.size()),
                          static_cast<int>(accepted_.size()));
      } else {
        filtered.truncate(rule_.maxLength);
      }
    }
    pos = std::clamp(cursor, 0, static_cast<int>(filtered.size()));
    input = filtered;
    accepted_ = filtered;
    return Acceptable;
  }
  void fixup(QString& input) const override {
    input = FilteredByRule(rule_, input, edit_->property(kKeptCharacters).toString());
  }

 private:
  TextFieldRule rule_;
  QLineEdit* edit_;
  mutable QString accepted_;  // the field's text after the last change
};

const char* const kSelectOnRelease = "selectOnRelease";

// Selects the whole text of a field as the focus enters it. Entered by a
// click, the selection is made when the button is let go, after the click has
// placed the cursor (a slight move of the mouse while pressed would otherwise
// leave nothing selected, and a full field would take no key). Nothing is
// selected later than that: a key typed at once is never selected over.
void SelectOnEntry(QLineEdit* edit, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        edit->setProperty(kSelectOnRelease, true);
      else
        edit->selectAll();
      break;
    case QEvent::FocusOut:
      edit->setProperty(kSelectOnRelease, false);
      break;
    case QEvent::MouseButtonRelease:
      if (!edit->property(kSelectOnRelease).toBool()) break;
      edit->setProperty(kSelectOnRelease, false);
      if (!edit->hasSelectedText()) edit->selectAll();  // a selection dragged by the user stays
      break;
    default:
      break;
  }
}

class EntrySelection : public QObject {
 public:
  explicit EntrySelection(QLineEdit* edit) : QObject(edit), edit_(edit) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit_) SelectOnEntry(edit_, event);
    return false;
  }

 private:
  QLineEdit* edit_;
};

class FieldBehaviour : public QObject {
 public:
  FieldBehaviour(QLineEdit* edit, TextFieldOptions options)
      : QObject(edit), edit_(edit), options_(options) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_) return false;
    if (options_.selectAllOnEntry) SelectOnEntry(edit_, event);
    if (event->type() == QEvent::KeyPress && options_.enterMovesOn) {
      auto* key = static_cast<QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // As Tab: the next control of the window's focus chain.
        if (QWidget* next = edit_->nextInFocusChain()) {
          while (next != edit_ &&
                 !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
          next->setFocus(Qt::TabFocusReason);
        }
        return true;
      }
    }
    return false;
  }

 private:
  QLineEdit* edit_;
  TextFieldOptions options_;
};

}  // namespace

QString FilteredByRule(const TextFieldRule& rule, const QString& text, const QString& kept) {
  QString out;
  for (QChar qc : text) {
    const char16_t code = qc.unicode();
    if (kept.contains(qc)) {
      if (rule.maxLength > 0 && out.size() >= rule.maxLength) break;
      out += qc;
      continue;
    }
    if (code > 127) {
      // Only a field that takes any text takes characters beyond ASCII.
      if (rule.refuseAbove127 || !rule.allowed.empty()) continue;
      if (rule.maxLength > 0 && out.size() >= rule.maxLength) break;
      out += qc;
      continue;
    }
    const std::string one = ApplyTextFieldRule({rule.allowed, rule.upperCase, 0, false},
                                               std::string(1, static_cast<char>(code)));
    if (one.empty()) continue;
    if (rule.maxLength > 0 && out.size() >= rule.maxLength) break;
    out += QChar(static_cast<char16_t>(static_cast<unsigned char>(one[0])));
  }
  return out;
}

void SelectTextOnEntry(QLineEdit* edit) {
  edit->installEventFilter(new EntrySelection(edit));
}

void BindTextField(QLineEdit* edit, const TextFieldRule& rule, TextFieldOptions options) {
  edit->setValidator(new RuleValidator(rule, edit));
  edit->installEventFilter(new FieldBehaviour(edit, options));
  if (options.noContextMenu) edit->setContextMenuPolicy(Qt::NoContextMenu);
  // A text put there before the rule came obeys it too.
  if (!edit->text().isEmpty()) edit->setText(FilteredByRule(rule, edit->text()));
}

void FillChoices(QComboBox* box, const ChoiceList& choices) {
  const QSignalBlocker block(box);
  box->clear();
  for (const Choice& choice : choices.Items()) box->addItem(FromUtf8(choice.text), choice.value);
}

void SelectValue(QComboBox* box, int value, int fallbackIndex) {
  const QSignalBlocker block(box);
  int index = box->findData(value);
  if (index < 0) index = fallbackIndex < box->count() ? fallbackIndex : -1;
  box->setCurrentIndex(index);
}

int ChosenValue(const QComboBox* box, int fallback) {
  if (box->currentIndex() < 0) return fallback;
  const QVariant data = box->currentData();
  bool ok = false;
  const int value = data.toInt(&ok);
  return ok ? value : fallback;
}

void OnUserChoice(QComboBox* box, std::function<void(int value)> onChoice) {
  QObject::connect(box, &QComboBox::activated, box,
                   [box, onChoice = std::move(onChoice)](int) { onChoice(ChosenValue(box)); });
}

void RecordTextField::Show(const std::string& bytes) {
  value_ = RecordTextValue(bytes, language_);
  if (!edit_) return;
  QString beyondAscii;
  for (QChar c : value_.Shown())
    if (c.unicode() > 127 && !beyondAscii.contains(c)) beyondAscii += c;
  edit_->setProperty(kKeptCharacters, beyondAscii);
  edit_->setText(value_.Shown());
}

std::string RecordTextField::Bytes() const {
  return edit_ ? value_.BytesFor(edit_->text()) : std::string();
}

}  // namespace krv
