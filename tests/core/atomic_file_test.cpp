// Saving a set of files: whatever step fails, and wherever a power cut stops
// the save, the disk ends with the whole previous set or the whole new one.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <array>
#include <map>
#include <random>
#include <thread>

#include "base/atomic_file.h"
#include "base/path_text.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The system's file system with one step made to fail, or every step from one
// on (a power cut: nothing reaches the disk any more).
class FaultyFiles : public SystemFileSystem {
 public:
  // None never fails. FailOne fails only the step numbered at. PowerCut fails that step and every
  // later one, as if nothing reached the disk from then on.
  enum class Mode { None, FailOne, PowerCut };
  Mode mode = Mode::None;
  int at = 0;
  // Every overridden call counts as one step, and the first is numbered 1, so at is 1-based.
  int steps = 0;
  std::string hitStep;  // the step that failed first, "" when none did

  // Each override asks Step first and reaches the real file system only when the step does not
  // fail, so a failed step leaves the disk untouched.
  std::error_code WriteNewFile(const fs::path& file, std::span<const std::uint8_t> bytes,
                               const FileFacts* like) override {
    if (auto e = Step("write " + file.filename().string())) return e;
    return SystemFileSystem::WriteNewFile(file, bytes, like);
  }
  std::error_code WriteInto(const fs::path& file, std::span<const std::uint8_t> bytes) override {
    if (auto e = Step("write into " + file.filename().string())) return e;
    return SystemFileSystem::WriteInto(file, bytes);
  }
  std::error_code Rename(const fs::path& from, const fs::path& to) override {
    if (auto e = Step("rename " + from.filename().string() + " " + to.filename().string()))
      return e;
    return SystemFileSystem::Rename(from, to);
  }
  std::error_code Link(const fs::path& existing, const fs::path& newName) override {
    if (auto e = Step("link " + existing.filename().string())) return e;
    return SystemFileSystem::Link(existing, newName);
  }
  std::error_code Remove(const fs::path& file) override {
    if (auto e = Step("remove " + file.filename().string())) return e;
    return SystemFileSystem::Remove(file);
  }
  // Sync steps are not told apart by folder: each one reads "sync".
  std::error_code SyncFolder(const fs::path& folder) override {
    if (auto e = Step("sync")) return e;
    return SystemFileSystem::SyncFolder(folder);
  }

 private:
  // Returns an empty error_code to let the step go on, or io_error to fail it. hitStep keeps only
  // the first failure, so under PowerCut it names the cut point rather than a later refused step.
  std::error_code Step(const std::string& what) {
    ++steps;
    const bool fails =
        (mode == Mode::FailOne && steps == at) || (mode == Mode::PowerCut && steps >= at);
    if (!fails) return {};
    if (hitStep.empty()) hitStep = what;
    return std::make_error_code(std::errc::io_error);
  }
};

// Names in a folder and their bytes.
std::map<std::string, Bytes> Contents(const fs::path& folder, bool hidden = false) {
  // Entries whose names start with '.' are the hidden ones; hidden picks which kind is returned.
  // Keying by name lets the result compare equal to oldSet or newSet whatever the folder's
  // iteration order.
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (hidden == (name[0] == '.')) files[name] = test::ReadBytes(entry.path());
  }
  return files;
}

class SaveSetTest : public ::testing::Test {
 protected:
  // The previous set: a.dat and a.fre; the new one adds a.ted.
  void WriteOld() {
    // Wiping the folder also drops the hidden leftovers of an earlier loop round, so every round
    // starts from exactly oldSet.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    for (const auto& [name, bytes] : oldSet) test::WriteBytes(dir / name, bytes);
  }
  // The files a journal of this set may name.
  std::vector<fs::path> Set() const { return {dir / "a.dat", dir / "a.fre", dir / "a.ted"}; }
  // a.dat is listed first; the journal checks refuse a journal whose main file is not its first
  // member.
  std::vector<FileToSave> NewFiles() const {
    std::vector<FileToSave> files;
    for (const char* name : {"a.dat", "a.fre", "a.ted"})
      files.push_back({dir / name, newSet.at(name)});
    return files;
  }

  test::TempDir dir;
  // The old and new a.fre differ in length (324 and 108 bytes), and a.ted exists only in the new
  // set. A disk holding parts of both therefore never equals either map.
  const std::map<std::string, Bytes> oldSet = {{"a.dat", Bytes(100, 0x11)},
                                               {"a.fre", Bytes(324, 0x22)}};
  const std::map<std::string, Bytes> newSet = {
      {"a.dat", Bytes(100, 0xA1)}, {"a.fre", Bytes(108, 0xA2)}, {"a.ted", Bytes(16, 0xA3)}};
};

TEST_F(SaveSetTest, EveryStepThatFailsLeavesTheWholeOldOrTheWholeNewSet) {
  // The failing step moves on by one each round. The loop ends at the first save in which no step
  // failed, by which point every step of a full save has failed once.
  for (int at = 1;; ++at) {
    SCOPED_TRACE("step " + std::to_string(at));
    WriteOld();
    FaultyFiles files;
    files.mode = FaultyFiles::Mode::FailOne;
    files.at = at;
    const SaveResult result = SaveFiles(NewFiles(), files);
    // Traced after the save, so a failure report names the step that failed.
    SCOPED_TRACE(files.hitStep);
    if (files.hitStep.empty()) {
      EXPECT_TRUE(result.ok());
      EXPECT_EQ(Contents(dir.path()), newSet);
      EXPECT_TRUE(Contents(dir.path(), true).empty());
      break;
    }
    // As the result says: unchanged, or (a failure while tidying up) saved,
    // and a journal that stays is a failure of its own.
    ASSERT_NE(result.outcome, SaveOutcome::Mixed) << result.error;
    EXPECT_EQ(Contents(dir.path()), result.outcome == SaveOutcome::Unchanged ? oldSet : newSet);
    if (result.outcome == SaveOutcome::JournalLeft) {
      // JournalLeft may only come from a failed removal of a ".krv" hidden file, and its error
      // text must say so.
      EXPECT_EQ(files.hitStep.rfind("remove .krv", 0), 0u);
      EXPECT_EQ(result.error.rfind("cannot remove the save journal ", 0), 0u) << result.error;
    }
    if (result.outcome == SaveOutcome::Unchanged) {
      EXPECT_NE(result.Describe().find("; the previous files are unchanged"), std::string::npos);
      EXPECT_NE(result.error.find("Input/output error"), std::string::npos) << result.error;
    }
    // What a failed tidying step leaves is finished silently by the next open.
    const InterruptedSave found = FindInterruptedSave(Set());
    EXPECT_NE(found.state, InterruptedSave::State::Mixed);
    if (found.state != InterruptedSave::State::None)
      FinishInterruptedSave(Set(), found.state == InterruptedSave::State::NothingReplaced);
    EXPECT_EQ(Contents(dir.path()), result.outcome == SaveOutcome::Unchanged ? oldSet : newSet);
    // After a failed remove step a hidden leftover may remain, so the hidden files are required to
    // be gone only after other failures.
    if (files.hitStep.rfind("remove", 0) != 0) {
      EXPECT_TRUE(Contents(dir.path(), true).empty());
    }
  }
}

