// Saving a set of files on Windows: files other programs hold open, read-only
// files, Chinese folder names, names that differ only in case, and where the
// program keeps its per-user files.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <map>

#include "base/atomic_file.h"
#include "base/path_text.h"
#include "base/program_paths.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Maps each entry's bare file name to its bytes, so comparing with oldSet or newSet checks the
// contents and also that no extra file, such as a leftover temporary or journal, sits beside them.
// The iterator does not descend into subfolders.
std::map<fs::path, Bytes> Contents(const fs::path& folder) {
  std::map<fs::path, Bytes> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename()] = test::ReadBytes(entry.path());
  return files;
}

// Another program's handle on a file, opened with the sharing it allows.
class HeldFile {
 public:
  // Opens with read access and the given sharing mode. OPEN_EXISTING makes the open fail if the
  // file is absent; a failed open leaves INVALID_HANDLE_VALUE, which ok() reports.
  HeldFile(const fs::path& file, DWORD share)
      : handle_(CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  // Only a handle that actually opened is closed.
  ~HeldFile() {
    if (ok()) CloseHandle(handle_);
  }
  // Copying is deleted so that each handle is closed exactly once.
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Rewinds, then reads at most 4096 bytes in a single call, which is enough for the 324-byte test
  // file. A failed read yields an empty vector. Because it reads through the handle, it shows the
  // bytes of the file that was opened, whatever the name now points to.
  Bytes ReadAll() const {
    Bytes bytes(4096);
    DWORD n = 0;
    SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    if (!ReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr)) n = 0;
    bytes.resize(n);
    return bytes;
  }

 private:
  HANDLE handle_;
};

// Every step fails from one on, as after a power cut.
class PowerCut : public SystemFileSystem {
 public:
  // Every call to the four overridden operations counts as one step.
  explicit PowerCut(int at) : at_(at) {}
  std::error_code WriteNewFile(const fs::path& f, std::span<const std::uint8_t> b,
                               const FileFacts* like) override {
    return Cut() ? Failed() : SystemFileSystem::WriteNewFile(f, b, like);
  }
  std::error_code Rename(const fs::path& from, const fs::path& to) override {
    return Cut() ? Failed() : SystemFileSystem::Rename(from, to);
  }
  std::error_code Link(const fs::path& existing, const fs::path& name) override {
    return Cut() ? Failed() : SystemFileSystem::Link(existing, name);
  }
  std::error_code Remove(const fs::path& file) override {
    return Cut() ? Failed() : SystemFileSystem::Remove(file);
  }

 private:
  // The counter is incremented before the comparison. With at = 1 the very first step fails; with
  // at = 3 the first two steps succeed, and the third and every later one return io_error.
  bool Cut() { return ++steps_ >= at_; }
  static std::error_code Failed() { return std::make_error_code(std::errc::io_error); }
  int at_;
  int steps_ = 0;
};

class WindowsSaveSetTest : public ::testing::Test {
 protected:
  // The old set is a.dat (100 bytes of 0x11) and a.fre (324 bytes of 0x22). The new a.fre is
  // shorter (108 bytes), so a half-replaced file would show up as a size change.
  void WriteOld(const fs::path& folder) {
    fs::create_directories(folder);
    test::WriteBytes(folder / "a.dat", Bytes(100, 0x11));
    test::WriteBytes(folder / "a.fre", Bytes(324, 0x22));
  }
  std::vector<FileToSave> NewSet(const fs::path& folder) const {
    return {{folder / "a.dat", Bytes(100, 0xA1)}, {folder / "a.fre", Bytes(108, 0xA2)}};
  }
  const std::map<fs::path, Bytes> oldSet = {{"a.dat", Bytes(100, 0x11)},
                                            {"a.fre", Bytes(324, 0x22)}};
  const std::map<fs::path, Bytes> newSet = {{"a.dat", Bytes(100, 0xA1)},
                                            {"a.fre", Bytes(108, 0xA2)}};
  test::TempDir dir;
};

