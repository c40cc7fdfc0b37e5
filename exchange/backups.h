#pragma once
// Automatic backups: after every read from a radio, the image as received and
// the data file; before every write, the configuration being written. They
// lie in $XDG_STATE_HOME/krv620/backups (~/.local/state/krv620/backups;
// %LOCALAPPDATA%\krv620\backups on Windows), named by date and time and the
// radio's serial number when it is known:
//   2026-12-13_052210_SN0001234_read.img, ..._read.dat, ..._read.fre
//   2026-12-13_053015_write.dat, ..._write.fre
// Backups older than a year are removed, but always the last 50 stay. A
// backup that cannot be written gives a warning; it never stops a read or
// write.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "state/program_state.h"

namespace krv {

std::filesystem::path BackupFolder();

struct BackupResult {
  std::vector<std::filesystem::path> written;
  std::string warning;  // empty when the backup was written
};

using BackupClock = std::chrono::system_clock;

// The image as the radio sent it and the configuration read from it.
BackupResult BackupAfterRead(const ProgramState& state, const RadioImage& received,
                             const std::filesystem::path& folder = BackupFolder(),
                             BackupClock::time_point now = BackupClock::now());
// The configuration about to be written.
BackupResult BackupBeforeWrite(const ProgramState& state,
                               const std::filesystem::path& folder = BackupFolder(),
                               BackupClock::time_point now = BackupClock::now());

// A radio image about to be written as it is (..._write.img).
BackupResult BackupImageBeforeWrite(const RadioImage& image,
                                    const std::filesystem::path& folder = BackupFolder(),
                                    BackupClock::time_point now = BackupClock::now());

constexpr int kBackupsKept = 50;
// Removes the backup sets older than a year beyond the newest kBackupsKept.
// Files of other names are never touched. Returns the number of sets removed.
int PruneBackups(const std::filesystem::path& folder, BackupClock::time_point now);

}  // namespace krv
