// What a fleet write gives each radio: counted fields, the values file, and
// the serial numbers its log records as done.

#include <gtest/gtest.h>

#include "exchange/fleet_plan.h"
#include "files/new_configuration.h"
#include "test_support.h"

namespace krv {
namespace {

TEST(FleetNumber, CountsUpKeepingTheLength) {
  struct Row {
    const char* start;
    std::size_t index;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {"0101", 0, "0101"},         {"0101", 1, "0102"},     {"0109", 1, "0110"},
      {"0099", 1, "0100"},         {"99", 1, std::nullopt}, {"000", 999, "999"},
      {"000", 1000, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.start) + " + " + std::to_string(row.index));
    EXPECT_EQ(NumberFor({"DtmfSettings.selfId", row.start}, row.index), row.expected);
  }
  std::string error;
  EXPECT_TRUE(ParseFleetNumber("DtmfSettings.selfId=101", error));
  for (const char* bad : {"DtmfSettings.selfId", "=1", "DtmfSettings.selfId=", "x=1a"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseFleetNumber(bad, error));
  }
}

TEST(FleetValues, RowsNeedAValueForEveryField) {
  std::string error;
  const auto values = ParseFleetValues(
      "DtmfSettings.selfId;OptionSettings.powerOnMessage\r\n"
      "101;\"A;B\"\r\n\r\n102;C\r\n",
      error);
  ASSERT_TRUE(values) << error;
  EXPECT_EQ(values->paths.size(), 2u);
  ASSERT_EQ(values->rows.size(), 2u);
  EXPECT_EQ(values->rows[0].cells[1], "A;B");
  EXPECT_EQ(values->rows[1].line, 4);

  EXPECT_FALSE(ParseFleetValues("a,b\n1,2\n3\n", error));
  EXPECT_EQ(error, "line 3: 1 value(s) for 2 column(s)");
  EXPECT_FALSE(ParseFleetValues("", error));
}

// Every row is checked against the configuration before any radio: the first
// refusal names the file's line; a number is checked at its start.
TEST(FleetPlan, FirstRefusalNamesTheLine) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir, true);
  test::ScriptedDialogs dialogs;
  NewConfiguration(state, dialogs);
  std::string error;
  FleetPlan plan;
  plan.values = ParseFleetValues("DtmfSettings.selfId\n201\n202\n2345\n", error);
  ASSERT_TRUE(plan.values);
  const auto refusal = plan.FirstRefusal(state, "v.csv");
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->rfind("v.csv line 4: DtmfSettings.selfId: ", 0), 0u) << *refusal;

  plan.values = ParseFleetValues("DtmfSettings.selfId\n201\n", error);
  plan.numbers = {{"channels.2.name", "0001"}};
  EXPECT_EQ(plan.FirstRefusal(state, "v.csv"), std::nullopt);
  const auto changes = plan.ChangesFor(0, error);
  ASSERT_TRUE(changes);
  EXPECT_EQ(DescribeChanges(*changes), "DtmfSettings.selfId=201; channels.2.name=0001");
  EXPECT_FALSE(plan.ChangesFor(1, error));
  EXPECT_EQ(error, "no values row left for this radio");

  // What the rules correct is listed as set lists it, by the values' line.
  plan.values =
      ParseFleetValues("channels.6.name,DtmfSettings.memoryCode.0.digits\nX5,12*4#\n", error);
  plan.numbers.clear();
  std::vector<std::string> corrections;
  EXPECT_EQ(plan.FirstRefusal(state, "v.csv", &corrections), std::nullopt);
  EXPECT_EQ(corrections,
            (std::vector<std::string>{
                "v.csv line 2: channel 5: TX Power set to Low: channels 0 to 7 transmit at low "
                "power",
                "v.csv line 2: DTMF: M1 set to 12*4#: a code is stored with E for *, F for # and "
                "capitals"}));
}

