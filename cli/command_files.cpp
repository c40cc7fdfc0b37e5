// new and show: data files from the command line.

#include <iostream>

#include "app/band_state.h"
#include "base/path_text.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "cli/config_fields.h"
#include "factory/test_data.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "model/configuration_ops.h"

namespace krv {

// Accepts only -o or --output and an optional --band. Any positional argument is a usage error.
int RunNew(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"--band", "-o", "--output"}, {"--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli new [--band CODE] -o FILE\n"
                 "Writes a new configuration of band CODE (default 49) to FILE and its channel\n"
                 "file (the file name with its last three characters replaced by \"fre\";\n"
                 "at least four characters), exactly as File Save of the desktop program does.\n"
                 "Band templates come from Init/ beside the program.\n";
    return kExitOk;
  }
  const auto output = OutputOption(args);
  if (!args.error.empty() || !output || !args.positionals.empty())
    return UsageFailure("new", args, "usage: new [--band CODE] -o FILE");
  std::string bandError;
  // BandOption returns nothing and fills bandError when the code is bad. That case exits with
  // kExitUsage before any state is built.
  const auto band = BandOption(args, bandError);
  if (!band) {
    std::cerr << "krv620-cli new: " << bandError << "\n";
    return kExitUsage;
  }
  ProgramState state = MakeCliProgramState();
  CliDialogs dialogs;
  // The band is set first, so NewConfiguration works on the state of that band.
  SetBand(state, *band);
  NewConfiguration(state, dialogs);
  // The lambda is invoked on the spot. It takes the snapshot and hands state.SavedConfig to
  // WriteDataFile, so what is written is the configuration as it stands after NewConfiguration.
  const DataFileResult result = WriteDataFile(PathFromText(*output), [&] {
    TakeSnapshot(state);
    return state.SavedConfig;
  }());
  if (!result.ok) {
    std::cerr << "file error.\n" << result.reason << "\n";
    return kExitFailed;
  }
  // state.BandText is printed next to the numeric code.
  std::cout << "new configuration of band " << *band << " (" << state.BandText << ") written to "
            << *output << "\n";
  return kExitOk;
}

// Loads FILE into a fresh state and prints it as text or JSON. The whole args object goes to
// LoadConfiguration, so --band reaches it there.
int RunShow(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"--band"}, {"--json", "--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli show FILE [--json] [--band CODE]\n"
                 "Prints the band and every field of the configuration in FILE (a data file and\n"
                 "its channel file, or a radio image: of the band it names, else of band CODE)\n"
                 "under the field names of the configuration record: one 'name = value'\n"
                 "line per field, or with --json one JSON object (see the README).\n";
    return kExitOk;
  }
  // A parse error is shown as it stands. Otherwise the short usage line is printed, and it does
  // not mention --band.
  if (!args.error.empty() || args.positionals.size() != 1) {
    std::cerr << "krv620-cli show: "
              << (args.error.empty() ? "usage: show FILE [--json]" : args.error) << "\n";
    return kExitUsage;
  }
  ProgramState state = MakeCliProgramState();
  // Any nonzero status from LoadConfiguration becomes the exit status unchanged. Zero means state
  // holds the loaded configuration.
  if (const int status = LoadConfiguration("show", args.positionals[0], args, state)) return status;
  std::cout << (args.Has("--json") ? ConfigurationAsJson(state) : ConfigurationAsText(state));
  return kExitOk;
}

}  // namespace krv

