// CHIRP's columns both ways: what CHIRP's own reader takes (watts, UTF-8,
// tone modes), and a file of this program read back into itself unchanged.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "app/language_text.h"
#include "editors/channel_editor_rules.h"
#include "exchange/channel_csv.h"
#include "exchange/config_text.h"
#include "files/data_file.h"
#include "formats/record_code_page.h"
#include "formats/tone_tables.h"
#include "model/channel_table.h"
#include "test_support.h"

namespace krv {
namespace {

// The rows of an export as CHIRP's CSV reader sees them: a header, then one
// map of column to text a row (this program quotes nothing in these columns).
std::vector<std::map<std::string, std::string>> ChirpRows(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends in CRLF";
    std::vector<std::string> cells;
    std::stringstream line(text.substr(start, end - start));
    for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
    lines.push_back(cells);
    start = end + 2;
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::map<std::string, std::string> row;
    for (std::size_t k = 0; k < lines[0].size() && k < lines[i].size(); ++k)
      row[lines[0][k]] = lines[i][k];
    rows.push_back(row);
  }
  return rows;
}

bool IsUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();)
    if (!NextCodePoint(text, at)) return false;
  return true;
}

ChannelRecord Channel(int number, const char* rx) {
  ChannelRecord c = MakeEmptyChannel(number);
  c.inUse = 1;
  c.rxFrequency = rx;
  c.txCtcssIndex = c.rxCtcssIndex = 20;
  return c;
}

TEST(ChirpColumns, ExportIsWhatChirpsReaderTakes) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  struct Case {
    int txPower;
    const char* name;  // stored bytes (Windows-1252 in the English interface)
    int txType, rxType, txCode, rxCode;
    const char* power;
    const char* shownName;  // UTF-8
    const char* tone;
    const char* cross;  // when tone is Cross
  } cases[] = {
      {0, "HIGH", kToneNone, kToneNone, 0, 0, "4.0W", "HIGH", "", nullptr},
      {1,
       "M\xC4"
       "DCHEN",
       kToneCtcss, kToneNone, 8, 0, "2.0W",
       "M\xC3\x84"
       "DCHEN",
       "Tone", nullptr},
      {2, "\x81\x80", kToneCtcss, kToneCtcss, 8, 8, "0.5W", "\xC2\x81\xE2\x82\xAC", "TSQL",
       nullptr},
      {3, "ODD", kToneDcs, kToneDcs, 5, 5, "0.5W", "ODD", "DTCS", nullptr},
      {0, "X", kToneCtcss, kToneDcs, 3, 7, "4.0W", "X", "Cross", "Tone->DTCS"},
      {0, "Y", kToneNone, kToneCtcss, 0, 7, "4.0W", "Y", "Cross", "->Tone"},
  };
  Configuration& config = state.live;
  config.record.channelCount = 0;
  int number = 20;
  for (const Case& c : cases) {
    ChannelRecord ch = Channel(number++, "044600625");
    ch.txPower = static_cast<std::int16_t>(c.txPower);
    ch.name = c.name;
    ch.txToneType = static_cast<std::int16_t>(c.txType);
    ch.rxToneType = static_cast<std::int16_t>(c.rxType);
    ch.txCtcssIndex = ch.txDcsIndex = static_cast<std::int16_t>(c.txCode);
    ch.rxCtcssIndex = ch.rxDcsIndex = static_cast<std::int16_t>(c.rxCode);
    config.channels[static_cast<std::size_t>(config.record.channelCount++)] = ch;
  }
  const std::string text = ChannelsCsv(state, CsvFormat::Chirp);
  EXPECT_TRUE(IsUtf8(text));
  const auto rows = ChirpRows(text);
  ASSERT_EQ(rows.size(), std::size(cases));
  const std::set<std::string> crossModes = {"Tone->Tone", "DTCS->", "->DTCS",    "Tone->DTCS",
                                            "DTCS->Tone", "->Tone", "DTCS->DTCS"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Case& c = cases[i];
    auto row = rows[i];
    SCOPED_TRACE(row["Location"]);
    EXPECT_EQ(row["Power"], c.power);
    EXPECT_EQ(row["Name"], c.shownName);
    EXPECT_EQ(row["Tone"], c.tone);
    if (c.cross) {
      EXPECT_EQ(row["CrossMode"], c.cross);
    }
    EXPECT_TRUE(crossModes.count(row["CrossMode"])) << row["CrossMode"];
    EXPECT_EQ(row["Frequency"], "446.006250");
  }

  // Read back into the table it came from: the names come back as the same
  // bytes (a channel's name that its row leaves as it was keeps its bytes).
  const CsvChannels back = ReadChannelsCsv(state, text, CsvFormat::Chirp);
  ASSERT_EQ(back.accepted.size(), std::size(cases))
      << (back.refused.empty() ? "" : back.refused.front().reason);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(back.accepted[i].name.Stripped(), cases[i].name) << i;
  EXPECT_TRUE(back.corrected.empty());

  // Into an empty table the rows are new channels, and a new channel's name
  // takes the channel editor's keys: what they drop is reported.
  ProgramState empty = state;
  empty.live.record.channelCount = 0;
  const CsvChannels fresh = ReadChannelsCsv(empty, text, CsvFormat::Chirp);
  ASSERT_EQ(fresh.accepted.size(), std::size(cases));
  EXPECT_EQ(fresh.accepted[1].name.Stripped(), "MDCHEN");
  EXPECT_FALSE(fresh.corrected.empty());
}

