// new and show: data files from the command line.

#include <iostream>

#include "app/band_state.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "cli/config_fields.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "model/configuration_ops.h"

namespace krv {

int RunNew(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"--band", "-o", "--output"}, {"--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli new [--band CODE] -o FILE\n"
                 "Writes a new configuration of band CODE (default 49) to FILE and its channel\n"
                 "file (FILE with the last three characters replaced by \"fre\"), exactly as\n"
                 "File Save of the desktop program does. Band templates come from Init/ beside\n"
                 "the program.\n";
    return kExitOk;
  }
  const auto output = OutputOption(args);
  if (!args.error.empty() || !output || !args.positionals.empty())
    return UsageFailure("new", args, "usage: new [--band CODE] -o FILE");
  std::string bandError;
  const auto band = BandOption(args, bandError);
  if (!band) {
    std::cerr << "krv620-cli new: " << bandError << "\n";
    return kExitUsage;
  }
  ProgramState state = MakeCliProgramState();
  CliDialogs dialogs;
  SetBand(state, *band);
  NewConfiguration(state, dialogs);
  const DataFileResult result = WriteDataFile(*output, [&] {
    TakeSnapshot(state);
    return state.SavedConfig;
  }());
  if (!result.ok) {
    std::cerr << "file error.\n" << result.reason << "\n";
    return kExitFailed;
  }
  std::cout << "new configuration of band " << *band << " (" << state.BandText << ") written to "
            << *output << "\n";
  return kExitOk;
}

int RunShow(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {}, {"--json", "--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli show FILE [--json]\n"
                 "Prints the band and every field of the configuration in FILE (and its channel\n"
                 "file) under the field names of the configuration record: one 'name = value'\n"
                 "line per field, or with --json one JSON object (see the README).\n";
    return kExitOk;
  }
  if (!args.error.empty() || args.positionals.size() != 1) {
    std::cerr << "krv620-cli show: "
              << (args.error.empty() ? "usage: show FILE [--json]" : args.error) << "\n";
    return kExitUsage;
  }
  ProgramState state = MakeCliProgramState();
  CliDialogs dialogs;
  dialogs.quiet = true;
  std::string reason;
  if (!OpenConfiguration(state, dialogs, args.positionals[0], &reason)) {
    std::cerr << "file error.\n" << reason << "\n";
    return kExitFailed;
  }
  std::cout << (args.Has("--json") ? ConfigurationAsJson(state) : ConfigurationAsText(state));
  return kExitOk;
}

}  // namespace krv
