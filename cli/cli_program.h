#pragma once
// The program state the command line works on: the program folder beside the
// executable (band templates), English messages, nothing written to settings.

#include <string>

#include "cli/cli_options.h"
#include "state/program_state.h"

namespace krv {

ProgramState MakeCliProgramState();

// Opens a data file for a command that reads it: nothing on disk changes (a
// save that was cut short is reported on stderr with how to settle it, see
// ReadConfigurationFile). False with the reason when it cannot be read.
bool OpenDataFile(ProgramState& state, const char* verb, const std::string& file,
                  std::string& reason, bool wholeSetOnly = false);

// A data file (and its channel file), or a 16384-byte radio image decoded as a
// read from a radio would: of the band the image names, or of --band when it
// names none (ImageBandOption). 0 when loaded; else the reason is on stderr
// and the exit status is returned.
int LoadConfiguration(const char* verb, const std::string& file, const CliArgs& args,
                      ProgramState& state);

}  // namespace krv
