// The system's file system on Windows (Win32 calls, wide-character paths).
// Every handle the program opens shares reading, writing and deleting, so that
// a save may rename the files it has just written and kept a second name of;
// a file another program holds open is not replaced (the save then leaves the
// previous files).

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "base/file_system.h"
#include "base/win/win32_error.h"

namespace krv {
namespace fs = std::filesystem;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (!ok()) return true;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// The path as Windows takes it: backslashes, and the long form (\\?\) for a
// path past MAX_PATH, such as a name of 255 characters in a deep folder.
std::wstring Native(const fs::path& path) {
  std::wstring text = path.native();
  for (wchar_t& c : text)
    if (c == L'/') c = L'\\';
  if (text.size() < MAX_PATH - 12 || !path.is_absolute() || text.starts_with(L"\\\\?\\"))
    return text;
  text = fs::path(text).lexically_normal().native();
  if (text.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + text.substr(2);
  return L"\\\\?\\" + text;
}

// Every byte, however much WriteFile takes at a time.
std::error_code WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
      return win::LastWin32Error();
    if (written == 0) return std::make_error_code(std::errc::io_error);
    done += written;
  }
  return {};
}

// The byte a running save locks in its journal: far past its end, so that
// the lock (which Windows enforces on the bytes it covers) never stops a
// program reading the journal.
OVERLAPPED MarkedByte() {
  OVERLAPPED at{};
  at.OffsetHigh = 0x7FFFFFFF;
  return at;
}

class ByteLock : public RunningSaveMark {
 public:
  explicit ByteLock(HANDLE handle) : handle_(handle) {}
  ~ByteLock() override {
    OVERLAPPED at = MarkedByte();
    UnlockFileEx(handle_.get(), 0, 1, 0, &at);
  }

 private:
  Handle handle_;
};

}  // namespace

bool SystemFileSystem::SaveRunning(const fs::path& journal) const {
  Handle file(CreateFileW(Native(journal).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.ok()) return false;
  OVERLAPPED at = MarkedByte();
  if (LockFileEx(file.get(), LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    UnlockFileEx(file.get(), 0, 1, 0, &at);
    return false;
  }
  return GetLastError() == ERROR_LOCK_VIOLATION;
}

std::unique_ptr<RunningSaveMark> SystemFileSystem::MarkSaveRunning(const fs::path& journal) {
  HANDLE file = CreateFileW(Native(journal).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                            nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  OVERLAPPED at = MarkedByte();
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<ByteLock>(file);
}

FileFacts SystemFileSystem::Facts(const fs::path& path, bool followLinks) const {
  FileFacts facts;
  // Asks for no access: a file another program holds without sharing still
  // answers.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  Handle file(
      CreateFileW(Native(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
  if (!file.ok()) return facts;
  const DWORD type = GetFileType(file.get());
  BY_HANDLE_FILE_INFORMATION info{};
  if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info)) {
    facts.kind = FileFacts::Kind::Other;  // a device (NUL, COM1) or a pipe: written into
    return facts;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !followLinks) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag) &&
        tag.ReparseTag == IO_REPARSE_TAG_SYMLINK) {
      facts.kind = FileFacts::Kind::Symlink;
    }
  }
  if (facts.kind == FileFacts::Kind::Missing)
    facts.kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileFacts::Kind::Directory
                                                                  : FileFacts::Kind::Regular;
  // Windows has no modes; a read-only file reads as one nobody may write.
  facts.mode = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
  facts.device = info.dwVolumeSerialNumber;
  facts.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  facts.modified = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  return facts;
}

std::optional<fs::path> SystemFileSystem::LinkTarget(const fs::path& link) const {
  std::error_code error;
  fs::path target = fs::read_symlink(link, error);
  if (!error) return target;
  // The file at the end of the link, as the system resolves it.
  Handle file(CreateFileW(Native(link).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.ok()) return std::nullopt;
  std::wstring name(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()),
                                           FILE_NAME_NORMALIZED);
  if (length >= name.size()) {
    name.resize(length + 1);
    length = GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()),
                                       FILE_NAME_NORMALIZED);
  }
  if (length == 0 || length >= name.size()) return std::nullopt;
  name.resize(length);
  if (name.starts_with(L"\\\\?\\UNC\\"))
    name = L"\\\\" + name.substr(8);
  else if (name.starts_with(L"\\\\?\\"))
    name = name.substr(4);
  return fs::path(name);
}

std::error_code SystemFileSystem::WriteNewFile(const fs::path& file,
                                               std::span<const std::uint8_t> bytes,
                                               const FileFacts*) {
  // Owner and mode: a new file takes the folder's permissions, as the file it
  // replaces had them.
  Handle handle(CreateFileW(Native(file).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
  if (!handle.ok()) return win::LastWin32Error();
  std::error_code error = WriteAll(handle.get(), bytes);
  if (!error && !FlushFileBuffers(handle.get())) error = win::LastWin32Error();
  if (!handle.Close() && !error) error = win::LastWin32Error();
  if (error) DeleteFileW(Native(file).c_str());
  return error;
}

std::error_code SystemFileSystem::WriteInto(const fs::path& file,
                                            std::span<const std::uint8_t> bytes) {
  Handle handle(CreateFileW(Native(file).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.ok()) return win::LastWin32Error();
  std::error_code error = WriteAll(handle.get(), bytes);
  if (!handle.Close() && !error) error = win::LastWin32Error();
  return error;
}

std::error_code SystemFileSystem::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
  std::cout.flush();
  std::fflush(stdout);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE)
    return std::make_error_code(std::errc::bad_file_descriptor);
  return WriteAll(output, bytes);
}

std::error_code SystemFileSystem::Rename(const fs::path& from, const fs::path& to) {
  // A read-only file is the user's word that it stays: not replaced (as
  // Windows itself refuses, which not every file system or emulation does).
  const DWORD attributes = GetFileAttributesW(Native(to).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return std::make_error_code(std::errc::permission_denied);
  // Replaces `to` in one step and returns once the change is on disk. A file
  // another program has open is not replaced: the save says so and leaves the
  // previous files.
  if (MoveFileExW(Native(from).c_str(), Native(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return win::LastWin32Error();
}

std::error_code SystemFileSystem::Link(const fs::path& existing, const fs::path& newName) {
  // A second name is given only to a file nobody else has open and that is
  // not read-only: Windows would not let the program remove that name again
  // while another program holds the file, nor remove a read-only one. The save
  // keeps a copy instead.
  const DWORD attributes = GetFileAttributesW(Native(existing).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return std::make_error_code(std::errc::permission_denied);
  Handle alone(CreateFileW(Native(existing).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!alone.ok()) return win::LastWin32Error();
  alone.Close();
  if (CreateHardLinkW(Native(newName).c_str(), Native(existing).c_str(), nullptr)) return {};
  return win::LastWin32Error();
}

std::error_code SystemFileSystem::Remove(const fs::path& file) {
  return DeleteFileW(Native(file).c_str()) ? std::error_code() : win::LastWin32Error();
}

std::error_code SystemFileSystem::SyncFolder(const fs::path&) {
  // A folder's entries reach the disk with the renames (MOVEFILE_WRITE_THROUGH)
  // and the files with FlushFileBuffers; Windows cannot flush a folder.
  return {};
}

// Files carry no owner number here (see Facts): every file counts as the
// running user's.
unsigned SystemFileSystem::CurrentUser() const {
  return 0;
}

std::string SystemFileSystem::UserName(unsigned user) const {
  return FileSystem::UserName(user);
}

}  // namespace krv