namespace krv {
namespace {

// What `recover --list FOLDER` says about a folder.
int ListLeftovers(const std::filesystem::path& folder) {
  // After this folder check, the only return is kExitOk, however many journals or strays are
  // listed.
  std::error_code error;
  // The error_code overload keeps a missing or unreadable path from throwing. Any such path is
  // reported as not a folder.
  if (!std::filesystem::is_directory(folder, error)) {
    std::cerr << "krv620-cli recover: " << folder.string() << " is not a folder\n";
    return kExitFailed;
  }
  const SaveLeftovers found = FindSaveLeftovers(folder);
  for (const auto& journal : found.journals) {
    // A journal that is not ours gets only a warning line and no recover command.
    if (!journal.ours) {
      std::cout << journal.path.string() << ": " << UnknownJournalWarning(journal.path)
                << " (not written by this user, or damaged)\n";
      continue;
    }
    const std::string file = PathText(journal.mainFile);
    // DataFilePaths is called with true, as RunRecover does, so the state shown here is the one
    // recover would act on.
    const InterruptedSave save = FindInterruptedSave(DataFilePaths(journal.mainFile, true));
    const char* state = "";
    switch (save.state) {
      case InterruptedSave::State::NothingReplaced:
        state = "the previous files are whole, the new ones lie beside them";
        break;
      case InterruptedSave::State::AllReplaced:
        state = "every new file is in place";
        break;
      case InterruptedSave::State::Mixed:
        // Mixed splits four ways on which sets survive. For example, canComplete true with
        // canRestore false reads "the files are from two saves and the previous ones are gone".
        state = save.canComplete  ? save.canRestore ? "the files are from two saves"
                                                    : "the files are from two saves and the "
                                                      "previous ones are gone"
                : save.canRestore ? "the files are from two saves and it cannot complete"
                                  : "the files are from two saves and neither is at hand";
        break;
      case InterruptedSave::State::Changed:
        state = "its files hold neither that save's bytes nor the previous ones";
        break;
      case InterruptedSave::State::Running:
        state = "a save of it is running in another program";
        break;
      case InterruptedSave::State::None:
      // For a listed journal, None and Unknown share one message.
      case InterruptedSave::State::Unknown:
        state = "its journal names other files";
        break;
    }
    // Every journal of ours ends with the recover command line to run. Both choices are offered
    // whatever the state.
    std::cout << file << ": its last save was cut short (" << state << "); krv620-cli recover "
              << file << " --complete | --restore-previous\n";
  }
  for (const auto& stray : found.strays) {
    std::cout << stray.path.string() << ": left over from a save";
    // A stray with no savedFile is tied to no set here.
    if (stray.savedFile.empty()) {
      std::cout << "; belongs to no set here (may be removed)\n";
      continue;
    }
    // A channel file's (or test data file's) leftovers go with its data file.
    std::filesystem::path settledBy = stray.savedFile;
    // Scans the folder of savedFile for another file whose companion or test data path is
    // savedFile, since that file's save settles the stray. With several matches, the last one in
    // directory order wins. With none, or if the folder cannot be read, savedFile itself is named.
    const std::filesystem::path real = stray.savedFile.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(real, error))
      if (entry.path() != stray.savedFile &&
          (CompanionPath(entry.path()) == stray.savedFile ||
           CompanionTestDataPath(entry.path()) == stray.savedFile))
        settledBy = entry.path();
    std::cout << " of " << stray.savedFile.string() << "; removed by the next save of "
              << settledBy.string() << " or 'krv620-cli recover " << settledBy.string() << "'\n";
  }
  // The all-clear line appears only when both lists are empty.
  if (found.journals.empty() && found.strays.empty())
    std::cout << folder.string() << ": no save was cut short here\n";
  return kExitOk;
}

}  // namespace

