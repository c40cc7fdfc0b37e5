// Where the program's files live, on POSIX systems.
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "base/program_paths.h"

namespace krv {
namespace fs = std::filesystem;

fs::path ExecutableFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return fs::current_path(error);
}

bool IsWritableFolder(const fs::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

// A folder the running user owns, root excepted: a folder root owns is a
// shared one (an installation, a copy under /opt) whose settings would seed
// every other user's, so root keeps its settings in its own folder too.
bool IsOwnFolder(const fs::path& folder) {
  const uid_t user = ::geteuid();
  struct stat info {};
  return user != 0 && ::stat(folder.c_str(), &info) == 0 && info.st_uid == user;
}

fs::path UserSettingsFolder() {
  return XdgUserFolder("XDG_CONFIG_HOME", ".config");
}

fs::path UserStateFolder() {
  return XdgUserFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace krv