TEST_F(SaveSetTest, APowerCutAtAnyStepIsMadeWholeOnTheNextOpen) {
  bool mixedSeen = false;
  // Every cut point is run twice, restoring and then completing; the direction matters only when a
  // mixed set is found.
  for (bool restore : {true, false}) {
    for (int at = 1;; ++at) {
      SCOPED_TRACE(std::string(restore ? "restore" : "complete") + ", cut at step " +
                   std::to_string(at));
      WriteOld();
      FaultyFiles files;
      files.mode = FaultyFiles::Mode::PowerCut;
      files.at = at;
      SaveFiles(NewFiles(), files);
      SCOPED_TRACE(files.hitStep);
      // When no step was hit, the save finished before the step numbered at, so every cut point
      // has been tried.
      if (files.hitStep.empty()) break;

      // Power back: what the next open finds.
      const InterruptedSave found = FindInterruptedSave(Set());
      std::map<std::string, Bytes> expected;
      switch (found.state) {
        case InterruptedSave::State::None:
          // With no journal found, the disk must already hold one whole set. The expected set is
          // whichever one matches, and the final comparison fails if neither does.
          expected = Contents(dir.path()) == newSet ? newSet : oldSet;
          break;
        case InterruptedSave::State::Unknown:
        case InterruptedSave::State::Changed:
        case InterruptedSave::State::Running:
          // FAIL() returns from the test body, so this case needs no break.
          FAIL() << "its own journal is not obeyed";
        case InterruptedSave::State::NothingReplaced:
          expected = oldSet;
          ASSERT_NE(FinishInterruptedSave(Set(), true).outcome, SaveOutcome::Mixed);
          break;
        case InterruptedSave::State::AllReplaced:
          expected = newSet;
          ASSERT_NE(FinishInterruptedSave(Set(), false).outcome, SaveOutcome::Mixed);
          break;
        case InterruptedSave::State::Mixed:
          mixedSeen = true;
          EXPECT_NE(Contents(dir.path()), oldSet);
          EXPECT_NE(Contents(dir.path()), newSet);
          // A mixed set found after a cut must offer completion. The direction chosen for this
          // pass then decides which set the disk must end with.
          ASSERT_TRUE(found.canComplete);
          expected = restore ? oldSet : newSet;
          ASSERT_NE(FinishInterruptedSave(Set(), restore).outcome, SaveOutcome::Mixed);
          break;
      }
      EXPECT_EQ(Contents(dir.path()), expected);
      EXPECT_EQ(FindInterruptedSave(Set()).state, InterruptedSave::State::None);
      // Only a cut before the journal leaves a hidden temporary behind.
      for (const auto& [name, bytes] : Contents(dir.path(), true))
        EXPECT_EQ(name.rfind(".krv", 0), 0u) << name;
    }
  }
  // Proves that at least one cut point fell between renames, so the Mixed branch was really
  // exercised.
  EXPECT_TRUE(mixedSeen);
}

// A save cut short, then its recovery cut short in turn, at every step of
// each and in both directions: what each moment is called matches the files,
// and the next recovery makes the set whole.
TEST_F(SaveSetTest, TwoInterruptionsStillEndWhole) {
  // Checks that the state FindInterruptedSave reports agrees with the plain files now on disk. It
  // uses ADD_FAILURE rather than FAIL, so the nested loops keep running after a mismatch.
  auto expectToldAsItIs = [&](const InterruptedSave& found) {
    const auto now = Contents(dir.path());
    switch (found.state) {
      case InterruptedSave::State::None:
        EXPECT_TRUE(now == oldSet || now == newSet);
        break;
      case InterruptedSave::State::NothingReplaced:
        EXPECT_EQ(now, oldSet);
        break;
      case InterruptedSave::State::AllReplaced:
        EXPECT_EQ(now, newSet);
        break;
      case InterruptedSave::State::Mixed:
        EXPECT_NE(now, oldSet);
        EXPECT_NE(now, newSet);
        EXPECT_TRUE(found.canComplete || found.canRestore);
        break;
      case InterruptedSave::State::Unknown:
      case InterruptedSave::State::Changed:
      case InterruptedSave::State::Running:
        ADD_FAILURE() << "its own journal is not obeyed";
        break;
    }
  };
  int doubleFaults = 0;
  // The loops run over the save's cut point, then the recovery direction, then the recovery's cut
  // point. Each inner loop stops at its first uncut run, and a save that was never cut ends all
  // three.
  for (int saveCut = 1;; ++saveCut) {
    bool saveCutShort = false;
    for (bool restore : {true, false}) {
      for (int recoverCut = 1;; ++recoverCut) {
        SCOPED_TRACE("save cut at step " + std::to_string(saveCut) + ", " +
                     (restore ? "restore" : "complete") + " cut at step " +
                     std::to_string(recoverCut));
        WriteOld();
        FaultyFiles save;
        save.mode = FaultyFiles::Mode::PowerCut;
        save.at = saveCut;
        SaveFiles(NewFiles(), save);
        saveCutShort = !save.hitStep.empty();
        // A save that finished needs no recovery. This break leaves the recovery loop, and the
        // checks of saveCutShort after it leave the other two loops.
        if (!saveCutShort) break;
        SCOPED_TRACE(save.hitStep);
        expectToldAsItIs(FindInterruptedSave(Set()));

        FaultyFiles recover;
        recover.mode = FaultyFiles::Mode::PowerCut;
        recover.at = recoverCut;
        // This FinishInterruptedSave call takes a file system argument, and the recovery runs on
        // the faulty one.
        FinishInterruptedSave(Set(), restore, recover);
        SCOPED_TRACE(recover.hitStep);
        const InterruptedSave found = FindInterruptedSave(Set());
        expectToldAsItIs(found);
        // Counts runs where both the save and its recovery were cut and something was still left
        // to settle. The final check requires more than 10, so this path is really covered.
        doubleFaults += !recover.hitStep.empty() && found.state != InterruptedSave::State::None;

        // The next recovery goes the way asked, or the other when only that
        // one can.
        const bool again = restore ? found.canRestore || !found.canComplete : !found.canComplete;
        const SaveResult finished = FinishInterruptedSave(Set(), again);
        EXPECT_NE(finished.outcome, SaveOutcome::Mixed);
        EXPECT_TRUE(finished.error.empty()) << finished.error;
        const auto now = Contents(dir.path());
        EXPECT_TRUE(now == oldSet || now == newSet);
        EXPECT_EQ(FindInterruptedSave(Set()).state, InterruptedSave::State::None);
        EXPECT_TRUE(Contents(dir.path(), true).empty());
        // A recovery that was not cut means every recovery cut point has been tried for this save
        // cut and direction.
        if (recover.hitStep.empty()) break;
      }
      if (!saveCutShort) break;
    }
    if (!saveCutShort) break;
  }
  EXPECT_GT(doubleFaults, 10);
}