TEST(ChirpColumns, WattsGoToTheNearestLevelAndChangesAreReportedByLine) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  const std::string head = "Location,Name,Frequency,Duplex,Offset,Power\n";
  struct Case {
    std::string row;
    int txPower;       // -1: refused
    std::string name;  // stored
    std::vector<std::string> notes;
  } cases[] = {
      {"30,A,446.1,,0,4.0W", 0, "A", {}},
      {"30,A,446.1,,0,2W", 1, "A", {}},
      {"30,A,446.1,,0,0.5 W", 2, "A", {}},
      {"30,A,446.1,,0,5.0W", 0, "A", {"Power 5.0W rounded to high (4.0W)"}},
      {"30,A,446.1,,0,1.0W", 2, "A", {"Power 1.0W rounded to low (0.5W)"}},
      {"30,A,446.1,,0,Middle", 1, "A", {}},
      {"30,A,446.1,,0,lots", -1, "", {}},
      {"30,abc,446.1,,0,4.0W", 0, "ABC", {"Name \"abc\" upper-cased"}},
      {"30,LONGNAME9,446.1,,0,4.0W",
       0,
       "LONGNAM",
       {"Name \"LONGNAME9\" cut to 7 characters: \"LONGNAM\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const CsvChannels rows =
        ReadChannelsCsv(state, head + "28,B,446.2,,0,4.0W\n" + c.row + "\n", CsvFormat::Chirp);
    if (c.txPower < 0) {
      ASSERT_EQ(rows.refused.size(), 1u);
      EXPECT_EQ(rows.refused[0].line, 3);
      EXPECT_NE(rows.refused[0].reason.find("not a power in watts"), std::string::npos);
      continue;
    }
    ASSERT_TRUE(rows.refused.empty()) << rows.refused.front().reason;
    ASSERT_EQ(rows.accepted.size(), 2u);
    EXPECT_EQ(rows.accepted[1].txPower, c.txPower);
    EXPECT_EQ(rows.accepted[1].name.Stripped(), c.name);
    ASSERT_EQ(rows.notes.size(), c.notes.size());
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_EQ(rows.notes[i].line, 3);
      EXPECT_EQ(rows.notes[i].reason, c.notes[i]);
    }
  }
}

TEST(ChirpColumns, ARowChangesOnlyWhatChirpExpresses) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  state.live.record.channelCount = 0;
  ChannelRecord ch = Channel(30, "044600625");
  ch.offset = "000500000";  // no direction: the editor drops it with a new frequency
  ch.signalling = 1;
  ch.dtmfCodeIndex = 3;
  ch.scrambler = 1;
  ch.compander = 1;
  ch.squelchMode = 0;
  ch.busyLock = 2;
  ch.bandwidth = 1;  // 20 kHz: FM keeps it
  ch.dtmfPttId = 2;
  ch.pttIdCode = "12300";
  ch.name = "OLD";
  state.live.channels[0] = ch;
  state.live.record.channelCount = 1;
  const std::string text =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,Skip,Power\n"
      "29,NEW,446.100000,,5.000000,Tone,100.0,88.5,FM,S,2.0W\n"
      "28,FRESH,446.200000,-,5.000000,,88.5,88.5,NFM,,0.5W\n";
  const CsvChannels rows = ReadChannelsCsv(state, text, CsvFormat::Chirp);
  ASSERT_TRUE(rows.refused.empty()) << rows.refused.front().reason;
  ASSERT_EQ(rows.accepted.size(), 2u);
  ChannelRecord expected = ch;
  expected.name = "NEW";
  expected.rxFrequency = "044610000";
  expected.txToneType = kToneCtcss;
  for (int i = 0; i < kCtcssCount; ++i)
    if (CtcssText(i) == "100.0") expected.txCtcssIndex = static_cast<std::int16_t>(i);
  expected.scanSkip = 1;
  expected.txPower = 1;
  // A new receive frequency passes the channel editor's OK, which stores a
  // simplex channel without its old offset, and says so.
  expected.offset = "000000000";
  EXPECT_EQ(rows.accepted[0], expected);
  EXPECT_EQ(rows.fields[0], (std::vector<std::string>{"scanSkip", "rxFrequency", "offset", "name",
                                                      "txPower", "txToneType", "txCtcssIndex"}));
  ASSERT_EQ(rows.corrected.size(), 1u);
  EXPECT_EQ(rows.corrected[0].line, 2);
  EXPECT_NE(rows.corrected[0].reason.find("offset"), std::string::npos);

  ChannelRecord fresh = Channel(29, "044620000");
  fresh.name = "FRESH";
  fresh.offsetDirection = 1;
  fresh.offset = "000500000";
  fresh.bandwidth = 2;
  fresh.txPower = 2;
  EXPECT_EQ(rows.accepted[1], fresh);
}

