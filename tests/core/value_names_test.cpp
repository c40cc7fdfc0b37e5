// One name per stored value: the tables, and every way in and out that reads
// them (YAML, set, diff, show, the channel CSV columns, the editor's lists and
// the report's channel rows).

#include <gtest/gtest.h>

#include <set>

#include "app/language_text.h"
#include "base/user_dialogs.h"
#include "cli/config_fields.h"
#include "editors/alert_rules.h"
#include "editors/channel_editor_rules.h"
#include "editors/dtmf_rules.h"
#include "editors/scan_rules.h"
#include "exchange/channel_csv.h"
#include "exchange/config_text.h"
#include "formats/value_names.h"
#include "model/channel_table.h"
#include "test_support.h"

namespace krv {
namespace {

TEST(ValueNames, EveryTableNamesEachValueOnce) {
  using namespace value_names;
  // Every table is checked alike. No value or name may appear twice, lookups by name and by value
  // must return that very entry, and each entry needs a text id or a fixed text.
  for (const ValueNames* table :
       {&bandwidth, &offsetDirection, &txPower, &toneType, &signalling, &squelchMode, &pttIdMode,
        &scrambler, &busyLock, &dtmfAniMode, &dtmfPttIdMode, &alertIdCodeType, &alertAlarmMode,
        &scanPriorityMode, &scanType}) {
    std::set<int> values;
    std::set<std::string> names;
    for (const ValueName& v : table->values) {
      SCOPED_TRACE(std::string(table->field) + " " + v.name);
      EXPECT_TRUE(values.insert(v.value).second);
      EXPECT_TRUE(names.insert(v.name).second);
      EXPECT_EQ(FindName(*table, v.name), &v);
      EXPECT_EQ(FindValue(*table, v.value), &v);
      EXPECT_TRUE(v.textId != 0 || v.shown != nullptr);
    }
  }
  // A value without a name comes out as its number, so txPower 7 gives "7".
  EXPECT_EQ(NameOrNumber(value_names::txPower, 7), "7");
  EXPECT_EQ(FindName(value_names::squelchMode, "CARRIER")->value, 0);
}

Configuration Named() {
  Configuration c{};
  c.record.bandCode = 49;
  c.record.channelCount = 2;
  for (int i = 0; i < 2; ++i) {
    ChannelRecord& ch = c.channels[static_cast<std::size_t>(i)];
    // The channels are numbered 20 and 21, and the paths and keys below use these numbers.
    ch = MakeEmptyChannel(20 + i);
    ch.inUse = 1;
    ch.rxFrequency = "044600625";
  }
  // Channel 0 holds values that have names. Channel 1 holds txPower 9 and squelchMode -2, which
  // have none.
  c.channels[0].txPower = 0;
  c.channels[0].squelchMode = 1;
  c.channels[0].scrambler = 1;
  c.channels[0].bandwidth = 2;
  c.channels[0].busyLock = 1;
  c.channels[0].dtmfPttId = 3;
  c.channels[1].txPower = 9;  // no name
  c.channels[1].squelchMode = -2;
  c.record.dtmf.pttIdMode = 2;
  c.record.alert.idCodeType = 7;
  return c;
}

TEST(ValueNames, TextWritesNamesAndNumbersWithoutOneAndReadsBothBack) {
  const Configuration c = Named();
  const std::string text = ConfigurationText(c);
  // Named values are written as names and unnamed ones as plain numbers, and each channel is keyed
  // by its number.
  for (const char* line :
       {"\n  20:\n", "    txPower: high\n", "    squelchMode: tone\n", "    scrambler: on\n",
        "    bandwidth: 12.5kHz\n", "    busyLock: repeater\n", "    dtmfPttId: both\n",
        "    txPower: 9\n", "    squelchMode: -2\n", "  pttIdMode: end\n", "  idCodeType: 7\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  Configuration back{};
  // An empty problem list means every line, named or numeric, was read back.
  ASSERT_TRUE(ReadConfigurationText(text, back).empty());
  EXPECT_EQ(back.channels[1], c.channels[1]);
  EXPECT_EQ(back.channels[0], c.channels[0]);
  EXPECT_EQ(back.record.alert, c.record.alert);
  // No differences means the text lost nothing on the way out and back.
  EXPECT_TRUE(ConfigurationDifferences(c, back).empty());
}

TEST(ValueNames, NumericTextsOfTheFormerVersionStillImport) {
  const Configuration c = Named();
  std::string text = ConfigurationText(c);
  struct Swap {
    const char* named;
    const char* numeric;
  } swaps[] = {{"txPower: high\n", "txPower: 0\n"},
               {"squelchMode: tone\n", "squelchMode: 1\n"},
               {"scrambler: on\n", "scrambler: 1\n"},
               {"dtmfPttId: both\n", "dtmfPttId: 3\n"},
               {"bandwidth: 12.5kHz\n", "bandwidth: !raw 2\n"},
               {"busyLock: repeater\n", "busyLock: Repeater\n"},
               {"pttIdMode: end\n", "pttIdMode: 2\n"}};
  // Each swap rewrites only the first occurrence of its line. Bare numbers, a !raw tag and a
  // capitalised name must all still import.
  for (const Swap& s : swaps) {
    const auto at = text.find(s.named);
    ASSERT_NE(at, std::string::npos) << s.named;
    text.replace(at, std::string(s.named).size(), s.numeric);
  }
  Configuration back{};
  const auto problems = ReadConfigurationText(text, back);
  // The streamed message is evaluated only when the assertion fails, so problems.front() is
  // reached only when the list is not empty.
  ASSERT_TRUE(problems.empty()) << DescribeProblem(problems.front());
  EXPECT_EQ(back.channels[0], c.channels[0]);
  EXPECT_EQ(back.record.dtmf, c.record.dtmf);
}

TEST(ValueNames, SetTakesNamesAndNumbersDiffAndShowName) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  state.live = Named();
  const Configuration before = state.live;
  struct Case {
    const char* path;
    const char* value;
    int stored;  // -1000: refused
  } cases[] = {
      {"channels.20.txPower", "low", 2},        {"channels.20.txPower", "Middle", 1},
      {"channels.20.txPower", "0", 0},          {"channels.20.squelchMode", "toneOrSignalling", 4},
      {"channels.20.txPower", "strong", -1000},
  };
  // Each case edits its own copy of the configuration, so earlier cases leave no trace.
  for (const Case& c : cases) {
    Configuration work = before;
    const auto problems = SetConfigurationValue(work, c.path, c.value);
    // A refused name yields one problem whose message lists the allowed names. "Middle" is
    // accepted although the list reads "middle", so letter case does not matter.
    if (c.stored == -1000) {
      ASSERT_EQ(problems.size(), 1u) << c.value;
      EXPECT_NE(problems[0].message.find("is none of high, middle, low"), std::string::npos)
          << problems[0].message;
      continue;
    }
    ASSERT_TRUE(problems.empty()) << c.value << ": " << DescribeProblem(problems.front());
    const ChannelRecord& ch = work.channels[0];
    // The path tells which field the case set.
    EXPECT_EQ(
        std::string(c.path).find("squelch") != std::string::npos ? ch.squelchMode : ch.txPower,
        c.stored)
        << c.value;
  }
  Configuration lower = before;
  lower.channels[0].txPower = 2;
  // The diff names both sides: high before and low after.
  EXPECT_EQ(ConfigurationDifferences(before, lower),
            std::vector<std::string>{"channels.20.txPower: high -> low"});

  // The show text also uses names, and prints unnamed values and the channel number as numbers.
  const std::string shown = ConfigurationAsText(state);
  for (const char* line : {"ChannelTable[0].txPower = high\n", "ChannelTable[1].txPower = 9\n",
                           "ChannelTable[0].squelchMode = tone\n", "DtmfSettings.pttIdMode = end\n",
                           "AlertSettings.idCodeType = 7\n", "ChannelTable[0].number = 20\n"})
    EXPECT_NE(shown.find(line), std::string::npos) << line;
  // The channel CSV columns read the same table.
  EXPECT_EQ(ChannelFieldText(state.live.channels[0], "txPower", 49), "high");
  EXPECT_EQ(ChannelFieldText(state.live.channels[1], "txPower", 49), "9");
}

TEST(ValueNames, ReportRowsShowWhatIsStoredInTheEditorsTexts) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  Configuration& c = state.live;
  c.record.channelCount = 0;
  // Each call appends at the next slot and raises channelCount, so the four channels land in slots
  // 0 to 3.
  const auto add = [&](int number, int txPower) {
    ChannelRecord ch = MakeEmptyChannel(number);
    ch.inUse = 1;
    ch.rxFrequency = "044610000";
    ch.txPower = static_cast<std::int16_t>(txPower);
    c.channels[static_cast<std::size_t>(c.record.channelCount++)] = ch;
  };
  add(1, 0);   // channels 1-8: the editor's OK would make it Low
  add(9, 0);   // channels 9-15: the editor's OK would pick a fixed transmit frequency
  add(30, 5);  // a level without a name
  add(31, 1);
  SilentDialogs dialogs;
  // One set of lists serves every channel. It lives outside the loop, so it outlasts every rules
  // object that gets its address.
  const ChannelLists lists = ChannelEditorRules::BaseLists(state);
  struct Case {
    int number;
    const char* tx;
    const char* power;
  } cases[] = {{1, "446.10000 MHz", "High"},
               {9, "446.10000 MHz", "High"},
               {30, "446.10000 MHz", "5"},
               {31, "446.10000 MHz", "Middle"}};
  for (const Case& k : cases) {
    const PrintedRows rows = ChannelEditorRules(state, k.number, dialogs, &lists).Rows();
    ASSERT_GT(rows.size(), 5u);
    // Row 1 shows the transmit frequency and row 5 the power, both as stored: 0 is High, 1 is
    // Middle, and the unnamed 5 prints as 5.
    EXPECT_EQ(rows[1].value, k.tx) << k.number;
    EXPECT_EQ(rows[5].value, k.power) << k.number;
  }
}

TEST(ValueNames, SettingsRowsShowStoredValuesNotTheWindowsFirstItem) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  ScanSettings& scan = state.live.record.scan;
  AlertSettings& alert = state.live.record.alert;
  scan.lookBackTimeA = 200;  // no item stands for it
  scan.rxResumeDelay = 3;
  alert.alarmMode = 3;
  alert.alarmCycle = 0;
  alert.preAlertTime = 0;  // the list starts at 1
  const PrintedRows scanRows = ScanRules(state).Rows();
  // A value with no list item prints as its number rather than as the list's first item.
  EXPECT_EQ(scanRows[5].value, "200");
  EXPECT_EQ(scanRows[7].value, ScanRules(state).Lists().resumeDelay.TextOfValue(3));
  const PrintedRows alertRows = AlertRules(state).Rows();
  // Alarm mode 3 prints as the language text with id 2633.
  EXPECT_EQ(alertRows[0].value, LanguageText(state, 2633));
  // The next-to-last row prints 0, although the list starts at 1.
  EXPECT_EQ(alertRows[alertRows.size() - 2].value, "0");
  DtmfSettings& dtmf = state.live.record.dtmf;
  dtmf.aniMode = 5;       // the window would show Off
  dtmf.preSendDelay = 0;  // the list starts at 1
  dtmf.pttIdMode = 2;
  const PrintedRows dtmfRows = DtmfRules(state).Rows();
  // ANI mode 5 prints as 5, and the pre-send delay of 0 prints as 0 in row 7.
  EXPECT_EQ(dtmfRows[0].value, "5");
  EXPECT_EQ(dtmfRows[7].value, "0");
}

}  // namespace
}  // namespace krv
