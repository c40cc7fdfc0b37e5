/*
 * Carries out each save step of the FileSystem interface with POSIX calls and turns errno into a
 * std::error_code for the caller to report. New files are written whole, given a model file's
 * owner, group and mode, and put on disk before the call returns. Names change only through
 * rename, link and unlink, and SyncFolder makes those changes durable. A save marks its journal
 * with an exclusive flock, held by a FileLock for as long as the save runs. SaveRunning asks for a
 * shared lock without waiting, to learn whether another process holds that mark.
 */
#include "base/file_system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace krv {
namespace fs = std::filesystem;

namespace {

// Reads errno at once, so it must be called before anything else can change it.
std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

// Every byte, however often write() returns early.
std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Each pass writes the rest from where the last short write stopped; a signal that arrives
    // before any byte is written (EINTR) is retried.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // A write that takes no bytes would loop forever, so it counts as an I/O error.
    if (n == 0) return std::make_error_code(std::errc::io_error);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// A whole-file advisory lock (flock): the file systems that cannot lock
// locally emulate it, or fail, and then the save runs unmarked.
class FileLock : public RunningSaveMark {
 public:
  // Takes over the open journal descriptor. Closing it in the destructor drops the flock, because
  // that lock belongs to the open file.
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock() override { ::close(fd_); }
  // Not copyable, so the descriptor is closed only by the one owner.
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

bool SystemFileSystem::SaveRunning(const fs::path& journal) const {
  // With O_NOFOLLOW, a symbolic link in the journal's place fails to open, and a journal that
  // cannot be opened counts as not running.
  const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // A shared lock is refused with EWOULDBLOCK only while some process holds an exclusive lock. Any
  // other failure, such as a file system without locks, counts as not running.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // and with it a lock it took
  return held;
}

std::unique_ptr<RunningSaveMark> SystemFileSystem::MarkSaveRunning(const fs::path& journal) {
  // The lock is asked for without waiting, so a second save of the same set gets nothing back
  // rather than blocking.
  const int fd = ::open(journal.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileLock>(fd);
}

FileFacts SystemFileSystem::Facts(const fs::path& path, bool followLinks) const {
  struct stat info {};
  FileFacts facts;
  // followLinks picks stat, which reports the file a link leads to, or lstat, which reports the
  // link itself; when the call fails, kind stays Missing.
  const int r = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (r != 0) return facts;
  if (S_ISREG(info.st_mode))
    facts.kind = FileFacts::Kind::Regular;
  else if (S_ISDIR(info.st_mode))
    facts.kind = FileFacts::Kind::Directory;
  else if (S_ISLNK(info.st_mode))
    facts.kind = FileFacts::Kind::Symlink;
  else
    facts.kind = FileFacts::Kind::Other;
  // 07777 keeps the permission, set-user, set-group and sticky bits and drops the file type.
  facts.mode = static_cast<unsigned>(info.st_mode & 07777);
  facts.owner = info.st_uid;
  facts.group = info.st_gid;
  facts.device = static_cast<std::uint64_t>(info.st_dev);
  facts.inode = static_cast<std::uint64_t>(info.st_ino);
  facts.size = static_cast<std::uint64_t>(info.st_size);
#ifdef __APPLE__
  // Seconds and nanoseconds are folded into one count of nanoseconds, so SameState notices two
  // writes within the same second.
  facts.modified =
      static_cast<std::int64_t>(info.st_mtimespec.tv_sec) * 1000000000 + info.st_mtimespec.tv_nsec;
#else
  facts.modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
#endif
  return facts;
}

std::optional<fs::path> SystemFileSystem::LinkTarget(const fs::path& link) const {
  std::error_code error;
  // The error_code form does not throw; the target comes back as stored in the link, which may be
  // relative to the link's folder.
  fs::path target = fs::read_symlink(link, error);
  if (error) return std::nullopt;
  return target;
}

unsigned SystemFileSystem::CurrentUser() const {
  return static_cast<unsigned>(::geteuid());
}

std::string SystemFileSystem::UserName(unsigned user) const {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // A failed lookup, a missing entry or an empty name falls back to the base class's text; so does
  // a name too long for the buffer.
  if (::getpwuid_r(static_cast<uid_t>(user), &entry, buffer, sizeof buffer, &found) == 0 && found &&
      found->pw_name && *found->pw_name)
    return found->pw_name;
  return FileSystem::UserName(user);
}

std::error_code SystemFileSystem::WriteNewFile(const fs::path& file,
                                               std::span<const std::uint8_t> bytes,
                                               const FileFacts* like) {
  // Readable by nobody else until it has its final owner and mode.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        like ? 0600 : 0666);
  // O_EXCL makes a taken name fail with file_exists rather than write into another file. Without
  // `like`, the 0666 mode is narrowed by the umask.
  if (fd < 0) return LastError();
  std::error_code error = WriteAll(fd, bytes);
  if (!error && like) {
    // The owner first: changing it clears the set-id bits that fchmod sets.
    // Only root may give a file away; others keep at least the group if allowed.
    if (::fchown(fd, like->owner, like->group) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), like->group) != 0) {
      // Neither: the file belongs to the user who saves it.
    }
    // A chown that fails is passed over, but a mode that cannot be set fails the whole write.
    if (::fchmod(fd, static_cast<mode_t>(like->mode)) != 0) error = LastError();
  }
  // fsync comes before close, so the bytes are on disk before the file is renamed into place.
  if (!error && ::fsync(fd) != 0) error = LastError();
  if (::close(fd) != 0 && !error) error = LastError();
  // On any failure the partly written file is removed, so a later attempt under that name does not
  // meet file_exists.
  if (error) ::unlink(file.c_str());
  return error;
}

std::error_code SystemFileSystem::WriteInto(const fs::path& file,
                                            std::span<const std::uint8_t> bytes) {
  // Without O_CREAT or O_TRUNC, the file must already exist and is written from its start.
  // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal.
  const int fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && !error) error = LastError();
  return error;
}

std::error_code SystemFileSystem::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
  // After whatever the program printed before.
  std::cout.flush();
  // cout and C stdio keep their own buffers, and the raw write to descriptor 1 bypasses both.
  std::fflush(stdout);
  return WriteAll(STDOUT_FILENO, bytes);
}

std::error_code SystemFileSystem::Rename(const fs::path& from, const fs::path& to) {
  // rename replaces an existing target in one step; both names must be on the same file system.
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code SystemFileSystem::Link(const fs::path& existing, const fs::path& newName) {
  // link fails with EEXIST when newName is already taken.
  return ::link(existing.c_str(), newName.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code SystemFileSystem::Remove(const fs::path& file) {
  return ::unlink(file.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code SystemFileSystem::SyncFolder(const fs::path& folder) {
  // An empty folder stands for the current directory, which is the folder of a bare file name.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code error;
  // Some file systems cannot sync a folder; their entries are as safe as they get.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = LastError();
  ::close(fd);
  return error;
}

}  // namespace krv
