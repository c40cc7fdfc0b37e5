#pragma once
// Every problem of a configuration at once, where a write stops at the first:
// the channel table's rules, each channel's frequencies against the band, and
// every encoder run on its own (each channel on its own).

#include <string>
#include <vector>

#include "state/program_state.h"

namespace krv {

// One line a problem, e.g. "SetCommDataBy2Tone: 2-Tone entry 3: ..." or
// "channel 12: receive 500.00000 MHz is outside the band (400 - 489.995 MHz)".
std::vector<std::string> CheckConfiguration(const ProgramState& state);

// Stored values an editor would change on OK, so that they are seen before
// an edit changes them: "warning: channel 4: TX Power set to Low: ...".
std::vector<std::string> ConfigurationWarnings(const ProgramState& state);

}  // namespace krv
