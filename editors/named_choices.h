#pragma once
// An editor's list made from an enumerated field's value table.

#include "editors/editor_rules.h"

namespace krv {

struct ProgramState;
struct ValueNames;

// The items of the table, each shown as its language text (or its fixed
// text) in the interface's language.
ChoiceList NamedChoices(const ProgramState& state, const ValueNames& names);

}  // namespace krv