// FindInterruptedSave classifies the set, and the switch turns states that cannot be acted on into
// errors before FinishInterruptedSave runs. FinishInterruptedSave then completes the save or
// restores the previous files.
int RunRecover(const std::vector<std::string>& argv) {
  const auto args =
      ParseCliArgs(argv, {}, {"--complete", "--restore-previous", "--list", "--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli recover FILE --complete | --restore-previous\n"
                 "       krv620-cli recover --list FOLDER\n"
                 "Settles a save of FILE (and its channel file) that was cut short: --complete\n"
                 "puts the new files of that save in place, --restore-previous gives back the\n"
                 "files as they were before it. A save that had put every file in place is\n"
                 "completed either way. Hidden files left by earlier saves of FILE are removed.\n"
                 "--list names the saves cut short in FOLDER and the hidden files that belong to\n"
                 "no set. Other commands never settle a save; they say when one was cut short.\n";
    return kExitOk;
  }
  const bool complete = args.Has("--complete"), restore = args.Has("--restore-previous");
  const char* usage =
      "usage: recover FILE --complete | --restore-previous, or recover --list FOLDER";
  // Exactly one positional is taken: the folder with --list, FILE otherwise. --list cannot be
  // combined with --complete or --restore-previous, and those two exclude each other.
  if (!args.error.empty() || args.positionals.size() != 1 || (complete && restore) ||
      (args.Has("--list") && (complete || restore)))
    return UsageFailure("recover", args, usage);
  if (args.Has("--list")) return ListLeftovers(PathFromText(args.positionals[0]));

  const std::string file = args.positionals[0];
  const std::vector<std::filesystem::path> members = DataFilePaths(PathFromText(file), true);
  const InterruptedSave found = FindInterruptedSave(members);
  switch (found.state) {
    // Unknown, Changed and Running fail whatever flag is given.
    case InterruptedSave::State::Unknown:
      std::cerr << "krv620-cli recover: " << UnknownJournalWarning(found.journal)
                << "; remove it by hand if it is yours\n";
      return kExitFailed;
    case InterruptedSave::State::Changed:
      std::cerr << "krv620-cli recover: " << file << ": " << ChangedSinceSaveText(found.journal)
                << "\n";
      return kExitFailed;
    case InterruptedSave::State::Running:
      std::cerr << "krv620-cli recover: " << RunningSaveText(file) << "\n";
      return kExitFailed;
    case InterruptedSave::State::NothingReplaced:
    case InterruptedSave::State::Mixed:
      // NothingReplaced and Mixed need an explicit choice. Each choice is refused when its set is
      // gone; for example, --complete with canComplete false fails and points to
      // --restore-previous.
      if (!complete && !restore) {
        std::cerr << "krv620-cli recover: the last save of " << file
                  << " was cut short; give --complete or --restore-previous\n";
        return kExitUsage;
      }
      if (complete && !found.canComplete) {
        std::cerr << "krv620-cli recover: the save of " << file
                  << " that was cut short cannot complete (its new files are gone); "
                     "--restore-previous gives back the previous files\n";
        return kExitFailed;
      }
      if (restore && !found.canRestore) {
        std::cerr << "krv620-cli recover: the previous files of " << file
                  << " are gone (the save that was cut short had replaced them); "
                  << (found.canComplete ? "--complete puts its new files in place\n"
                                        : "neither set is whole any more\n");
        return kExitFailed;
      }
      break;
    // None and AllReplaced need no flag, and FinishInterruptedSave still runs for them.
    case InterruptedSave::State::None:
    case InterruptedSave::State::AllReplaced:
      break;
  }
  // AllReplaced is completed even under --restore-previous, so restoring is false there, as the
  // help text says.
  const bool restoring = restore && found.state != InterruptedSave::State::AllReplaced;
  const SaveResult result = FinishInterruptedSave(members, restoring);
  // Any of these outcomes counts as a failure, and Describe gives the details.
  if (result.outcome == SaveOutcome::Mixed || result.outcome == SaveOutcome::JournalLeft ||
      !result.warning.empty() || !result.error.empty()) {
    std::cerr << "file error.\n" << result.Describe() << "\n";
    return kExitFailed;
  }
  // The message follows the state found before finishing, not the result, so a set with no
  // cut-short save still reports that after the finish.
  if (found.state == InterruptedSave::State::None)
    std::cout << file << ": no save of it was cut short\n";
  else if (restoring)
    std::cout << file << ": the previous files are back\n";
  else
    std::cout << file << ": the save that was cut short is complete\n";
  return kExitOk;
}

}  // namespace krv