TEST_F(WindowsSaveSetTest, AFileAnotherProgramHoldsOpenLeavesTheWholeOldSetOrTheNew) {
  struct Row {
    const char* holder;
    DWORD share;
    bool mayBeReplaced;
  } rows[] = {
      // A viewer that lets others rename the file: newer Windows may replace it.
      {"sharing deletion", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
      // A program that locks the file: the first file of the set goes back.
      {"sharing reading only", FILE_SHARE_READ, false},
  };
  // Each row starts from an emptied folder, so a result left by the previous row cannot carry
  // over.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.holder);
    fs::remove_all(dir.path());
    WriteOld(dir.path());
    // The handle is opened before the save and stays open through it and through the checks below.
    HeldFile held(dir / "a.fre", row.share);
    ASSERT_TRUE(held.ok());
    const SaveResult result = SaveFiles(NewSet(dir.path()));
    // Mixed would mean some files of the set are new and some old. Neither way of holding the file
    // may produce that.
    EXPECT_NE(result.outcome, SaveOutcome::Mixed) << result.error;
    if (!row.mayBeReplaced) {
      EXPECT_FALSE(result.ok());
    }
    // Whichever way the save went, the folder holds exactly one complete set.
    EXPECT_EQ(Contents(dir.path()), result.ok() ? newSet : oldSet);  // nothing beside them
    if (!result.ok()) {
      // rfind with a start position of 0 only matches at the beginning, so this checks that the
      // message starts with the failing file's path.
      EXPECT_EQ(result.Describe().rfind("cannot write " + PathText(dir / "a.fre") + ": ", 0), 0u);
      EXPECT_NE(result.Describe().find("; the previous files are unchanged"), std::string::npos);
    }
    // The holder goes on reading the file it opened.
    EXPECT_EQ(held.ReadAll(), Bytes(324, 0x22));
  }
  // Both rows must leave no journal of an interrupted save behind.
  EXPECT_EQ(FindInterruptedSave({dir / "a.dat", dir / "a.fre"}).state,
            InterruptedSave::State::None);
}

