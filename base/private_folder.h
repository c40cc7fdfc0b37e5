#pragma once
// Folders that hold what is this user's alone (backups with the radio's
// passwords, the per-user settings).

#include <filesystem>
#include <system_error>

namespace krv {

// Makes the folder (and its parents) when it is missing, the folder itself
// readable by its owner only (0700) whatever the umask; one that exists is
// left as it is.
std::error_code CreatePrivateFolder(const std::filesystem::path& folder);

}  // namespace krv
