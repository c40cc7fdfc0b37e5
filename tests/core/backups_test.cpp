/*
 * Checks the backup sets written around reading from and writing to the radio. File names are
 * built from the local time, the serial number when it came from the radio, and a -2 suffix when a
 * name is already taken, and the written files read back as the same image and configuration.
 * Pruning must keep a year of sets and at least the newest fifty, and must leave unrelated files
 * alone. On POSIX the backups must be owner-only and default to a folder under XDG_STATE_HOME, and
 * everywhere a folder that cannot be made gives a warning instead of files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "base/path_text.h"
#include "exchange/backups.h"
#include "files/data_file.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

// Sorting makes the comparison independent of the order the directory lists its entries.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Builds a local time. tm_isdst = -1 lets mktime decide daylight saving, so At(2026, 12, 13, 5)
// gives the 050000 seen in the names below.
BackupClock::time_point At(int year, int month, int day, int hour = 12) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_isdst = -1;
  return BackupClock::from_time_t(std::mktime(&t));
}

TEST(Backups, ReadAndWriteSetsNamedByTimeAndSerial) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::FillFullConfiguration(state);
  state.embeddedInfo.serialNumber = "E2E-0000042";
  state.embeddedInfoFromRadio = true;
  RadioImage image{};
  // Each byte is i * 13 truncated to 8 bits, so an offset mix-up would change the contents.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13);
  const fs::path folder = dir / "backups";

  const BackupResult read = BackupAfterRead(state, image, folder, At(2026, 12, 13, 5));
  EXPECT_EQ(read.warning, "");
  // The same second a second time gets the -2 suffix instead of overwriting the first set.
  const BackupResult again = BackupAfterRead(state, image, folder, At(2026, 12, 13, 5));
  // Without a serial number read from the radio, the write backup names carry no SN part.
  state.embeddedInfoFromRadio = false;
  EXPECT_EQ(BackupBeforeWrite(state, folder, At(2026, 12, 13, 6)).warning, "");
  EXPECT_EQ(BackupImageBeforeWrite(image, folder, At(2026, 12, 13, 7)).warning, "");
  // read-2 sorts before read. because '-' comes before '.' in ASCII. The dash in the serial number
  // is dropped from the name.
  const std::vector<std::string> expected = {"2026-12-13_050000_SNE2E0000042_read-2.dat",
                                             "2026-12-13_050000_SNE2E0000042_read-2.fre",
                                             "2026-12-13_050000_SNE2E0000042_read-2.img",
                                             "2026-12-13_050000_SNE2E0000042_read.dat",
                                             "2026-12-13_050000_SNE2E0000042_read.fre",
                                             "2026-12-13_050000_SNE2E0000042_read.img",
                                             "2026-12-13_060000_write.dat",
                                             "2026-12-13_060000_write.fre",
                                             "2026-12-13_070000_write.img"};
  EXPECT_EQ(Names(folder), expected);
  // expected[5] is the read image and expected[8] the write image, and both must hold the image
  // bytes unchanged.
  EXPECT_EQ(test::ReadBytes(folder / expected[5]),
            std::vector<std::uint8_t>(image.begin(), image.end()));
  EXPECT_EQ(test::ReadBytes(folder / expected[8]),
            std::vector<std::uint8_t>(image.begin(), image.end()));
  Configuration back;
  // expected[3] is the read .dat, which must parse back into the same record and channels.
  ASSERT_TRUE(ReadDataFile(folder / expected[3], true, back).ok);
  EXPECT_EQ(back.record, state.live.record);
  EXPECT_EQ(back.channels, state.live.channels);
}

// The backup folder under a user name in Chinese (as on Windows).
TEST(Backups, AFolderNamedInAnyLanguageHoldsTheSet) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  const fs::path folder = dir.path() / PathFromText("张三") / "backups";
  RadioImage image{};
  EXPECT_EQ(BackupAfterRead(state, image, folder, At(2026, 12, 13, 5)).warning, "");
  EXPECT_EQ(BackupImageBeforeWrite(image, folder, At(2026, 12, 13, 7)).warning, "");
  const std::vector<std::string> expected = {
      "2026-12-13_050000_read.dat", "2026-12-13_050000_read.fre", "2026-12-13_050000_read.img",
      "2026-12-13_070000_write.img"};
  EXPECT_EQ(Names(folder), expected);
}

TEST(Backups, PruningKeepsAYearAndAtLeastTheLastFifty) {
  struct Case {
    int old, recent, kept;
  } cases[] = {{60, 0, 50}, {55, 5, 50}, {10, 70, 70}, {0, 3, 3}};
  for (const Case& c : cases) {
    test::TempDir dir;
    const fs::path folder = dir.path();
    // Sets of two files, one a day from 2024-01-01 (old) and from 2026-06-01.
    const auto make = [&](int year, int month, int n) {
      for (int i = 0; i < n; ++i) {
        char stem[40];
        // Days run 1 to 28 and the month advances every 28 sets, so every date is valid. For
        // example, the 70th recent set is 2026-08-14.
        std::snprintf(stem, sizeof stem, "%04d-%02d-%02d_120000_write", year, month + i / 28,
                      1 + i % 28);
        std::ofstream(folder / (std::string(stem) + ".dat")) << "d";
        std::ofstream(folder / (std::string(stem) + ".fre")) << "f";
      }
    };
    make(2024, 1, c.old);
    make(2026, 6, c.recent);
    { std::ofstream(folder / "mine.txt") << "kept"; }
    { std::ofstream(folder / "2020-01-01_120000_notes.dat") << "kept"; }
    // The return value counts removed sets, not files: 60 old, 0 recent and 50 kept gives 10.
    EXPECT_EQ(PruneBackups(folder, At(2026, 12, 13)), c.old + c.recent - c.kept);
    // Two files per kept set, plus the two files whose names don't fit the backup pattern, which
    // must both survive.
    EXPECT_EQ(static_cast<int>(Names(folder).size()), 2 * c.kept + 2) << c.old << "+" << c.recent;
    if (c.recent > 0) {
      EXPECT_TRUE(fs::exists(folder / "2026-06-01_120000_write.dat"));
    }
  }
}

#ifndef _WIN32
// File modes: POSIX only (on Windows the user's profile folder keeps them private).
TEST(Backups, AreReadableByTheirOwnerOnlyWhateverTheUmask) {
  // They hold the programming and power-on passwords.
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  RadioImage image{};
  const fs::path folder = dir / "state" / "krv620" / "backups";
  // A umask of 0 means the resulting modes come only from what the backup code sets. The old mask
  // is restored right after.
  const mode_t umask = ::umask(0);
  const BackupResult read = BackupAfterRead(state, image, folder, At(2026, 12, 13, 5));
  const BackupResult write = BackupImageBeforeWrite(image, folder, At(2026, 12, 13, 6));
  ::umask(umask);
  ASSERT_EQ(read.warning, "");
  ASSERT_EQ(write.warning, "");
  // The folder and the parents it made (as $XDG_STATE_HOME/krv620 on a first run).
  for (const fs::path& made : {folder, folder.parent_path(), folder.parent_path().parent_path()}) {
    SCOPED_TRACE(made.string());
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
  }
  ASSERT_EQ(Names(folder).size(), 4u);
  for (const std::string& name : Names(folder)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs::status(folder / name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }
}
#endif

TEST(Backups, AFolderThatCannotBeMadeWarns) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  { std::ofstream(dir / "file") << "x"; }
  // A regular file in the path makes the folder impossible to create, so the call returns a
  // warning and an empty list of written files.
  const BackupResult result = BackupBeforeWrite(state, dir / "file" / "backups");
  EXPECT_NE(result.warning.find("no backup"), std::string::npos);
  EXPECT_TRUE(result.written.empty());
}

#ifndef _WIN32
// XDG's state folder: POSIX only (Windows: %LOCALAPPDATA%).
TEST(Backups, FolderFollowsXdgStateHome) {
  const char* before = std::getenv("XDG_STATE_HOME");
  const std::string saved = before ? before : "";
  ::setenv("XDG_STATE_HOME", "/tmp/state-x", 1);
  EXPECT_EQ(BackupFolder(), fs::path("/tmp/state-x/krv620/backups"));
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(BackupFolder().filename(), "backups");
  EXPECT_EQ(BackupFolder().parent_path().parent_path().filename(), "state");
  // The variable is put back only if it was set before; otherwise it stays unset.
  if (before) ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
}
#endif

}  // namespace
}  // namespace krv
