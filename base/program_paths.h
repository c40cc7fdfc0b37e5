#pragma once
// Where the program's files live. The program folder is the folder that holds
// the executable; the current directory is never used. Files the program
// writes (language/mysetup.ini, Setting.ini) stay in the program folder while
// it is a portable copy or build tree of the running user; an installed
// program keeps them in the user's configuration folder, seeded from the
// installed mysetup.ini.

#include <filesystem>
#include <string>

namespace krv {

struct ProgramPaths {
  std::filesystem::path programFolder;   // holds language/, Init/, the splash pictures
  std::filesystem::path settingsFolder;  // holds the files the program writes

  std::filesystem::path LanguageFile(const std::string& languageFilePath) const;
  std::filesystem::path MySetupIni() const;
  std::filesystem::path SettingIni() const;
  std::filesystem::path TemplateFile(int bandCode) const;
  std::filesystem::path InProgramFolder(const std::string& name) const;
};

// The folder of the running executable (symbolic links resolved).
std::filesystem::path ExecutableFolder();

// The folder that holds language/ and Init/ for programs in executableFolder:
// the executable's own folder when it has them (a portable copy, the build
// tree), else the installed data folder share/krv620 of the prefix the
// executable is installed under (bin/ or libexec/krv620/). The executable's
// folder when neither has them.
std::filesystem::path ProgramDataFolder(const std::filesystem::path& executableFolder);
// ProgramDataFolder of the running executable.
std::filesystem::path ProgramDataFolder();

// An installed data folder: share/krv620 of a prefix, or the folder the
// Windows installer made (its uninstall.exe beside the programs).
bool IsInstalledDataFolder(const std::filesystem::path& folder);

// Paths for a program folder: settingsFolder is the program folder when it is
// a portable copy or a build tree that the running user (not root) owns and
// may write, else UserSettingsFolder(), created, with the program folder's
// mysetup.ini copied in when it has none. An installed folder is never the
// settings folder, whoever runs the program, and root's settings are always
// in root's own settings folder.
ProgramPaths ResolveProgramPaths(const std::filesystem::path& programFolder);
// The same with the choice made: keepsOwnSettings puts the settings in the
// program folder.
ProgramPaths ResolveProgramPaths(const std::filesystem::path& programFolder, bool keepsOwnSettings);

// Whether the program may create files in a folder.
bool IsWritableFolder(const std::filesystem::path& folder);
// Whether the running user owns a folder, never for root (on Windows: always).
bool IsOwnFolder(const std::filesystem::path& folder);

// This program's per-user folders: its settings ($XDG_CONFIG_HOME/krv620 or
// ~/.config/krv620; %APPDATA%\krv620 on Windows) and what it keeps between
// runs, such as backups ($XDG_STATE_HOME/krv620 or ~/.local/state/krv620;
// %LOCALAPPDATA%\krv620 on Windows).
std::filesystem::path UserSettingsFolder();
std::filesystem::path UserStateFolder();

// This program's folder in a per-user base folder of the XDG layout: $variable/krv620
// when set, else ~/homeFallback/krv620 ("XDG_CONFIG_HOME", ".config";
// "XDG_STATE_HOME", ".local/state").
std::filesystem::path XdgUserFolder(const char* variable, const char* homeFallback);

// Model name used in template file names and data files.
inline constexpr const char* kModelName = "KRV620";

}  // namespace krv
