#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>
#include <map>
#include <set>

#include "app/band_state.h"
#include "base/path_text.h"
#include "factory/test_data.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"
#include "model/stored_forms.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override { NewConfiguration(state, dialogs); }
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

// A save cut after the data file's rename, with nothing removed: the data
// file new beside the previous channel file.
class StopAfterFirstRename : public SystemFileSystem {
 public:
  int renames = 0;
  std::error_code Rename(const fs::path& from, const fs::path& to) override {
    if (to.extension() != ".set" && ++renames > 1) return std::make_error_code(std::errc::io_error);
    return SystemFileSystem::Rename(from, to);
  }
  std::error_code Remove(const fs::path&) override {
    return std::make_error_code(std::errc::io_error);
  }
};

TEST(CompanionPath, LastThreeCharactersBecomeFre) {
  EXPECT_EQ(CompanionPath("/x/radio1.dat"), fs::path("/x/radio1.fre"));
  EXPECT_EQ(CompanionPath("radio"), fs::path("rafre"));
  EXPECT_EQ(CompanionTestDataPath("/x/site1.dat"), fs::path("/x/site1.ted"));
  EXPECT_EQ(CompanionTestDataPath("a.d"), fs::path());
  // Within the file name only: a short name never reaches into its folder.
  EXPECT_EQ(CompanionPath("sub/abcd"), fs::path("sub/afre"));
  EXPECT_EQ(CompanionPath("sub/abc"), fs::path("sub/fre"));
  EXPECT_EQ(CompanionPath("sub/ab"), fs::path());
  EXPECT_EQ(CompanionTestDataPath("sub/ab"), fs::path());
  EXPECT_EQ(CompanionTestDataPath("sub/abcd"), fs::path("sub/.ted"));
  // A name in another script keeps its characters on every system.
  EXPECT_EQ(CompanionPath(PathFromText("站点/北京.dat")), PathFromText("站点/北京.fre"));
  EXPECT_EQ(CompanionTestDataPath(PathFromText("北京.dat")), PathFromText("北京.ted"));
}

// Files and folders named in Chinese (a dealer's customer, a Windows user
// name): the set is saved, found and opened under those very names.
TEST_F(DataFileTest, ANameInAnyLanguageKeepsItsSetTogether) {
  test::FillFullConfiguration(state);
  const fs::path folder = dir.path() / PathFromText("客户 北京");
  fs::create_directory(folder);
  const fs::path file = folder / PathFromText("对讲机 1.dat");
  ASSERT_TRUE(SaveConfiguration(state, dialogs, file));
  EXPECT_TRUE(fs::is_regular_file(folder / PathFromText("对讲机 1.fre")));
  ProgramState other = test::MakeState(dir);
  NewConfiguration(other, dialogs);
  std::string reason, notice;
  ASSERT_TRUE(ReadConfigurationFile(other, PathFromText(PathText(file)), false, reason, notice))
      << reason;
  EXPECT_EQ(other.live.channels, state.live.channels);
}

