#pragma once
// The start-up sequence up to the splash window: language, model and band,
// program settings and the port check, a new configuration, factory mode and
// the signalling options seen on radios.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "state/program_state.h"

namespace krv {

class UserDialogs;

struct StartupEnvironment {
  std::filesystem::path programFolder;
  std::string systemLocaleName;          // "zh_CN", "en_US", ...
  std::vector<std::string> systemPorts;  // the serial ports the system lists, in its order
  // Where the settings live: unset, as ResolveProgramPaths decides by who owns
  // the program folder; true keeps them in the program folder (a portable copy
  // its caller vouches for, such as a test's own folder).
  std::optional<bool> settingsInProgramFolder;
};

// Chinese (PRC) gives 2, every other locale (Chinese of Taiwan included) 1.
int LanguageIndexForLocale(const std::string& localeName);

void RunStartup(ProgramState& state, UserDialogs& dialogs, const StartupEnvironment& env);

}  // namespace krv