// Files that hold neither bytes the journal names (changed by hand since, or
// a journal of another save): nothing is renamed or removed on its word.
TEST_F(SaveSetTest, FilesThatDisagreeWithTheirJournalAreLeftAlone) {
  // Searches for a cut point that leaves a mixed set; the bound of 100 stops a search that would
  // never end.
  for (int at = 1;; ++at) {
    ASSERT_LT(at, 100);
    WriteOld();
    FaultyFiles cut;
    cut.mode = FaultyFiles::Mode::PowerCut;
    cut.at = at;
    SaveFiles(NewFiles(), cut);
    if (FindInterruptedSave(Set()).state == InterruptedSave::State::Mixed) break;
  }
  // Writing bytes of neither set into a.fre makes the files disagree with the journal. The state
  // must now be Changed, and neither direction may touch anything.
  test::WriteBytes(dir / "a.fre", Bytes(50, 0x77));
  const auto plain = Contents(dir.path()), hidden = Contents(dir.path(), true);
  EXPECT_EQ(FindInterruptedSave(Set()).state, InterruptedSave::State::Changed);
  for (bool restore : {true, false}) {
    const SaveResult finished = FinishInterruptedSave(Set(), restore);
    EXPECT_EQ(finished.outcome, SaveOutcome::Unchanged);
    EXPECT_NE(finished.error.find("hold neither the bytes of that save nor the previous ones"),
              std::string::npos)
        << finished.error;
  }
  // A new save of the set is refused as well while that journal stays. The snapshots taken before
  // show that no plain or hidden file changed.
  EXPECT_FALSE(SaveFiles(NewFiles()).ok());
  EXPECT_EQ(Contents(dir.path()), plain);
  EXPECT_EQ(Contents(dir.path(), true), hidden);
}

TEST_F(SaveSetTest, ARenameRefusedMidwayPutsTheOldFilesBack) {
  // The second file may not be replaced (as an immutable file, or one of
  // another user in a sticky folder): the first goes back.
  class RefuseSecondRename : public SystemFileSystem {
   public:
    // Refuses only the rename onto a.fre. The outcome must still be Unchanged, with both old files
    // back and no hidden leftovers.
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
      if (to.filename() == "a.fre") return std::make_error_code(std::errc::operation_not_permitted);
      return SystemFileSystem::Rename(from, to);
    }
  } files;
  WriteOld();
  const SaveResult result = SaveFiles(NewFiles(), files);
  EXPECT_EQ(result.outcome, SaveOutcome::Unchanged);
  // Describe joins the error with the outcome's phrase.
  EXPECT_EQ(result.Describe(), "cannot write " + (dir / "a.fre").string() +
                                   ": Operation not permitted; the previous files are unchanged");
  EXPECT_EQ(Contents(dir.path()), oldSet);
  EXPECT_TRUE(Contents(dir.path(), true).empty());
}

TEST_F(SaveSetTest, OpenAfterACutBetweenRenamesOffersThePreviousSet) {
  // The program state lives in its own folder, so the scans of dir see only the saved data set.
  test::TempDir programDir;
  ProgramState state = test::MakeState(programDir);
  test::ScriptedDialogs dialogs;
  NewConfiguration(state, dialogs);
  state.live.record.option.powerOnMessage = "OLD";
  const fs::path file = dir / "site.dat";
  ASSERT_TRUE(SaveConfiguration(state, dialogs, file));
  const auto oldFiles = Contents(dir.path());

  // Cut the new save after its first rename, then open: Yes restores the
  // previous set, No completes the new one, Cancel leaves both as they are.
  state.live.record.option.powerOnMessage = "NEW";
  state.live.record.channelCount = 2;
  state.live.channels[1] = MakeEmptyChannel(5);
  std::map<std::string, Bytes> newFiles;
  {
    // probe saves a copy of the new state into another folder, giving the exact bytes a completed
    // save must leave.
    ProgramState probe = state;
    test::TempDir other;
    ASSERT_TRUE(SaveConfiguration(probe, dialogs, other / "site.dat"));
    newFiles = Contents(other.path());
  }
  struct Row {
    MessageAnswer answer;
    const char* message;  // power-on message opened, "" when nothing opens
  } rows[] = {{MessageAnswer::Yes, "OLD"}, {MessageAnswer::No, "NEW"}, {MessageAnswer::Cancel, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    for (int at = 1;; ++at) {
      // Every round resets the folder to the old files and removes hidden leftovers too, so each
      // cut starts from the same disk.
      for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
      for (const auto& [name, bytes] : oldFiles) test::WriteBytes(dir / name, bytes);
      FaultyFiles files;
      files.mode = FaultyFiles::Mode::PowerCut;
      files.at = at;
      // cut is held for the whole round, so the save below runs on the faulty file system.
      ScopedFileSystem cut(files);
      ProgramState saving = state;
      SaveConfiguration(saving, dialogs, file);
      // Stops at the first cut point that leaves a mixed set, using the set's paths from
      // DataFilePaths(file, true).
      if (FindInterruptedSave(DataFilePaths(file, true), files).state ==
          InterruptedSave::State::Mixed)
        break;
      ASSERT_LT(at, 100);
    }
    ProgramState opening = test::MakeState(programDir);
    dialogs.shown.clear();
    // Only one answer is queued; any further question gets the Cancel default.
    dialogs.answers = {row.answer};
    std::string reason;
    // Only Yes and No open a configuration. With Cancel nothing opens, the set stays mixed, and
    // reason must mention the cut-short save.
    EXPECT_EQ(OpenConfiguration(opening, dialogs, file, &reason), *row.message != '\0') << reason;
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNoCancel);
    // The question must name the file in quotes, on the line before the cut-short text.
    EXPECT_NE(
        dialogs.shown[0].text.find("\"site.dat\"\r\nThe last save of this file was cut short"),
        std::string::npos)
        << dialogs.shown[0].text;
    if (*row.message) {
      EXPECT_EQ(opening.live.record.option.powerOnMessage.Stripped(), row.message);
      EXPECT_EQ(Contents(dir.path()), row.answer == MessageAnswer::Yes ? oldFiles : newFiles);
      EXPECT_TRUE(Contents(dir.path(), true).empty());
    } else {
      EXPECT_EQ(FindInterruptedSave(DataFilePaths(file, true)).state,
                InterruptedSave::State::Mixed);
      EXPECT_NE(reason.find("cut short"), std::string::npos);
    }
    // Settles the set by restoring before the next row.
    FinishInterruptedSave(DataFilePaths(file, true), true);
  }
}