TEST_F(DataFileTest, ADataFileNameTooShortForItsChannelFileIsRefused) {
  fs::create_directory(dir / "sub");
  struct Row {
    const char* name;
    bool saved;
  } rows[] = {{"a", false}, {"ab", false}, {"abc", false}, {"abcd", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const DataFileResult result = WriteDataFile(dir / "sub" / row.name, state.live);
    EXPECT_EQ(result.ok, row.saved) << result.reason;
    if (!row.saved) {
      EXPECT_NE(result.reason.find("is too short"), std::string::npos) << result.reason;
      EXPECT_TRUE(fs::is_empty(dir / "sub"));
    }
  }
  EXPECT_FALSE(fs::exists(dir / "subfre"));
  EXPECT_TRUE(fs::exists(dir / "sub" / "afre"));
}

#ifndef _WIN32
TEST_F(DataFileTest, ALinkToTheDataFileKeepsTheSetOfTheFileItPointsTo) {
  // current.dat -> radio-2024.dat (and a channel file that is a link itself).
  fs::create_directory(dir / "real");
  ASSERT_TRUE(WriteDataFile(dir / "radio-2024.dat", state.live).ok);
  ASSERT_TRUE(WriteDataFile(dir / "real" / "other.dat", state.live).ok);
  fs::create_symlink("radio-2024.dat", dir / "current.dat");
  fs::rename(dir / "real" / "other.fre", dir / "real" / "b.fre");
  fs::remove(dir / "real" / "other.dat");
  ASSERT_TRUE(WriteDataFile(dir / "b.dat", state.live).ok);
  fs::remove(dir / "b.fre");
  fs::create_symlink(dir / "real" / "b.fre", dir / "b.fre");

  state.live.record.channelCount = 12;
  for (int i = 0; i < 12; ++i)
    state.live.channels[static_cast<std::size_t>(i)] = MakeEmptyChannel(i + 1);
  for (const char* name : {"current.dat", "b.dat"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteDataFile(dir / name, state.live).ok);
    ProgramState other = test::MakeState(dir);
    std::string reason;
    ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / name, &reason)) << reason;
    EXPECT_EQ(other.live.record.channelCount, 12);
  }
  EXPECT_TRUE(fs::is_symlink(dir / "current.dat"));
  EXPECT_FALSE(fs::exists(dir / "current.fre"));
  EXPECT_EQ(test::ReadBytes(dir / "radio-2024.fre").size(), 12u * 108u);
  EXPECT_TRUE(fs::is_symlink(dir / "b.fre"));
  EXPECT_EQ(test::ReadBytes(dir / "real" / "b.fre").size(), 12u * 108u);
  ProgramState other = test::MakeState(dir);
  ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / "radio-2024.dat"));
  EXPECT_EQ(other.live.record.channelCount, 12);
}

TEST_F(DataFileTest, ACompanionThatIsNoRegularFileIsRefusedBeforeAnythingIsWritten) {
  test::TempDir other;
  ASSERT_EQ(::mkfifo((other / "pipe").c_str(), 0600), 0);
  struct Row {
    const char* what;
    const char* name;   // the companion replaced by a pipe or a link
    fs::path linkedTo;  // empty: a named pipe in its place
    bool testData;
  } rows[] = {
      {"channel file a named pipe", "a.fre", {}, false},
      {"channel file a link to /dev/null", "a.fre", "/dev/null", false},
      {"channel file a link to a named pipe", "a.fre", other / "pipe", false},
      {".ted a named pipe", "a.ted", {}, true},
  };
  TestBlock block{};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(dir / "set");
    fs::create_directory(dir / "set");
    if (row.linkedTo.empty())
      ASSERT_EQ(::mkfifo((dir / "set" / row.name).c_str(), 0600), 0);
    else
      fs::create_symlink(row.linkedTo, dir / "set" / row.name);
    const DataFileResult result =
        WriteDataFile(dir / "set" / "a.dat", state.live, row.testData ? &block : nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find("is not a regular file"), std::string::npos) << result.reason;
    EXPECT_FALSE(fs::exists(dir / "set" / "a.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "set"), fs::directory_iterator()), 1);
  }
}

TEST_F(DataFileTest, AReadingCommandNeverChangesASetWhoseSaveWasCutShort) {
  state.live.record.option.powerOnMessage = "OLD";
  const fs::path file = dir / "site.dat";
  ASSERT_TRUE(WriteDataFile(file, state.live).ok);
  Configuration newer = state.live;
  newer.record.option.powerOnMessage = "NEW";
  newer.record.channelCount = 2;
  newer.channels[1] = MakeEmptyChannel(7);
  // Cut after the data file's rename: a new data file beside the old channel file.
  class StopAfterFirstRename : public SystemFileSystem {
   public:
    int renames = 0;
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
      if (to.extension() != ".set" && ++renames > 1)
        return std::make_error_code(std::errc::io_error);
      return SystemFileSystem::Rename(from, to);
    }
    std::error_code Remove(const fs::path&) override {
      return std::make_error_code(std::errc::io_error);
    }
  } cut;
  {
    ScopedFileSystem scoped(cut);
    ASSERT_FALSE(WriteDataFile(file, newer).ok);
  }
  ASSERT_EQ(FindInterruptedSave(DataFilePaths(file, true)).state, InterruptedSave::State::Mixed);
  auto listing = [&] {
    std::map<std::string, std::vector<std::uint8_t>> all;
    for (const auto& e : fs::directory_iterator(dir / "."))
      if (e.is_regular_file()) all[e.path().filename().string()] = test::ReadBytes(e.path());
    return all;
  };
  const auto before = listing();

  struct Row {
    const char* what;
    bool wholeSetOnly;
    bool lose;            // the hidden files gone: it can neither complete nor be told apart
    const char* message;  // read, "" refused
  } rows[] = {
      {"read as it would complete", false, false, "NEW"},
      {"a write wants the set whole", true, false, ""},
      {"cannot complete", false, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::map<std::string, std::vector<std::uint8_t>> expected = before;
    if (row.lose) {
      for (const auto& [name, bytes] : before)
        if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".tmp") == 0 ||
                                name.compare(name.size() - 4, 4, ".old") == 0))
          fs::remove(dir / name), expected.erase(name);
    }
    ProgramState reading = test::MakeState(dir);
    std::string reason, notice;
    const bool read = ReadConfigurationFile(reading, file, row.wholeSetOnly, reason, notice);
    EXPECT_EQ(read, *row.message != '\0') << reason;
    const std::string said = read ? notice : reason;
    EXPECT_NE(said.find("cut short"), std::string::npos) << said;
    EXPECT_NE(said.find("krv620-cli recover " + file.string() + " --complete"), std::string::npos)
        << said;
    if (read) {
      EXPECT_EQ(reading.live.record.option.powerOnMessage.Stripped(), row.message);
      EXPECT_EQ(reading.live.record.channelCount, 2);
    }
    EXPECT_EQ(listing(), expected);
  }

  // A journal others may write is not the set's: a warning, and File Open
  // changes nothing either.
  const fs::path journal = FindInterruptedSave(DataFilePaths(file, true)).journal;
  ASSERT_EQ(::chmod(journal.c_str(), 0666), 0);
  const auto planted = listing();
  ProgramState opening = test::MakeState(dir);
  dialogs.shown.clear();
  std::string reason;
  OpenConfiguration(opening, dialogs, file, &reason);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown[0].text,
            "an unknown save journal " + journal.string() + " was left alone");
  EXPECT_EQ(listing(), planted);
}

