#include "base/program_paths.h"

#include <cstdlib>
#include <system_error>

#include "base/private_folder.h"

namespace krv {
namespace fs = std::filesystem;

namespace {

// "\language\english.ini" or "/language/english.ini" as a relative path with
// the platform's separators.
fs::path Relative(const std::string& text) {
  fs::path result;
  std::string part;
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) result /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) result /= part;
  return result;
}

void SeedCopy(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (fs::exists(to, error) || !fs::exists(from, error)) return;
  fs::create_directories(to.parent_path(), error);
  fs::copy_file(from, to, error);
}

}  // namespace

fs::path ProgramPaths::LanguageFile(const std::string& languageFilePath) const {
  return programFolder / Relative(languageFilePath);
}
fs::path ProgramPaths::MySetupIni() const {
  return settingsFolder / "language" / "mysetup.ini";
}
fs::path ProgramPaths::SettingIni() const {
  return settingsFolder / "Setting.ini";
}
fs::path ProgramPaths::TemplateFile(int bandCode) const {
  return programFolder / "Init" /
         (std::string(kModelName) + "_" + std::to_string(bandCode) + ".dat");
}
fs::path ProgramPaths::InProgramFolder(const std::string& name) const {
  return programFolder / Relative(name);
}

namespace {

bool HoldsProgramData(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder / "language", error) && fs::is_directory(folder / "Init", error);
}

}  // namespace

fs::path ProgramDataFolder(const fs::path& executableFolder) {
  if (HoldsProgramData(executableFolder)) return executableFolder;
  // <prefix>/bin/krv620 or <prefix>/libexec/krv620/krv620-radio-sim
  fs::path prefix = executableFolder.parent_path();
  for (int level = 0; level < 2 && !prefix.empty(); ++level) {
    const fs::path installed = prefix / "share" / "krv620";
    if (HoldsProgramData(installed)) return installed;
    if (prefix == prefix.parent_path()) break;
    prefix = prefix.parent_path();
  }
  return executableFolder;
}

fs::path ProgramDataFolder() {
  return ProgramDataFolder(ExecutableFolder());
}

bool IsInstalledDataFolder(const fs::path& folder) {
  const fs::path clean = folder.lexically_normal();
  const fs::path last = clean.has_filename() ? clean : clean.parent_path();
  if (last.filename() == "krv620" && last.parent_path().filename() == "share") return true;
  // The Windows installer's folder: its uninstaller lies beside the programs.
  std::error_code error;
  return fs::is_regular_file(clean / "uninstall.exe", error);
}

ProgramPaths ResolveProgramPaths(const fs::path& programFolder) {
  // Whoever runs it, root and an elevated administrator included, an installed
  // program never writes into its installation; a portable copy keeps its
  // settings only for the user who owns it, and never for root.
  const bool keepsOwnSettings =
      !IsInstalledDataFolder(programFolder) && IsOwnFolder(programFolder) &&
      IsWritableFolder(programFolder) &&
      (!fs::exists(programFolder / "language") || IsWritableFolder(programFolder / "language"));
  return ResolveProgramPaths(programFolder, keepsOwnSettings);
}

ProgramPaths ResolveProgramPaths(const fs::path& programFolder, bool keepsOwnSettings) {
  ProgramPaths paths;
  paths.programFolder = programFolder;
  if (keepsOwnSettings) {
    paths.settingsFolder = programFolder;
    return paths;
  }
  paths.settingsFolder = UserSettingsFolder();
  CreatePrivateFolder(paths.settingsFolder);
  std::error_code error;
  fs::create_directories(paths.settingsFolder / "language", error);
  // Only the shipped settings file is a seed. Setting.ini is not shipped: one
  // in the program folder was left there by another user (root, say) and
  // holds what that user's radios showed, so each user starts their own.
  SeedCopy(programFolder / "language" / "mysetup.ini", paths.MySetupIni());
  return paths;
}

fs::path XdgUserFolder(const char* variable, const char* homeFallback) {
  if (const char* xdg = std::getenv(variable); xdg && *xdg) return fs::path(xdg) / "krv620";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / homeFallback / "krv620";
  return fs::temp_directory_path() / "krv620";
}

}  // namespace krv
