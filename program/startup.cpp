/*
 * Sets up a fresh ProgramState at start-up, step by step. Paths are resolved first, because the
 * settings and option-presence reads use them. Then come the language, the model, version and band
 * defaults, the program settings and the port check, a new configuration with embedded-info
 * defaults, and factory mode.
 */
#include "program/startup.h"

#include "app/band_state.h"
#include "app/language_text.h"
#include "app/program_settings.h"
#include "factory/test_data.h"
#include "files/new_configuration.h"
#include "model/configuration_ops.h"

namespace krv {

int LanguageIndexForLocale(const std::string& localeName) {
  // Only Chinese of the PRC (locale 0x0804) chooses Chinese.
  std::string name = localeName.substr(0, localeName.find_first_of(".@"));
  for (char& c : name)
    if (c == '-') c = '_';
  if (name == "zh_CN" || name == "zh_Hans_CN") return kChinese;
  return kEnglish;
}

void RunStartup(ProgramState& state, UserDialogs& dialogs, const StartupEnvironment& env) {
  state.paths = env.settingsInProgramFolder
                    ? ResolveProgramPaths(env.programFolder, *env.settingsInProgramFolder)
                    : ResolveProgramPaths(env.programFolder);
  SetLanguage(state, LanguageIndexForLocale(env.systemLocaleName));
  state.EnteredPassword.clear();

  state.ModelName = kModelName;
  state.ModelDisplayName = kModelName;
  state.VersionText = "V100";
  SetBand(state, 49);
  state.IsWindowsVista = false;

  state.settings = ReadProgramSettings(state.paths);
  // Only the stored flag is cleared; state.settings.IsFirstRun stays true for the rest of this
  // run.
  if (state.settings.IsFirstRun) WriteSettingValue(state.paths, "IsFirstRun", "0");
  CheckSavedPort(state, env.systemPorts);

  NewConfiguration(state, dialogs);
  SetEmbeddedInfoDefaults(state.embeddedInfo);

  DetectFactoryMode(state);
  state.optionPresence = ReadOptionPresence(state.paths);
}

}  // namespace krv