// Every path that names a set finds it: a save cut short through one spelling
// is seen, shown as it would complete and settled through any other, and a
// save through one never writes beside the set (a ".." after a link leads up
// from the folder the link points to).
TEST_F(DataFileTest, EverySpellingOfAPathFindsOneSet) {
  // The set: q/r/x/b.dat and b.fre. fl -> q/r/x; p/dir -> ../q/r/s, where
  // a.dat -> ../x/b.dat.
  fs::create_directories(dir / "q" / "r" / "x");
  fs::create_directories(dir / "q" / "r" / "s");
  fs::create_directories(dir / "p");
  fs::create_directory_symlink("q/r/x", dir / "fl");
  fs::create_directory_symlink("../q/r/s", dir / "p" / "dir");
  fs::create_symlink("../x/b.dat", dir / "q" / "r" / "s" / "a.dat");
  const fs::path real = dir / "q" / "r" / "x" / "b.dat";
  struct CurrentFolder {
    fs::path before = fs::current_path();
    ~CurrentFolder() { fs::current_path(before); }
  } keep;
  fs::current_path(dir.path());

  Configuration older = state.live, newer = state.live;
  older.record.option.powerOnMessage = "OLD";
  newer.record.option.powerOnMessage = "NEW";
  newer.record.channelCount = 2;
  newer.channels[1] = MakeEmptyChannel(7);
  auto message = [&](const fs::path& file) {
    ProgramState reading = test::MakeState(dir);
    std::string reason, notice;
    if (!ReadConfigurationFile(reading, file, true, reason, notice)) return reason;
    return reading.live.record.option.powerOnMessage.Stripped();
  };
  const fs::path spellings[] = {
      real,
      "q/r/x/b.dat",
      dir / "q" / "r" / "s" / ".." / "x" / "b.dat",
      dir / "fl" / "b.dat",
      "fl/../x/b.dat",
      dir / "p" / "dir" / "a.dat",
      "p/dir/a.dat",
  };
  // Each spelling cuts a save short; the next one settles it.
  const std::size_t count = std::size(spellings);
  for (std::size_t i = 0; i < count; ++i) {
    const fs::path& cutThrough = spellings[i];
    const fs::path& settleThrough = spellings[(i + 1) % count];
    SCOPED_TRACE("cut through " + cutThrough.string() + ", settled through " +
                 settleThrough.string());
    {
      ASSERT_TRUE(WriteDataFile(real, older).ok);
      {
        StopAfterFirstRename cut;
        ScopedFileSystem scoped(cut);
        ASSERT_FALSE(WriteDataFile(cutThrough, newer).ok);
      }
      // Seen through the other spelling.
      EXPECT_EQ(FindInterruptedSave(DataFilePaths(settleThrough, true)).state,
                InterruptedSave::State::Mixed);
      ProgramState reading = test::MakeState(dir);
      std::string reason, notice;
      ASSERT_TRUE(ReadConfigurationFile(reading, settleThrough, false, reason, notice)) << reason;
      EXPECT_EQ(reading.live.record.option.powerOnMessage.Stripped(), "NEW");
      EXPECT_NE(notice.find("cut short"), std::string::npos) << notice;
      // Settled through it, and saved through it once more.
      EXPECT_TRUE(FinishInterruptedSave(DataFilePaths(settleThrough, true), false).ok());
      EXPECT_EQ(message(real), "NEW");
      ASSERT_TRUE(WriteDataFile(settleThrough, older).ok);
      EXPECT_EQ(message(real), "OLD");
      EXPECT_EQ(FindInterruptedSave(DataFilePaths(real, true)).state, InterruptedSave::State::None);
    }
  }
  // The folder's own journal, whatever path names the folder.
  {
    StopAfterFirstRename cut;
    ScopedFileSystem scoped(cut);
    ASSERT_FALSE(WriteDataFile(real, newer).ok);
  }
  for (const fs::path& folder : {fs::path("fl"), dir / "fl", dir / "p" / "dir" / ".." / "x"}) {
    SCOPED_TRACE("folder " + folder.string());
    const SaveLeftovers left = FindSaveLeftovers(folder);
    ASSERT_EQ(left.journals.size(), 1u);
    EXPECT_TRUE(left.journals[0].ours);
    EXPECT_EQ(left.journals[0].mainFile, real);
  }
  FinishInterruptedSave(DataFilePaths(real, true), true);
  EXPECT_EQ(FindInterruptedSave(DataFilePaths(real, true)).state, InterruptedSave::State::None);
  // Nothing beside the set, nothing where the links' text alone would lead.
  std::set<std::string> names;
  for (const char* top : {"fl", "p", "q"}) {
    names.insert(top);
    if (!fs::is_symlink(dir / top))
      for (const auto& e : fs::recursive_directory_iterator(dir / top))
        names.insert(e.path().lexically_relative(dir.path()).string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"fl", "p", "p/dir", "q", "q/r", "q/r/s", "q/r/s/a.dat",
                                          "q/r/x", "q/r/x/b.dat", "q/r/x/b.fre"}));
}