// A journal of this user is obeyed only for its own set and the bytes it
// recorded: one that names another set's temporaries is not ours, one whose
// temporaries are swapped between its files cannot complete with them.
TEST_F(SaveSetTest, AnOwnJournalIsObeyedOnlyForItsSetsNamesAndBytes) {
  // Lets through only renames onto ".set" names, recording the journal's path, and refuses every
  // remove. The save therefore stops with its journal and temporaries in place and nothing
  // replaced.
  class NoRenames : public SystemFileSystem {
   public:
    fs::path journal;
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
      if (to.extension() != ".set") return std::make_error_code(std::errc::io_error);
      journal = to;
      return SystemFileSystem::Rename(from, to);
    }
    std::error_code Remove(const fs::path&) override {
      return std::make_error_code(std::errc::io_error);
    }
  };
  // The fields of a journal, and its bytes again with a fresh check sum.
  auto fieldsOf = [](const Bytes& bytes) {
    std::vector<std::string> fields(1);
    for (std::uint8_t b : bytes) {
      if (b == 0)
        fields.emplace_back();
      else
        fields.back() += static_cast<char>(b);
    }
    fields.pop_back();  // after the last NUL
    fields.pop_back();  // the check sum
    return fields;
  };
  // Rebuilds journal bytes: each field ended by a NUL, then a 64-bit hash of that text as 16 hex
  // digits ended by a NUL. An edited journal therefore still passes its check sum.
  auto journalBytes = [](const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& f : fields) text += f + '\0';
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char sum[20];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(hash));
    text += std::string(sum) + '\0';
    return Bytes(text.begin(), text.end());
  };
  struct Row {
    const char* what;
    InterruptedSave::State state;
  } rows[] = {
      {"another set's temporary", InterruptedSave::State::Unknown},
      {"temporaries swapped", InterruptedSave::State::NothingReplaced},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteOld();
    NoRenames stuck;
    ASSERT_FALSE(SaveFiles(NewFiles(), stuck).ok());
    std::vector<std::string> fields = fieldsOf(test::ReadBytes(stuck.journal));
    // Field 0 is the header and each file has seven fields after it, so the second field of the
    // first two files sits at 1 + 0×7 + 1 = 2 and 1 + 1×7 + 1 = 9. The test treats those two
    // fields as the files' temporaries.
    ASSERT_EQ(fields.size(), 1u + 3 * 7) << "three files of seven fields";
    if (row.state == InterruptedSave::State::Unknown) {
      const fs::path temp = PathFromText(fields[2]);
      // The first 12 characters of the temporary's name are replaced by ".krv00000000" and the
      // rest is kept. The file is renamed to match, so the journal now names a temporary that is
      // not its own set's.
      const fs::path other =
          temp.parent_path() / (".krv00000000" + temp.filename().string().substr(12));
      fs::rename(temp, other);
      fields[2] = PathText(other);
    } else {
      // Swapping makes each file's entry name the other file's temporary. The state is still
      // NothingReplaced, but completion must be refused.
      std::swap(fields[2], fields[9]);
    }
    test::WriteBytes(stuck.journal, journalBytes(fields));
    // Owner read and write only: the mode ASaveThatFinishedIsNeverUndone finds on a journal a save
    // leaves.
    fs::permissions(stuck.journal, fs::perms::owner_read | fs::perms::owner_write);
    const auto plain = Contents(dir.path()), hidden = Contents(dir.path(), true);

    const InterruptedSave found = FindInterruptedSave(Set());
    EXPECT_EQ(found.state, row.state);
    // Neither row may be completed, and the failed attempt must leave both the plain and the
    // hidden files as they were.
    EXPECT_FALSE(found.canComplete);
    EXPECT_FALSE(FinishInterruptedSave(Set(), false).ok());
    EXPECT_EQ(Contents(dir.path()), plain);
    EXPECT_EQ(Contents(dir.path(), true), hidden);
    fs::remove(stuck.journal);
  }
}

// A save cut short before it replaced anything: Open asks, as for a mixed
// set, and without an answer changes nothing (the new files stay beside).
TEST_F(SaveSetTest, OpenAsksBeforeSettlingASaveThatReplacedNothing) {
  test::TempDir programDir;
  ProgramState state = test::MakeState(programDir);
  test::ScriptedDialogs dialogs;
  NewConfiguration(state, dialogs);
  state.live.record.option.powerOnMessage = "OLD";
  const fs::path file = dir / "site.dat";
  ASSERT_TRUE(SaveConfiguration(state, dialogs, file));
  state.live.record.option.powerOnMessage = "NEW";
  // No file of the set may be replaced, and nothing removed.
  class NoRenames : public SystemFileSystem {
   public:
    // The same refusals as before, without recording the journal: the save writes its new files
    // beside the old ones and replaces none.
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
      if (to.extension() != ".set") return std::make_error_code(std::errc::io_error);
      return SystemFileSystem::Rename(from, to);
    }
    std::error_code Remove(const fs::path&) override {
      return std::make_error_code(std::errc::io_error);
    }
  };
  struct Row {
    MessageAnswer answer;
    const char* message;  // opened, "" nothing opens
  } rows[] = {{MessageAnswer::Cancel, ""}, {MessageAnswer::Yes, "OLD"}, {MessageAnswer::No, "NEW"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(*row.message ? row.message : "cancel");
    {
      NoRenames stuck;
      ScopedFileSystem scoped(stuck);
      ProgramState saving = state;
      // The save must fail in the NothingReplaced state asserted next.
      EXPECT_FALSE(SaveConfiguration(saving, dialogs, file));
    }
    ASSERT_EQ(FindInterruptedSave(DataFilePaths(file, true)).state,
              InterruptedSave::State::NothingReplaced);
    const auto plain = Contents(dir.path()), hidden = Contents(dir.path(), true);
    ProgramState opening = test::MakeState(programDir);
    dialogs.shown.clear();
    dialogs.answers = {row.answer};
    // Opening asks even though nothing was replaced. Cancel leaves the plain and hidden files
    // exactly as they were.
    EXPECT_EQ(OpenConfiguration(opening, dialogs, file), *row.message != '\0');
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown[0].question);
    if (*row.message) {
      EXPECT_EQ(opening.live.record.option.powerOnMessage.Stripped(), row.message);
      EXPECT_TRUE(Contents(dir.path(), true).empty());
    } else {
      EXPECT_EQ(Contents(dir.path()), plain);
      EXPECT_EQ(Contents(dir.path(), true), hidden);
    }
  }
}

