/*
 * Checks the channel CSV exchange. ChannelsCsv writes the live channels in either the program's
 * own columns or CHIRP's. ReadChannelsCsv parses text into accepted, corrected and refused rows,
 * each refusal carrying its line and reason, and ApplyChannels puts accepted rows into a
 * configuration. Round trips compare StoreChannelRecord bytes, and the last test drives the same
 * path through the krv620-cli import and export commands.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/channel_csv.h"
#include "formats/tone_tables.h"
#include "model/channel_table.h"
#include "model/stored_forms.h"
#include "test_support.h"

namespace krv {
namespace {

// Reads raw bytes, so line endings and a byte order mark stay as written.
std::string ReadText(const std::filesystem::path& file) {
  const auto bytes = test::ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

// A full configuration whose channels the channel editor takes as they are.
ProgramState FullState(const test::TempDir& dir) {
  ProgramState state = test::MakeState(dir);
  test::FillFullConfiguration(state);
  for (auto& channel : state.Channels()) channel.offsetDirection = 0;
  return state;
}

TEST(ChannelCsv, Krv620RoundTripGivesTheSameChannelBytes) {
  // Into the file it came from: a row that changes nothing changes no byte,
  // even of values the channel editor would correct on OK.
  test::TempDir dir;
  const ProgramState full = FullState(dir);
  const std::string text = ChannelsCsv(full, CsvFormat::Krv620);
  ProgramState back = full;
  const CsvChannels rows = ReadChannelsCsv(back, text, CsvFormat::Krv620);
  ASSERT_TRUE(rows.refused.empty())
      << rows.refused.front().line << ": " << rows.refused.front().reason;
  EXPECT_TRUE(rows.corrected.empty()) << rows.corrected.front().reason;
  ASSERT_EQ(rows.accepted.size(), 200u);
  // With the count at zero, the lookups below only succeed if the accepted rows rebuild all 200
  // channels.
  back.Config().channelCount = 0;
  ApplyChannels(back.live, rows.accepted);
  for (int n = 1; n <= 200; ++n) {
    const auto& a = full.live.channels[static_cast<std::size_t>(FindChannelIndex(full.live, n))];
    const auto& b = back.live.channels[static_cast<std::size_t>(FindChannelIndex(back.live, n))];
    ASSERT_EQ(StoreChannelRecord(a), StoreChannelRecord(b)) << "channel " << n;
  }
}

TEST(ChannelCsv, ChirpFileOfAnotherRadio) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  const std::string text = ReadText(test::SourceDir() / "tests/data/chirp_uv5r_export.csv");
  const CsvChannels rows = ReadChannelsCsv(state, text, CsvFormat::Chirp);
  ASSERT_EQ(rows.accepted.size(), 5u);
  struct Refused {
    int line;
    const char* reason;
  } refused[] = {{6, "2001"},
                 {7, "rToneFreq 69.3 Hz is not a tone of this radio"},
                 {8, "Mode AM is not one this radio has"}};
  ASSERT_EQ(rows.refused.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows.refused[i].line, refused[i].line);
    if (std::string(refused[i].reason) != "2001") {
      EXPECT_NE(rows.refused[i].reason.find(refused[i].reason), std::string::npos)
          << rows.refused[i].reason;
    }
  }
  // Accepted rows come in file order; the checks cover bandwidth, offset direction and size, tone
  // types, DCS polarity through the invert flags, scan skip and transmit inhibit.
  const auto& gmrs = rows.accepted[0];
  EXPECT_EQ(gmrs.number, 1);
  EXPECT_EQ(gmrs.rxFrequency.Str(), "046256250");
  EXPECT_EQ(gmrs.bandwidth, 2);
  const auto& repeater = rows.accepted[1];
  EXPECT_EQ(repeater.offsetDirection, 2);
  EXPECT_EQ(repeater.offset.Str(), "000500000");
  EXPECT_EQ(repeater.txToneType, kToneCtcss);
  EXPECT_EQ(CtcssText(repeater.txCtcssIndex), "141.3");
  EXPECT_EQ(repeater.rxToneType, kToneNone);
  EXPECT_EQ(repeater.scanSkip, 1);
  const auto& dcs = rows.accepted[2];
  EXPECT_EQ(dcs.txToneType, kToneDcs);
  EXPECT_EQ(DcsText(dcs.rxDcsIndex), "023N");
  EXPECT_EQ(dcs.txToneInvert, 0);
  EXPECT_EQ(dcs.rxToneInvert, 1);
  const auto& cross = rows.accepted[3];
  EXPECT_EQ(cross.offsetDirection, 1);
  EXPECT_EQ(cross.offset.Str(), "000500000");
  EXPECT_EQ(cross.txToneType, kToneCtcss);
  EXPECT_EQ(cross.rxToneType, kToneDcs);
  EXPECT_EQ(DcsText(cross.rxDcsIndex), "754N");
  const auto& quoted = rows.accepted[4];
  EXPECT_EQ(quoted.number, 10);
  EXPECT_EQ(quoted.name.Stripped(), "AQ");  // as the editor's name field takes it
  EXPECT_EQ(quoted.txInhibit, 1);
  EXPECT_EQ(CtcssText(quoted.rxCtcssIndex), "100.0");

  // What this program writes in CHIRP's columns reads back the same.
  ApplyChannels(state.live, rows.accepted);
  // Exporting the applied rows in CHIRP columns and reading them again must give byte-identical
  // stored records.
  const CsvChannels again =
      ReadChannelsCsv(state, ChannelsCsv(state, CsvFormat::Chirp), CsvFormat::Chirp);
  ASSERT_TRUE(again.refused.empty()) << again.refused.front().reason;
  ASSERT_EQ(again.accepted.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(StoreChannelRecord(again.accepted[i]), StoreChannelRecord(rows.accepted[i])) << i;
}

TEST(ChannelCsv, QuotingSeparatorsAndByteOrderMark) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  struct Case {
    std::string text;
    std::size_t accepted;
    std::string name;    // of the first channel accepted
    int refusedLine;     // 0: none
    std::string reason;  // part of the first refusal
  } cases[] = {
      {"number,rxFrequency,name\r\n3,446.00625,AB\r\n", 1, "AB", 0, ""},
      // Names as the editor's name field takes them: 0-9 and A-Z.
      {"\xEF\xBB\xBFnumber;rxFrequency;name\n3;446.00625;\"A;B\"\n", 1, "AB", 0, ""},
      {"number,name,rxFrequency\n3,\"a\nb\",446.00625\n4,X,500\n", 1, "AB", 4, "outside the band"},
      {"number,rxFrequency\n3,446.00625\n3,446.1\n", 1, "", 3, "comes twice"},
      {"number,rxFrequency\n0,446.00625\n", 0, "", 2, "is not a memory channel (1-200)"},
      // Beyond int (and long): refused, not wrapped round to channel 3.
      {"number,rxFrequency\n4294967299,446.00625\n", 0, "", 2, "is not a memory channel"},
      {"number,rxFrequency\n1,446.00625\n99999999999999999999,446.1\n", 1, "", 3,
       "is not a memory channel"},
      {"number,bandwidth\n3,30kHz\n", 0, "", 2, "bandwidth: \"30kHz\" is none of"},
      {"number,colour\n3,red\n", 0, "", 1, "unknown column \"colour\""},
      {"number,name\n3,X\n", 0, "", 2, "no receive frequency"},
      {"number,rxFrequency\n3,446.00625,extra\n", 0, "", 2, "3 fields where the header has 2"},
  };
  for (const Case& c : cases) {
    const CsvChannels rows = ReadChannelsCsv(state, c.text, CsvFormat::Krv620);
    EXPECT_EQ(rows.accepted.size(), c.accepted) << c.text;
    if (!c.name.empty() && !rows.accepted.empty()) {
      EXPECT_EQ(rows.accepted[0].name.Stripped(), c.name);
    }
    if (c.refusedLine == 0) {
      EXPECT_TRUE(rows.refused.empty()) << c.text << rows.refused.front().reason;
      continue;
    }
    ASSERT_FALSE(rows.refused.empty()) << c.text;
    EXPECT_EQ(rows.refused[0].line, c.refusedLine) << c.text;
    if (c.reason != "2001") {
      EXPECT_NE(rows.refused[0].reason.find(c.reason), std::string::npos) << rows.refused[0].reason;
    }
  }
}

// A file with any refused row makes csv-import exit with status 1, name the file and line, and
// create no output file; a clean file then imports and exports in CHIRP columns.
TEST(ChannelCsv, CliImportRefusesAndWritesNothing) {
  test::TempDir dir;
  const auto cli = [](const std::string& args) { return test::RunProgram("krv620-cli", args); };
  const std::string a = (dir / "a.dat").string(), out = (dir / "out.dat").string();
  ASSERT_EQ(cli("new -o " + a).status, 0);
  const std::string fixture = (test::SourceDir() / "tests/data/chirp_uv5r_export.csv").string();
  test::ProgramRun run = cli("csv-import " + fixture + " " + a + " -o " + out + " --format chirp");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("chirp_uv5r_export.csv: line 7: rToneFreq 69.3 Hz"), std::string::npos)
      << run.out;
  EXPECT_FALSE(std::filesystem::exists(out));

  { std::ofstream(dir / "ok.csv") << "number,rxFrequency,name\n7,446.1,SEVEN\n"; }
  run = cli("csv-import " + (dir / "ok.csv").string() + " " + a + " -o " + out);
  ASSERT_EQ(run.status, 0) << run.out;
  run = cli("csv-export " + out + " -o " + (dir / "back.csv").string() + " --format chirp");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string back = ReadText(dir / "back.csv");
  EXPECT_EQ(back.substr(0, 9), "Location,");
  // The CHIRP Location column is written one below the channel number, so channel 7 appears as 6,
  // and rows end in CRLF.
  EXPECT_NE(back.find("\r\n6,SEVEN,446.100000,,0.000000,"), std::string::npos) << back;
}

}  // namespace
}  // namespace krv
