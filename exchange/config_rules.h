#pragma once
// The editors' rules for a configuration changed from a text: the channels,
// the DTMF settings and the option, scan, alert, 2-Tone and 5-Tone settings
// pass what their editor's OK runs, through the same apply functions as the
// window, `set` and the channel CSV import. What the rules correct comes back
// as lines, what they cannot take as refused values.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/config_text.h"
#include "state/program_state.h"

namespace krv {

struct RuleOutcome {
  std::vector<ValueProblem> refused;
  std::vector<std::string> corrections;  // "line 12: channel 4: TX Power set to Low: ..."
};

// The DTMF, option, scan, alert, 2-Tone and 5-Tone settings of state.live
// that differ from before, as their editors' OK leaves them; state.live takes
// the result when nothing is refused.
void ApplySettingsRules(ProgramState& state, const ConfigRecord& before, RuleOutcome& outcome);

// A configuration text read over base.live (see ReadConfigurationText), its
// channels and settings passed through the editors' rules as changes of base
// (for a whole text, the new configuration of its band): a channel or group
// the text leaves as base holds it keeps its bytes, a channel base lacks
// passes as a new channel. config takes the result only when nothing is
// refused.
RuleOutcome ImportConfigurationText(const ProgramState& base, std::string_view text,
                                    TextReading how, Configuration& config);

}  // namespace krv