#ifndef _WIN32
// Links, modes, owners, devices and pipes as POSIX has them (Windows:
// atomic_file_windows_test.cpp).

// The system's file system, with one file's owner told as another user's.
class ForeignOwner : public SystemFileSystem {
 public:
  fs::path file;
  // Changes only what Facts reports for the one path, whose owner is told as the current user plus
  // 4242.
  FileFacts Facts(const fs::path& path, bool followLinks) const override {
    FileFacts facts = SystemFileSystem::Facts(path, followLinks);
    if (path == file) facts.owner = CurrentUser() + 4242;
    return facts;
  }
};

// Records the name of the journal a save writes.
class JournalName : public SystemFileSystem {
 public:
  fs::path journal;
  // The journal is the target of the rename onto a ".set" name; recording it shows where a save of
  // this set puts its journal.
  std::error_code Rename(const fs::path& from, const fs::path& to) override {
    if (to.extension() == ".set") journal = to;
    return SystemFileSystem::Rename(from, to);
  }
};

// Builds journal bytes with no check sum: a header string ended by a NUL, then each member's three
// fields each ended by a NUL. The rows use the fields as saved file, temporary and a second name,
// mostly empty.
std::vector<std::uint8_t> JournalText(const std::vector<std::array<std::string, 3>>& members) {
  std::string text = "krv620 save set 1";
  text += '\0';
  for (const auto& m : members)
    for (const std::string& field : m) {
      text += field;
      text += '\0';
    }
  return {text.begin(), text.end()};
}

TEST_F(SaveSetTest, AJournalThatIsNotOursIsLeftAloneAndNothingItNamesChanges) {
  // Where the set's journal lies: a save with its name recorded.
  WriteOld();
  fs::path journal;
  {
    JournalName names;
    ASSERT_TRUE(SaveFiles(NewFiles(), names).ok());
    journal = names.journal;
    ASSERT_FALSE(journal.empty());
  }
  test::TempDir other;
  // victim and planted sit in another folder, and every row must leave their single bytes
  // untouched.
  const fs::path victim = other / "victim", planted = other / ".krv0123456789abcdef.tmp";
  // The folder comes from SaveTarget of a.dat, the path a save actually writes, so the journal's
  // paths use the same form the code compares.
  const fs::path folder = SaveTarget(dir / "a.dat").parent_path();
  const std::string temp = (folder / ".krv0123456789abcdef.tmp").string();
  const std::string temp2 = (folder / ".krv0123456789abcdee.tmp").string();
  const std::string dat = (folder / "a.dat").string(), fre = (folder / "a.fre").string();
  struct Row {
    const char* what;
    std::vector<std::uint8_t> text;
    unsigned mode = 0600;
    bool foreign = false;
    bool link = false;
    bool ours = false;  // the one row that is obeyed
  } rows[] = {
      {"ours", JournalText({{dat, temp, ""}, {fre, temp2, ""}}), 0600, false, false, true},
      {"foreign owner", JournalText({{dat, temp, ""}}), 0600, true},
      {"writable by others", JournalText({{dat, temp, ""}}), 0602},
      {"writable by the group", JournalText({{dat, temp, ""}}), 0620},
      {"a symbolic link", JournalText({{dat, temp, ""}}), 0600, false, true},
      {"a file outside the folder",
       JournalText({{dat, temp, ""}, {victim.string(), planted.string(), ""}})},
      {"a path with ..",
       JournalText({{dat, temp, ""}, {(folder / "x" / ".." / "a.fre").string(), temp, ""}})},
      {"a file of no set", JournalText({{dat, temp, ""}, {(folder / "b.dat").string(), temp, ""}})},
      {"the main file not first", JournalText({{fre, temp, ""}, {dat, temp, ""}})},
      {"a temporary of another name", JournalText({{dat, (folder / "evil.tmp").string(), ""}})},
      {"a temporary in another folder", JournalText({{dat, planted.string(), ""}})},
      {"a second name of another form", JournalText({{dat, temp, (folder / "a.old").string()}})},
      {"damaged bytes", {'k', 'r', 'v', 0, 1, 2, 0xFF, 0}},
      {"cut short",
       [&] {
         auto t = JournalText({{dat, temp, ""}});
         t.resize(t.size() - 3);
         return t;
       }()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteOld();
    // Both temporaries hold the new a.dat and a.fre bytes under the names the journals use, so an
    // obeyed journal would have real bytes to act on.
    test::WriteBytes(dir / ".krv0123456789abcdef.tmp", newSet.at("a.dat"));
    test::WriteBytes(dir / ".krv0123456789abcdee.tmp", newSet.at("a.fre"));
    test::WriteBytes(victim, {'v'});
    test::WriteBytes(planted, {'p'});
    if (row.link) {
      test::WriteBytes(other / "journal", row.text);
      // The journal's own path is made a symbolic link to a file in another folder.
      fs::create_symlink(other / "journal", journal);
    } else {
      test::WriteBytes(journal, row.text);
      ASSERT_EQ(::chmod(journal.c_str(), row.mode), 0);
    }
    // files reports the foreign owner only when the row asks for it, and otherwise answers like
    // the system file system.
    ForeignOwner files;
    if (row.foreign) files.file = journal;
    const auto hiddenBefore = Contents(dir.path(), true);

    // Only the "ours" row, which maps a.dat and a.fre to the two planted temporaries, may read as
    // NothingReplaced. Every other row breaks the rule its label names and must read as Unknown,
    // with the journal's path reported.
    const InterruptedSave found = FindInterruptedSave(Set(), files);
    if (row.ours) {
      EXPECT_EQ(found.state, InterruptedSave::State::NothingReplaced);
      fs::remove(journal);
      continue;
    }
    EXPECT_EQ(found.state, InterruptedSave::State::Unknown);
    EXPECT_EQ(found.journal, journal);
    // An unknown journal makes both directions change nothing and warn with the journal's path.
    for (bool restore : {true, false}) {
      const SaveResult finished = FinishInterruptedSave(Set(), restore, files);
      EXPECT_EQ(finished.outcome, SaveOutcome::Unchanged);
      EXPECT_EQ(finished.warning,
                "an unknown save journal " + journal.string() + " was left alone");
    }
    // A save under its name is refused: the journal stays where it is.
    const SaveResult saved = SaveFiles(NewFiles(), files);
    EXPECT_EQ(saved.outcome, SaveOutcome::Unchanged);
    EXPECT_FALSE(saved.warning.empty());
    // After all of this, the plain files are still the old set, the hidden files are as before,
    // and victim and planted keep their bytes.
    EXPECT_EQ(Contents(dir.path()), oldSet);
    EXPECT_EQ(Contents(dir.path(), true), hiddenBefore);
    EXPECT_EQ(test::ReadBytes(victim), (Bytes{'v'}));
    EXPECT_EQ(test::ReadBytes(planted), (Bytes{'p'}));
    fs::remove(journal);
  }
}

TEST_F(SaveSetTest, ADamagedJournalIsNeverObeyed) {
  // A save cut between its renames: the journal is needed and obeyed...
  for (int at = 1;; ++at) {
    ASSERT_LT(at, 100);
    WriteOld();
    FaultyFiles cut;
    cut.mode = FaultyFiles::Mode::PowerCut;
    cut.at = at;
    SaveFiles(NewFiles(), cut);
    if (FindInterruptedSave(Set()).state == InterruptedSave::State::Mixed) break;
  }
  const fs::path journal = FindInterruptedSave(Set()).journal;
  const Bytes intact = test::ReadBytes(journal);
  const auto plain = Contents(dir.path()), hidden = Contents(dir.path(), true);
  // ...but not with a byte or three changed anywhere.
  std::mt19937 random(620);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Bytes damaged = intact;
    // Each round changes 1 to 3 bytes. Every XOR value lies in 1 to 255, never 0, so a change
    // always alters the byte it hits.
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
      damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
    test::WriteBytes(journal, damaged);
    ASSERT_EQ(FindInterruptedSave(Set()).state, InterruptedSave::State::Unknown);
    // Alternates restoring and completing by the round's parity; a damaged journal must leave
    // everything Unchanged either way.
    ASSERT_EQ(FinishInterruptedSave(Set(), round % 2 == 0).outcome, SaveOutcome::Unchanged);
    ASSERT_EQ(Contents(dir.path()), plain);
    auto hiddenNow = Contents(dir.path(), true);
    // The snapshot's journal entry is set back to the intact bytes, since the test itself changed
    // only the journal.
    hiddenNow[journal.filename().string()] = intact;
    ASSERT_EQ(hiddenNow, hidden);
  }
  // Putting the intact bytes back makes the journal read as mixed again, which shows only the
  // damage made it unknown.
  test::WriteBytes(journal, intact);
  EXPECT_EQ(FindInterruptedSave(Set()).state, InterruptedSave::State::Mixed);
}

