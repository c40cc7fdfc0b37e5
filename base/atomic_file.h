#pragma once
// Saving files so that a failure never leaves a damaged file or a mixed set.
//
// One file: its bytes go to a temporary beside it (a short name, so a target
// name of 255 bytes works) and replace it by one rename.
//
// Several files that belong together (a data file and its companions, and the
// files that ride along with it): all are written to temporaries first and the
// old files get a second name (a hard link, or a copy); then a small journal
// beside the first file records the set and the bytes each file held and is to
// hold (their count and check sum), and the temporaries are renamed into place
// one by one. When a rename fails, the old files go back. The journal is
// removed once every new file is in place; a journal found later means a save
// was cut short (power cut, killed process), and FindInterruptedSave tells from
// the files' bytes whether the set on disk is the old one, the new one or a
// mixture, which FinishInterruptedSave turns into one whole set, however often
// that is cut short in turn. A file that holds neither its old nor its new
// bytes is left alone. SIGINT, SIGTERM, SIGHUP and SIGQUIT wait while the
// renames run.
//
// A journal is an instruction only when it is ours: a regular file of the
// user who runs the program (or of root), writable by nobody else, naming only
// files of the set it is asked about, each with a temporary and a second name
// of the form this program gives them, in the file's own folder. Any other
// journal is left alone, and nothing it names is renamed or removed.
//
// The temporaries and second names of a set begin with the set's own prefix
// (".krv" and eight hex digits of its main file's path), so that the next save
// or recovery of that set can remove what a killed save left.
//
// A target that is a symbolic link is followed: the file it points to is
// replaced and the link stays. Links are followed as the system follows them
// (a ".." after a link leads up from the folder it points to), so that every
// path that names a file finds the same set and the same journal. A replaced file keeps its mode,
// and its owner and group where the user may set them. A target that exists and is neither a
// regular file nor a folder (a device, a named pipe) is written into directly,
// as cp does, and never removed. "-" and /dev/stdout name the program's
// standard output, which is written to where the shell put it.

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
  Saved,        // every new file is in place
  Unchanged,    // every file is as it was before
  Mixed,        // some new, some old: the next FinishInterruptedSave makes it whole
  JournalLeft,  // every new file is in place, but the journal could not be removed
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Unchanged;
  std::string error;    // what failed: "cannot write /x/a.fre: No space left on device"
  std::string warning;  // said whatever the outcome: an unknown journal left alone

  bool ok() const { return outcome == SaveOutcome::Saved; }
  // The error and what it left: "...; the previous files are unchanged".
  std::string Describe() const;
};

// Saves the files as one set; the first is the set's main file, by whose name
// an interrupted save is found again. An earlier save of the set that was cut
// short is settled first; its journal may also name the files of mayBelong.
SaveResult SaveFiles(const std::vector<FileToSave>& files,
                     FileSystem& fileSystem = ActiveFileSystem(),
                     const std::vector<std::filesystem::path>& mayBelong = {});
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
  enum class State {
    None,             // no journal
    Unknown,          // a journal that is not ours: left alone (see `journal`)
    NothingReplaced,  // the previous set is whole; the new files lie beside it
    AllReplaced,      // the new set is whole; the save was cut short tidying up
    Mixed,            // some files new, some old
    Changed,          // a file holds neither its new nor its previous bytes: left alone
    Running,          // another program's save of the set runs (waited for a few seconds)
  };
  State state = State::None;
  std::filesystem::path journal;
  std::vector<std::filesystem::path> files;     // the set, main file first
  std::vector<std::filesystem::path> newBytes;  // where each file's new bytes lie; empty: lost
  bool canComplete = false;                     // every new file is still at hand
  bool canRestore = false;                      // every previous file is still at hand
};

// A save of the set `members` (main file first, then every file that may
// belong to its set) that was cut short. Changes nothing. A save that another
// program is running (its journal marked) is waited for, a few seconds at
// most, and never taken for one cut short.
InterruptedSave FindInterruptedSave(const std::vector<std::filesystem::path>& members,
                                    FileSystem& fileSystem = ActiveFileSystem());
// Makes the set whole: the files as they were before that save, or (when it
// can complete) the files it was saving; then removes what it left beside them.
// A set whose files all hold their new bytes is completed whatever is asked.
// An unknown journal is left alone (Unchanged, with the warning).
SaveResult FinishInterruptedSave(const std::vector<std::filesystem::path>& members,
                                 bool restorePrevious, FileSystem& fileSystem = ActiveFileSystem());

// "an unknown save journal /x/.krv0123456789abcdef.set was left alone"
std::string UnknownJournalWarning(const std::filesystem::path& journal);
// Why a set whose files disagree with their journal is left alone.
std::string ChangedSinceSaveText(const std::filesystem::path& journal);
// "a save of /x/a.dat is running in another program; nothing was changed ..."
std::string RunningSaveText(const std::filesystem::path& file);

// Files of a set (`members` as for FindInterruptedSave) read as of one moment:
// a save that replaces one of them while they are read is waited for and the
// files are read again, so that a reader never sees half a save.
struct SetReading {
  InterruptedSave save;  // the set's state as the files were read (None: whole)
  std::vector<std::optional<std::vector<std::uint8_t>>> bytes;  // each file; nothing: unreadable
};
SetReading ReadSetFiles(const std::vector<std::filesystem::path>& members,
                        const std::vector<std::filesystem::path>& toRead,
                        FileSystem& fileSystem = ActiveFileSystem(),
                        std::size_t maxBytes = 64u << 20);

// What saves cut short left in a folder: the journals (ours or not) and the
// temporaries and second names no journal of ours names, each with the file
// whose save left it when that file is still in the folder.
struct SaveLeftovers {
  struct Journal {
    std::filesystem::path path;
    bool ours = false;
    std::filesystem::path mainFile;  // the set's main file, when ours
  };
  struct Stray {
    std::filesystem::path path;
    std::filesystem::path savedFile;  // empty: it belongs to no file here
  };
  std::vector<Journal> journals;
  std::vector<Stray> strays;
};
SaveLeftovers FindSaveLeftovers(const std::filesystem::path& folder,
                                FileSystem& fileSystem = ActiveFileSystem());

// The whole file, or nothing when it cannot be read. Files above maxBytes are
// refused rather than read into memory.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                       std::size_t maxBytes = 64u << 20);

}  // namespace krv