#endif  // links, named pipes and modes as POSIX has them

// A read never sees half a save. Another program's save runs between the
// reads of the data file and the channel file (the seam runs it there): the
// set is read again. A save still running is waited for, never taken for one
// cut short; one cut short is said to be so at once; one that runs on is
// given up after a few seconds.
TEST_F(DataFileTest, AReadNeverSeesHalfASave) {
  class RacingSave : public SystemFileSystem {
   public:
    fs::path trigger;                           // the read after which the other save runs
    mutable std::function<void()> between;      // the other program's save
    bool running = false;                       // its journal marked as running
    mutable std::function<void()> whilePaused;  // what it does while this one waits
    mutable int pauses = 0;
    std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file,
                                                      std::size_t maxBytes) const override {
      auto bytes = SystemFileSystem::ReadFile(file, maxBytes);
      if (file == trigger && between) std::exchange(between, nullptr)();
      return bytes;
    }
    bool SaveRunning(const fs::path& journal) const override {
      return running || SystemFileSystem::SaveRunning(journal);
    }
    void Pause() const override {
      ++pauses;
      if (whilePaused) std::exchange(whilePaused, nullptr)();
    }
  };
  const fs::path file = dir / "site.dat";
  Configuration older = state.live, newer = state.live;
  older.record.option.powerOnMessage = "OLD";
  newer.record.option.powerOnMessage = "NEW";
  older.record.channelCount = newer.record.channelCount = 2;
  older.channels[1] = MakeEmptyChannel(5);
  newer.channels[1] = MakeEmptyChannel(7);
  SystemFileSystem other;
  auto save = [&] { ASSERT_TRUE(SaveFiles(DataFileSet(file, newer), other).ok()); };
  auto cutSave = [&] {
    StopAfterFirstRename cut;
    ASSERT_FALSE(SaveFiles(DataFileSet(file, newer), cut).ok());
  };
  struct Row {
    const char* what;
    bool afterChannels;  // the other save runs after the channel file's read, else the data file's
    bool cut, running, finishesWhileWaiting;
    const char* read;  // "OLD 5", "NEW 7", or "" refused
    bool notice;       // "cut short"
    int pauses;        // -1: at least one
  } rows[] = {
      {"a save between the two reads", false, false, false, false, "NEW 7", false, 0},
      {"a save after both reads", true, false, false, false, "NEW 7", false, 0},
      {"a save running, finishing meanwhile", false, true, true, true, "NEW 7", false, -1},
      {"a save cut short", false, true, false, false, "NEW 7", true, 0},
      {"a save that runs on", false, true, true, false, "", false, 250},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(WriteDataFile(file, older).ok);
    RacingSave racing;
    racing.trigger = SaveTarget(row.afterChannels ? CompanionPath(file) : file);
    racing.between = [&] {
      if (row.cut) {
        cutSave();
      } else {
        save();
      }
      racing.running = row.running;
    };
    if (row.finishesWhileWaiting) {
      racing.whilePaused = [&] {
        ASSERT_TRUE(FinishInterruptedSave(DataFilePaths(file, true), false, other).ok());
        racing.running = false;
      };
    }
    ProgramState reading = test::MakeState(dir);
    std::string reason, notice;
    bool read;
    {
      ScopedFileSystem scoped(racing);
      read = ReadConfigurationFile(reading, file, false, reason, notice);
    }
    EXPECT_EQ(read, *row.read != '\0') << reason;
    if (read) {
      EXPECT_EQ(reading.live.record.option.powerOnMessage.Stripped() + " " +
                    std::to_string(reading.live.channels[1].number),
                row.read);
    } else {
      EXPECT_NE(reason.find("is running in another program"), std::string::npos) << reason;
    }
    EXPECT_EQ(notice.find("cut short") != std::string::npos, row.notice) << notice;
    if (row.pauses < 0) {
      EXPECT_GT(racing.pauses, 0);
    } else {
      EXPECT_EQ(racing.pauses, row.pauses);
    }
  }
}

