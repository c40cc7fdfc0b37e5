#pragma once
// The program state the command line works on: the program folder beside the
// executable (band templates), English messages, nothing written to settings.

#include <string>

#include "state/program_state.h"

namespace krv {

ProgramState MakeCliProgramState();

// Opens a data file for a command that reads it: nothing on disk changes (a
// save that was cut short is reported on stderr with how to settle it, see
// ReadConfigurationFile). False with the reason when it cannot be read.
bool OpenDataFile(ProgramState& state, const char* verb, const std::string& file,
                  std::string& reason, bool wholeSetOnly = false);

}  // namespace krv
