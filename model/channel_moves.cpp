/*
 * Reorders, inserts, duplicates, swaps, copies and pastes memory channels by changing the number
 * field of entries, never their slots. Each move builds a mapping from old to new numbers and
 * hands it to Renumber. Renumber applies the mapping to every entry and to each settings reference
 * that pointed at a channel in use before the change. Sorting compares display names and stored
 * receive frequency texts through ComesFirst. Pasting first asks PlanChannelPaste whether the span
 * and the table's capacity allow it. Then it overwrites, appends or deletes per copy and
 * revalidates the references.
 */
#include "model/channel_moves.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "model/channel_table.h"

namespace krv {
namespace {

// Applies renumber (old number -> new number) to every entry and to every
// channel reference of the settings that names a channel in use; a reference
// to a number without one stays where it was.
template <class Fn>
void Renumber(Configuration& config, Fn renumber) {
  // The copy keeps the old numbering; judging references after the entries were renumbered would
  // test the new numbers instead.
  const Configuration before = config;
  for (int i = 0; i < config.record.channelCount && i < kChannelCapacity; ++i) {
    ChannelRecord& c = config.channels[static_cast<std::size_t>(i)];
    c.number = static_cast<std::int16_t>(renumber(c.number));
  }
  // The references, to the channels as they were numbered.
  auto follows = [&before](int number) {
    return IsMemoryChannel(number) && ChannelHasData(before, number);
  };
  auto byte = [&](std::uint8_t& v) {
    if (follows(v)) v = static_cast<std::uint8_t>(renumber(v));
  };
  byte(config.record.scan.priority1Channel);
  byte(config.record.scan.priority2Channel);
  byte(config.record.alert.emergencyChannel);
  std::int16_t& option = config.record.option.optionValues[kOptionChannelValue];
  // The option holds the grid's number (channel number minus one), so it is converted up, mapped
  // and converted back: option 4 names channel 5, and if channel 5 becomes 6 the option becomes 5.
  if (follows(option + 1)) option = static_cast<std::int16_t>(renumber(option + 1) - 1);
}

// Names compared as the radio's display shows them, case aside.
std::string SortName(const ChannelRecord& c) {
  std::string name = c.name.Stripped();
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

// Stored frequencies are nine digits ("FFFFFFFFF" for none), so their texts
// sort as their values do, and none after every frequency.
std::string SortFrequency(const ChannelRecord& c) {
  return c.rxFrequency.Str();
}

bool ComesFirst(const ChannelRecord& a, const ChannelRecord& b, ChannelSortKey key) {
  const std::string nameA = SortName(a), nameB = SortName(b);
  const std::string rxA = SortFrequency(a), rxB = SortFrequency(b);
  if (key == ChannelSortKey::Name) {
    // A named channel sorts before an unnamed one: this is true only when a has a name and b has
    // none.
    if (nameA.empty() != nameB.empty()) return nameB.empty();
    if (nameA != nameB) return nameA < nameB;
    return rxA < rxB;
  }
  if (rxA != rxB) return rxA < rxB;
  if (nameA.empty() != nameB.empty()) return nameB.empty();
  return nameA < nameB;
}

}  // namespace

bool SortChannels(Configuration& config, const std::vector<int>& numbers, ChannelSortKey key) {
  std::vector<int> used;  // numbers of the set holding a channel, ascending
  for (int n : numbers)
    if (IsMemoryChannel(n) && FindChannelIndex(config, n) >= 0) used.push_back(n);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::vector<ChannelRecord> order;
  for (int n : used)
    order.push_back(config.channels[static_cast<std::size_t>(FindChannelIndex(config, n))]);
  // order was built in ascending number order, so a stable sort leaves channels with equal keys in
  // number order.
  std::stable_sort(
      order.begin(), order.end(),
      [key](const ChannelRecord& a, const ChannelRecord& b) { return ComesFirst(a, b, key); });
  std::map<int, int> moved;  // old number -> new number
  for (std::size_t i = 0; i < used.size(); ++i)
    if (order[i].number != used[i]) moved[order[i].number] = used[i];
  if (moved.empty()) return false;
  Renumber(config, [&moved](int n) {
    const auto found = moved.find(n);
    return found == moved.end() ? n : found->second;
  });
  return true;
}

std::vector<int> ChannelNumbers(ChannelSpan span) {
  std::vector<int> numbers;
  for (int n = span.first; n <= span.last; ++n) numbers.push_back(n);
  return numbers;
}

bool InsertChannel(Configuration& config, int number, ChannelSpan span) {
  // The last number of the span must be free, because the insert pushes a channel onto it.
  if (!IsMemoryChannel(number) || !span.Holds(number) || FindChannelIndex(config, span.last) >= 0)
    return false;
  // Numbers from number up to span.last - 1 move up one: inserting at 5 in span 2..31 maps 5->6 up
  // to 30->31, leaving 5 free.
  Renumber(config, [number, span](int n) { return n >= number && n < span.last ? n + 1 : n; });
  return true;
}

bool DuplicateChannel(Configuration& config, int number, ChannelSpan span) {
  const int source = FindChannelIndex(config, number);
  // Capacity is checked before InsertChannel so the append below has room. InsertChannel is the
  // last condition, so the config changes only when every other check passed.
  if (source < 0 || !span.Holds(number) || !IsMemoryChannel(number + 1) ||
      config.record.channelCount >= kChannelCapacity || !InsertChannel(config, number + 1, span))
    return false;
  // source still indexes the original, because renumbering changes numbers but never slots.
  ChannelRecord copy = config.channels[static_cast<std::size_t>(source)];
  copy.number = static_cast<std::int16_t>(number + 1);
  config.channels[static_cast<std::size_t>(config.record.channelCount++)] = copy;
  return true;
}

bool MoveChannel(Configuration& config, int number, int delta, ChannelSpan span) {
  const int other = number + delta;
  if ((delta != -1 && delta != 1) || !IsMemoryChannel(number) || !IsMemoryChannel(other) ||
      !span.Holds(number) || !span.Holds(other))
    return false;
  // Swapping two numbers without entries would change nothing, so it fails. One empty side is
  // allowed: the channel then moves into the gap.
  if (FindChannelIndex(config, number) < 0 && FindChannelIndex(config, other) < 0) return false;
  Renumber(config, [&](int n) { return n == number ? other : n == other ? number : n; });
  return true;
}

std::vector<ChannelClipboard> CopyChannels(const Configuration& config,
                                           const std::vector<int>& numbers) {
  std::vector<ChannelClipboard> copies;
  copies.reserve(numbers.size());
  for (const int number : numbers) {
    ChannelClipboard copy;
    const int i = FindChannelIndex(config, number);
    // An entry that exists but is not in use is copied like a missing one.
    if (i >= 0 && config.channels[static_cast<std::size_t>(i)].inUse == 1) {
      copy.record = config.channels[static_cast<std::size_t>(i)];
      copy.inUse = 1;
    }
    copies.push_back(copy);
  }
  return copies;
}

ChannelPastePlan PlanChannelPaste(const Configuration& config, int number, std::size_t count,
                                  ChannelSpan span) {
  ChannelPastePlan plan;
  plan.first = number;
  // No arithmetic on a count far past the channels.
  plan.last = number + static_cast<int>(std::min<std::size_t>(count, kChannelCapacity + 1)) - 1;
  plan.fits = count > 0 && IsMemoryChannel(number) && span.Holds(number) &&
              plan.last <= std::min(span.last, kMemoryChannelCount);
  if (!plan.fits) return plan;
  int added = 0;  // entries the table gains
  for (int n = plan.first; n <= plan.last; ++n) {
    if (ChannelHasData(config, n)) ++plan.inUse;
    // inUse counts the channels that will be replaced. Every number without an entry counts as a
    // slot gained, even when its copy is empty.
    if (FindChannelIndex(config, n) < 0) ++added;
  }
  // Pasting is refused when the appended entries would exceed the table's capacity.
  plan.fits = config.record.channelCount + added <= kChannelCapacity;
  return plan;
}

bool PasteChannels(Configuration& config, int number, const std::vector<ChannelClipboard>& copies,
                   ChannelSpan span) {
  if (!PlanChannelPaste(config, number, copies.size(), span).fits) return false;
  for (std::size_t k = 0; k < copies.size(); ++k) {
    const int target = number + static_cast<int>(k);
    if (copies[k].inUse != 1) {
      // An empty copy empties its target, as a single paste does.
      DeleteChannel(config, target);
      continue;
    }
    ChannelRecord record = copies[k].record;
    record.number = static_cast<std::int16_t>(target);
    const int i = FindChannelIndex(config, target);
    if (i >= 0)
      config.channels[static_cast<std::size_t>(i)] = record;
    else
      config.channels[static_cast<std::size_t>(config.record.channelCount++)] = record;
  }
  // References are revalidated rather than renumbered, so one left pointing at a deleted target is
  // re-pointed.
  RevalidateChannelRefs(config);
  return true;
}

}  // namespace krv
