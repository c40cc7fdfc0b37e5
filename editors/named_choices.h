#pragma once
// An editor's list made from an enumerated field's value table.

#include <string>

#include "editors/editor_rules.h"

namespace krv {

struct ProgramState;
struct ValueNames;

// The items of the table, each shown as its language text (or its fixed
// text) in the interface's language.
ChoiceList NamedChoices(const ProgramState& state, const ValueNames& names);

// What the printed report shows for a stored value: its item's text, or the
// number when no item stands for it (never the item the window would pick).
inline std::string StoredChoiceText(const ChoiceList& list, int value) {
  return list.TextOfValue(value, std::to_string(value));
}

}  // namespace krv
