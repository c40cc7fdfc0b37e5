#include "cli/cli_program.h"

#include "app/band_state.h"

namespace krv {

ProgramState MakeCliProgramState() {
  ProgramState state;
  state.paths.programFolder = ProgramDataFolder();
  state.paths.settingsFolder = state.paths.programFolder;
  SetBand(state, 49);
  return state;
}

}  // namespace krv
