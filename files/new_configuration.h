#pragma once
// A new configuration: every group at its defaults, then the band template of
// the band in force (Init/<model>_<band>.dat) over them.

#include "state/program_state.h"

namespace krv {

class UserDialogs;

// Resets the configuration to defaults and loads the band template of BandCode.
void NewConfiguration(ProgramState& state, UserDialogs& dialogs);

}  // namespace krv
