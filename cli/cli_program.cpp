#include "cli/cli_program.h"

#include "app/band_state.h"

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

}  // namespace krv
