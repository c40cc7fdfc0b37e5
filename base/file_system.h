#pragma once
// The file-system steps a save is made of, behind one interface. The program
// uses the system's; a test puts its own in place (ScopedFileSystem) to make
// any step fail, or to stop every step after one as a power cut does, and then
// looks at what the save left on disk.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace krv {

// What lstat or stat says about a path.
struct FileFacts {
  enum class Kind { Missing, Regular, Directory, Symlink, Other };
  Kind kind = Kind::Missing;
  unsigned mode = 0;  // permission bits, 07777
  unsigned owner = 0, group = 0;
  std::uint64_t device = 0, inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // last write, in the system's own unit

  bool Exists() const { return kind != Kind::Missing; }
  bool SameFile(const FileFacts& other) const {
    return Exists() && other.Exists() && device == other.device && inode == other.inode;
  }
  // The same file with the same bytes, as far as the system tells: a save in
  // between replaces or writes it and changes one of these.
  bool SameState(const FileFacts& other) const {
    return kind == other.kind && device == other.device && inode == other.inode &&
           size == other.size && modified == other.modified;
  }
};

// Held while a save runs (see FileSystem::MarkSaveRunning); let go when it
// is destroyed.
class RunningSaveMark {
 public:
  virtual ~RunningSaveMark() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Questions; they change nothing.
  virtual FileFacts Facts(const std::filesystem::path& path, bool followLinks) const = 0;
  virtual std::optional<std::filesystem::path> LinkTarget(
      const std::filesystem::path& link) const = 0;
  // The user the program runs as (the owner its new files get).
  virtual unsigned CurrentUser() const = 0;
  // A user's name for messages ("user 1001" when the system knows none).
  virtual std::string UserName(unsigned user) const;
  // The whole file (links followed), or nothing when it cannot be read or is
  // larger than maxBytes.
  virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file,
                                                            std::size_t maxBytes) const;
  // Lets a little time pass (a fiftieth of a second) while another program's
  // save runs to its end.
  virtual void Pause() const;
  // Whether a program's running save has marked this save journal.
  virtual bool SaveRunning(const std::filesystem::path& journal) const;

  // Marks a save journal as that of a save running here until the mark is
  // destroyed (an advisory lock on the open file, which follows it through a
  // rename): other programs then wait for the save rather than take it for
  // one cut short. Nothing when it cannot be marked, or another save holds it.
  virtual std::unique_ptr<RunningSaveMark> MarkSaveRunning(const std::filesystem::path& journal);

  // Steps. Each returns what went wrong, or nothing.
  // A new file with these bytes, on disk when it returns (fails with
  // file_exists when the name is taken); with `like`, that file's owner, group
  // and mode.
  virtual std::error_code WriteNewFile(const std::filesystem::path& file,
                                       std::span<const std::uint8_t> bytes,
                                       const FileFacts* like) = 0;
  // Writes into a file that exists (a device, a named pipe), without creating,
  // truncating or replacing it.
  virtual std::error_code WriteInto(const std::filesystem::path& file,
                                    std::span<const std::uint8_t> bytes) = 0;
  // Writes to the program's standard output, where the shell put it (at the
  // end of a file opened to append, into a pipe).
  virtual std::error_code WriteStandardOutput(std::span<const std::uint8_t> bytes) = 0;
  virtual std::error_code Rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to) = 0;
  // A second name (hard link) for a file.
  virtual std::error_code Link(const std::filesystem::path& existing,
                               const std::filesystem::path& newName) = 0;
  virtual std::error_code Remove(const std::filesystem::path& file) = 0;
  // Puts the folder's entries (names created, renamed, removed) on disk.
  virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;
};

// The system's file system (POSIX calls; Win32 calls on Windows).
class SystemFileSystem : public FileSystem {
 public:
  FileFacts Facts(const std::filesystem::path& path, bool followLinks) const override;
  std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& link) const override;
  unsigned CurrentUser() const override;
  std::string UserName(unsigned user) const override;
  bool SaveRunning(const std::filesystem::path& journal) const override;
  std::unique_ptr<RunningSaveMark> MarkSaveRunning(const std::filesystem::path& journal) override;
  std::error_code WriteNewFile(const std::filesystem::path& file,
                               std::span<const std::uint8_t> bytes, const FileFacts* like) override;
  std::error_code WriteInto(const std::filesystem::path& file,
                            std::span<const std::uint8_t> bytes) override;
  std::error_code WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
  std::error_code Rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override;
  std::error_code Link(const std::filesystem::path& existing,
                       const std::filesystem::path& newName) override;
  std::error_code Remove(const std::filesystem::path& file) override;
  std::error_code SyncFolder(const std::filesystem::path& folder) override;
};

// The file system saves go through: the system's, unless a ScopedFileSystem
// has put another in place.
FileSystem& ActiveFileSystem();

class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& replacement);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

// The system's text for an error ("No space left on device").
std::string ErrorText(const std::error_code& error);

// "-", /dev/stdout and the other names of the program's standard output: an
// output there is written to standard output as the shell set it up, never
// created or replaced.
bool NamesStandardOutput(const std::filesystem::path& file);

}  // namespace krv