TEST_F(SaveSetTest, ASaveThatFinishedIsNeverUndone) {
  // Every new file in place, but the journal not removed (a failed removal,
  // or a kill just before it): reported, and the next save goes on from the
  // new set, whatever becomes of that save.
  WriteOld();
  class JournalStays : public SystemFileSystem {
   public:
    // Refuses only the removal of ".set" files, so just the journal stays behind.
    std::error_code Remove(const fs::path& file) override {
      if (file.extension() == ".set") return std::make_error_code(std::errc::permission_denied);
      return SystemFileSystem::Remove(file);
    }
  } stays;
  // ::umask returns the previous mask, which is put back right after the save.
  const mode_t umask = ::umask(002);  // a group-writable default must not make it unknown
  const SaveResult result = SaveFiles(NewFiles(), stays);
  ::umask(umask);
  EXPECT_EQ(result.outcome, SaveOutcome::JournalLeft);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.Describe().find("cannot remove the save journal"), std::string::npos);
  EXPECT_NE(result.Describe().find("Permission denied; the new files are in place"),
            std::string::npos)
      << result.Describe();
  EXPECT_EQ(Contents(dir.path()), newSet);
  const InterruptedSave left = FindInterruptedSave(Set());
  EXPECT_EQ(left.state, InterruptedSave::State::AllReplaced);
  // The journal left behind is exactly owner read and write, despite the group-writable umask in
  // force during the save.
  EXPECT_EQ(fs::status(left.journal).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // "Restore" cannot undo it either.
  EXPECT_TRUE(FinishInterruptedSave(Set(), true).ok());
  EXPECT_EQ(Contents(dir.path()), newSet);

  // Left once more; the next save finds no room for its new files.
  ASSERT_EQ(SaveFiles(NewFiles(), stays).outcome, SaveOutcome::JournalLeft);
  // Fails every new-file write, so the next save cannot write any temporary.
  class DiskFull : public SystemFileSystem {
   public:
    std::error_code WriteNewFile(const fs::path&, std::span<const std::uint8_t>,
                                 const FileFacts*) override {
      return std::make_error_code(std::errc::no_space_on_device);
    }
  } full;
  auto other = NewFiles();
  // 0x55 bytes differ from both sets, so any partial write would show.
  for (auto& f : other) f.bytes.assign(f.bytes.size(), 0x55);
  const SaveResult next = SaveFiles(other, full);
  // The refused save must keep the new set, and no hidden file may remain, not even the journal
  // left by the earlier save.
  EXPECT_EQ(next.outcome, SaveOutcome::Unchanged) << next.error;
  EXPECT_EQ(Contents(dir.path()), newSet);
  EXPECT_TRUE(Contents(dir.path(), true).empty());
}

TEST_F(SaveSetTest, LeftoversOfKilledSavesGoWithTheNextSaveOfTheSet) {
  // Killed after writing its temporaries, before the journal.
  WriteOld();
  FaultyFiles cut;
  cut.mode = FaultyFiles::Mode::PowerCut;
  // At step 3 the first two writes have gone through; the third, asserted to be a ".krv" write, is
  // cut. Two temporaries are left.
  cut.at = 3;
  SaveFiles(NewFiles(), cut);
  ASSERT_EQ(cut.hitStep.rfind("write .krv", 0), 0u) << cut.hitStep;
  ASSERT_EQ(Contents(dir.path(), true).size(), 2u);
  // One of no set here.
  test::WriteBytes(dir / ".krv00000000ffffffff.old", {1});

  const SaveLeftovers found = FindSaveLeftovers(dir.path());
  EXPECT_TRUE(found.journals.empty());
  // Three strays: the save's two temporaries and the planted file.
  ASSERT_EQ(found.strays.size(), 3u);
  int ofTheSet = 0;
  for (const auto& stray : found.strays) {
    SCOPED_TRACE(stray.path.string());
    if (stray.path.filename() == ".krv00000000ffffffff.old")
      EXPECT_TRUE(stray.savedFile.empty());
    else
      ofTheSet += stray.savedFile.filename() == "a.dat";
  }
  EXPECT_EQ(ofTheSet, 2);

  // A whole save of the set clears its own strays, and only the planted file stays hidden.
  ASSERT_TRUE(SaveFiles(NewFiles()).ok());
  EXPECT_EQ(Contents(dir.path()), newSet);
  const auto hidden = Contents(dir.path(), true);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden.begin()->first, ".krv00000000ffffffff.old");
}

