#pragma once
// Single fields of a configuration changed by their path, as `set` changes
// them; the fleet verbs give every radio its own values the same way.

#include <string>
#include <utility>
#include <vector>

#include "exchange/config_text.h"
#include "state/program_state.h"

namespace krv {

using FieldChange = std::pair<std::string, std::string>;  // path, value

// Applies every change to state's configuration by the rules of `set` (a
// changed channel or settings group as its editor's OK changes it) and returns
// each refusal (empty when all were taken); what the rules corrected goes to
// corrections, one line each. A refused change leaves its field as it was;
// the caller decides whether anything is kept.
std::vector<ValueProblem> ApplyFieldChanges(ProgramState& state,
                                            const std::vector<FieldChange>& changes,
                                            std::vector<std::string>* corrections = nullptr);

}  // namespace krv
