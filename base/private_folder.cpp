#include "base/private_folder.h"

namespace krv {
namespace fs = std::filesystem;

std::error_code CreatePrivateFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error)) return error;
  if (!fs::create_directories(folder, error) || error) return error;
  // Whatever the umask: what lies inside is this user's alone.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return error;
}

}  // namespace krv
