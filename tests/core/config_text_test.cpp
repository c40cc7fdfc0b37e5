/*
 * Tests the YAML text form of a configuration and the checks run on it. ConfigurationText writes a
 * configuration, and ReadConfigurationText reads it into a target, returning problems that each
 * carry a line, a field path and a message. Results are compared through Bytes, the stored record
 * and channel bytes, so a round trip must keep every byte. SetConfigurationValue changes one field
 * by its path, ConfigurationDifferences lists changed fields, and CheckConfiguration and
 * ConfigurationWarnings report rule problems. A last test runs the same export, import, set, diff
 * and check steps through krv620-cli.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/band_state.h"
#include "exchange/config_check.h"
#include "exchange/config_text.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "model/stored_forms.h"
#include "test_support.h"

namespace krv {
namespace {

// The stored bytes of a whole configuration: the record and its channels.
std::vector<std::uint8_t> Bytes(const Configuration& c) {
  // Only the first channelCount channels are stored, so channels beyond that count do not affect a
  // comparison.
  std::vector<std::uint8_t> out = StoreConfigRecord(c.record);
  for (int i = 0; i < c.record.channelCount; ++i) {
    const auto ch = StoreChannelRecord(c.channels[static_cast<std::size_t>(i)]);
    out.insert(out.end(), ch.begin(), ch.end());
  }
  return out;
}

Configuration Full() {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::FillFullConfiguration(state);
  // A copy of the filled configuration is returned, so callers do not keep the ProgramState.
  return state.live;
}

// The text with the first line starting (after blanks) with `from` after
// line `after` replaced; the number of the replaced line.
int Replace(std::string& text, int after, const std::string& from, const std::string& to) {
  // Leading blanks are skipped when matching and kept in the replacement, so indentation stays
  // intact. With after 0 the search starts at the first line. The result is 0 when no line
  // matched, and every line, the last included, comes back ending in a newline.
  std::istringstream in(text);
  std::string line, out;
  int n = 0, hit = 0;
  while (std::getline(in, line)) {
    ++n;
    const auto start = line.find_first_not_of(' ');
    if (!hit && n > after && start != std::string::npos &&
        line.compare(start, from.size(), from) == 0) {
      line = line.substr(0, start) + to;
      hit = n;
    }
    out += line + "\n";
  }
  text = out;
  return hit;
}

// Gives the 1-based line of the first occurrence of needle by counting the newlines before it, or
// 0 when it is absent. A needle that begins with a newline gives the line before the one it points
// to.
int LineOf(const std::string& text, const std::string& needle) {
  const auto at = text.find(needle);
  return at == std::string::npos
             ? 0
             : 1 + static_cast<int>(
                       std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

TEST(ConfigText, RoundTripKeepsEveryByte) {
  // A full configuration, and one with values no list or unit names.
  Configuration odd = Full();
  odd.record.option.powerOnMessage = std::string("A\0B\xFE", 4);
  odd.record.option.powerOnPassword = FixedText<6>::NulEmpty();
  odd.record.dtmf.selfId = " 7 ";
  // None of these values appear in a list or unit: an all-F frequency, an offset with letters,
  // indexes outside their lists and a name with YAML-special characters. Each must still come back
  // byte for byte.
  odd.channels[0].rxFrequency = "FFFFFFFFF";
  odd.channels[1].rxFrequency = "099900000";  // below the band
  odd.channels[2].offset = "12AB";
  odd.channels[3].bandwidth = 7;
  odd.channels[4].txCtcssIndex = -1;
  odd.channels[5].rxDcsIndex = 500;
  odd.channels[6].step = 40;
  odd.channels[7].name = "#:- {x}";
  Configuration twice = Full();  // a number twice: the channels become a list
  twice.channels[9].number = 3;
  Configuration few = Full();
  // channelCount 4 with channels 0 and 3 swapped checks that a short list keeps its channel order.
  few.record.channelCount = 4;
  std::swap(few.channels[0], few.channels[3]);
  Configuration none = Full();  // no channel at all
  none.record.channelCount = 0;

  for (const Configuration* c : {&odd, &twice, &few, &none}) {
    const std::string text = ConfigurationText(*c);
    Configuration back{};
    const auto problems = ReadConfigurationText(text, back);
    // On failure the first problem is described.
    ASSERT_TRUE(problems.empty()) << DescribeProblem(problems.front());
    EXPECT_EQ(Bytes(back), Bytes(*c));
  }
  const Configuration full = Full();
  const std::string text = ConfigurationText(full);
  // User terms where they name the value.
  for (const char* shown :
       {"rxFrequency: 400.00625", "bandwidth: ", "txCtcssIndex: ", "signalling: "})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  Configuration back{};
  ASSERT_TRUE(ReadConfigurationText(text, back).empty());
  EXPECT_EQ(Bytes(back), Bytes(full));
  // Two equal configurations give no differences.
  EXPECT_TRUE(ConfigurationDifferences(full, back).empty());
}

TEST(ConfigText, RefusedValuesNameLineAndFieldAndChangeNothing) {
  const Configuration full = Full();
  const std::string base = ConfigurationText(full);
  // LineOf lands on the line before the "  5:" heading, so adding one gives the heading of channel
  // 5; the channel cases search from there.
  const int channel5 = LineOf(base, "\n  5:\n") + 1;
  struct Case {
    int after;  // search from this line
    const char* from;
    const char* to;
    const char* path;
    const char* reason;
  } cases[] = {
      {channel5, "rxFrequency:", "rxFrequency: 500.00000", "channels.5.rxFrequency",
       "outside the band"},
      {channel5, "rxFrequency:", "rxFrequency: 4x0", "channels.5.rxFrequency", "not a frequency"},
      {channel5, "bandwidth:", "bandwidth: 30kHz", "channels.5.bandwidth", "is none of 25kHz"},
      {channel5, "txCtcssIndex:", "txCtcssIndex: 66.0", "channels.5.txCtcssIndex", "is none of"},
      {channel5, "name:", "name: \"TOO LONG\"", "channels.5.name", "longer than 7"},
      {0, "aniMode:", "aniMode: one", "DtmfSettings.aniMode", "is none of off, on"},
      {0, "sendDurationIndex:", "sendDurationIndex: one", "DtmfSettings.sendDurationIndex",
       "not a whole number"},
      {0, "aniMode:", "aniMode: 40000", "DtmfSettings.aniMode", "outside -32768..32767"},
      {0, "fiveToneDecodeTime:", "fiveToneDecodeTime: 256", "fiveToneDecodeTime", "outside 0..255"},
      {0, "aniMode:", "aniMod: 1", "DtmfSettings.aniMod", "no such field"},
      {0, "powerOnPassword:", "powerOnPassword: !bytes \"41\"", "OptionSettings.powerOnPassword",
       "12 hex digits"},
      {0, "fiveToneDecodeTime:", "channelCount: 3", "channelCount", "follows from the channels"},
  };
  // Each case edits one line of a fresh copy of the base text. It must give a first problem on
  // exactly that line, with the given path and reason, and leave the target's bytes as they were.
  // The last case puts a channelCount line in place of fiveToneDecodeTime, which is refused
  // because the count follows from the listed channels.
  for (const Case& c : cases) {
    std::string text = base;
    const int line = Replace(text, c.after, c.from, c.to);
    ASSERT_GT(line, 0) << c.to;
    Configuration target = full;
    const auto problems = ReadConfigurationText(text, target);
    ASSERT_FALSE(problems.empty()) << c.to;
    EXPECT_EQ(problems.front().line, line) << c.to;
    EXPECT_EQ(problems.front().path, c.path) << c.to;
    EXPECT_NE(problems.front().message.find(c.reason), std::string::npos)
        << c.to << ": " << problems.front().message;
    // Even a single refused value leaves the target whole: the read applies all or nothing.
    EXPECT_EQ(Bytes(target), Bytes(full)) << c.to;
  }
  // Every refused value is listed, not only the first.
  std::string text = base;
  const int first = Replace(text, 0, "aniMode:", "aniMode: x");
  const int second = Replace(text, channel5, "bandwidth:", "bandwidth: 1MHz");
  Configuration target = full;
  const auto problems = ReadConfigurationText(text, target);
  // Both refused values are reported in text order, and DescribeProblem begins with "line N: "
  // followed by the path.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(DescribeProblem(problems[0])
                .rfind("line " + std::to_string(first) + ": DtmfSettings.aniMode: ", 0),
            0u);
  EXPECT_EQ(problems[1].line, second);
  // Broken YAML is refused with its line.
  const auto broken = ReadConfigurationText("bandCode: 49\nDtmfSettings: [\n", target);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_GT(broken[0].line, 0);
}

TEST(ConfigText, SetChangesOneFieldByPath) {
  const Configuration full = Full();
  struct Case {
    const char* path;
    const char* value;
    const char* problem;  // nullptr: accepted
  } cases[] = {
      {"channels.12.rxFrequency", "462.55", nullptr},
      {"DtmfSettings.selfId", "700", nullptr},
      {"DtmfSettings.memoryCode.3.digits", "*1#", nullptr},
      {"channels.12.bandwidth", "12.5kHz", nullptr},
      {"channels.12.txDcsIndex", "!raw 300", nullptr},
      {"channels.12.rx", "462.5500", nullptr},  // short names
      {"dtmf.selfId", "700", nullptr},
      {"channels.12.rxFrequency", "520", "outside the band"},
      {"channels.250.name", "X", "no channel 250"},
      {"channels.12.number", "3", "its place in the list"},
      {"DtmfSettings.memoryCode.16.digits", "1", "no such field"},
      {"DtmfSettings", "1", "no such field"},
      {"ScanSettings.scanEnable", "256", "outside"},
  };
  // Each case works on a fresh copy. An accepted one returns no problem, and a refused one returns
  // exactly one and leaves the bytes unchanged. Channel numbers in paths are 1-based, and the
  // short names rx and dtmf are accepted for rxFrequency and DtmfSettings.
  for (const Case& c : cases) {
    Configuration target = full;
    const auto problems = SetConfigurationValue(target, c.path, c.value);
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << c.path << ": " << DescribeProblem(problems.front());
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.path;
    EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
    EXPECT_EQ(Bytes(target), Bytes(full)) << c.path;
  }
  Configuration target = full;
  ASSERT_TRUE(SetConfigurationValue(target, "channels.12.rxFrequency", "462.55").empty());
  ASSERT_TRUE(SetConfigurationValue(target, "DtmfSettings.selfId", "700").empty());
  // channels.12 is channels[11], and 462.55 MHz is stored as the nine-digit text 046255000.
  EXPECT_EQ(target.channels[11].rxFrequency.Str(), "046255000");
  EXPECT_EQ(target.record.dtmf.selfId.Str(), "700");
  const auto lines = ConfigurationDifferences(full, target);
  ASSERT_EQ(lines.size(), 2u);
  // Here record fields come before channel fields. Strings are shown quoted and frequencies in MHz
  // with five decimals.
  EXPECT_EQ(lines[0], "DtmfSettings.selfId: \"123\" -> \"700\"");
  EXPECT_EQ(lines[1], "channels.12.rxFrequency: 400.06875 -> 462.55000");
}

TEST(ConfigText, DifferencesListChannelsOnOneSideAndOrder) {
  Configuration a = Full();
  a.channels[5].bandwidth = 0;
  Configuration b = a;
  b.record.channelCount = 202;  // channel 203 only in A
  std::swap(b.channels[0], b.channels[1]);
  b.channels[5].bandwidth = 2;
  // In the text form, bandwidth 0 reads 25kHz and 2 reads 12.5kHz, and channels.6 is channels[5].
  const std::vector<std::string> expected = {"channels.6.bandwidth: 25kHz -> 12.5kHz",
                                             "channels.203: only in A",
                                             "channels: listed in another order"};
  // The swap of the first two channels is reported as one order line, not as field changes.
  EXPECT_EQ(ConfigurationDifferences(a, b), expected);
}

// A new configuration of any band passes its own check: the VFO of a band
// whose receive range is wider than its transmit range is a warning only.
TEST(ConfigCheck, ANewConfigurationOfEveryBandHasNoProblems) {
  test::TempDir dir;
  // Each band gets a fresh state, so nothing set for one band carries over to the next.
  for (const BandEntry& band : BandList()) {
    SCOPED_TRACE(band.code);
    ProgramState state = test::MakeState(dir);
    test::ScriptedDialogs dialogs;
    SetBand(state, band.code);
    NewConfiguration(state, dialogs);
    EXPECT_EQ(CheckConfiguration(state), std::vector<std::string>{});
  }
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
  // Band 2 is the case named above: its VFO transmit frequency of 155.00000 MHz is outside
  // 144.00000 - 145.99750 MHz. That gives a warning only, so the loop's CheckConfiguration for
  // that band is still empty.
  SetBand(state, 2);
  NewConfiguration(state, dialogs);
  const auto warnings = ConfigurationWarnings(state);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "warning: channel VFO: transmit 155.00000 MHz is outside the band "
                      "(144.00000 - 145.99750 MHz)"),
            warnings.end());
}

TEST(ConfigCheck, ListsEveryProblemAtOnce) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::FillFullConfiguration(state);
  // With offsetDirection 0 on every channel, the filled configuration passes with no problem, the
  // baseline for the faults set below.
  for (auto& channel : state.Channels()) channel.offsetDirection = 0;
  EXPECT_EQ(CheckConfiguration(state), std::vector<std::string>{});

  state.Channels()[4].rxFrequency = "050000000";                // channel 5: 500 MHz
  state.Channels()[7].pttIdCode = "12G45";                      // channel 8: no hex digit
  state.Channels()[9].number = 3;                               // twice
  state.Config().twoTone.codes[2].empty = 5;                    // no flag
  state.Config().dtmf.stunCode = state.Config().dtmf.killCode;  // the DTMF editor refuses it
  state.Channels()[11].signalling = 3;                          // 5-Tone in use, with no own ID
  state.Config().fiveTone.ownId = "";
  state.Config().fiveTone.ownIdLength = 0;
  const auto problems = CheckConfiguration(state);
  // Only the first three problems are fixed in text and order. The two frequencies of
  // Channels()[4] are reported as channel 4, then the duplicate number as channel 2. The others
  // are only checked to appear somewhere.
  const std::vector<std::string> expected = {
      "channel 4: receive 500.00000 MHz is outside the band (400.00000 - 489.99500 MHz)",
      "channel 4: transmit 500.00000 MHz is outside the band (400.00000 - 489.99500 MHz)",
      "channel 2: listed twice",
  };
  ASSERT_GE(problems.size(), 4u);
  EXPECT_EQ(problems[0], expected[0]);
  EXPECT_EQ(problems[1], expected[1]);
  EXPECT_EQ(problems[2], expected[2]);
  // has matches a part anywhere in any problem, for the problems whose full text and order are not
  // fixed.
  const auto has = [&](const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("SetCommDataByFrequency: channel 7: "));  // the grid's number
  EXPECT_TRUE(has("SetCommDataBy2Tone: 2-Tone entry 3: flag 5"));
  EXPECT_TRUE(has("DTMF: "));
  EXPECT_TRUE(has("5-Tone: "));
}

}  // namespace
}  // namespace krv

namespace krv {
namespace {

TEST(ConfigTextCli, ExportImportSetDiffCheck) {
  test::TempDir dir;
  // Every step runs the program. A round trip through export and import must give equal .dat and
  // .fre files.
  const auto cli = [](const std::string& args) { return test::RunProgram("krv620-cli", args); };
  const std::string a = (dir / "a.dat").string(), b = (dir / "b.dat").string(),
                    c = (dir / "c.dat").string(), yaml = (dir / "a.yaml").string();
  ASSERT_EQ(cli("new -o " + a).status, 0);
  ASSERT_EQ(cli("export " + a + " -o " + yaml).status, 0);
  ASSERT_EQ(cli("import " + yaml + " -o " + b).status, 0);
  EXPECT_EQ(test::ReadBytes(a), test::ReadBytes(b));
  EXPECT_EQ(test::ReadBytes(dir / "a.fre"), test::ReadBytes(dir / "b.fre"));

  test::ProgramRun run = cli("diff " + a + " " + b);
  // diff of equal files prints nothing and exits 0; for changed files it prints one line per
  // change and exits 1.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // set applies several path=value pairs in one run and writes the result to the -o file.
  run = cli("set " + b + " channels.203.name=VFO DtmfSettings.selfId=7 -o " + c);
  ASSERT_EQ(run.status, 0) << run.out;
  run = cli("diff " + a + " " + c);
  EXPECT_EQ(run.status, 1);
  // A stored value that is not plain text is shown as !bytes with its hex digits.
  EXPECT_EQ(run.out,
            "DtmfSettings.selfId: \"000\" -> \"700\"\n"
            "channels.203.name: !bytes \"00202020202020\" -> \"VFO\"\n");
  run = cli("check " + a);
  EXPECT_EQ(run.status, 0) << run.out;

  // A refused value: its line and field, nothing written.
  test::WriteBytes(dir / "bad.yaml", {});
  {
    std::ofstream bad(dir / "bad.yaml");
    bad << "bandCode: 49\nScanSettings:\n  scanEnable: 300\n";
  }
  // An import of a refused value exits 1, names the file, line and field, and writes no output
  // file.
  run = cli("import " + (dir / "bad.yaml").string() + " -o " + (dir / "d.dat").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("bad.yaml: line 3: ScanSettings.scanEnable: 300 is outside 0..255"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "d.dat"));
  // 600 MHz is outside the band, so this set must fail with status 1.
  run = cli("set " + c + " channels.203.rxFrequency=600");
  EXPECT_EQ(run.status, 1);
  // A changed memory channel passes the channel editor's rules: 444.9 - 90 MHz is out of band.
  run = cli("set " + c + " channels.2.offset=90 channels.2.offsetDirection=minus");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("set: channels.2: "), std::string::npos) << run.out;
  // The refused sets left c as it was: diff against b still shows no receive frequency change.
  EXPECT_EQ(cli("diff " + b + " " + c).out.find("rxFrequency"), std::string::npos);
}

}  // namespace
}  // namespace krv
