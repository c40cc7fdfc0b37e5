// Inserting, duplicating and moving memory channels: the entries and every
// channel reference of the settings follow their channel.

#include <gtest/gtest.h>

#include <functional>

#include "model/channel_moves.h"
#include "model/channel_table.h"

namespace krv {
namespace {

Configuration Table(std::initializer_list<int> numbers) {
  Configuration config;
  for (int n : numbers) {
    ChannelRecord c = MakeEmptyChannel(n);
    c.inUse = 1;
    c.rxFrequency = "044500000";
    c.name = "N" + std::to_string(n);
    config.channels[static_cast<std::size_t>(config.record.channelCount++)] = c;
  }
  return config;
}

// number:name of each slot, in slot order.
std::string Entries(const Configuration& c) {
  std::string out;
  for (int i = 0; i < c.record.channelCount; ++i) {
    const ChannelRecord& r = c.channels[static_cast<std::size_t>(i)];
    out += (i ? " " : "") + std::to_string(r.number) + ":" + r.name.Stripped();
  }
  return out;
}

// scan priority 1, priority 2, emergency (channel numbers), option channel (as shown).
std::string Refs(const Configuration& c) {
  return std::to_string(c.record.scan.priority1Channel) + " " +
         std::to_string(c.record.scan.priority2Channel) + " " +
         std::to_string(c.record.alert.emergencyChannel) + " " +
         std::to_string(c.record.option.optionValues[2]);
}

// A move and what it leaves: whether it was done, the entries and the references.
struct Row {
  const char* trace;
  std::function<bool(Configuration&)> op;
  bool done;
  const char* entries;
  const char* refs;
};

TEST(ChannelMoves, EntriesAndReferencesFollowTheirChannel) {
  const Row rows[] = {
      {"insert before 5", [](Configuration& c) { return InsertChannel(c, 5); }, true,
       "3:N3 6:N5 7:N6 201:N201", "3 6 7 5"},
      {"insert after the last", [](Configuration& c) { return InsertChannel(c, 7); }, true,
       "3:N3 5:N5 6:N6 201:N201", "3 5 6 4"},
      {"duplicate 5", [](Configuration& c) { return DuplicateChannel(c, 5); }, true,
       "3:N3 5:N5 7:N6 201:N201 6:N5", "3 5 7 4"},
      {"duplicate an empty channel", [](Configuration& c) { return DuplicateChannel(c, 4); }, false,
       "3:N3 5:N5 6:N6 201:N201", "3 5 6 4"},
      {"move 5 up", [](Configuration& c) { return MoveChannel(c, 5, -1); }, true,
       "3:N3 4:N5 6:N6 201:N201", "3 4 6 3"},
      {"move 5 down onto 6", [](Configuration& c) { return MoveChannel(c, 5, 1); }, true,
       "3:N3 6:N5 5:N6 201:N201", "3 6 5 5"},
      {"move the first memory channel up", [](Configuration& c) { return MoveChannel(c, 1, -1); },
       false, "3:N3 5:N5 6:N6 201:N201", "3 5 6 4"},
      {"PA does not move", [](Configuration& c) { return MoveChannel(c, 201, -1); }, false,
       "3:N3 5:N5 6:N6 201:N201", "3 5 6 4"},
  };
  for (const Row& row : rows) {
    Configuration c = Table({3, 5, 6, 201});
    c.record.scan.priority1Channel = 3;
    c.record.scan.priority2Channel = 5;
    c.record.alert.emergencyChannel = 6;
    c.record.option.optionValues[2] = 4;  // the grid's "4": channel number 5
    EXPECT_EQ(row.op(c), row.done) << row.trace;
    EXPECT_EQ(Entries(c), row.entries) << row.trace;
    EXPECT_EQ(Refs(c), row.refs) << row.trace;
  }
}

TEST(ChannelMoves, OptionChannelPaAndPbStay) {
  for (const std::int16_t pa : {200, 201}) {
    Configuration c = Table({3, 5, 201, 202});
    c.record.option.optionValues[2] = pa;
    EXPECT_TRUE(InsertChannel(c, 1));
    EXPECT_EQ(c.record.option.optionValues[2], pa);
  }
}

TEST(ChannelMoves, TheLastMemoryChannelHasNowhereToGo) {
  Configuration c = Table({1, 200});
  EXPECT_FALSE(InsertChannel(c, 1));
  EXPECT_FALSE(DuplicateChannel(c, 1));
  EXPECT_FALSE(DuplicateChannel(c, 200));
  EXPECT_EQ(Entries(c), "1:N1 200:N200");
  EXPECT_TRUE(MoveChannel(c, 200, -1));
  EXPECT_EQ(Entries(c), "1:N1 199:N200");
}

// Within the rows the grid shows ("1" to "30", numbers 2-31) no channel is
// pushed out: what would go past "30" or onto "0" is refused, the channels
// past the span stay where they are, and a reference to a number without a
// channel stays where it was.
TEST(ChannelMoves, ShownChannelsKeepTheirChannels) {
  const ChannelSpan shown = kShownChannels;
  // Slots: 2, 30, 40; priority 1 on 30, priority 2 on the free 29, emergency
  // on 40, the option's channel the free "198" (number 199).
  const Row rows[] = {
      {"insert at 2", [&](Configuration& c) { return InsertChannel(c, 2, shown); }, true,
       "3:N2 31:N30 40:N40", "31 29 40 198"},
      {"insert with 31 in use",
       [&](Configuration& c) { return InsertChannel(c, 30, shown) && InsertChannel(c, 2, shown); },
       false, "2:N2 31:N30 40:N40", "31 29 40 198"},
      {"duplicate 30", [&](Configuration& c) { return DuplicateChannel(c, 30, shown); }, true,
       "2:N2 30:N30 40:N40 31:N30", "30 29 40 198"},
      {"duplicate 31", [&](Configuration& c) { return DuplicateChannel(c, 31, shown); }, false,
       "2:N2 30:N30 40:N40", "30 29 40 198"},
      {"move 30 down", [&](Configuration& c) { return MoveChannel(c, 30, 1, shown); }, true,
       "2:N2 31:N30 40:N40", "31 29 40 198"},
      {"move 31 down",
       [&](Configuration& c) {
         return MoveChannel(c, 30, 1, shown) && MoveChannel(c, 31, 1, shown);
       },
       false, "2:N2 31:N30 40:N40", "31 29 40 198"},
      {"move 2 up onto the hidden 1",
       [&](Configuration& c) { return MoveChannel(c, 2, -1, shown); }, false, "2:N2 30:N30 40:N40",
       "30 29 40 198"},
      {"insert past the shown rows", [&](Configuration& c) { return InsertChannel(c, 32, shown); },
       false, "2:N2 30:N30 40:N40", "30 29 40 198"},
      {"insert over all memory channels", [](Configuration& c) { return InsertChannel(c, 2); },
       true, "3:N2 31:N30 41:N40", "31 29 41 198"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trace);
    Configuration c = Table({2, 30, 40});
    c.record.scan.priority1Channel = 30;
    c.record.scan.priority2Channel = 29;
    c.record.alert.emergencyChannel = 40;
    c.record.option.optionValues[2] = 198;
    EXPECT_EQ(row.op(c), row.done);
    EXPECT_EQ(Entries(c), row.entries);
    // A failed first step of a two-step row leaves the references as they were.
    if (row.done) {
      EXPECT_EQ(Refs(c), row.refs);
    }
  }
}

TEST(ChannelMoves, SeveralChannelsPasteWithinTheShownRows) {
  const struct {
    int number;
    bool fits;
  } rows[] = {{27, true}, {28, true}, {29, true}, {30, false}, {31, false}, {1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    Configuration c = Table({3, 5, 6});
    const std::vector<ChannelClipboard> copies = CopyChannels(c, {3, 5, 6});
    EXPECT_EQ(PlanChannelPaste(c, row.number, copies.size(), kShownChannels).fits, row.fits);
    EXPECT_EQ(PasteChannels(c, row.number, copies, kShownChannels), row.fits);
    EXPECT_EQ(ChannelsBeyondRadioRange(c), std::vector<int>{});
    EXPECT_EQ(c.record.channelCount, row.fits ? 6 : 3);
  }
}

// Sorting the rows the grid shows, in a file holding channels 1-31: the hidden
// channel 1 stays, and every channel stays on a shown row.
TEST(ChannelMoves, SortOfTheShownRowsLeavesTheHiddenOnes) {
  std::vector<int> numbers;
  for (int n = 1; n <= 31; ++n) numbers.push_back(n);
  numbers.push_back(40);
  Configuration c;
  for (int n : numbers) {
    ChannelRecord ch = MakeEmptyChannel(n);
    ch.inUse = 1;
    // Descending frequencies: sorting reverses the order.
    ch.rxFrequency = "0" + std::to_string(45000000 - n * 1000);
    ch.name = "N" + std::to_string(n);
    c.channels[static_cast<std::size_t>(c.record.channelCount++)] = ch;
  }
  ASSERT_TRUE(SortChannels(c, ChannelNumbers(kShownChannels), ChannelSortKey::RxFrequency));
  const auto nameOf = [&c](int number) {
    return c.channels[static_cast<std::size_t>(FindChannelIndex(c, number))].name.Stripped();
  };
  EXPECT_EQ(nameOf(1), "N1");
  EXPECT_EQ(nameOf(2), "N31");
  EXPECT_EQ(nameOf(31), "N2");
  EXPECT_EQ(nameOf(40), "N40");
  EXPECT_EQ(ChannelsBeyondRadioRange(c), std::vector<int>{40});
}

// Several copied channels go onto consecutive channels from the one pasted on.
TEST(ChannelMoves, SeveralChannelsPasteOntoConsecutiveChannels) {
  struct Row {
    const char* trace;
    int number;
    bool fits;
    int inUse;
    const char* entries;
    const char* refs;
  };
  // Copied: channels 3, 4 (no channel) and 5.
  const Row rows[] = {
      {"onto free channels", 20, true, 0, "3:N3 5:N5 6:N6 201:N201 20:N3 22:N5", "3 5 6 5"},
      {"over channels in use", 5, true, 2, "3:N3 5:N3 201:N201 7:N5", "3 5 7 6"},
      {"up to the last memory channel", 198, true, 0, "3:N3 5:N5 6:N6 201:N201 198:N3 200:N5",
       "3 5 6 5"},
      {"past the last memory channel", 199, false, 0, "3:N3 5:N5 6:N6 201:N201", "3 5 6 5"},
      {"onto PA", 201, false, 0, "3:N3 5:N5 6:N6 201:N201", "3 5 6 5"},
  };
  for (const Row& row : rows) {
    Configuration c = Table({3, 5, 6, 201});
    c.record.scan.priority1Channel = 3;
    c.record.scan.priority2Channel = 5;
    c.record.alert.emergencyChannel = 6;
    c.record.option.optionValues[2] = 5;  // the grid's "5": channel number 6
    const std::vector<ChannelClipboard> copies = CopyChannels(c, {3, 4, 5});
    const ChannelPastePlan plan = PlanChannelPaste(c, row.number, copies.size());
    EXPECT_EQ(plan.fits, row.fits) << row.trace;
    EXPECT_EQ(plan.inUse, row.inUse) << row.trace;
    EXPECT_EQ(PasteChannels(c, row.number, copies), row.fits) << row.trace;
    EXPECT_EQ(Entries(c), row.entries) << row.trace;
    EXPECT_EQ(Refs(c), row.refs) << row.trace;
  }
}

// Sorting reorders the channels over the numbers of the set that hold one;
// free numbers stay free, references follow their channel.
TEST(ChannelMoves, SortOverTheNumbersGiven) {
  struct Row {
    const char* trace;
    std::vector<int> numbers;
    ChannelSortKey key;
    bool done;
    const char* entries;
    const char* refs;
  };
  const std::vector<int> all = [] {
    std::vector<int> n;
    for (int i = 1; i <= kMemoryChannelCount; ++i) n.push_back(i);
    return n;
  }();
  // Slots: 3 "delta" 446.1, 5 "" 445.5, 6 "Alpha" 445.5, 8 "bravo" none, 201 PA;
  // the option's channel is the grid's "7" (channel number 8).
  const Row rows[] = {
      {"all by frequency", all, ChannelSortKey::RxFrequency, true,
       "6:delta 5: 3:Alpha 8:bravo 201:N201", "6 5 3 7"},
      {"all by name", all, ChannelSortKey::Name, true, "6:delta 8: 3:Alpha 5:bravo 201:N201",
       "6 8 3 4"},
      {"selected 5-8 by name",
       {5, 6, 7, 8},
       ChannelSortKey::Name,
       true,
       "3:delta 8: 5:Alpha 6:bravo 201:N201",
       "3 8 5 5"},
      {"already in order",
       {6, 8},
       ChannelSortKey::RxFrequency,
       false,
       "3:delta 5: 6:Alpha 8:bravo 201:N201",
       "3 5 6 7"},
      {"PA and free numbers alone",
       {4, 201},
       ChannelSortKey::Name,
       false,
       "3:delta 5: 6:Alpha 8:bravo 201:N201",
       "3 5 6 7"},
  };
  for (const Row& row : rows) {
    Configuration c = Table({3, 5, 6, 8, 201});
    const char* names[] = {"delta", "", "Alpha", "bravo"};
    const char* rx[] = {"044610000", "044550000", "044550000", "FFFFFFFFF"};
    for (std::size_t i = 0; i < 4; ++i) {
      c.channels[i].name = names[i];
      c.channels[i].rxFrequency = rx[i];
    }
    c.record.scan.priority1Channel = 3;
    c.record.scan.priority2Channel = 5;
    c.record.alert.emergencyChannel = 6;
    c.record.option.optionValues[2] = 7;
    EXPECT_EQ(SortChannels(c, row.numbers, row.key), row.done) << row.trace;
    EXPECT_EQ(Entries(c), row.entries) << row.trace;
    EXPECT_EQ(Refs(c), row.refs) << row.trace;
  }
}

}  // namespace
}  // namespace krv