// The log is the ledger: a row a written radio holds is its for good, a radio
// that failed keeps the row it last got, and blank serials tell nothing apart.
TEST(FleetLog, TheLedgerHoldsTheRowsOfWrittenRadios) {
  struct Entry {
    const char* serial;
    const char* result;
    std::size_t row;
  };
  const Entry entries[] = {
      {"S1", "written", 1},        {"S2", "verified", 2}, {"S3", "failed", 3},
      {"S4", "partly written", 4}, {"", "written", 5},    {"S5", "written, not verified", 6},
  };
  std::string log = FleetLogHeader();
  for (const auto& e : entries)
    log += FleetLogLine({"2026-12-13 10:25:07", "/dev/pts/1", e.serial, "KRV620", "V100",
                         "DtmfSettings.selfId=101", e.result, "", e.row});
  const FleetLedger ledger = ReadFleetLedger(log, {});
  EXPECT_EQ(ledger.holder,
            (std::map<std::size_t, std::string>{{0, "S1"}, {1, "S2"}, {4, ""}, {5, "S5"}}));
  EXPECT_EQ(ledger.lastRow, (std::map<std::string, std::size_t>{
                                {"S1", 0}, {"S2", 1}, {"S3", 2}, {"S4", 3}, {"S5", 5}}));
  EXPECT_EQ(ledger.kept, (std::map<std::size_t, std::string>{{2, "S3"}, {3, "S4"}}));
  EXPECT_EQ(ledger.written.size(), 3u);
  EXPECT_EQ(ledger.written.at("S1"), "10:25 on port /dev/pts/1");

  // A log of an earlier version has no row column: the number tells the row.
  FleetPlan numbered;
  numbered.numbers = {{"DtmfSettings.selfId", "101"}};
  const std::string old =
      "time,port,serial,model,firmware,values,result,reason\r\n"
      "2026-12-13 10:00:00,COM5,S9,KRV620,V100,DtmfSettings.selfId=103,written,\r\n"
      "2026-12-13 10:01:00,COM5,S8,KRV620,V100,channels.2.name=A; DtmfSettings.selfId=102,"
      "verified,\r\n";
  EXPECT_EQ(ReadFleetLedger(old, numbered).holder,
            (std::map<std::size_t, std::string>{{1, "S8"}, {2, "S9"}}));

  EXPECT_EQ(SerialFileStem("SN/01 2"), "SN_01_2");
  EXPECT_EQ(SerialFileStem(".."), "_.");
  EXPECT_EQ(SerialFileStem(""), "unknown");
}

// What is wrong with the values is found before any radio: a header without
// rows, a path no field has (at the header's line), numbers that run out.
TEST(FleetPlan, EveryProblemIsFoundBeforeTheFirstRadio) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir, true);
  test::ScriptedDialogs dialogs;
  NewConfiguration(state, dialogs);
  struct Row {
    const char* values;  // nullptr: no values file
    std::vector<FleetNumber> numbers;
    const char* refusal;  // the start of it; nullptr: none
  };
  const Row rows[] = {
      {"DtmfSettings.selfId\r\n", {}, "v.csv has no rows after its header"},
      {"\r\nDtmfSettings.selfI,OptionSettings.powerOnMessage\r\n1,A\r\n",
       {},
       "v.csv line 2: DtmfSettings.selfI: no such field"},
      {"OptionSettings.powerOnMessage\r\nA\r\nB\r\nC\r\n",
       {{"DtmfSettings.selfId", "998"}},
       "DtmfSettings.selfId counted from 998 has no 3. value"},
      {"OptionSettings.powerOnMessage\r\nA\r\nB\r\n", {{"DtmfSettings.selfId", "998"}}, nullptr},
      {nullptr, {{"DtmfSettings.selfId", "101"}}, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.values ? row.values : "(no values)");
    FleetPlan plan;
    std::string error;
    if (row.values) {
      plan.values = ParseFleetValues(row.values, error);
      ASSERT_TRUE(plan.values) << error;
    }
    plan.numbers = row.numbers;
    const auto refusal = plan.FirstRefusal(state, "v.csv");
    if (!row.refusal) {
      EXPECT_EQ(refusal, std::nullopt);
      continue;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->rfind(row.refusal, 0), 0u) << *refusal;
  }
  FleetPlan counted;
  counted.numbers = {{"DtmfSettings.selfId", "101"}};
  EXPECT_EQ(counted.RadioLimit(), std::optional<std::size_t>(899));
}

}  // namespace
}  // namespace krv
