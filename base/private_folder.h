#pragma once
// Folders that hold what is this user's alone (backups with the radio's
// passwords, the per-user settings).

#include <filesystem>
#include <system_error>

namespace krv {

// Makes the folder and its missing parents, each one it makes readable by its
// owner only (0700) whatever the umask; folders that exist are left as they are.
std::error_code CreatePrivateFolder(const std::filesystem::path& folder);

}  // namespace krv
