// The option editor's rules: the display-mode rule, the current-channel list,
// values beyond their lists, the message boxes and the password.

#include <gtest/gtest.h>

#include "app/language_text.h"
#include "editors/option_rules.h"
#include "files/new_configuration.h"
#include "model/channel_table.h"
#include "test_support.h"

namespace krv {
namespace {

// Each test starts from a new configuration with an empty channel table, which AddChannels then
// fills.
class OptionRulesTest : public ::testing::Test {
 protected:
  OptionRulesTest() {
    NewConfiguration(state, dialogs);
    state.live.record.channelCount = 0;
  }
  // Appends each channel at index channelCount and raises the count, so the channels keep the
  // order given.
  void AddChannels(std::initializer_list<int> numbers) {
    for (int n : numbers)
      state.live.channels[static_cast<std::size_t>(state.live.record.channelCount++)] =
          MakeEmptyChannel(n);
  }
  // Gives write access to one option value of the live configuration, by index.
  std::int16_t& Value(int i) {
    return state.Config().option.optionValues[static_cast<std::size_t>(i)];
  }

  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

// Picking an entry of the display list, the one shown included, sets the work
// mode and the power-on display.
TEST_F(OptionRulesTest, DisplayListSetsWorkModeAndPowerOnDisplay) {
  struct Row {
    int picked;
    int workMode, displayExtra;
    bool workModeEnabled;
  };
  // Picking entry 1 sets work mode 1 and power-on display 1 and disables the work-mode choice.
  // Picking entry 2 sets work mode 1 and display 0 and enables it.
  const Row rows[] = {{1, 1, 1, false}, {2, 1, 0, true}};
  for (const Row& row : rows) {
    Value(0) = 0;  // a new configuration: frequency, no entry of its own
    Value(5) = 1;
    OptionRules rules(state);
    EXPECT_EQ(rules.ShownValue(0), 1) << "the first entry is shown";
    EXPECT_EQ(rules.ListValue(0), 0) << "and the value stays until a pick";
    rules.Pick(0, row.picked);
    EXPECT_EQ(rules.ListValue(0), row.picked);
    EXPECT_EQ(rules.ListValue(1), row.workMode) << row.picked;
    EXPECT_EQ(rules.ListValue(18), row.displayExtra) << row.picked;
    EXPECT_EQ(rules.WorkModeEnabled(), row.workModeEnabled) << row.picked;
  }
}

TEST_F(OptionRulesTest, CurrentChannelList) {
  struct Row {
    std::vector<int> channels;
    int stored;
    std::string shown;
  };
  // With channels 201-203, stored 200 shows PA. Stored 12 shows "12" while channel 13 exists. An
  // empty table shows "0".
  const std::vector<Row> rows = {
      {{}, 0, "0"},
      {{13, 1, 201, 202, 203}, 200, "PA"},
      {{13, 1, 201, 202}, 12, "12"},
      {{13, 1, 202}, 200, "0"},  // PA not in use: the first entry
  };
  for (const Row& row : rows) {
    state.live.record.channelCount = 0;
    for (int n : row.channels) AddChannels({n});
    Value(2) = static_cast<std::int16_t>(row.stored);
    OptionRules rules(state);
    const ChoiceList& list = rules.List(OptionRules::kChannelList);
    EXPECT_EQ(list.TextOfValue(rules.ShownValue(2)), row.shown) << row.stored;
  }
  // After the loop the table holds channels 13, 1 and 202. PB has value 201 and "12" has value 12,
  // each one below its channel number.
  OptionRules rules(state);
  const ChoiceList& list = rules.List(OptionRules::kChannelList);
  EXPECT_EQ(list.At(list.IndexOfText("PB"))->value, 201);
  EXPECT_EQ(list.At(list.IndexOfText("12"))->value, 12);
}

// Rows and values are numbered apart: row 10 edits value 9, row 7 edits extra 3, check 6 edits
// extra 2 and check 0 reads value 15. A value outside its list shows the first item but is kept
// until a pick replaces it.
TEST_F(OptionRulesTest, ValuesBeyondTheirListAreKeptUntilPicked) {
  Value(9) = 7;
  Value(15) = 1;
  state.Config().optionExtra[3] = 9;
  OptionRules rules(state);
  EXPECT_EQ(rules.ShownValue(10), 0);
  EXPECT_EQ(rules.ListValue(10), 7);
  EXPECT_EQ(rules.ShownValue(7), 0);
  EXPECT_TRUE(rules.CheckValue(0));
  rules.Pick(10, 3);
  rules.Pick(7, 4);
  rules.SetCheck(6, true);
  EXPECT_EQ(rules.Work().option.optionValues[9], 3);
  EXPECT_EQ(rules.Work().extra[3], 4);
  EXPECT_EQ(rules.Work().extra[2], 1);
  // A value up to 255 never reads past a list in the printed rows, and is
  // printed as stored (the window would show its list's first item).
  for (int i = 0; i < 23; ++i) Value(i) = 255;
  // With every value at 255 there are 17 printed rows, and row 1 prints the stored number, not a
  // list text.
  const PrintedRows rows = OptionRules(state).Rows();
  EXPECT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[1].value, "255");
}

// The box rule turns lowercase into uppercase and rejects backslash and space. Empty boxes become
// spaces in the message, and spaces or NUL in the message become empty boxes.
TEST_F(OptionRulesTest, MessageBoxesAndPassword) {
  EXPECT_EQ(ApplyTextFieldRule(OptionRules::MessageBoxRule(), "a"), "A");
  EXPECT_EQ(ApplyTextFieldRule(OptionRules::MessageBoxRule(), "\\"), "");
  EXPECT_EQ(ApplyTextFieldRule(OptionRules::MessageBoxRule(), " "), "");
  EXPECT_EQ(OptionRules::MessageFromBoxes({"A", "1", "B", "", "", "", ""}).Str(), "A1B    ");
  state.Config().option.powerOnMessage = FixedText<7>(std::string("AB C\0  ", 7));
  EXPECT_EQ(OptionRules(state).Boxes(), (MessageBoxes{"A", "B", "", "C", "", "", ""}));

  struct Row {
    const char* typed;
    std::string stored;
  };
  // A typed password shorter than six characters is stored with a NUL after it and spaces to the
  // end.
  const Row rows[] = {
      {"1234", std::string("1234\0 ", 6)}, {"123456", "123456"}, {"", std::string("\0     ", 6)}};
  for (const Row& row : rows)
    EXPECT_EQ(OptionRules::StoredPassword(row.typed).Str(), row.stored) << row.typed;

  OptionRules rules(state);
  // The flag argument false stores powerOnPasswordEnabled as 0 whatever the stored password is.
  rules.Save({"W", "", "", "", "", "", "7"}, false, "4321");
  EXPECT_EQ(rules.Work().option.powerOnMessage.Str(), "W     7");
  EXPECT_EQ(rules.Work().option.powerOnPassword.Str(), std::string("4321\0 ", 6));
  EXPECT_EQ(rules.Work().option.powerOnPasswordEnabled, 0);
}

}  // namespace
}  // namespace krv
