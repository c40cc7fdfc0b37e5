// The channel editor's rules: filling from a channel, the reactions of the
// lists, the save steps and their messages, and a change to several channels.

#include <gtest/gtest.h>

#include "app/language_text.h"
#include "editors/channel_editor_rules.h"
#include "files/new_configuration.h"
#include "formats/tone_tables.h"
#include "model/channel_table.h"
#include "test_support.h"

namespace krv {
namespace {

class ChannelEditorRulesTest : public ::testing::Test {
 protected:
  ChannelEditorRulesTest() { NewConfiguration(state, dialogs); }

  // Adds (or replaces) a channel with a receive frequency and a plus offset.
  ChannelRecord& Put(int number, const char* rx = "044500000", const char* offset = "000000000",
                     int direction = 0) {
    ChannelRecord c = MakeEmptyChannel(number);
    c.inUse = 1;
    c.rxFrequency = rx;
    c.offset = offset;
    c.offsetDirection = static_cast<std::int16_t>(direction);
    Configuration& live = state.live;
    int i = FindChannelIndex(live, number);
    if (i < 0) i = live.record.channelCount++;
    live.channels[static_cast<std::size_t>(i)] = c;
    return live.channels[static_cast<std::size_t>(i)];
  }
  const ChannelRecord* Find(int number) const {
    const int i = FindChannelIndex(state.live, number);
    return i < 0 ? nullptr : &state.live.channels[static_cast<std::size_t>(i)];
  }
  // OK on the form as the window fills it, after change; the table is updated.
  ChannelSave Ok(int number,
                 const std::function<void(ChannelEditorRules&, ChannelForm&)>& change = {}) {
    ChannelEditorRules rules(state, number, dialogs);
    ChannelForm form = rules.Form();
    if (change) change(rules, form);
    const ChannelSave save = rules.Save(form);
    rules.CommitTo(state.live);
    return save;
  }

  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

TEST_F(ChannelEditorRulesTest, FixedTransmitListOnChannels9To15) {
  // A new channel 10: nothing enabled until a receive frequency is typed,
  // which chooses the first fixed transmit frequency.
  ChannelEditorRules rules(state, 10, dialogs);
  ChannelForm f = rules.Form();
  EXPECT_FALSE(rules.Enabling(f, false).settings);
  EXPECT_TRUE(rules.Enabling(f, false).rxBox);
  f.rxText = "462.55";
  rules.RxEdited(f);
  EXPECT_EQ(f.txText, "462.550");
  EXPECT_TRUE(rules.Enabling(f, true).settings);
  EXPECT_TRUE(rules.Enabling(f, true).scrambler);

  // Channel 12 with 462.55 and 467.550 stores a plus offset of 5 MHz.
  Ok(12, [](ChannelEditorRules& r, ChannelForm& form) {
    form.rxText = "462.55";
    r.RxEdited(form);
    r.FixedTxChosen(form, 8);
  });
  ASSERT_NE(Find(12), nullptr);
  EXPECT_EQ(Find(12)->rxFrequency.Str(), "046255000");
  EXPECT_EQ(Find(12)->offsetDirection, 2);
  EXPECT_EQ(Find(12)->offset.Str(), "000500000");
  EXPECT_EQ(ChannelEditorRules(state, 12, dialogs).Form().fixedTx, 8);
}

// Only channels 9-15 take a transmit frequency from the fixed list; any other
// channel keeps its own, whatever the receive box is filled with.
TEST_F(ChannelEditorRulesTest, OtherChannelsKeepTheirTransmitFrequency) {
  for (int number : {1, 8, 16, 203}) {
    Put(number, "043500000", "000500000", 1);
    ChannelEditorRules rules(state, number, dialogs);
    ChannelForm f = rules.Form();
    EXPECT_EQ(f.txText, "430.00000") << number;
    f.rxText = "435";
    rules.RxEdited(f);
    EXPECT_EQ(f.txText, "430.00000") << number;
    EXPECT_FALSE(rules.Enabling(f, false).rxBox) << number;
    Ok(number);
    EXPECT_EQ(Find(number)->offset.Str(), "000500000") << number;
    EXPECT_EQ(Find(number)->offsetDirection, 1) << number;
  }
}

TEST_F(ChannelEditorRulesTest, ReceiveTextDecidesWhatOkDoes) {
  struct Row {
    const char* trace;
    int number;
    const char* rx;
    ChannelSave::Result result;
    const char* message;  // nullptr: none
    bool entryAfter;
  };
  const std::string outOfBand = LanguageText(state, 2001);
  const Row rows[] = {
      {"empty removes", 12, "", ChannelSave::kDeleted, nullptr, false},
      {"two points keep the window open", 12, "462.55.0", ChannelSave::kStay, outOfBand.c_str(),
       true},
      {"a lone point", 12, ".", ChannelSave::kStay, outOfBand.c_str(), true},
      {"the VFO is never removed", kChannelVFO, "", ChannelSave::kStay, "VFO can't be null!", true},
      {"VFO with no number", kChannelVFO, "1..2", ChannelSave::kStay, outOfBand.c_str(), true},
      {"a frequency writes", 12, "446.1", ChannelSave::kWritten, nullptr, true},
  };
  for (const Row& row : rows) {
    Put(row.number, "046255000");
    dialogs.shown.clear();
    const ChannelSave save =
        Ok(row.number, [&](ChannelEditorRules&, ChannelForm& f) { f.rxText = row.rx; });
    EXPECT_EQ(save.result, row.result) << row.trace;
    EXPECT_EQ(Find(row.number) != nullptr, row.entryAfter) << row.trace;
    if (row.message) {
      ASSERT_EQ(dialogs.Texts().size(), 1u) << row.trace;
      EXPECT_EQ(dialogs.Texts()[0], row.message) << row.trace;
      EXPECT_EQ(save.focus, kFieldRx) << row.trace;
      EXPECT_EQ(Find(row.number)->rxFrequency.Str(), "046255000") << row.trace;
    } else {
      EXPECT_TRUE(dialogs.Texts().empty()) << row.trace;
    }
  }
}

TEST_F(ChannelEditorRulesTest, OutOfBandIsCorrectedWithAWarning) {
  Ok(12, [](ChannelEditorRules& r, ChannelForm& f) {
    f.rxText = "520";
    r.RxEdited(f);
  });
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{LanguageText(state, 2001)});
  EXPECT_EQ(Find(12)->rxFrequency.Str(), "048999500");
}

// A stored signalling the option flags do not offer stays, codes included,
// unless the user changes the option.
TEST_F(ChannelEditorRulesTest, StoredSignallingIsKept) {
  state.optionPresence = {};
  ChannelRecord& c = Put(20);
  c.signalling = 2;
  c.twoToneCode = 7;  // an entry not in use
  c.dtmfCodeIndex = 4;
  c.fiveToneCode = 9;
  ChannelEditorRules rules(state, 20, dialogs);
  EXPECT_GE(rules.Lists().signalling.IndexOfValue(2), 0);
  EXPECT_EQ(rules.Form().signalling, 2);
  EXPECT_EQ(rules.Form().twoToneCode, 7);  // shown as stored
  Ok(20, [](ChannelEditorRules&, ChannelForm& f) { f.name = "RENAMED"; });
  EXPECT_EQ(Find(20)->signalling, 2);
  EXPECT_EQ(Find(20)->twoToneCode, 7);
  EXPECT_EQ(Find(20)->dtmfCodeIndex, 4);
  EXPECT_EQ(Find(20)->fiveToneCode, 9);

  Ok(20, [](ChannelEditorRules& r, ChannelForm& f) { r.SignallingChosen(f, 0); });
  EXPECT_EQ(Find(20)->signalling, 0);
}

TEST_F(ChannelEditorRulesTest, ExtraDisplayKeepsTheValuesOfTheDataModel) {
  const std::pair<int, int> rows[] = {{0, 0}, {2, 2},   {3, 0},  {4, 4},
                                      {7, 7}, {10, 10}, {11, 0}, {-1, 0}};
  for (const auto& [stored, saved] : rows) {
    Put(30).extraDisplay = static_cast<std::int16_t>(stored);
    Ok(30);
    EXPECT_EQ(Find(30)->extraDisplay, saved) << stored;
  }
}

TEST_F(ChannelEditorRulesTest, FillingNormalisesPairsAndFixedPower) {
  ChannelRecord& c = Put(5);
  c.txPower = 0;
  c.reverse = c.talkAround = 1;
  c.dtmfPttId = 2;
  c.fiveTonePttId = 1;
  c.name = "AB";
  c.pttIdCode = "123";
  c.pttIdDecode = 1;
  c.spare99 = 77;
  ChannelEditorRules rules(state, 5, dialogs);
  const ChannelForm f = rules.Form();
  EXPECT_EQ(f.txPower, 2);
  EXPECT_FALSE(rules.Enabling(f, false).power);
  EXPECT_TRUE(f.talkAround);
  EXPECT_FALSE(f.reverse);
  EXPECT_EQ(f.dtmfPttId, 0);
  EXPECT_EQ(f.fiveTonePttId, 1);
  EXPECT_EQ(f.name, "AB");
  Ok(5);
  const ChannelRecord& s = *Find(5);
  EXPECT_EQ(s.txPower, 2);
  EXPECT_EQ(s.reverse, 0);
  EXPECT_EQ(s.talkAround, 1);
  EXPECT_EQ(s.dtmfPttId, 0);
  EXPECT_EQ(s.name.Str(), "AB     ");
  EXPECT_EQ(s.pttIdCode.Str(), "12300");
  EXPECT_EQ(s.pttIdDecode, 1);  // carried fields stay
  EXPECT_EQ(s.spare99, 77);
}

TEST_F(ChannelEditorRulesTest, SquelchModesFollowTonesAndOption) {
  struct Row {
    int rxTone, txTone, option;
    bool reverse;
    std::vector<int> modes;
  };
  const Row rows[] = {
      {0, 0, 0, false, {0}},    {1, 0, 0, false, {0, 1}},
      {0, 0, 2, false, {0, 2}}, {2, 0, 1, false, {0, 1, 2, 3, 4}},
      {1, 0, 0, true, {0}},     {0, 1, 0, true, {0, 1}},
  };
  ChannelEditorRules rules(state, 30, dialogs);
  for (const Row& row : rows) {
    ChannelForm f;
    f.rxToneType = row.rxTone;
    f.txToneType = row.txTone;
    f.signalling = row.option;
    f.reverse = row.reverse;
    std::vector<int> modes;
    const ChoiceList offered = rules.SquelchChoices(f);
    for (const Choice& c : offered.Items()) modes.push_back(c.value);
    EXPECT_EQ(modes, row.modes) << row.rxTone << row.txTone << row.option << row.reverse;
  }
  // Choosing a receive tone moves the squelch off its first mode; a mode no
  // longer offered falls back to the first.
  ChannelForm f = rules.Form();
  rules.RxToneTypeChosen(f, 1);
  EXPECT_EQ(f.squelchMode, 1);
  rules.ReverseChecked(f, true);
  EXPECT_EQ(f.squelchMode, 0);
}

TEST_F(ChannelEditorRulesTest, SignallingCodeListsBelongToTheirOption) {
  state.optionPresence = {};
  state.optionPresence.Has5Tone = 1;
  state.Config().fiveTone.specialCalls[3].empty = 0;
  ChannelEditorRules rules(state, 30, dialogs);
  std::vector<int> options;
  for (const Choice& c : rules.Lists().signalling.Items()) options.push_back(c.value);
  EXPECT_EQ(options, (std::vector<int>{0, 3}));
  ChannelForm f = rules.Form();
  rules.SignallingChosen(f, 3);
  EXPECT_EQ(rules.CodeListOf(3), &rules.Lists().fiveToneCodes);
  EXPECT_EQ(f.fiveToneCode, rules.Lists().fiveToneCodes.Items().front().value);
}

TEST_F(ChannelEditorRulesTest, ReportRowsShowWhatTheWindowShows) {
  ChannelRecord& c = Put(30, "043502500", "000500000", 2);
  c.signalling = 1;
  c.dtmfCodeIndex = 2;
  c.rxToneType = 2;
  c.rxDcsIndex = 5;
  c.name = "CH30";
  c.scanSkip = 1;
  state.optionPresence = {};
  const PrintedRows rows = ChannelEditorRules(state, 30, dialogs).Rows();
  const std::vector<std::string> labels = ChannelReportColumns(state);
  ASSERT_EQ(rows.size(), labels.size());
  auto value = [&](int id) {
    for (const PrintedRow& r : rows)
      if (r.label.rfind(LanguageText(state, id), 0) == 0) return r.value;
    return std::string("?");
  };
  EXPECT_EQ(rows[0].value, "435.02500 MHz");
  EXPECT_EQ(rows[1].value, "440.02500 MHz");
  EXPECT_EQ(value(1103), "CH30");
  EXPECT_EQ(value(1110), "DTMF M3");
  EXPECT_EQ(rows[6].value, "6--" + DcsText(5));
  EXPECT_EQ(value(1111), "ON");
  EXPECT_EQ(ChannelSignallingText(c, "None"), "DTMF M3");
  c.signalling = 2;
  c.twoToneCode = 5;
  EXPECT_EQ(ChannelSignallingText(c, "None"), "2tone 5");
  c.signalling = 3;
  c.fiveToneCode = 7;
  EXPECT_EQ(ChannelSignallingText(c, "None"), "5tone 7");
  c.signalling = 9;
  EXPECT_EQ(ChannelSignallingText(c, "None"), "None");
}

// What the edit of several channels reports agrees with what it stores: a
// power refused on a channel of 1-8 leaves the channel as it was (nothing of
// it changed), and says so.
TEST_F(ChannelEditorRulesTest, EditOfSeveralChannelsReportsWhatItStores) {
  const struct {
    int number;
    int chosen;
    int stored;
    std::vector<std::string> refused, corrected;
  } rows[] = {
      {6, 0, 0, {"TX Power is fixed on channels 0 to 7"}, {}},
      {6, 2, 2, {}, {}},
      {20, 1, 1, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.number) + " " + std::to_string(row.chosen));
    state.live.record.channelCount = 0;
    Put(row.number).txPower = 0;  // High, as a radio may hold it
    ChannelEdit edit;
    edit.txPower = row.chosen;
    const ChannelEditReport report = ApplyChannelEdit(state, state.live, {row.number}, edit);
    EXPECT_EQ(Find(row.number)->txPower, row.stored);
    std::vector<std::string> refused, corrected;
    for (const ChannelEditRefusal& r : report.refused) refused.push_back(r.reason);
    for (const ChannelEditRefusal& r : report.corrected) corrected.push_back(r.reason);
    EXPECT_EQ(refused, row.refused);
    EXPECT_EQ(corrected, row.corrected);
  }
}

TEST_F(ChannelEditorRulesTest, EditOfSeveralChannels) {
  Put(3);                // power fixed
  Put(20, "044500625");  // off the 12.5 kHz grid: stays as stored
  Put(40).name = FixedText<7>::NulEmpty();
  ChannelEdit edit;
  edit.txPower = 0;
  edit.rxToneType = 1;
  edit.rxToneCode = 4;
  edit.scanSkip = true;
  edit.step = 99;  // no band has it
  const ChannelEditReport report = ApplyChannelEdit(state, state.live, {3, 20, 40, 41}, edit);
  EXPECT_EQ(report.changed, 3);
  std::vector<std::pair<int, bool>> refusedPower;
  int stepRefusals = 0;
  for (const ChannelEditRefusal& r : report.refused) {
    if (r.reason == "TX Power is fixed on channels 0 to 7")
      refusedPower.push_back({r.number, true});
    if (r.reason == "Step: not offered for this channel") ++stepRefusals;
  }
  EXPECT_EQ(refusedPower, (std::vector<std::pair<int, bool>>{{3, true}}));
  EXPECT_EQ(stepRefusals, 3);
  EXPECT_EQ(Find(3)->txPower, 2);
  EXPECT_EQ(Find(20)->txPower, 0);
  for (int n : {3, 20, 40}) {
    EXPECT_EQ(Find(n)->rxToneType, 1) << n;
    EXPECT_EQ(Find(n)->rxCtcssIndex, 4) << n;
    EXPECT_EQ(Find(n)->squelchMode, 1) << n;
    EXPECT_EQ(Find(n)->scanSkip, 1) << n;
  }
  // Each changed channel is stored whole as the editor's OK stores it, and
  // the report says what OK stored otherwise than chosen: channel 3 changes,
  // so its power is Low, as the report says.
  EXPECT_EQ(Find(20)->rxFrequency.Str(), "044500625");
  std::vector<std::string> corrected;
  for (const ChannelEditRefusal& c : report.corrected)
    corrected.push_back(ChannelRowName(c.number) + ": " + c.reason);
  EXPECT_EQ(
      corrected,
      (std::vector<std::string>{"2: TX Power set to Low: channels 0 to 7 transmit at low power"}));
  EXPECT_EQ(Find(40)->name, FixedText<7>::NulEmpty());  // reads the same: keeps its bytes
  EXPECT_EQ(Find(41), nullptr);
}

}  // namespace
}  // namespace krv