TEST(ChirpColumns, SpreadsheetLineEndsSeparatorsAndByteOrderMark) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  const std::string lf = "Location,Name,Frequency,Power\n3,AB,446.006250,4.0W\n";
  const std::string crlf = "Location,Name,Frequency,Power\r\n3,AB,446.006250,4.0W\r\n";
  const std::string bom = "\xEF\xBB\xBF" + crlf;
  for (const std::string& text : {lf, crlf, bom}) {
    const CsvChannels rows = ReadChannelsCsv(state, text, CsvFormat::Chirp);
    ASSERT_EQ(rows.accepted.size(), 1u) << text;
    EXPECT_EQ(rows.accepted[0].number, 4);
    EXPECT_EQ(rows.accepted[0].name.Stripped(), "AB");
    EXPECT_EQ(rows.accepted[0].rxFrequency.Str(), "044600625");
  }
  const std::string semicolons = "Location;Name;Frequency;Power\n3;\"A;B\";446.006250;4.0W\n";
  const CsvChannels rows = ReadChannelsCsv(state, semicolons, CsvFormat::Chirp);
  ASSERT_EQ(rows.accepted.size(), 1u);
  // The quoted separator is part of the name, which then takes the channel
  // editor's keys.
  EXPECT_EQ(rows.accepted[0].name.Stripped(), "AB");
  EXPECT_EQ(rows.accepted[0].rxFrequency.Str(), "044600625");
}

// In the Chinese interface a refused row or header says why in Chinese; the
// column names and values it quotes stay as the file has them.
TEST(ChirpColumns, RefusalsSpeakTheInterfacesLanguage) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  SetLanguage(state, kChinese);
  const struct {
    const char* text;
    CsvFormat format;
    const char* reason;
  } rows[] = {
      {"Location,Frequency,Power\n3,446.00625,loud\n", CsvFormat::Chirp,
       "功率“loud”不是以瓦为单位的功率（“4.0W”）"},
      {"Location,Frequency\n3,abc\n", CsvFormat::Chirp, "频率“abc”不是以 MHz 为单位的频率"},
      {"Location,Frequency,Mode\n3,446.00625,AM\n", CsvFormat::Chirp, "本机没有模式 AM（FM、NFM）"},
      {"Location,Frequency\n300,446.00625\n", CsvFormat::Chirp,
       "Location“300”不是存储信道（0-199）"},
      {"Name,Frequency\n", CsvFormat::Chirp, "标题行没有 Location 列"},
      {"number,colour\n3,red\n", CsvFormat::Krv620, "未知的列“colour”"},
      {"number,rxFrequency\n3,abc\n", CsvFormat::Krv620,
       "rxFrequency: 不是以 MHz 为单位的频率：“abc”"},
      {"number,rxFrequency\n3,520\n", CsvFormat::Krv620,
       "rxFrequency: 520 MHz 超出频段（400.00000 - 489.99500 MHz）"},
      {"number,reserved41\n3,70000\n", CsvFormat::Krv620, "reserved41: 70000 超出 -32768..32767"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const CsvChannels read = ReadChannelsCsv(state, row.text, row.format);
    ASSERT_EQ(read.refused.size(), 1u);
    EXPECT_EQ(read.refused[0].reason, row.reason);
  }
  SetLanguage(state, kEnglish);
  EXPECT_EQ(ReadChannelsCsv(state, rows[0].text, CsvFormat::Chirp).refused[0].reason,
            "Power \"loud\" is not a power in watts (\"4.0W\")");
}

