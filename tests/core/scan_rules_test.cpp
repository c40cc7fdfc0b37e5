// The scan editor's rules: the revert choices of each priority mode, what is
// shown for values outside the lists, enabling and the save steps.

#include <gtest/gtest.h>

#include "app/language_text.h"
#include "editors/scan_rules.h"
#include "files/new_configuration.h"
#include "model/channel_table.h"
#include "test_support.h"

namespace krv {
namespace {

class ScanRulesTest : public ::testing::Test {
 protected:
  ScanRulesTest() {
    NewConfiguration(state, dialogs);
    state.live.record.channelCount = 0;
    for (int n : {12, 1, 201, 5}) AddChannel(n);  // memory channels 0, 4, 11 and PA
  }
  void AddChannel(int number) {
    state.live.channels[static_cast<std::size_t>(state.live.record.channelCount++)] =
        MakeEmptyChannel(number);
  }
  ScanSettings& Scan() { return state.Config().scan; }

  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

std::vector<int> Values(const ChoiceList& list) {
  std::vector<int> out;
  for (const Choice& c : list.Items()) out.push_back(c.value);
  return out;
}

TEST_F(ScanRulesTest, ListsShowWhatTheRadioTakes) {
  ScanRules rules(state);
  const ScanLists& l = rules.Lists();
  // Channels as the grid numbers them, ascending, storing the number plus one.
  ASSERT_EQ(l.channels.Size(), 3);
  EXPECT_EQ(l.channels.At(0)->text, "0");
  EXPECT_EQ(l.channels.At(0)->value, 1);
  EXPECT_EQ(l.channels.At(2)->text, "11");
  EXPECT_EQ(l.channels.At(2)->value, 12);
  EXPECT_EQ(l.lookBackTime.Size(), 46);
  EXPECT_EQ(l.lookBackTime.At(0)->text, "0.5");
  EXPECT_EQ(l.lookBackTime.At(45)->text, "5.0");
  EXPECT_EQ(l.resumeDelay.At(49)->text, "5.0");
  EXPECT_EQ(l.waitTime.At(0)->text, "50");
  EXPECT_EQ(l.waitTime.At(0)->value, 2);
  EXPECT_EQ(l.waitTime.At(l.waitTime.Size() - 1)->text, "6375");
  const std::string p = LanguageText(state, 2403), t = LanguageText(state, 2433);
  EXPECT_EQ(l.revertMaster.At(2)->text, p + "1");
  EXPECT_EQ(l.revertMaster.At(7)->text, p + "2 + " + t);
  EXPECT_EQ(l.priorityMode.At(3)->text, p + "1 + " + p + "2");
}

TEST_F(ScanRulesTest, RevertChoicesFollowThePriorityMode) {
  struct Row {
    int mode;
    std::vector<int> offered;
    bool priority1, priority2;
  };
  const Row rows[] = {
      {0, {0, 1, 4, 5}, false, false},
      {1, {0, 1, 2, 4, 5, 6}, true, false},
      {2, {0, 1, 3, 4, 5, 7}, false, true},
      {3, {0, 1, 2, 3, 4, 5, 6, 7}, true, true},
  };
  ScanRules rules(state);
  for (const Row& row : rows) {
    EXPECT_EQ(Values(rules.RevertChoices(row.mode)), row.offered) << row.mode;
    const ScanEnabling on = ScanRules::Enabling(1, row.mode);
    EXPECT_TRUE(on.others);
    EXPECT_EQ(on.priority1, row.priority1) << row.mode;
    EXPECT_EQ(on.priority2, row.priority2) << row.mode;
    const ScanEnabling off = ScanRules::Enabling(0, row.mode);
    EXPECT_FALSE(off.others || off.priority1 || off.priority2) << row.mode;
  }
  // A choice still offered is kept; otherwise the first choice.
  EXPECT_EQ(ScanRules::RevertFor(3, 5), 5);
  EXPECT_EQ(ScanRules::RevertFor(0, 2), 0);
}

// Values the lists do not hold: a stored revert choice of 8 or more shows the
// first choice instead of reading past the list; deleted channels show none.
TEST_F(ScanRulesTest, OpeningShowsOutOfRangeValuesAsTheFirstItem) {
  struct Row {
    int revert, priorityMode;
    int revertShown;
  };
  const Row rows[] = {{2, 0, 0}, {2, 1, 2}, {8, 3, 0}, {255, 3, 0}, {7, 3, 7}, {7, 1, 0}};
  for (const Row& row : rows) {
    Scan().revertChannel = static_cast<std::uint8_t>(row.revert);
    Scan().priorityMode = static_cast<std::uint8_t>(row.priorityMode);
    ScanRules rules(state);
    EXPECT_EQ(rules.Shown().revertChannel, row.revertShown) << row.revert;
    EXPECT_FALSE(rules.Rows()[4].value.empty()) << row.revert;
  }
  Scan() = {};
  Scan().priorityMode = 9;
  Scan().lookBackTimeA = 46;
  Scan().rxResumeDelay = 200;
  Scan().scanType = 4;
  Scan().priority1Channel = 3;   // channel 2 is not in use
  Scan().priority2Channel = 12;  // channel 11 is
  Scan().scanEntryTone = 2;
  ScanRules rules(state);
  const ScanSettings shown = rules.Shown();
  EXPECT_EQ(shown.priorityMode, 0);
  EXPECT_EQ(shown.lookBackTimeA, 0);
  EXPECT_EQ(shown.rxResumeDelay, 0);
  EXPECT_EQ(shown.scanType, 0);
  EXPECT_EQ(shown.waitTime, 2);  // a new configuration's 0: the first item, 50 ms
  EXPECT_EQ(shown.priority1Channel, 0);
  EXPECT_EQ(shown.priority2Channel, 12);
  EXPECT_EQ(shown.scanEntryTone, 0);
  EXPECT_EQ(Scan().scanEntryTone, 2) << "opening changes only the working copy";
}

TEST_F(ScanRulesTest, SaveStoresWhatIsShownAndKeepsTheGroups) {
  Scan().priority1Group = 7;
  Scan().priority2Group = 9;
  Scan().priority1Channel = 3;  // deleted channel
  Scan().revertChannel = 2;
  ScanRules rules(state);
  ScanSettings shown = rules.Shown();
  shown.scanEnable = 0;  // scan off: the other values are still saved
  rules.Save(shown);
  const ScanSettings& s = rules.Settings();
  EXPECT_EQ(s.priority1Channel, 0);
  EXPECT_EQ(s.revertChannel, 0);
  EXPECT_EQ(s.waitTime, 2);
  EXPECT_EQ(s.lookBackTimeA, 5);
  EXPECT_EQ(s.priority1Group, 7);
  EXPECT_EQ(s.priority2Group, 9);

  shown.priorityMode = 3;
  shown.revertChannel = 7;
  shown.priority1Channel = 13;  // not in use: stored as none
  rules.Save(shown);
  EXPECT_EQ(rules.Settings().revertChannel, 7);
  EXPECT_EQ(rules.Settings().priority1Channel, 0);
}

}  // namespace
}  // namespace krv