TEST_F(DataFileTest, NewConfigurationFileIsByteExact) {
  const fs::path file = dir / "new.dat";
  ASSERT_TRUE(SaveConfiguration(state, dialogs, file));
  const auto bytes = test::ReadBytes(file);
  ASSERT_EQ(bytes.size(), 8597u);
  EXPECT_EQ(test::ToHex({bytes.begin(), bytes.begin() + 9}), "4B 52 56 36 32 30 20 31 00");
  EXPECT_EQ(bytes, StoreConfigRecord(state.live.record));
  EXPECT_EQ(test::ReadBytes(dir / "new.fre"), StoreChannelRecord(state.live.channels[0]));
  EXPECT_FALSE(state.IsUntitled);
  EXPECT_EQ(state.CurrentFileName, file.string());
}

TEST_F(DataFileTest, SaveOpenRoundTripKeepsEveryByte) {
  test::FillFullConfiguration(state);
  const fs::path file = dir / "full.dat";
  ASSERT_TRUE(SaveConfiguration(state, dialogs, file));
  const auto dat = test::ReadBytes(file);
  const auto fre = test::ReadBytes(dir / "full.fre");
  ASSERT_EQ(fre.size(), 203u * 108u);

  ProgramState other = test::MakeState(dir);
  NewConfiguration(other, dialogs);
  ASSERT_TRUE(OpenConfiguration(other, dialogs, file));
  EXPECT_EQ(other.live.record, state.live.record);
  for (int i = 0; i < kChannelCapacity; ++i)
    EXPECT_EQ(other.live.channels[static_cast<std::size_t>(i)],
              state.live.channels[static_cast<std::size_t>(i)])
        << i;
  EXPECT_FALSE(IsConfigurationModified(other));

  const fs::path again = dir / "again.dat";
  ASSERT_TRUE(SaveConfiguration(other, dialogs, again));
  EXPECT_EQ(test::ReadBytes(again), dat);
  EXPECT_EQ(test::ReadBytes(dir / "again.fre"), fre);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DataFileTest, OpenSwitchesToTheFilesBand) {
  SetBand(state, 3);
  NewConfiguration(state, dialogs);
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "vhf.dat"));
  ProgramState other = test::MakeState(dir);
  ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / "vhf.dat"));
  EXPECT_EQ(other.BandCode, 3);
  EXPECT_EQ(other.BandText, "Rx(136 - 173.99750 MHz) Tx(136 - 173.99750 MHz)");
}