TEST(ChirpColumns, ExportThenImportIntoTheSameFileGivesNoDifferences) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::FillFullConfiguration(state);
  for (auto& channel : state.Channels()) channel.offsetDirection = 0;
  // Values CHIRP has no column for, and some without a name.
  state.Channels()[4].name = "lower";
  state.Channels()[5].name = std::string("\xC4\x81", 2);
  state.Channels()[6].txPower = 3;
  state.Channels()[7].txInhibit = 1;
  state.Channels()[7].offsetDirection = 2;
  test::ScriptedDialogs dialogs;
  const auto a = dir / "a.dat", b = dir / "b.dat", csv = dir / "a.csv";
  ASSERT_TRUE(SaveConfiguration(state, dialogs, a));
  const auto cli = [](const std::string& args) { return test::RunProgram("krv620-cli", args); };
  test::ProgramRun run =
      cli("csv-export " + a.string() + " -o " + csv.string() + " --format chirp");
  ASSERT_EQ(run.status, 0) << run.out;
  run = cli("csv-import " + csv.string() + " " + a.string() + " -o " + b.string() +
            " --format chirp");
  ASSERT_EQ(run.status, 0) << run.out;
  run = cli("diff " + a.string() + " " + b.string());
  EXPECT_EQ(run.status, 0) << run.out;
}

// Every combination the full configuration holds (directions, transmit
// inhibit, tone types on either side, unnamed values): what is read back
// from an export is what was there.
TEST(ChirpColumns, EveryChannelOfAFullConfigurationReadsBackUnchanged) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::FillFullConfiguration(state);
  const CsvChannels rows =
      ReadChannelsCsv(state, ChannelsCsv(state, CsvFormat::Chirp), CsvFormat::Chirp);
  EXPECT_TRUE(rows.notes.empty()) << rows.notes.front().reason;
  EXPECT_FALSE(rows.accepted.empty());
  for (const ChannelRecord& ch : rows.accepted)
    EXPECT_EQ(
        ch, state.live.channels[static_cast<std::size_t>(FindChannelIndex(state.live, ch.number))])
        << "channel " << ch.number;
}

// A stock list as CHIRP ships them (FRS 1-22, then two rows past the grid):
// its rows on channels 9-15 transmit off their fixed list and two lie past
// "30". Without --skip-refused nothing is written and the message names it;
// with it, the other rows are imported and the refused ones listed as skipped.
TEST(ChirpColumns, AStockListImportsTheRowsTheRadioHolds) {
  test::TempDir dir;
  const auto cli = [](const std::string& args) { return test::RunProgram("krv620-cli", args); };
  const std::string a = (dir / "a.dat").string(), out = (dir / "out.dat").string();
  ASSERT_EQ(cli("new -o " + a).status, 0);
  const std::string list = (test::SourceDir() / "tests/data/chirp_frs_stock_list.csv").string();
  const std::string import = "csv-import " + list + " " + a + " -o " + out + " --format chirp";
  const struct {
    const char* options;
    int status;
    std::vector<std::string> says;
  } rows[] = {
      {"",
       1,
       {"chirp_frs_stock_list.csv: line 9: ",
        "chirp_frs_stock_list.csv: line 24: Location 31 lies past 30, the last channel the grid "
        "shows and a write sends",
        "krv620-cli csv-import: 9 row(s) refused; nothing written (--skip-refused imports the "
        "other 15)"}},
      {" --skip-refused",
       0,
       {"chirp_frs_stock_list.csv: line 15: skipped: ",
        "chirp_frs_stock_list.csv: line 25: skipped: Location 40 lies past 30",
        "krv620-cli csv-import: warning: 9 refused row(s) skipped",
        "15 channel(s) of " + list + " written to " + out}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.options);
    const test::ProgramRun run = cli(import + row.options);
    EXPECT_EQ(run.status, row.status) << run.out;
    for (const std::string& says : row.says)
      EXPECT_NE(run.out.find(says), std::string::npos) << says << "\n" << run.out;
    EXPECT_EQ(std::filesystem::exists(out), row.status == 0);
  }
  // What was imported: channels "1"-"7" and "15"-"22"; channels 9-15 and
  // those past "30" are as the file had them.
  ProgramState before = test::MakeState(dir), after = test::MakeState(dir);
  std::string reason, notice;
  ASSERT_TRUE(ReadConfigurationFile(before, a, false, reason, notice)) << reason;
  ASSERT_TRUE(ReadConfigurationFile(after, out, false, reason, notice)) << reason;
  for (int number = 1; number <= kMemoryChannelCount; ++number) {
    SCOPED_TRACE(number);
    const bool imported = number >= 2 && number <= 23 && (number < 9 || number > 15);
    const int was = FindChannelIndex(before.live, number),
              is = FindChannelIndex(after.live, number);
    if (imported) {
      ASSERT_GE(is, 0);
      EXPECT_EQ(after.live.channels[static_cast<std::size_t>(is)].name.Stripped(),
                "FRS" + std::to_string(number - 1));
    } else if (was < 0) {
      EXPECT_LT(is, 0);
    } else {
      ASSERT_GE(is, 0);
      EXPECT_EQ(after.live.channels[static_cast<std::size_t>(is)],
                before.live.channels[static_cast<std::size_t>(was)]);
    }
  }
}

}  // namespace
}  // namespace krv
