#include <gtest/gtest.h>

#include "model/channel_table.h"

namespace krv {
namespace {

ChannelRecord Channel(int number, const char* name = "") {
  ChannelRecord c = MakeEmptyChannel(number);
  c.inUse = 1;
  c.rxFrequency = "044500000";
  c.name = name;
  return c;
}

Configuration Table(std::initializer_list<int> numbers) {
  Configuration config;
  for (int n : numbers)
    config.channels[static_cast<std::size_t>(config.record.channelCount++)] = Channel(n, "X");
  return config;
}

std::vector<int> Numbers(const Configuration& c) {
  std::vector<int> out;
  for (int i = 0; i < c.record.channelCount; ++i)
    out.push_back(c.channels[static_cast<std::size_t>(i)].number);
  return out;
}

TEST(ChannelTable, FindAndDelete) {
  Configuration c = Table({5, 7, 9});
  EXPECT_EQ(FindChannelIndex(c, 7), 1);
  EXPECT_EQ(FindChannelIndex(c, 8), -1);
  EXPECT_TRUE(ChannelHasData(c, 9));
  EXPECT_FALSE(ChannelHasData(c, 1));
  DeleteChannel(c, 5);
  EXPECT_EQ(Numbers(c), (std::vector<int>{7, 9}));
  DeleteChannel(c, 42);
  EXPECT_EQ(Numbers(c), (std::vector<int>{7, 9}));
  // Slots beyond channelCount do not count.
  EXPECT_EQ(FindChannelIndex(c, 9), 1);
  EXPECT_EQ(FindChannelIndex(c, 5), -1);
}

TEST(ChannelTable, EmptyChannelRecord) {
  const ChannelRecord e = MakeEmptyChannel(12);
  EXPECT_EQ(e.number, 12);
  EXPECT_EQ(e.inUse, 0);
  EXPECT_EQ(e.rxFrequency.Str(), "FFFFFFFFF");
  EXPECT_EQ(e.offset.Str(), "000000000");
  EXPECT_EQ(e.name.Str(), "       ");
  EXPECT_EQ(e.pttIdCode.Str(), "00000");
}

TEST(ChannelTable, ClipboardCommands) {
  ProgramState state;
  state.live = Table({2, 3, 203});
  CopyChannel(state, 1, 2);  // another grid: nothing
  EXPECT_EQ(state.clipboard.inUse, 0);

  CopyChannel(state, kChannelGrid, 3);
  ASSERT_EQ(state.clipboard.inUse, 1);
  PasteChannel(state, kChannelGrid, 10);  // no entry 10: appended
  EXPECT_EQ(Numbers(state.live), (std::vector<int>{2, 3, 203, 10}));
  PasteChannel(state, kChannelGrid, 2);  // overwritten in place, number kept
  EXPECT_EQ(Numbers(state.live), (std::vector<int>{2, 3, 203, 10}));

  CutChannel(state, kChannelGrid, 3);
  EXPECT_EQ(Numbers(state.live), (std::vector<int>{2, 203, 10}));
  CopyChannel(state, kChannelGrid, 50);  // nothing there: clipboard empty
  EXPECT_EQ(state.clipboard.inUse, 0);
  PasteChannel(state, kChannelGrid, 2);  // empty clipboard deletes
  EXPECT_EQ(Numbers(state.live), (std::vector<int>{203, 10}));
  PasteChannel(state, 1, 10);
  EXPECT_EQ(Numbers(state.live), (std::vector<int>{203, 10}));
}

TEST(ChannelTable, PasteIntoAFullTableKeepsItWhole) {
  ProgramState state;
  for (int n = 1; n <= kChannelCapacity; ++n)
    state.live.channels[static_cast<std::size_t>(state.live.record.channelCount++)] = Channel(n);
  DeleteChannel(state.live, 100);
  CopyChannel(state, kChannelGrid, 1);
  PasteChannel(state, kChannelGrid, 100);
  EXPECT_EQ(state.live.record.channelCount, kChannelCapacity);
  PasteChannel(state, kChannelGrid, 100);
  EXPECT_EQ(state.live.record.channelCount, kChannelCapacity);
}

TEST(ChannelRefs, PointAtExistingMemoryChannels) {
  struct Case {
    std::initializer_list<int> table;
    std::uint8_t before, after;
  } cases[] = {
      {{3, 7, 203}, 7, 7},      // channel 7 exists
      {{3, 7, 203}, 5, 7},      // gone: the memory channel in the last slot holding one
      {{7, 3, 201}, 5, 3},      // last in slot order, not the highest number
      {{201, 202, 203}, 9, 0},  // no memory channel at all
      {{3, 7}, 0, 0},           // 0 means no channel and stays
  };
  for (const auto& c : cases) {
    Configuration config = Table(c.table);
    config.record.alert.emergencyChannel = c.before;
    config.record.scan.priority1Channel = c.before;
    config.record.scan.priority2Channel = c.before;
    RevalidateChannelRefs(config);
    EXPECT_EQ(config.record.alert.emergencyChannel, c.after) << int(c.before);
    EXPECT_EQ(config.record.scan.priority1Channel, c.after);
    EXPECT_EQ(config.record.scan.priority2Channel, c.after);
  }
}

// The option's current channel holds the number the grid shows (channel
// number - 1), 200 and 201 for PA and PB.
TEST(ChannelRefs, OptionChannelPointsAtAChannelThatExists) {
  struct Case {
    std::initializer_list<int> table;
    std::int16_t before, after;
  } cases[] = {
      {{3, 7, 203}, 6, 6},        // channel "6" exists
      {{3, 7, 203}, 4, 6},        // gone: the memory channel in the last slot holding one
      {{7, 3, 201}, 4, 2},        // last in slot order
      {{3, 201, 202}, 200, 200},  // PA exists
      {{3, 7, 202}, 200, 6},      // PA gone
      {{201, 202, 203}, 8, 0},    // no memory channel at all
      {{3, 7}, 0, 0},             // a new configuration's value stays
      {{3, 7}, 250, 250},         // no channel the option list offers: left alone
  };
  for (const auto& c : cases) {
    Configuration config = Table(c.table);
    config.record.option.optionValues[kOptionChannelValue] = c.before;
    RevalidateChannelRefs(config);
    EXPECT_EQ(config.record.option.optionValues[kOptionChannelValue], c.after) << c.before;
  }
}

TEST(ToneRefs, PointAtEntriesInUse) {
  Configuration config = Table({1, 2, 3, 4});
  for (auto& e : config.record.twoTone.codes) e.empty = 1;
  for (auto& e : config.record.fiveTone.specialCalls) e.empty = 1;
  config.record.twoTone.codes[4].empty = 0;
  config.record.twoTone.codes[9].empty = 0;
  config.record.fiveTone.specialCalls[50].empty = 0;
  auto& ch = config.channels;
  ch[0].signalling = 2, ch[0].twoToneCode = 9;    // in use: kept
  ch[1].signalling = 2, ch[1].twoToneCode = 6;    // first in use
  ch[2].signalling = 3, ch[2].fiveToneCode = 99;  // first in use
  ch[3].signalling = 1, ch[3].twoToneCode = 31;   // not 2-Tone: untouched
  config.record.alert.idCodeType = 2;
  config.record.alert.idCodeNumber = 7;
  RevalidateToneRefs(config, false);
  EXPECT_EQ(ch[0].twoToneCode, 9);
  EXPECT_EQ(ch[1].twoToneCode, 4);
  EXPECT_EQ(ch[2].fiveToneCode, 50);
  EXPECT_EQ(ch[3].twoToneCode, 31);
  EXPECT_EQ(config.record.alert.idCodeNumber, 7);
  RevalidateToneRefs(config, true);
  EXPECT_EQ(config.record.alert.idCodeNumber, 50);
  for (auto& e : config.record.twoTone.codes) e.empty = 1;
  RevalidateToneRefs(config, false);
  EXPECT_EQ(ch[0].twoToneCode, 0);  // nothing in use
}

}  // namespace
}  // namespace krv