TEST_F(DataFileTest, ShorterTableLeavesLongerCompanionReadable) {
  test::FillFullConfiguration(state);
  state.live.record.channelCount = 3;
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "a.dat"));
  EXPECT_EQ(fs::file_size(dir / "a.dat"), 8597u);
  EXPECT_EQ(fs::file_size(dir / "a.fre"), 324u);
  state.live.record.channelCount = 1;
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "a.dat"));
  ProgramState other = test::MakeState(dir);
  ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / "a.dat"));
  EXPECT_EQ(other.live.record.channelCount, 1);
  // A companion longer than channelCount records is read as far as needed.
  auto fre = test::ReadBytes(dir / "a.fre");
  fre.resize(fre.size() + 500, 0xEE);
  test::WriteBytes(dir / "a.fre", fre);
  ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / "a.dat"));
}

TEST_F(DataFileTest, ModelNameMayEndWithNul) {
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "m.dat"));
  auto bytes = test::ReadBytes(dir / "m.dat");
  bytes[6] = 0;
  test::WriteBytes(dir / "m.dat", bytes);
  ProgramState other = test::MakeState(dir);
  EXPECT_TRUE(OpenConfiguration(other, dialogs, dir / "m.dat"));
}

TEST_F(DataFileTest, RefusedFilesChangeNothing) {
  test::FillFullConfiguration(state);
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "good.dat"));
  const auto good = test::ReadBytes(dir / "good.dat");
  const auto goodFre = test::ReadBytes(dir / "good.fre");

  struct Case {
    const char* what;
    std::vector<std::uint8_t> dat, fre;
    bool writeFre;
  };
  auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    auto b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  std::vector<Case> cases = {
      {"another model", with(0, {'K', 'R', 'V', '6', '2', '1', ' '}), goodFre, true},
      {"short data file", {good.begin(), good.begin() + 8000}, goodFre, true},
      {"empty data file", {}, goodFre, true},
      {"channel count 204", with(config_stored::channelCount, {204, 0}), goodFre, true},
      {"negative channel count", with(config_stored::channelCount, {0xFF, 0xFF}), goodFre, true},
      {"short companion", good, {goodFre.begin(), goodFre.begin() + 108 * 202}, true},
      {"missing companion", good, {}, false},
      {"channel number 0", good,
       [&] {
         auto f = goodFre;
         f[108] = 0;
         f[109] = 0;
         return f;
       }(),
       true},
      {"channel number 999", good,
       [&] {
         auto f = goodFre;
         f[0] = 0xE7;
         f[1] = 0x03;
         return f;
       }(),
       true},
      // Entry 3 repeats the number of entry 2: the encoder could keep only one.
      {"one channel number twice", good,
       [&] {
         auto f = goodFre;
         f[216] = f[108];
         f[217] = f[109];
         return f;
       }(),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "bad.dat";
    test::WriteBytes(file, c.dat);
    fs::remove(dir / "bad.fre");
    if (c.writeFre) test::WriteBytes(dir / "bad.fre", c.fre);

    ProgramState other = test::MakeState(dir);
    NewConfiguration(other, dialogs);
    other.CurrentFileName = "before.dat";
    const ProgramState before = other;
    dialogs.shown.clear();
    std::string reason;
    EXPECT_FALSE(OpenConfiguration(other, dialogs, file, &reason));
    EXPECT_FALSE(reason.empty());
    ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{"file error.\r\n" + reason});
    EXPECT_EQ(other.live.record, before.live.record);
    EXPECT_EQ(other.SavedConfig.record, before.SavedConfig.record);
    EXPECT_EQ(other.BandCode, before.BandCode);
    EXPECT_EQ(other.CurrentFileName, "before.dat");
    EXPECT_TRUE(other.IsUntitled);
  }
}