// The check of a channel file or a test data file, killed before it removed
// its probe: the data file's name settles what it left, by a recovery or the
// next save of the set.
TEST_F(SaveSetTest, WhatChecksOfItsMembersLeftGoesWithTheSet) {
  class ProbesStay : public SystemFileSystem {
   public:
    // Every remove is refused, so each check leaves its probe behind.
    std::error_code Remove(const fs::path&) override {
      return std::make_error_code(std::errc::io_error);
    }
  };
  for (bool bySave : {false, true}) {
    SCOPED_TRACE(bySave ? "save" : "recover");
    WriteOld();
    ProbesStay stay;
    // SaveTargetProblem finds no problem with either member, yet each check leaves one hidden
    // probe, as the count of two shows.
    for (const char* name : {"a.fre", "a.ted"}) EXPECT_FALSE(SaveTargetProblem(dir / name, stay));
    ASSERT_EQ(Contents(dir.path(), true).size(), 2u);
    // The probes go either with a save of the set or with a completing recovery, even though no
    // journal exists. Both must succeed and leave no hidden file.
    if (bySave) {
      ASSERT_TRUE(SaveFiles(NewFiles()).ok());
    } else {
      ASSERT_TRUE(FinishInterruptedSave(Set(), false).ok());
    }
    EXPECT_TRUE(Contents(dir.path(), true).empty());
  }
}

// A folder told as one everybody may write to, with or without the sticky bit,
// owned by folderOwner; the links in it told as linkOwner's.
class SharedFolder : public SystemFileSystem {
 public:
  fs::path folder;
  bool sticky = true;
  unsigned folderOwner = 0, linkOwner = 0;
  // Reports the folder as a directory of mode 01777 (sticky, writable by all) or 0777, owned by
  // folderOwner. Every symbolic link directly in that folder is reported as owned by linkOwner.
  FileFacts Facts(const fs::path& path, bool followLinks) const override {
    FileFacts facts = SystemFileSystem::Facts(path, followLinks);
    if (path == folder && facts.kind == FileFacts::Kind::Directory) {
      facts.mode = sticky ? 01777u : 0777u;
      facts.owner = folderOwner;
    }
    if (path.parent_path() == folder && facts.kind == FileFacts::Kind::Symlink)
      facts.owner = linkOwner;
    return facts;
  }
};

// A journal another user planted under the set's name blocks a save under
// that name; in a shared sticky folder the saver cannot remove it, and is told
// whose it is.
TEST_F(SaveSetTest, APlantedJournalInASharedFolderNamesItsOwner) {
  WriteOld();
  fs::path journal;
  {
    JournalName names;
    ASSERT_TRUE(SaveFiles(NewFiles(), names).ok());
    journal = names.journal;
  }
  // Reports the planted journal's owner as another user, along with the user name the file system
  // gives that user.
  class Planted : public SharedFolder {
   public:
    fs::path journal;
    FileFacts Facts(const fs::path& path, bool followLinks) const override {
      FileFacts facts = SharedFolder::Facts(path, followLinks);
      if (path == journal) facts.owner = CurrentUser() + 4242;
      return facts;
    }
    std::string UserName(unsigned user) const override {
      return user == CurrentUser() + 4242 ? "mallory" : SharedFolder::UserName(user);
    }
  };
  struct Row {
    bool sticky;
    const char* advice;
  } rows[] = {
      {true,
       "it belongs to mallory; save under another name, or ask mallory or an administrator "
       "to remove it"},
      {false, "remove it, or save under another name"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sticky ? "sticky" : "not sticky");
    WriteOld();
    // Four bytes planted where this set's journal lies, with no check sum.
    test::WriteBytes(journal, {'k', 'r', 'v', 0});
    Planted files;
    files.folder = journal.parent_path();
    files.sticky = row.sticky;
    // The folder's owner is not the saver. In the sticky case the advice names the journal's
    // owner; without the sticky bit the saver is told to remove the journal.
    files.folderOwner = files.CurrentUser() + 1;
    files.journal = journal;
    const SaveResult saved = SaveFiles(NewFiles(), files);
    EXPECT_EQ(saved.outcome, SaveOutcome::Unchanged);
    EXPECT_NE(
        saved.error.find(std::string("nothing was saved under its name (") + row.advice + ")"),
        std::string::npos)
        << saved.error;
    EXPECT_EQ(Contents(dir.path()), oldSet);
  }
}

