/*
 * Runs the krv620-cli program as a child process through test::RunProgram and checks its exit
 * status, its printed output and the files it writes. The new command is compared byte for byte
 * with the in-process path of NewConfiguration followed by SaveConfiguration. Export and import
 * are run as a pair, so that a value import would refuse is already named as a warning at export.
 * Show is checked in its text and JSON forms, and a table of argument lists fixes which exit
 * status each kind of failure gives.
 */
#include <gtest/gtest.h>

#include "app/band_state.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "model/configuration_ops.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

using test::ProgramRun;

// Wraps RunProgram with the fixed program name so each test passes only the argument string;
// status holds the exit code and out the captured output.
ProgramRun Cli(const std::string& args) {
  return test::RunProgram("krv620-cli", args);
}

TEST(Cli, NewWritesWhatFileSaveWrites) {
  test::TempDir dir;
  const ProgramRun run = Cli("new --band 3 -o " + (dir / "vhf.dat").string());
  ASSERT_EQ(run.status, 0) << run.out;
  // The .fre file is written beside the .dat file under the same stem, as vhf.dat gives vhf.fre
  // and mine.dat gives mine.fre below. The size check catches a layout change before the byte
  // comparison does.
  ASSERT_EQ(fs::file_size(dir / "vhf.dat"), 8597u);
  ASSERT_TRUE(fs::exists(dir / "vhf.fre"));

  // The same as the program's own new configuration of that band and save.
  ProgramState state = test::MakeState(dir, true);
  // The band is set before NewConfiguration so the in-process configuration is built for band 3,
  // matching the --band 3 given to the program.
  SetBand(state, 3);
  test::ScriptedDialogs dialogs;
  NewConfiguration(state, dialogs);
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "mine.dat"));
  EXPECT_EQ(test::ReadBytes(dir / "vhf.dat"), test::ReadBytes(dir / "mine.dat"));
  EXPECT_EQ(test::ReadBytes(dir / "vhf.fre"), test::ReadBytes(dir / "mine.fre"));
}

// Export names every value import would refuse (in a file another program
// wrote): the text it writes gives the configuration back once that is
// changed. A configuration of another band than 49 goes there and back.
TEST(Cli, ExportNamesAValueImportWouldRefuse) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir, true);
  test::ScriptedDialogs dialogs;
  SetBand(state, 3);
  NewConfiguration(state, dialogs);
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "vhf.dat"));
  // Digits "W" with length 1 is the value export must warn about; the save to vhf.dat above stays
  // the untouched reference.
  state.live.record.dtmf.memoryCode[14].digits = "W";
  state.live.record.dtmf.memoryCode[14].length = 1;
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "odd.dat"));
  struct Row {
    const char* name;
    const char* warning;  // "" none: import gives back the same bytes
  } rows[] = {
      {"vhf", ""},
      {"odd", "DtmfSettings.memoryCode.14.digits"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string name = row.name;
    const ProgramRun exported = Cli("export " + (dir / (name + ".dat")).string() + " -o " +
                                    (dir / (name + ".yaml")).string());
    EXPECT_EQ(exported.status, 0) << exported.out;
    const ProgramRun imported = Cli("import " + (dir / (name + ".yaml")).string() + " -o " +
                                    (dir / (name + "2.dat")).string());
    // A non-empty warning means export prints it after "warning: DtmfSettings: " and import
    // refuses the text with status 1. An empty one means no warning at all and an import that
    // writes back exactly the saved .dat bytes.
    if (*row.warning) {
      EXPECT_NE(exported.out.find(std::string("warning: ") + "DtmfSettings: " + row.warning),
                std::string::npos)
          << exported.out;
      EXPECT_EQ(imported.status, 1) << imported.out;
    } else {
      EXPECT_EQ(exported.out.find("warning"), std::string::npos) << exported.out;
      EXPECT_EQ(imported.status, 0) << imported.out;
      EXPECT_EQ(test::ReadBytes(dir / (name + "2.dat")), test::ReadBytes(dir / (name + ".dat")));
    }
  }
}

TEST(Cli, ShowPrintsEveryFieldAsTextOrJson) {
  test::TempDir dir;
  // Without --band, new makes a configuration whose show output gives band code 49, the value the
  // first expected line checks.
  ASSERT_EQ(Cli("new -o " + (dir / "a.dat").string()).status, 0);
  const ProgramRun text = Cli("show " + (dir / "a.dat").string());
  ASSERT_EQ(text.status, 0) << text.out;
  for (const char* line :
       {"band.BandCode = 49\n", "modelName = \"KRV620\"\n",
        "DtmfSettings.memoryCode[15].length = 0\n",
        "TwoToneSettings.codes[0].tone1Divider = 14920\n",
        "FiveToneSettings.specialCalls[99].toneLength = 7\n",
        "OptionSettings.powerOnMessage = \"Welcome\"\n", "ScanSettings.lookBackTimeA = 5\n",
        "AlertSettings.loneWorkerTime = 5\n", "CommBook[127].position = 127\n",
        "fiveToneDecodeTime = 2\n", "optionExtra[3] = 0\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line;
  // Only the key of the first channel line is checked, not its value.
  EXPECT_NE(text.out.find("ChannelTable[0].number = "), std::string::npos);

  const ProgramRun json = Cli("show --json " + (dir / "a.dat").string());
  ASSERT_EQ(json.status, 0);
  // The JSON form is one object that keeps the group names of the text form, so the band group
  // opens with its BandCode and the channels form an array of objects.
  EXPECT_EQ(json.out.front(), '{');
  EXPECT_NE(json.out.find("\"band\":{\"BandCode\":49,"), std::string::npos);
  EXPECT_NE(json.out.find("\"ScanSettings\":{\"scanEnable\":0,"), std::string::npos);
  EXPECT_NE(json.out.find("\"ChannelTable\":[{\"number\":"), std::string::npos);
}

TEST(Cli, ExitStatusTellsUsageFromRefusal) {
  test::TempDir dir;
  // The file starts with the model name text and then ends after two more bytes, so show must
  // treat it as a file error with status 1, not as a usage error.
  test::WriteBytes(dir / "bad.dat", {'K', 'R', 'V', '6', '2', '0', ' ', 1, 2});
  struct Case {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"", 2, "Usage"},
      {"frobnicate", 2, "unknown command"},
      {"--help", 0, "Commands"},
      {"new --help", 0, "Usage: krv620-cli new"},
      {"show --help", 0, "Usage: krv620-cli show"},
      {"new", 2, "usage"},
      {"new --band x -o " + (dir / "x.dat").string(), 2, "--band"},
      {"new --band 300 -o " + (dir / "x.dat").string(), 2, "--band"},
      {"show", 2, "usage"},
      {"show --bogus a", 2, "unknown option"},
      {"show " + (dir / "bad.dat").string(), 1, "file error."},
      {"show " + (dir / "none.dat").string(), 1, "file error."},
      {"new -o " + (dir / "no" / "such" / "x.dat").string(), 1, "file error."},
  };
  // Status 2 marks usage mistakes: a missing or unknown command, option or argument, or a --band
  // that is not a number or is out of range. Status 1 marks an input or output file that is
  // refused or missing, and 0 the help texts. Each output must also contain the case's says text.
  for (const auto& c : cases) {
    const ProgramRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
  }
}

}  // namespace
}  // namespace krv