TEST_F(DataFileTest, FailedSaveKeepsFilesAndState) {
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "keep.dat"));
  const auto dat = test::ReadBytes(dir / "keep.dat");
  const auto fre = test::ReadBytes(dir / "keep.fre");
  const Configuration savedBefore = state.SavedConfig;

  // The companion cannot be written (a folder stands in its place): nothing
  // is replaced, the data file included.
  test::FillFullConfiguration(state);
  fs::remove(dir / "keep.fre");
  fs::create_directory(dir / "keep.fre");
  state.IsUntitled = true;
  dialogs.shown.clear();
  EXPECT_FALSE(SaveConfiguration(state, dialogs, dir / "keep.dat"));
  ASSERT_EQ(dialogs.Texts().size(), 1u);
  EXPECT_EQ(dialogs.Texts()[0], "file error.\r\n" + (dir / "keep.fre").string() +
                                    " is a folder\r\nThe previous files are unchanged.");
  EXPECT_EQ(test::ReadBytes(dir / "keep.dat"), dat);
  EXPECT_TRUE(state.IsUntitled);
  EXPECT_EQ(state.SavedConfig.record, savedBefore.record);
  EXPECT_TRUE(IsConfigurationModified(state));
  fs::remove(dir / "keep.fre");
  test::WriteBytes(dir / "keep.fre", fre);

#ifndef _WIN32  // a folder that cannot be written, POSIX permissions
  fs::create_directory(dir / "ro");
  ::chmod((dir / "ro").c_str(), 0555);
  if (::access((dir / "ro").c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_FALSE(SaveConfiguration(state, dialogs, dir / "ro" / "x.dat"));
    EXPECT_FALSE(fs::exists(dir / "ro" / "x.dat"));
  }
  ::chmod((dir / "ro").c_str(), 0755);
#endif
  // No temporary files are left behind.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(DataFileTest, FactoryModeCarriesTheTestBlock) {
  state.FactoryMode = true;
  state.testBlockValid = true;
  for (std::size_t i = 0; i < 16; ++i) state.testBlock[i] = static_cast<std::uint8_t>(0xA0 + i);
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "site1.dat"));
  EXPECT_EQ(test::ReadBytes(dir / "site1.ted"),
            std::vector<std::uint8_t>(state.testBlock.begin(), state.testBlock.end()));

  ProgramState other = test::MakeState(dir);
  other.FactoryMode = true;
  ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / "site1.dat"));
  EXPECT_EQ(other.testBlock, state.testBlock);

  // No .ted beside a file: the test block returns to the last saved one.
  fs::remove(dir / "site1.ted");
  other.testBlock[0] = 0x55;
  ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / "site1.dat"));
  EXPECT_EQ(other.testBlock, state.testBlock);
}

// Tuning values count as a radio's real ones only when a whole ".ted" file came
// with the configuration: a short or missing one leaves them not valid (and a
// short one is not applied in part); New clears them; a save without valid
// values writes no ".ted" file that would later pass for them.
TEST_F(DataFileTest, FactoryModeTuningValidity) {
  state.FactoryMode = true;
  state.testBlockValid = true;
  state.testBlock.fill(0x42);
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "t.dat"));
  struct Row {
    const char* what;
    std::vector<std::uint8_t> ted;  // empty: no .ted file
    bool valid;
    std::uint8_t byte3;  // testBlock[3] afterwards
  };
  const Row rows[] = {
      {"whole file", std::vector<std::uint8_t>(16, 0x33), true, 0x33},
      {"longer file", std::vector<std::uint8_t>(20, 0x34), true, 0x34},
      {"short file", std::vector<std::uint8_t>(15, 0x35), false, 0x42},
      {"no file", {}, false, 0x42},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove(dir / "t.ted");
    if (!row.ted.empty()) test::WriteBytes(dir / "t.ted", row.ted);
    ProgramState other = test::MakeState(dir);
    other.FactoryMode = true;
    other.testBlockValid = !row.valid;
    other.testBlock.fill(0x42);
    other.savedTestBlock.fill(0x42);
    ASSERT_TRUE(OpenConfiguration(other, dialogs, dir / "t.dat"));
    EXPECT_EQ(other.testBlockValid, row.valid);
    EXPECT_EQ(other.testBlock[3], row.byte3);
    EXPECT_EQ(other.testBlock[15], row.byte3);
  }

  NewConfiguration(state, dialogs);
  EXPECT_FALSE(state.testBlockValid);
  fs::remove(dir / "t.ted");
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "t.dat"));
  EXPECT_FALSE(fs::exists(dir / "t.ted"));
}

