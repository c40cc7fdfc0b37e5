// The alert editor's rules: the identity codes of each code type, enabling,
// what is shown for stored values outside the lists, and the save steps.

#include <gtest/gtest.h>

#include "editors/alert_rules.h"
#include "files/new_configuration.h"
#include "model/channel_table.h"
#include "test_support.h"

namespace krv {
namespace {

// Fixture: a new configuration whose channel table holds exactly two entries, built from
// MakeEmptyChannel(3) and then MakeEmptyChannel(1), so a channel's value and its place in the grid
// differ.
class AlertRulesTest : public ::testing::Test {
 protected:
  AlertRulesTest() {
    NewConfiguration(state, dialogs);
    // The count is reset to 0 first so that the post-increment inside the loop fills slots 0 and 1
    // in turn and leaves the count at 2.
    state.live.record.channelCount = 0;
    for (int n : {3, 1}) {
      state.live.channels[static_cast<std::size_t>(state.live.record.channelCount++)] =
          MakeEmptyChannel(n);
    }
  }
  // Alert and SetMemoryCode edit the configuration itself, not a copy, so each test sets them up
  // before building its AlertRules.
  AlertSettings& Alert() { return state.Config().alert; }
  void SetMemoryCode(int index, int length) {
    state.Config().dtmf.memoryCode[static_cast<std::size_t>(index)].length =
        static_cast<std::int16_t>(length);
  }

