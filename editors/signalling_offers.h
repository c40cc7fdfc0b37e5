#pragma once
// Which selective-calling signalling the program offers: DTMF, 2-Tone and
// 5-Tone each have an editor (menu item and tree node) and a place in the
// channel editor's lists. A signalling is offered when a radio has shown the
// option (the flags of Setting.ini) or when the configuration uses it: a
// channel or the alert refers to it, or its settings differ from those of a
// new configuration. So a data file that uses 5-Tone can be edited on a fresh
// installation, whose flags are all 0.

#include "state/program_state.h"

namespace krv {

struct SignallingOffers {
  bool dtmf = false;
  bool twoTone = false;
  bool fiveTone = false;
  bool operator==(const SignallingOffers&) const = default;
};

// What the configuration itself uses (without the flags).
SignallingOffers UsedSignalling(const Configuration& config);
// The flags or the use.
SignallingOffers OfferedSignalling(const OptionPresence& presence, const Configuration& config);
inline SignallingOffers OfferedSignalling(const ProgramState& state) {
  return OfferedSignalling(state.optionPresence, state.live);
}

}  // namespace krv
