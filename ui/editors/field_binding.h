#pragma once
// Controls bound to the editors' rules.
//
// Text fields: the field's rule (allowed characters, upper-casing, maximum
// length) applies to every way text arrives: typing, Ctrl+V, middle-click
// paste, input-method commits, drag and drop, and setText. Pasted text goes
// through the same filter instead of being refused.
//
// Lists: items carry the value they stand for in their item data, so a choice
// is read by value, never by text; a user's choice is reported by
// QComboBox::activated (a choice of the item already shown counts); nothing
// selected (-1) is never stored.

#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "editors/editor_rules.h"
#include "ui/record_text.h"

namespace krv {

struct TextFieldOptions {
  bool selectAllOnEntry = true;  // the whole text is selected when the focus enters the field
  bool enterMovesOn = true;      // Enter moves to the next field, as Tab does
  bool noContextMenu = false;    // no right-button menu on this field
};

// Puts rule and options on edit. The filter lives as long as the field.
void BindTextField(QLineEdit* edit, const TextFieldRule& rule, TextFieldOptions options = {});

// The whole text of edit is selected when the focus enters it (by a click:
// when the button is let go), never later, so a key typed at once stays.
void SelectTextOnEntry(QLineEdit* edit);

// The text a rule lets through, for texts that arrive by other ways (imports).
// Characters in kept pass whatever the rule says.
QString FilteredByRule(const TextFieldRule& rule, const QString& text, const QString& kept = {});

// ---- lists ----

// Replaces the items of box by the choices (texts UTF-8, values in item data).
void FillChoices(QComboBox* box, const ChoiceList& choices);
// Shows the item standing for value; when no item does, fallbackIndex (-1
// shows nothing). Programmatic: no activated signal.
void SelectValue(QComboBox* box, int value, int fallbackIndex = 0);
// The value of the item shown, or fallback when nothing is shown.
int ChosenValue(const QComboBox* box, int fallback = 0);
// Calls onChoice(value) whenever the user picks an item, also the one shown.
void OnUserChoice(QComboBox* box, std::function<void(int value)> onChoice);

// ---- record texts ----

// A field showing a record text (a name, a message) in the interface's code
// page; unchanged text gives back the exact bytes it came from. Characters
// beyond ASCII that the stored text holds stay in the field while it is
// edited, even where the field's rule refuses new ones.
class RecordTextField {
 public:
  RecordTextField() = default;
  RecordTextField(QLineEdit* edit, int languageIndex) : edit_(edit), language_(languageIndex) {}
  void Show(const std::string& bytes);
  std::string Bytes() const;
  QLineEdit* Edit() const { return edit_; }

 private:
  QLineEdit* edit_ = nullptr;
  int language_ = 1;
  RecordTextValue value_;
};

}  // namespace krv