  // dir is declared before state because members are initialised in declaration order and
  // MakeState(dir) needs the folder to exist already.
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

// Collects the captions of a ChoiceList in item order, so a whole list can be compared against one
// vector.
std::vector<std::string> Texts(const ChoiceList& list) {
  std::vector<std::string> out;
  for (const Choice& c : list.Items()) out.push_back(c.text);
  return out;
}

TEST_F(AlertRulesTest, IdentityCodesOfEachType) {
  // With every 5-Tone special call marked empty, only memory codes 1 and 4 have a nonzero length.
  // The DTMF list shows index n as "M" followed by n+1 and keeps the index as the item's value, so
  // its second item "M5" has the value 4.
  for (auto& call : state.Config().fiveTone.specialCalls) call.empty = 1;
  SetMemoryCode(1, 3);
  SetMemoryCode(4, 8);
  AlertRules rules(state);
  EXPECT_TRUE(rules.IdCodes(AlertRules::kIdNone).Empty());
  const ChoiceList dtmf = rules.IdCodes(AlertRules::kIdDtmf);
  EXPECT_EQ(Texts(dtmf), (std::vector<std::string>{"M2", "M5"}));
  EXPECT_EQ(dtmf.At(1)->value, 4);
  // No 5-Tone entry in use: the list still offers 0.
  EXPECT_EQ(Texts(rules.IdCodes(AlertRules::kIdFiveTone)), std::vector<std::string>{"0"});
  // The same rules object is used after these edits, so IdCodes reads the configuration as it is
  // at each call. Entries 7 and 42 then appear by number, in index order.
  state.Config().fiveTone.specialCalls[7].empty = 0;
  state.Config().fiveTone.specialCalls[42].empty = 0;
  EXPECT_EQ(Texts(rules.IdCodes(AlertRules::kIdFiveTone)), (std::vector<std::string>{"7", "42"}));
}

TEST_F(AlertRulesTest, EnablingFollowsModeChannelChoiceAndDetection) {
  struct Row {
    int mode, channelSelect;
    bool autoDetect;
    AlertEnabling expected;
  };
  // Each row gives an alarm mode, a channel choice and an auto-detect flag, and the four enabling
  // flags expected for them.
  const Row rows[] = {
      {0, 0, false, {true, false, true, false}},
      {2, 1, true, {false, true, false, true}},
      {3, 0, false, {false, true, true, false}},
  };
  for (const Row& row : rows) {
    const AlertEnabling e = AlertRules::Enabling(row.mode, row.channelSelect, row.autoDetect);
    // Streaming row.mode labels a failing check with the row it came from.
    EXPECT_EQ(e.alarmTime, row.expected.alarmTime) << row.mode;
    EXPECT_EQ(e.idAndTimes, row.expected.idAndTimes) << row.mode;
    EXPECT_EQ(e.emergencyChannel, row.expected.emergencyChannel) << row.mode;
    EXPECT_EQ(e.loneWorkerTimes, row.expected.loneWorkerTimes) << row.mode;
  }
}

// A new configuration and stored values no list holds, shown and saved.
TEST_F(AlertRulesTest, OutOfRangeValuesShowTheFirstItemOrNone) {
  // Every value written here lies outside what the form's lists hold. The stored 3 for autoDetect
  // reads as false, preAlertTime 255 shows as 1, and loneWorkerTime 4 shows as 5.
  Alert().idCodeType = 1;
  Alert().idCodeNumber = 0;      // M1 is empty
  Alert().emergencyChannel = 2;  // channel 1 was deleted
  Alert().alarmCycle = 0;
  Alert().autoDetect = 3;
  Alert().preAlertTime = 255;
  Alert().loneWorkerTime = 4;
  AlertRules rules(state);
  const AlertForm f = rules.Form();
  EXPECT_EQ(f.idCodeNumber, -1);
  EXPECT_EQ(f.alarmTime, 1);  // stored 0
  EXPECT_EQ(f.emergencyChannel, 0);
  EXPECT_FALSE(f.autoDetect);
  EXPECT_EQ(f.preAlertTime, 1);
  EXPECT_EQ(f.loneWorkerTime, 5);
  // Form changes only its working copy, so the stored autoDetect is still 3 after opening.
  EXPECT_EQ(Alert().autoDetect, 3) << "opening changes only the working copy";

  // Saving the untouched form writes the "no item" code number -1 back as 0 and the false
  // autoDetect as 0. alarmTxTime, which this test never set, comes back as 1.
  rules.Save(f);
  const AlertSettings& s = rules.Settings();
  EXPECT_EQ(s.idCodeNumber, 0);
  EXPECT_EQ(s.alarmTime, 1);
  EXPECT_EQ(s.alarmTxTime, 1);
  EXPECT_EQ(s.emergencyChannel, 0);
  EXPECT_EQ(s.autoDetect, 0);
  EXPECT_EQ(s.preAlertTime, 1);
  EXPECT_EQ(s.loneWorkerTime, 5);
}

TEST_F(AlertRulesTest, SaveStoresTheChosenCodeAndChannel) {
  SetMemoryCode(4, 2);
  AlertRules rules(state);
  AlertForm f = rules.Form();
  f.alarmMode = 2;
  f.idCodeType = AlertRules::kIdDtmf;
  f.idCodeNumber = 4;
  // Stored as 3; the printed rows show this channel as "2".
  f.emergencyChannel = 3;  // shown "2"
  f.alarmTxTime = 255;
  f.alarmCycle = 17;
  rules.Save(f);
  const AlertSettings& s = rules.Settings();
  EXPECT_EQ(s.idCodeNumber, 4);
  EXPECT_EQ(s.emergencyChannel, 3);
  EXPECT_EQ(s.alarmTxTime, 255);
  EXPECT_EQ(s.alarmCycle, 17);
  // A code of the other type's list is not kept.
  f.idCodeType = AlertRules::kIdNone;
  rules.Save(f);
  EXPECT_EQ(rules.Settings().idCodeNumber, 0);

  // Rows gives exactly 13 printed rows: row 7 holds the emergency channel and row 9 is a caption
  // with an empty value.
  const PrintedRows rows = rules.Rows();
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[7].value, "2");  // the emergency channel as the grid numbers it
  EXPECT_EQ(rows[9].value, "");   // the lone-worker frame caption
}

}  // namespace
}  // namespace krv