// In a shared sticky folder (the system's temporary folder) a link is followed
// only when it is the saver's own or the folder owner's, as the kernel follows
// links there: another user's link would make a save replace any file the
// saver may write (a victim's .bashrc; as root, any file).
TEST(SaveFile, AnotherUsersLinkInASharedStickyFolderIsNeverFollowed) {
  struct Case {
    const char* name;
    bool sticky;
    int linkOwner;  // 0 the user saving, 1 the folder's owner, 2 another user
    bool followed;
  } cases[] = {
      {"sticky, own link", true, 0, true},
      {"sticky, folder owner's link", true, 1, true},
      {"sticky, another user's link", true, 2, false},
      {"not sticky, another user's link", false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path shared = dir / "shared", home = dir / "home";
    fs::create_directories(shared);
    fs::create_directories(home);
    SharedFolder files;
    files.folder = shared;
    files.sticky = c.sticky;
    files.folderOwner = files.CurrentUser() + 1;
    // 0 maps to the current user, 1 to the folder's owner (current + 1), and 2 to current + 2.
    files.linkOwner = files.CurrentUser() + static_cast<unsigned>(c.linkOwner);
    ScopedFileSystem scoped(files);
    test::WriteBytes(home / "victim", {1, 2, 3});
    // radio.dat links to an existing victim, while radio.fre links to a file that does not exist
    // yet.
    fs::create_symlink(home / "victim", shared / "radio.dat");
    fs::create_symlink(home / "victim.fre", shared / "radio.fre");

    // One file (export, encode, csv-export, report) and a data set.
    const auto problem = SaveTargetProblem(shared / "radio.dat");
    const SaveResult one = SaveFile(shared / "radio.dat", Bytes{9});
    const SaveResult set =
        SaveFiles({{shared / "radio.dat", Bytes{7}}, {shared / "radio.fre", Bytes{8}}});
    EXPECT_EQ(!problem, c.followed) << (problem ? *problem : "");
    EXPECT_EQ(one.ok(), c.followed) << one.error;
    EXPECT_EQ(set.ok(), c.followed) << set.error;
    // The link stays a link either way. When followed, victim ends with the set's bytes because
    // SaveFiles ran last.
    EXPECT_TRUE(fs::is_symlink(shared / "radio.dat"));
    if (c.followed) {
      EXPECT_EQ(test::ReadBytes(home / "victim"), (Bytes{7}));
    } else {
      EXPECT_EQ(test::ReadBytes(home / "victim"), (Bytes{1, 2, 3}));
      EXPECT_FALSE(fs::exists(home / "victim.fre"));
      EXPECT_NE(one.error.find("is a symbolic link another user made in the shared folder"),
                std::string::npos)
          << one.error;
      // home still holds only victim: neither the missing link target nor any temporary was
      // created there.
      EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
    }
  }
}

TEST(SaveFile, FollowsLinksAndKeepsModeAndOwner) {
  test::TempDir dir;
  fs::create_directories(dir / "real");
  test::WriteBytes(dir / "real" / "a.dat", {1, 2, 3});
  // The 0640 mode, and when run as root the 1234:5678 owner (which only root may set), are checked
  // again after the save.
  ASSERT_EQ(::chmod((dir / "real" / "a.dat").c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((dir / "real" / "a.dat").c_str(), 1234, 5678), 0);
  }
  // A relative link resolves against the link's own folder. The dangling link points at b.dat,
  // which the save creates through the link.
  fs::create_symlink("real/a.dat", dir / "link.dat");
  fs::create_symlink(dir / "real" / "b.dat", dir / "dangling.dat");

  ASSERT_TRUE(SaveFile(dir / "link.dat", Bytes{4, 5}).ok());
  ASSERT_TRUE(SaveFile(dir / "dangling.dat", Bytes{6}).ok());
  EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.dat"));
  EXPECT_EQ(test::ReadBytes(dir / "real" / "a.dat"), (Bytes{4, 5}));
  EXPECT_EQ(test::ReadBytes(dir / "real" / "b.dat"), (Bytes{6}));
  struct stat info {};
  ASSERT_EQ(::stat((dir / "real" / "a.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
  }
}

#endif

TEST(SaveFile, NamesOf255BytesWork) {
  test::TempDir dir;
  // 251 characters plus ".dat" make a 255-byte name, the name limit of common file systems; the
  // save of it and its companion must still succeed.
  const fs::path file = dir / (std::string(251, 'n') + ".dat");
  const SaveResult result = SaveFiles({{file, Bytes(8, 1)}, {CompanionPath(file), Bytes(108, 2)}});
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(test::ReadBytes(CompanionPath(file)), Bytes(108, 2));
}

#ifndef _WIN32
TEST(SaveFile, DevicesAndPipesAreWrittenIntoNeverReplaced) {
  test::TempDir dir;
  const fs::path null = dir / "null", full = dir / "full", pipe = dir / "pipe";
  // Making device nodes usually needs privileges, so the test is skipped when either mknod fails.
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  // Writing into null succeeds. Writing into full fails with no space left on the device, and the
  // outcome is Unchanged.
  EXPECT_TRUE(SaveFile(null, Bytes(16384, 7)).ok());
  const SaveResult onFull = SaveFile(full, Bytes(16384, 7));
  EXPECT_EQ(onFull.outcome, SaveOutcome::Unchanged);
  EXPECT_NE(onFull.error.find("No space left on device"), std::string::npos) << onFull.error;

  Bytes received;
  // Opening a FIFO blocks until its other end is opened, so the reader runs on its own thread and
  // reads until end of file, when the writer closes.
  std::thread reader([&] {
    const int fd = ::open(pipe.c_str(), O_RDONLY);
    std::uint8_t buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
      received.insert(received.end(), buffer, buffer + n);
    ::close(fd);
  });
  const bool piped = SaveFile(pipe, Bytes(20000, 9)).ok();
  reader.join();
  EXPECT_TRUE(piped);
  EXPECT_EQ(received, Bytes(20000, 9));

  // The special files keep their types and no hidden temporary was made, which shows they were
  // written into rather than replaced.
  for (const fs::path& p : {null, full}) EXPECT_TRUE(fs::is_character_file(p)) << p;
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Contents(dir.path(), true).size(), 0u);
}

#endif

TEST(SaveFile, TargetProblemsAreFoundBeforehand) {
  test::TempDir dir;
  fs::create_directories(dir / "folder");
  test::WriteBytes(dir / "there.dat", {1});
  // Fails every new-file write as a read-only file system, and SaveTargetProblem must report that
  // error for a new file.
  class ReadOnlyFolder : public SystemFileSystem {
   public:
    std::error_code WriteNewFile(const fs::path&, std::span<const std::uint8_t>,
                                 const FileFacts*) override {
      return std::make_error_code(std::errc::read_only_file_system);
    }
  } readOnly;
  SystemFileSystem system;
  struct Row {
    fs::path file;
    FileSystem* files;
    std::string problem;  // "" none
  } rows[] = {
      {dir / "new.dat", &system, ""},
      {dir / "there.dat", &system, ""},
      {dir / "folder", &system, (dir / "folder").string() + " is a folder"},
      {dir / "none" / "x.dat", &system,
       "cannot write " + (dir / "none" / "x.dat").string() + ": No such file or directory"},
      {dir / "new.dat", &readOnly,
       "cannot write " + (dir / "new.dat").string() + ": Read-only file system"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.string());
    // value_or("") turns "no problem" into the empty string the rows expect.
    EXPECT_EQ(SaveTargetProblem(row.file, *row.files).value_or(""), row.problem);
  }
  // None of the checks may leave a hidden probe or create new.dat.
  EXPECT_EQ(Contents(dir.path(), true).size(), 0u);
  EXPECT_FALSE(fs::exists(dir / "new.dat"));
}

TEST(SaveFile, OneFileGivenTwiceIsRefused) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.img", {1});
  // The hard link makes both names one file; the save must be refused before anything is written,
  // so a.img keeps its byte 1.
  fs::create_hard_link(dir / "a.img", dir / "b.img");
  const SaveResult result = SaveFiles({{dir / "a.img", {2}}, {dir / "b.img", {3}}});
  EXPECT_EQ(result.outcome, SaveOutcome::Unchanged);
  EXPECT_NE(result.error.find("are the same file"), std::string::npos) << result.error;
  EXPECT_EQ(test::ReadBytes(dir / "a.img"), (Bytes{1}));
}

}  // namespace
}  // namespace krv
