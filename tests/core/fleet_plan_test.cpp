// What a fleet write gives each radio: counted fields, the values file, and
// the serial numbers its log records as done.

#include <gtest/gtest.h>

#include "cli/fleet_plan.h"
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
  EXPECT_TRUE(ParseFleetNumber("DtmfSettings.selfId=0101", error));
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
  EXPECT_EQ(error, "line 3: 1 value(s) for 2 field(s)");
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
                "v.csv line 2: DTMF: memoryCode.0 set to 12E4F: a code is stored with E for *, F "
                "for # and capitals"}));
}

TEST(FleetLog, DoneSerialsAreTheWrittenOrVerifiedOnes) {
  std::string log = FleetLogHeader();
  const char* results[] = {"written", "verified", "failed", "partly written", "written"};
  const char* serials[] = {"S1", "S2", "S3", "S4", ""};
  for (int i = 0; i < 5; ++i)
    log += FleetLogLine({"2026-12-13 10:00:00", "/dev/pts/1", serials[i], "KRV620", "V100",
                         "DtmfSettings.selfId=101; OptionSettings.powerOnMessage=A,B", results[i],
                         ""});
  EXPECT_EQ(LoggedSerials(log), (std::set<std::string>{"S1", "S2"}));
  EXPECT_EQ(SerialFileStem("SN/01 2"), "SN_01_2");
  EXPECT_EQ(SerialFileStem(".."), "_.");
  EXPECT_EQ(SerialFileStem(""), "unknown");
}

}  // namespace
}  // namespace krv
