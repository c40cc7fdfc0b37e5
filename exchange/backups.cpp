/*
 * Writes time-stamped backup sets into a private folder around radio reads and writes, then prunes
 * old sets. Write, behind BackupAfterRead and BackupBeforeWrite, makes the folder and picks a stem
 * that clashes with no earlier set. It then saves the live configuration as a data file and, after
 * a read, the received image beside it, restricts the files to the owner and prunes.
 * BackupImageBeforeWrite does the same for a lone image. PruneBackups groups the files whose names
 * match the stamp pattern by stem. It removes sets beyond the newest kBackupsKept whose stamp is
 * over a year old.
 */
#include "exchange/backups.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <regex>

#include "base/atomic_file.h"
#include "base/local_time.h"
#include "base/path_text.h"
#include "base/private_folder.h"
#include "base/program_paths.h"
#include "files/data_file.h"

namespace krv {
namespace {

namespace fs = std::filesystem;

// Formats local time as "YYYY-MM-DD_HHMMSS", the form that StampTime parses back.
std::string Stamp(BackupClock::time_point now) {
  const std::time_t t = BackupClock::to_time_t(now);
  const std::tm local = LocalTime(t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S", &local);
  return text;
}

// "SN" and the letters and digits of the serial number, when a radio gave it.
std::string SerialPart(const ProgramState& state) {
  // Only a serial read from the radio goes into the name. Non-alphanumeric characters are dropped,
  // so the name still matches the pattern's [A-Za-z0-9]+.
  if (!state.embeddedInfoFromRadio) return {};
  std::string serial;
  for (char c : state.embeddedInfo.serialNumber.Stripped())
    if (std::isalnum(static_cast<unsigned char>(c))) serial += c;
  return serial.empty() ? std::string() : "_SN" + serial;
}

// stem and a suffix, in the system's own characters (a folder under a Chinese
// user name on Windows stays whole).
fs::path WithSuffix(const fs::path& stem, const char* suffix) {
  fs::path file = stem;
  file += suffix;
  return file;
}

// The stem of a set that does not overwrite an earlier one of the same second.
fs::path FreeStem(const fs::path& folder, const std::string& stem) {
  // For example, if stem.dat exists, stem-2 is tried, then stem-3, until neither .dat nor .img
  // exists. StampTime's pattern accepts the -n suffix.
  fs::path candidate = folder / stem;
  for (int n = 2;
       fs::exists(WithSuffix(candidate, ".dat")) || fs::exists(WithSuffix(candidate, ".img")); ++n)
    candidate = folder / (stem + "-" + std::to_string(n));
  return candidate;
}

// Backups hold the programming and power-on passwords: 0600 whatever the umask.
void MakePrivate(const std::vector<fs::path>& files) {
  // Failures land in error and are not checked, so a file that cannot be restricted stays listed
  // as written.
  std::error_code error;
  for (const fs::path& file : files)
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    error);
}

BackupResult Write(const ProgramState& state, const RadioImage* image, const fs::path& folder,
                   BackupClock::time_point now, const char* kind) {
  BackupResult result;
  // If the folder cannot be made, the result carries a warning and nothing is written.
  if (const auto error = CreatePrivateFolder(folder)) {
    result.warning = "no backup: cannot make " + PathText(folder) + ": " + error.message();
    return result;
  }
  const fs::path stem = FreeStem(folder, Stamp(now) + SerialPart(state) + "_" + kind);
  const fs::path data = WithSuffix(stem, ".dat");
  // A copy of the live configuration gets the model name, so the state itself is left unchanged.
  Configuration config = state.live;
  config.record.modelName = kModelName;
  const DataFileResult saved = WriteDataFile(data, config);
  if (!saved.ok) {
    result.warning = "no backup: " + saved.reason;
    return result;
  }
  // Every path that DataFilePaths reports for the data file is recorded, and each is later
  // restricted.
  for (const auto& path : DataFilePaths(data, false)) result.written.push_back(path);
  // The image is a file of its own: the set's journal names only the set.
  if (image) {
    const fs::path file = WithSuffix(stem, ".img");
    // A failed image save only warns; the data file already written stays in the result.
    if (const SaveResult imageSaved = SaveFile(file, *image); !imageSaved.ok())
      result.warning = "no backup of the image: " + imageSaved.Describe();
    else
      result.written.push_back(file);
  }
  MakePrivate(result.written);
  // Pruning runs only after a backup has been written; the failure paths above return before it.
  PruneBackups(folder, now);
  return result;
}

// "2026-12-13_052210..." -> its time; nothing for other names.
std::optional<std::time_t> StampTime(const std::string& name) {
  // Static, so the regex is built once.
  static const std::regex pattern(
      R"(^(\d{4})-(\d{2})-(\d{2})_(\d{2})(\d{2})(\d{2})(_SN[A-Za-z0-9]+)?_(read|write)(-\d+)?\.(dat|fre|img)$)");
  std::smatch m;
  if (!std::regex_match(name, m, pattern)) return std::nullopt;
  std::tm t{};
  t.tm_year = std::stoi(m[1]) - 1900;
  t.tm_mon = std::stoi(m[2]) - 1;
  t.tm_mday = std::stoi(m[3]);
  t.tm_hour = std::stoi(m[4]);
  t.tm_min = std::stoi(m[5]);
  t.tm_sec = std::stoi(m[6]);
  // tm_isdst -1 lets mktime decide daylight time for that local date.
  t.tm_isdst = -1;
  // mktime reads the fields as local time, which matches how Stamp wrote them.
  return std::mktime(&t);
}

}  // namespace

fs::path BackupFolder() {
  return UserStateFolder() / "backups";
}

BackupResult BackupAfterRead(const ProgramState& state, const RadioImage& received,
                             const fs::path& folder, BackupClock::time_point now) {
  return Write(state, &received, folder, now, "read");
}

BackupResult BackupBeforeWrite(const ProgramState& state, const fs::path& folder,
                               BackupClock::time_point now) {
  return Write(state, nullptr, folder, now, "write");
}

BackupResult BackupImageBeforeWrite(const RadioImage& image, const fs::path& folder,
                                    BackupClock::time_point now) {
  BackupResult result;
  if (const auto error = CreatePrivateFolder(folder)) {
    result.warning = "no backup: cannot make " + PathText(folder) + ": " + error.message();
    return result;
  }
  // An image-only set carries no serial part in its name.
  const fs::path file = WithSuffix(FreeStem(folder, Stamp(now) + "_write"), ".img");
  if (const SaveResult saved = SaveFile(file, image); !saved.ok()) {
    result.warning = "no backup: " + saved.Describe();
    return result;
  }
  result.written.push_back(file);
  MakePrivate(result.written);
  PruneBackups(folder, now);
  return result;
}

int PruneBackups(const fs::path& folder, BackupClock::time_point now) {
  // Sets by stem (the name without its extension), newest first.
  std::map<std::string, std::pair<std::time_t, std::vector<fs::path>>> sets;
  std::error_code error;
  // Listing stops at the first error, so an unreadable folder prunes nothing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const auto time = StampTime(name);
    if (!time || !it->is_regular_file()) continue;
    // The files of one set share a stem, for example X.dat and X.img; both carry the same time.
    auto& set = sets[it->path().stem().string()];
    set.first = *time;
    set.second.push_back(it->path());
  }
  std::vector<std::pair<std::time_t, std::string>> order;
  for (const auto& [stem, set] : sets) order.emplace_back(set.first, stem);
  // Newest first; sets with the same time are ordered by stem, descending.
  std::sort(order.begin(), order.end(), std::greater<>());
  // A year is taken as 365 days.
  const std::time_t yearAgo = BackupClock::to_time_t(now - std::chrono::hours(24 * 365));
  int removed = 0;
  // The newest kBackupsKept sets are never removed. Older sets are removed only if their stamp is
  // more than a year before now.
  for (std::size_t i = kBackupsKept; i < order.size(); ++i) {
    if (order[i].first >= yearAgo) continue;
    // Errors from remove are not checked, and the set still counts as removed.
    for (const auto& path : sets[order[i].second].second) fs::remove(path, error);
    ++removed;
  }
  return removed;
}

}  // namespace krv
