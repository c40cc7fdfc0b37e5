// Where the program's files live, on Windows.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "base/program_paths.h"

namespace krv {
namespace fs = std::filesystem;

namespace {

// %NAME%\krv620, or the temporary folder's krv620 without it.
fs::path KnownFolder(const wchar_t* variable) {
  if (const wchar_t* base = _wgetenv(variable); base && *base) return fs::path(base) / "krv620";
  return fs::temp_directory_path() / "krv620";
}

}  // namespace

fs::path ExecutableFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) break;
    if (length < name.size()) {
      name.resize(length);
      return fs::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
  std::error_code error;
  return fs::current_path(error);
}

bool IsWritableFolder(const fs::path& folder) {
  // Folders have no write bit on Windows: the permissions decide, so try.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path probe = folder / (".krv-probe-" + std::to_string(GetCurrentProcessId()) + "-" +
                                     std::to_string(attempt));
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

// Windows gives each user a profile of their own; the installation folder is
// told apart by IsInstalledDataFolder.
bool IsOwnFolder(const fs::path&) {
  return true;
}

fs::path UserSettingsFolder() {
  return KnownFolder(L"APPDATA");
}

fs::path UserStateFolder() {
  return KnownFolder(L"LOCALAPPDATA");
}

}  // namespace krv
