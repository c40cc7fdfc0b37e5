#include "cli/cli_program.h"

#include <iostream>

#include "app/band_state.h"
#include "files/data_file.h"

namespace krv {

ProgramState MakeCliProgramState() {
  ProgramState state;
  state.paths.programFolder = ProgramDataFolder();
  // The command line keeps no settings; were it to, they would be the user's,
  // never the installation's.
  state.paths.settingsFolder = XdgUserFolder("XDG_CONFIG_HOME", ".config");
  SetBand(state, 49);
  return state;
}

bool OpenDataFile(ProgramState& state, const char* verb, const std::string& file,
                  std::string& reason, bool wholeSetOnly) {
  std::string notice;
  const bool ok = ReadConfigurationFile(state, file, wholeSetOnly, reason, notice);
  if (!notice.empty()) std::cerr << "krv620-cli " << verb << ": warning: " << notice << "\n";
  return ok;
}

}  // namespace krv