// In factory mode the test data file is one of the set: when it cannot be
// replaced, the data file and the channel file stay as they were too.
TEST_F(DataFileTest, FactoryModeSavesTheTestDataInTheSameSet) {
  state.FactoryMode = true;
  state.testBlockValid = true;
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "site2.dat"));
  const auto dat = test::ReadBytes(dir / "site2.dat"), fre = test::ReadBytes(dir / "site2.fre"),
             ted = test::ReadBytes(dir / "site2.ted");
  class TestDataStuck : public SystemFileSystem {
   public:
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
      if (to.extension() == ".ted") return std::make_error_code(std::errc::operation_not_permitted);
      return SystemFileSystem::Rename(from, to);
    }
  } stuck;
  ScopedFileSystem scoped(stuck);
  test::FillFullConfiguration(state);
  state.testBlock.fill(0x5A);
  dialogs.shown.clear();
  std::string reason;
  EXPECT_FALSE(SaveConfiguration(state, dialogs, dir / "site2.dat", &reason));
  EXPECT_EQ(reason, "cannot write " + (dir / "site2.ted").string() +
                        ": Operation not permitted; the previous files are unchanged");
  ASSERT_EQ(dialogs.Texts().size(), 1u);
  EXPECT_NE(dialogs.Texts()[0].find("\r\nThe previous files are unchanged."), std::string::npos);
  EXPECT_EQ(test::ReadBytes(dir / "site2.dat"), dat);
  EXPECT_EQ(test::ReadBytes(dir / "site2.fre"), fre);
  EXPECT_EQ(test::ReadBytes(dir / "site2.ted"), ted);
}

TEST_F(DataFileTest, TemplateLoadTakesTheCurrentBand) {
  SetBand(state, 51);
  NewConfiguration(state, dialogs);
  state.live.record.option.powerOnMessage = "TMPL";
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "t.dat"));
  fs::create_directories(dir / "Init");
  fs::copy_file(dir / "t.dat", dir / "Init" / "KRV620_49.dat");
  fs::copy_file(dir / "t.fre", dir / "Init" / "KRV620_49.fre");

  // Band 49 has its template: everything comes from it, band replaced.
  ProgramState other = test::MakeState(dir);
  NewConfiguration(other, dialogs);
  EXPECT_EQ(other.live.record.option.powerOnMessage.Stripped(), "TMPL");
  EXPECT_EQ(other.BandCode, 49);
  EXPECT_EQ(other.live.record.bandCode, 49);
  EXPECT_FALSE(IsConfigurationModified(other));

  // Band 50 has none: the band-49 settings, a new channel table.
  SetBand(other, 50);
  NewConfiguration(other, dialogs);
  EXPECT_EQ(other.live.record.option.powerOnMessage.Stripped(), "TMPL");
  EXPECT_EQ(other.BandCode, 50);
  EXPECT_EQ(other.live.record.channelCount, 1);
  EXPECT_EQ(other.live.channels[0].rxFrequency.Str(), "043500000");
  EXPECT_FALSE(IsConfigurationModified(other));

  // A damaged template: defaults, nothing half loaded.
  test::WriteBytes(dir / "Init" / "KRV620_50.dat", {1, 2, 3});
  NewConfiguration(other, dialogs);
  EXPECT_EQ(other.live.record.option.powerOnMessage.Stripped(), "Welcome");
  EXPECT_FALSE(IsConfigurationModified(other));
}

}  // namespace
}  // namespace krv
