#pragma once
// Saving files so that a failure never leaves a damaged file or a mixed set.
//
// One file: its bytes go to a temporary beside it (a short name, so a target
// name of 255 bytes works) and replace it by one rename.
//
// Several files that belong together (a data file and its companions, and the
// files that ride along with it): all are written to temporaries first; then a
// small journal beside the first file records the set, the old files get a
// second name (a hard link, or a copy) and the temporaries are renamed into
// place one by one. When a rename fails, the old files go back. The journal is
// removed once every new file is in place; a journal found later means a save
// was cut short (power cut, killed process), and FindInterruptedSave tells
// whether the set on disk is the old one, the new one or a mixture, which
// FinishInterruptedSave turns into one whole set. SIGINT, SIGTERM, SIGHUP and
// SIGQUIT wait while the renames run.
//
// A target that is a symbolic link is followed: the file it points to is
// replaced and the link stays. A replaced file keeps its mode, and its owner
// and group where the user may set them. A target that exists and is neither a
// regular file nor a folder (a device, a named pipe) is written into directly,
// as cp does, and never removed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace krv {

struct FileToSave {
  std::filesystem::path path;
  std::vector<std::uint8_t> bytes;
};

// Where a save that did not go through left the files.
enum class SaveOutcome {
  Saved,      // every new file is in place
  Unchanged,  // every file is as it was before
  Mixed,      // some new, some old: the next FinishInterruptedSave makes it whole
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Unchanged;
  std::string error;  // what failed: "cannot write /x/a.fre: No space left on device"

  bool ok() const { return outcome == SaveOutcome::Saved; }
  // The error and what it left: "...; the previous files are unchanged".
  std::string Describe() const;
};

// Saves the files as one set; the first is the set's main file, by whose name
// an interrupted save is found again.
SaveResult SaveFiles(const std::vector<FileToSave>& files,
                     FileSystem& fileSystem = ActiveFileSystem());
SaveResult SaveFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Why a save to this path could not work (a folder, a missing folder, a folder
// that may not be written), or nothing. Tried by creating and removing a
// temporary beside it.
std::optional<std::string> SaveTargetProblem(const std::filesystem::path& file,
                                             FileSystem& fileSystem = ActiveFileSystem());

// The file a save to this path writes: symbolic links followed, made absolute.
std::filesystem::path SaveTarget(const std::filesystem::path& file,
                                 const FileSystem& fileSystem = ActiveFileSystem());

struct InterruptedSave {
  enum class State { None, NothingReplaced, AllReplaced, Mixed };
  State state = State::None;
  std::vector<std::filesystem::path> files;  // the set, main file first
  bool canComplete = false;                  // every new file is still at hand
};

// A save of the set whose main file is `mainFile` that was cut short.
InterruptedSave FindInterruptedSave(const std::filesystem::path& mainFile,
                                    FileSystem& fileSystem = ActiveFileSystem());
// Makes the set whole: the files as they were before that save, or (when it
// can complete) the files it was saving; then removes what it left beside them.
SaveResult FinishInterruptedSave(const std::filesystem::path& mainFile, bool restorePrevious,
                                 FileSystem& fileSystem = ActiveFileSystem());

// The whole file, or nothing when it cannot be read. Files above maxBytes are
// refused rather than read into memory.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                       std::size_t maxBytes = 64u << 20);

}  // namespace krv
