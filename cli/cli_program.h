#pragma once
// The program state the command line works on: the program folder beside the
// executable (band templates), English messages, nothing written to settings.

#include "state/program_state.h"

namespace krv {

ProgramState MakeCliProgramState();

}  // namespace krv
