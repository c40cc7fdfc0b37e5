#include "base/private_folder.h"

namespace krv {
namespace fs = std::filesystem;

std::error_code CreatePrivateFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error)) return error;
  // Each missing parent too (a first backup makes ~/.local/state/krv620 as
  // well), whatever the umask: what lies inside is this user's alone.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (const auto parentError = CreatePrivateFolder(folder.parent_path())) return parentError;
  }
  if (!fs::create_directory(folder, error) || error) return error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return error;
}

}  // namespace krv
