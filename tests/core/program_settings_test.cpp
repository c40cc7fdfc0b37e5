/*
 * Exercises the settings layer on files in temporary folders. It covers a profile-file reader and
 * writer, ProgramSettings read from mysetup.ini, the check of the saved serial port, and the
 * eight-byte option presence file. It also covers startup, the choice between the program folder
 * and a per-user settings folder, the search for the data folder and the two-language message
 * table. Tests that need a user folder point XDG_CONFIG_HOME at a temporary home. Tests that rely
 * on permission bits or the effective user are skipped or compiled out where these do not apply.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "app/language_text.h"
#include "app/message_table.h"
#include "app/program_settings.h"
#include "base/profile_file.h"
#include "factory/test_data.h"
#include "program/startup.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

// Creates any missing parent folders and writes in binary, so CR LF and other bytes reach the file
// unchanged.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Reads the whole file in binary. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Checks one profile rule per read. Keys outside the wanted section are ignored, names match
// without case and values are trimmed. An empty value gives "" while an absent key or file gives
// nullopt. Inner quotes and semicolons stay, quotes around the whole value go, and the first of
// two equal keys wins.
TEST(ProfileFile, FollowsProfileRules) {
  test::TempDir dir;
  const fs::path ini = dir / "a.ini";
  WriteText(ini,
            "; comment\n[MSG]\n101 = wrong section\n[OTHER]\r\n"
            "101 =   OK   \n102=\n103 = a, \"quoted\"; semi\n104=\"whole\"\n101=second\n"
            "LONG=" +
                std::string(300, 'x') + "\n[Other]\n105=later section\n");
  EXPECT_EQ(ReadProfileString(ini, "OTHER", "101"), "OK");
  EXPECT_EQ(ReadProfileString(ini, "other", "101"), "OK");  // names compare without case
  EXPECT_EQ(ReadProfileString(ini, "OTHER", "102"), "");
  EXPECT_EQ(ReadProfileString(ini, "OTHER", "103"), "a, \"quoted\"; semi");
  EXPECT_EQ(ReadProfileString(ini, "OTHER", "104"), "whole");
  // The 300-character value is cut to 254 characters.
  EXPECT_EQ(ReadProfileString(ini, "OTHER", "long")->size(), 254u);
  // Key 105 sits in a later section that matches OTHER without case, yet it is not found, so only
  // the first matching section is searched.
  EXPECT_EQ(ReadProfileString(ini, "OTHER", "105"), std::nullopt);
  EXPECT_EQ(ReadProfileString(ini, "OTHER", "999"), std::nullopt);
  EXPECT_EQ(ReadProfileString(dir / "missing.ini", "OTHER", "101"), std::nullopt);
  // UTF-8 text is cut on whole characters.
  WriteText(ini, "[S]\nk=" + std::string(300, 'x') +
                     "\xe4\xb8\xad\n[T]\nz=" + "\xe4\xb8\xad\xe6\x96\x87\n");
  // With a limit of 2, the two three-byte characters are cut to the first one, whole, never
  // mid-character.
  EXPECT_EQ(ReadProfileString(ini, "T", "z", 2), "\xe4\xb8\xad");
}

// The write replaces comPort in place and adds portName after the last key of its section, before
// the blank line. It appends a missing section at the end and keeps the comment and the other
// section.
TEST(ProfileFile, WritesOneKeyAndKeepsTheRest) {
  test::TempDir dir;
  const fs::path ini = dir / "language" / "mysetup.ini";
  WriteText(ini, "; keep me\n[language]\nIsFirstRun=1\ncomPort=3\n\n[other]\nx=1\n");
  ASSERT_TRUE(WriteProfileString(ini, "language", "comPort", "5"));
  ASSERT_TRUE(WriteProfileString(ini, "language", "portName", "ttyUSB0"));
  ASSERT_TRUE(WriteProfileString(ini, "new", "k", "v"));
  EXPECT_EQ(ReadText(ini),
            "; keep me\n[language]\nIsFirstRun=1\ncomPort=5\nportName=ttyUSB0\n\n[other]\nx=1\n"
            "[new]\nk=v\n");
}

class SettingsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
};

// With no mysetup.ini, every field takes its default. A value that does not parse, or that is
// refused like 99999 for Handshaking, falls back to the default, while StopBit 2 and FactoryFres 1
// are taken as written.
TEST_F(SettingsTest, MissingOrDamagedValuesGiveDefaults) {
  ProgramSettings s = ReadProgramSettings(state.paths);
  EXPECT_FALSE(s.IsFirstRun);
  EXPECT_EQ(s.comPort, 1);
  EXPECT_EQ(s.Handshaking, 0);
  EXPECT_EQ(s.StopBit, 0);
  EXPECT_EQ(s.FactoryFres, 0);
  WriteText(
      state.paths.MySetupIni(),
      "[language]\nIsFirstRun=maybe\ncomPort=x\nHandshaking=99999\nStopBit=2\nFactoryFres=1\n");
  s = ReadProgramSettings(state.paths);
  EXPECT_FALSE(s.IsFirstRun);
  EXPECT_EQ(s.comPort, 1);
  EXPECT_EQ(s.Handshaking, 0);
  EXPECT_EQ(s.StopBit, 2);
  EXPECT_EQ(s.FactoryFres, 1);
  // The boolean reader takes 1, -1, True and true as true.
  for (const char* yes : {"1", "True", "true", "-1"}) {
    WriteText(state.paths.MySetupIni(), std::string("[language]\nIsFirstRun=") + yes + "\n");
    EXPECT_TRUE(ReadProgramSettings(state.paths).IsFirstRun) << yes;
  }
}

// A saved COM number that is not among the listed ports is replaced by the first listed port (7
// with COM3 first becomes 3) and counts as not chosen. With no ports the number becomes 0. In
// every case the number in effect is written to mysetup.ini.
TEST_F(SettingsTest, PortCheckWithNumberedPorts) {
  struct Case {
    int saved;
    std::vector<std::string> ports;
    int after;
    bool chosen;  // false: the first read or write asks for the port
  } cases[] = {
      {7, {"COM3", "COM1", "COM12"}, 3, false},
      {12, {"COM3", "COM12"}, 12, true},
      {7, {"COM1", "COM3"}, 1, false},
      {4, {}, 0, false},
  };
  for (const auto& c : cases) {
    state.settings.comPort = static_cast<std::int16_t>(c.saved);
    state.settings.portChosen = true;
    CheckSavedPort(state, c.ports);
    EXPECT_EQ(state.settings.comPort, c.after) << c.saved;
    EXPECT_EQ(state.settings.portChosen, c.chosen) << c.saved;
    EXPECT_EQ(ReadProfileString(state.paths.MySetupIni(), "language", "comPort"),
              std::to_string(c.after));
  }
  // ComPortNumber reads the digits after COM. A name without COM gives 0.
  EXPECT_EQ(ComPortNumber("COM3"), 3);
  EXPECT_EQ(ComPortNumber("COM123"), 123);
  EXPECT_EQ(ComPortNumber("ttyUSB0"), 0);
}

// A saved port name that is listed stays in use and counts as chosen.
TEST_F(SettingsTest, PortCheckWithNamedPorts) {
  state.settings.portName = "ttyUSB1";
  ASSERT_TRUE(WriteSettingValue(state.paths, "portName", "ttyUSB1"));
  CheckSavedPort(state, {"ttyS0", "ttyUSB1"});
  EXPECT_EQ(state.settings.portName, "ttyUSB1");
  EXPECT_TRUE(state.settings.portChosen);
  // The saved adapter is gone: the first port stands in, but was not chosen,
  // and the file keeps the user's pick for when the adapter is back.
  CheckSavedPort(state, {"ttyS0", "ttyACM0"});
  EXPECT_EQ(state.settings.portName, "ttyS0");
  EXPECT_FALSE(state.settings.portChosen);
  EXPECT_EQ(ReadProfileString(state.paths.MySetupIni(), "language", "portName"), "ttyUSB1");
  // First start: nothing saved.
  state.settings.portName.clear();
  CheckSavedPort(state, {"ttyUSB0"});
  EXPECT_EQ(state.settings.portName, "ttyUSB0");
  EXPECT_FALSE(state.settings.portChosen);
  // A device path that exists is kept even when the system does not list it.
  const fs::path device = dir / "pts-7";
  WriteText(device, "");
  state.settings.portName = device.string();
  CheckSavedPort(state, {"ttyS0"});
  EXPECT_EQ(state.settings.portName, device.string());
  EXPECT_TRUE(state.settings.portChosen);
}

// Setting.ini holds four 16-bit little-endian fields, so bytes 02 01 give HasDTMF 0x0102. A
// missing file reads as all zero and is created empty. A file of the wrong length also reads as
// all zero.
TEST_F(SettingsTest, OptionPresenceFile) {
  EXPECT_EQ(ReadOptionPresence(state.paths), OptionPresence{});
  EXPECT_TRUE(fs::exists(state.paths.SettingIni()));  // created empty
  EXPECT_EQ(fs::file_size(state.paths.SettingIni()), 0u);
  test::WriteBytes(state.paths.SettingIni(), {1, 0, 0, 0, 2, 1, 0, 0});
  OptionPresence p = ReadOptionPresence(state.paths);
  EXPECT_EQ(p.Has5Tone, 1);
  EXPECT_EQ(p.Has2Tone, 0);
  EXPECT_EQ(p.HasDTMF, 0x0102);
  test::WriteBytes(state.paths.SettingIni(), {1, 0, 1});
  EXPECT_EQ(ReadOptionPresence(state.paths), OptionPresence{});

  p = OptionPresence{};
  p.Has2Tone = 5;
  // Merging sets a flag to 1 only where it is zero, which is why Has2Tone keeps 5.
  MergeRadioOptions(p, 0xE0);  // 5-Tone, 2-Tone, DTMF
  EXPECT_EQ(p.Has5Tone, 1);
  EXPECT_EQ(p.Has2Tone, 5);  // already set: unchanged
  EXPECT_EQ(p.HasDTMF, 1);
  EXPECT_EQ(p.HasOption4, 0);
  ASSERT_TRUE(WriteOptionPresence(state.paths, p));
  EXPECT_EQ(test::ReadBytes(state.paths.SettingIni()), test::Hex("01 00 05 00 01 00 00 00"));
  EXPECT_EQ(ReadOptionPresence(state.paths), p);
}

// Any zh_CN spelling, with a dot suffix or a hyphen, selects language 2. Every other locale, zh_TW
// and the empty string included, selects 1.
TEST(Startup, LanguageFromTheLocale) {
  EXPECT_EQ(LanguageIndexForLocale("zh_CN"), 2);
  EXPECT_EQ(LanguageIndexForLocale("zh_CN.UTF-8"), 2);
  EXPECT_EQ(LanguageIndexForLocale("zh-CN"), 2);
  EXPECT_EQ(LanguageIndexForLocale("zh_TW"), 1);
  EXPECT_EQ(LanguageIndexForLocale("en_US"), 1);
  EXPECT_EQ(LanguageIndexForLocale(""), 1);
}

// A first run reads IsFirstRun 1 into the state but writes 0 to the file, so the second start sees
// false. comPort 7 is not listed and becomes 1. A TestData.ini holding the access code followed by
// spaces and CR LF turns factory mode on; any other content leaves it off. Neither start shows a
// dialog.
TEST(Startup, FirstRunPortCheckAndFactoryMode) {
  test::TempDir dir;
  ProgramState seed = test::MakeState(dir);
  WriteText(seed.paths.MySetupIni(), "[language]\nIsFirstRun=1\ncomPort=7\nHandshaking=0\n");
  WriteText(dir / "TestData.ini", std::string(kTestDataAccessCode) + "   \r\n");
  ProgramState state;
  test::ScriptedDialogs dialogs;
  RunStartup(state, dialogs, {dir.path(), "zh_CN.UTF-8", {"COM1", "COM3"}, true});
  EXPECT_EQ(state.LanguageIndex, 2);
  EXPECT_EQ(state.BandCode, 49);
  EXPECT_EQ(state.VersionText, "V100");
  EXPECT_EQ(state.settings.comPort, 1);
  EXPECT_TRUE(state.settings.IsFirstRun);
  EXPECT_EQ(ReadProfileString(state.paths.MySetupIni(), "language", "IsFirstRun"), "0");
  EXPECT_EQ(ReadProfileString(state.paths.MySetupIni(), "language", "comPort"), "1");
  EXPECT_TRUE(state.FactoryMode);
  EXPECT_EQ(state.live.record.channelCount, 1);
  EXPECT_EQ(state.embeddedInfo.customerCode.Str(), "001A");

  WriteText(dir / "TestData.ini", "something else");
  ProgramState second;
  RunStartup(second, dialogs, {dir.path(), "en_US", {"COM1", "COM3"}, true});
  EXPECT_FALSE(second.settings.IsFirstRun);
  EXPECT_FALSE(second.FactoryMode);
  EXPECT_EQ(second.LanguageIndex, 1);
  EXPECT_TRUE(dialogs.shown.empty());
}

#ifndef _WIN32  // POSIX permissions and XDG folders (Windows: atomic_file_windows_test.cpp)
// The program folder and its language folder lose owner write, so startup keeps settings in the
// user folder. IsFirstRun is still read as 1 from the seeded file, and the 0 lands in the user
// copy. Write permission is given back at the end. Root is skipped because it writes regardless of
// permission bits.
TEST(Startup, ReadOnlyProgramFolderKeepsSettingsInTheUserFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  test::TempDir dir, home;
  ProgramState seed = test::MakeState(dir);
  WriteText(seed.paths.MySetupIni(), "[language]\nIsFirstRun=1\ncomPort=1\n");
  fs::permissions(dir / "language", fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  ProgramState state;
  test::ScriptedDialogs dialogs;
  RunStartup(state, dialogs, {dir.path(), "en_US", {"COM1"}, std::nullopt});
  EXPECT_EQ(state.paths.settingsFolder, home / "krv620");
  EXPECT_TRUE(state.settings.IsFirstRun);
  EXPECT_EQ(
      ReadProfileString(home / "krv620" / "language" / "mysetup.ini", "language", "IsFirstRun"),
      "0");
  fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(dir / "language", fs::perms::owner_write, fs::perm_options::add);
}

TEST(ProgramPaths, InstalledProgramWritesToTheUserFolder) {
  test::TempDir dir, home;
  ProgramState seed = test::MakeState(dir);
  WriteText(seed.paths.MySetupIni(), "[language]\nIsFirstRun=1\ncomPort=3\n");
  test::WriteBytes(seed.paths.SettingIni(), {1, 0, 0, 0, 0, 0, 0, 0});
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);

  const ProgramPaths paths = ResolveProgramPaths(dir.path(), false);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(paths.programFolder, dir.path());
  EXPECT_EQ(paths.settingsFolder, home / "krv620");
  EXPECT_EQ(fs::status(paths.settingsFolder).permissions(), fs::perms::owner_all);
  // Seeded from the installed mysetup.ini; the installed files are never written.
  // A Setting.ini there is no seed: the package has none, so another user left it.
  EXPECT_EQ(ReadProgramSettings(paths).comPort, 3);
  EXPECT_EQ(ReadOptionPresence(paths).Has5Tone, 0);
  EXPECT_EQ(ReadText(seed.paths.SettingIni()), std::string("\x01\0\0\0\0\0\0\0", 8));
  ASSERT_TRUE(WriteSettingValue(paths, "comPort", "5"));
  EXPECT_EQ(ReadProfileString(seed.paths.MySetupIni(), "language", "comPort"), "3");
  EXPECT_EQ(ReadProgramSettings(paths).comPort, 5);
  // Language files and templates still come from the program folder.
  EXPECT_EQ(paths.LanguageFile("/language/english.ini"), dir / "language" / "english.ini");
  EXPECT_EQ(paths.TemplateFile(49), dir / "Init" / "KRV620_49.dat");

  // A writable program folder keeps its files itself.
  EXPECT_EQ(ResolveProgramPaths(dir.path(), true).settingsFolder, dir.path());
}

// Settings stay in the program folder only for a portable copy or build tree
// of the running user, never for root: a folder root owns (an installation, a
// copy under /opt) is shared, and what root wrote there would seed every other
// user's settings.
TEST(ProgramPaths, InstalledFolderIsNeverTheSettingsFolderWhoeverRuns) {
  test::TempDir prefix, home, other;
  const fs::path installed = prefix / "share" / "krv620";
  WriteText(installed / "language" / "mysetup.ini", "[language]\nIsFirstRun=1\n");
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  const ProgramPaths paths = ResolveProgramPaths(installed);
  EXPECT_EQ(paths.settingsFolder, home / "krv620");
  EXPECT_EQ(ResolveProgramPaths(installed.string() + "/").settingsFolder, home / "krv620");
  // Which branch runs depends on the effective user. Under root, the folder is checked both as
  // root's own and after chown to uid 65534, then handed back to root.
  if (::geteuid() != 0) {
    // A portable copy of the running user keeps its own settings.
    EXPECT_EQ(ResolveProgramPaths(other.path()).settingsFolder, other.path());
  } else {
    // Root's own copy of the program is no settings folder, nor another user's.
    EXPECT_EQ(ResolveProgramPaths(other.path()).settingsFolder, home / "krv620");
    ASSERT_EQ(::chown(other.path().c_str(), 65534, 65534), 0);
    EXPECT_EQ(ResolveProgramPaths(other.path()).settingsFolder, home / "krv620");
    ASSERT_EQ(::chown(other.path().c_str(), 0, 0), 0);
  }
  ::unsetenv("XDG_CONFIG_HOME");
  // Only the share folder of the program itself counts as installed. A folder of the same name
  // elsewhere, or a subfolder of it, does not.
  EXPECT_TRUE(IsInstalledDataFolder("/usr/share/krv620"));
  EXPECT_FALSE(IsInstalledDataFolder("/home/dealer/krv620"));
  EXPECT_FALSE(IsInstalledDataFolder("/usr/share/krv620/bin"));
}

// Root starting the program from a copy of the build's bin/ that root owns:
// the copy's files are read, never written; root's settings go to root's folder.
TEST(Startup, RootNeverWritesTheProgramFolder) {
  // The copy's mysetup.ini must stay byte for byte and no Setting.ini may appear beside it, while
  // both writes land under the temporary home.
  if (::geteuid() != 0) GTEST_SKIP() << "only root owns a shared program folder";
  test::TempDir dir, home;
  ProgramState seed = test::MakeState(dir);
  const std::string setup = "[language]\nIsFirstRun=1\ncomPort=1\n";
  WriteText(seed.paths.MySetupIni(), setup);
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  ProgramState state;
  test::ScriptedDialogs dialogs;
  RunStartup(state, dialogs, {dir.path(), "en_US", {"COM1"}, std::nullopt});
  ASSERT_TRUE(WriteSettingValue(state.paths, "comPort", "4"));
  ASSERT_TRUE(WriteOptionPresence(state.paths, OptionPresence{1, 0, 1}));
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(state.paths.settingsFolder, home / "krv620");
  EXPECT_EQ(ReadText(seed.paths.MySetupIni()), setup);
  EXPECT_FALSE(fs::exists(dir / "Setting.ini"));
  EXPECT_EQ(ReadProfileString(home / "krv620" / "language" / "mysetup.ini", "language", "comPort"),
            "4");
}
#endif

// An uninstall.exe in a folder marks it as installed.
TEST(ProgramPaths, WindowsInstallationIsAnInstalledFolder) {
  test::TempDir dir;
  EXPECT_FALSE(IsInstalledDataFolder(dir.path()));
  WriteText(dir / "uninstall.exe", "MZ");
  EXPECT_TRUE(IsInstalledDataFolder(dir.path()));
}

// The data folder is the executable's own folder when it holds both language and Init. Otherwise
// it is share/krv620 under the install prefix, found from bin or from libexec/krv620, when that
// folder holds both. Otherwise it falls back to the executable's folder. "/" maps to itself.
TEST(ProgramPathsTest, DataFolderBesideTheExecutableFirstThenInstalled) {
  test::TempDir dir;
  const auto root = dir.path();
  const auto makeData = [](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "language");
    std::filesystem::create_directories(folder / "Init");
  };
  std::filesystem::create_directories(root / "bin");
  std::filesystem::create_directories(root / "libexec" / "krv620");
  // Nothing anywhere: the executable's folder.
  EXPECT_EQ(ProgramDataFolder(root / "bin"), root / "bin");
  makeData(root / "share" / "krv620");
  EXPECT_EQ(ProgramDataFolder(root / "bin"), root / "share" / "krv620");
  EXPECT_EQ(ProgramDataFolder(root / "libexec" / "krv620"), root / "share" / "krv620");
  // Only language/ beside the executable is no data folder.
  std::filesystem::create_directories(root / "bin" / "language");
  EXPECT_EQ(ProgramDataFolder(root / "bin"), root / "share" / "krv620");
  makeData(root / "bin");
  EXPECT_EQ(ProgramDataFolder(root / "bin"), root / "bin");
  EXPECT_EQ(ProgramDataFolder(std::filesystem::path("/")), std::filesystem::path("/"));
}

// MessageText and ButtonCaptionText take the language index, 1 for English and 2 for Chinese, and
// return the stored text with any CR LF in it.
TEST(MessageTable, BothLanguages) {
  EXPECT_EQ(MessageText(Msg::FileError, 1), "file error.");
  EXPECT_EQ(MessageText(Msg::FileError, 2), "文件错误。");
  EXPECT_EQ(MessageText(Msg::ReadQuestion, 1), "Read data from radio.\r\nDo you wish continue?");
  EXPECT_EQ(MessageText(Msg::Warning, 2), "警告");
  EXPECT_EQ(MessageText(Msg::BandMismatch, 1), "Frequencys is wrong!");
  EXPECT_EQ(ButtonCaptionText(ButtonCaption::CommandHelp, 2), "帮助(&H)");
}

}  // namespace
}  // namespace krv