TEST_F(WindowsSaveSetTest, AReadOnlyFileIsNotReplaced) {
  WriteOld(dir.path());
  // The read-only attribute is set on the second file of the set, so the first file has to be put
  // back.
  ASSERT_TRUE(SetFileAttributesW((dir / "a.fre").c_str(), FILE_ATTRIBUTE_READONLY));
  const SaveResult result = SaveFiles(NewSet(dir.path()));
  EXPECT_EQ(result.Describe(), "cannot write " + PathText(dir / "a.fre") +
                                   ": Permission denied; the previous files are unchanged");
  EXPECT_EQ(Contents(dir.path()), oldSet);  // and nothing left beside them
  // The save must not have cleared the attribute in order to get past it.
  EXPECT_NE(GetFileAttributesW((dir / "a.fre").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  // Clears the attribute again, since Windows refuses to delete a read-only file when the folder
  // is cleaned up.
  SetFileAttributesW((dir / "a.fre").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsSaveSetTest, AChineseFolderNameWorksForSavesJournalsAndMessages) {
  const fs::path folder = dir.path() / u8"客户 配置";
  WriteOld(folder);
  ASSERT_TRUE(SaveFiles(NewSet(folder)).ok());
  EXPECT_EQ(Contents(folder), newSet);

  // A save cut short between its renames is found again by its journal.
  WriteOld(folder);
  bool mixed = false;
  // Tries cut points 1 to 39 in turn, stopping at the first one whose leftover journal reports
  // Mixed, that is, a cut between the renames.
  for (int at = 1; at < 40 && !mixed; ++at) {
    fs::remove_all(folder);
    WriteOld(folder);
    PowerCut cut(at);
    SaveFiles(NewSet(folder), cut);
    const InterruptedSave found = FindInterruptedSave({folder / "a.dat", folder / "a.fre"});
    mixed = found.state == InterruptedSave::State::Mixed;
    if (mixed) {
      EXPECT_EQ(found.files, (std::vector<fs::path>{folder / "a.dat", folder / "a.fre"}));
      // Passing true brings back the old set: the outcome is Unchanged and the contents equal
      // oldSet.
      EXPECT_TRUE(FinishInterruptedSave({folder / "a.dat", folder / "a.fre"}, true).outcome ==
                  SaveOutcome::Unchanged);
      EXPECT_EQ(Contents(folder), oldSet);
    }
  }
  // At least one cut point must land inside the renames, otherwise the journal path was never
  // exercised.
  EXPECT_TRUE(mixed);

  // The missing subfolder makes the save fail, and the message must carry the full non-ASCII path
  // as PathText renders it.
  const SaveResult refused = SaveFiles({{folder / u8"不存在" / "b.dat", Bytes(1, 1)}});
  EXPECT_EQ(refused.error, "cannot write " + PathText(folder / u8"不存在" / "b.dat") +
                               ": No such file or directory");
}

TEST_F(WindowsSaveSetTest, NamesThatDifferOnlyInCaseAreOneFile) {
  WriteOld(dir.path());
  // The existing files are lower-case, while the save names them in upper case.
  ASSERT_TRUE(
      SaveFiles({{dir / "A.DAT", Bytes(100, 0xA1)}, {dir / "A.FRE", Bytes(108, 0xA2)}}).ok());
  auto names = Contents(dir.path());
  // Two entries means the existing files were overwritten rather than upper-case copies being
  // written beside them.
  ASSERT_EQ(names.size(), 2u);  // replaced, not saved beside
  EXPECT_EQ(test::ReadBytes(dir / "a.dat"), Bytes(100, 0xA1));
  EXPECT_EQ(test::ReadBytes(dir / "a.fre"), Bytes(108, 0xA2));

  // A save cut short is found again whatever case the name is given in.
  for (int at = 1;; ++at) {
    // Caps the search at 39 cut points. Cut points that do not leave a Mixed state are skipped.
    ASSERT_LT(at, 40);
    fs::remove_all(dir.path());
    WriteOld(dir.path());
    PowerCut cut(at);
    SaveFiles(NewSet(dir.path()), cut);
    if (FindInterruptedSave({dir / "a.dat", dir / "a.fre"}).state != InterruptedSave::State::Mixed)
      continue;
    // The same journal is found through upper-case names, and finishing it through mixed-case
    // names restores the old set.
    EXPECT_EQ(FindInterruptedSave({dir / "A.DAT", dir / "A.FRE"}).state,
              InterruptedSave::State::Mixed);
    EXPECT_EQ(FinishInterruptedSave({dir / "A.Dat", dir / "A.Fre"}, true).outcome,
              SaveOutcome::Unchanged);
    EXPECT_EQ(Contents(dir.path()), oldSet);
    break;
  }

  // Two entries that name one file in different case are refused as a whole: nothing is written
  // and a.dat keeps its old bytes.
  const SaveResult twice = SaveFiles({{dir / "a.dat", Bytes(1, 1)}, {dir / "A.Dat", Bytes(1, 2)}});
  EXPECT_EQ(twice.outcome, SaveOutcome::Unchanged);
  EXPECT_NE(twice.error.find("are the same file"), std::string::npos) << twice.error;
  EXPECT_EQ(test::ReadBytes(dir / "a.dat"), Bytes(100, 0x11));
}

TEST_F(WindowsSaveSetTest, ASymbolicLinkReplacesTheFileItPointsTo) {
  WriteOld(dir.path() / "real");
  // Unprivileged creation only works where Windows allows it. The test is skipped when creation
  // fails or when Facts does not report the name as a link.
  if (!CreateSymbolicLinkW((dir / "link.dat").c_str(), (dir.path() / "real" / "a.dat").c_str(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      SystemFileSystem().Facts(dir / "link.dat", false).kind != FileFacts::Kind::Symlink)
    GTEST_SKIP() << "no symbolic links here (Wine shows them as the files they point to)";
  ASSERT_TRUE(SaveFile(dir / "link.dat", Bytes(100, 0xA1)).ok());
  // After the save the name is still a link, and the new bytes went to its target.
  EXPECT_EQ(SystemFileSystem().Facts(dir / "link.dat", false).kind, FileFacts::Kind::Symlink);
  EXPECT_EQ(test::ReadBytes(dir.path() / "real" / "a.dat"), Bytes(100, 0xA1));
}

TEST(WindowsProgramPaths, SettingsInAppDataBackupsInLocalAppData) {
  test::TempDir dir;
  const std::wstring appData = (dir / "Roaming").wstring(), local = (dir / "Local").wstring();
  // _wputenv_s may invalidate the pointers _wgetenv returns, so the old values are copied into
  // strings before they are overridden.
  const wchar_t* oldAppData = _wgetenv(L"APPDATA");
  const wchar_t* oldLocal = _wgetenv(L"LOCALAPPDATA");
  const std::wstring keepAppData = oldAppData ? oldAppData : L"";
  const std::wstring keepLocal = oldLocal ? oldLocal : L"";
  _wputenv_s(L"APPDATA", appData.c_str());
  _wputenv_s(L"LOCALAPPDATA", local.c_str());

  // Both folders are derived from the overridden variables, with krv620 appended.
  EXPECT_EQ(UserSettingsFolder(), dir / "Roaming" / "krv620");
  EXPECT_EQ(UserStateFolder(), dir / "Local" / "krv620");
  const fs::path program = dir / "Program Files" / "krv620";
  fs::create_directories(program / "language");
  test::WriteBytes(program / "language" / "mysetup.ini", {'x'});
  const ProgramPaths paths = ResolveProgramPaths(program, false);
  EXPECT_EQ(paths.settingsFolder, dir / "Roaming" / "krv620");
  // The bytes read through MySetupIni are the ones written under the program folder.
  EXPECT_EQ(test::ReadBytes(paths.MySetupIni()), Bytes{'x'});
  EXPECT_TRUE(IsWritableFolder(program));
  EXPECT_TRUE(fs::exists(ExecutableFolder() / "krv620_core_tests.exe")) << ExecutableFolder();

  // When a variable was unset, it is restored with an empty value, which the CRT treats as
  // removing it.
  _wputenv_s(L"APPDATA", keepAppData.c_str());
  _wputenv_s(L"LOCALAPPDATA", keepLocal.c_str());
}

}  // namespace
}  // namespace krv
