#include "model/channel_moves.h"

#include "model/channel_table.h"

namespace krv {
namespace {

// Applies renumber (old number -> new number) to every entry and every
// channel reference of the settings.
template <class Fn>
void Renumber(Configuration& config, Fn renumber) {
  for (int i = 0; i < config.record.channelCount && i < kChannelCapacity; ++i) {
    ChannelRecord& c = config.channels[static_cast<std::size_t>(i)];
    c.number = static_cast<std::int16_t>(renumber(c.number));
  }
  auto byte = [&](std::uint8_t& v) {
    if (IsMemoryChannel(v)) v = static_cast<std::uint8_t>(renumber(v));
  };
  byte(config.record.scan.priority1Channel);
  byte(config.record.scan.priority2Channel);
  byte(config.record.alert.emergencyChannel);
  std::int16_t& option = config.record.option.optionValues[kOptionChannelValue];
  if (IsMemoryChannel(option + 1)) option = static_cast<std::int16_t>(renumber(option + 1) - 1);
  RevalidateChannelRefs(config);
}

}  // namespace

bool InsertChannel(Configuration& config, int number) {
  if (!IsMemoryChannel(number) || FindChannelIndex(config, kMemoryChannelCount) >= 0) return false;
  Renumber(config, [number](int n) { return IsMemoryChannel(n) && n >= number ? n + 1 : n; });
  return true;
}

bool DuplicateChannel(Configuration& config, int number) {
  const int source = FindChannelIndex(config, number);
  if (source < 0 || !IsMemoryChannel(number + 1) ||
      config.record.channelCount >= kChannelCapacity || !InsertChannel(config, number + 1))
    return false;
  ChannelRecord copy = config.channels[static_cast<std::size_t>(source)];
  copy.number = static_cast<std::int16_t>(number + 1);
  config.channels[static_cast<std::size_t>(config.record.channelCount++)] = copy;
  return true;
}

bool MoveChannel(Configuration& config, int number, int delta) {
  const int other = number + delta;
  if ((delta != -1 && delta != 1) || !IsMemoryChannel(number) || !IsMemoryChannel(other))
    return false;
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
    if (i >= 0 && config.channels[static_cast<std::size_t>(i)].inUse == 1) {
      copy.record = config.channels[static_cast<std::size_t>(i)];
      copy.inUse = 1;
    }
    copies.push_back(copy);
  }
  return copies;
}

ChannelPastePlan PlanChannelPaste(const Configuration& config, int number, std::size_t count) {
  ChannelPastePlan plan;
  plan.first = number;
  plan.last = number + static_cast<int>(count) - 1;
  plan.fits = count > 0 && IsMemoryChannel(number) && plan.last <= kMemoryChannelCount;
  if (!plan.fits) return plan;
  int added = 0;  // entries the table gains
  for (int n = plan.first; n <= plan.last; ++n) {
    if (ChannelHasData(config, n)) ++plan.inUse;
    if (FindChannelIndex(config, n) < 0) ++added;
  }
  plan.fits = config.record.channelCount + added <= kChannelCapacity;
  return plan;
}

bool PasteChannels(Configuration& config, int number, const std::vector<ChannelClipboard>& copies) {
  if (!PlanChannelPaste(config, number, copies.size()).fits) return false;
  for (std::size_t k = 0; k < copies.size(); ++k) {
    const int target = number + static_cast<int>(k);
    if (copies[k].inUse != 1) {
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
  RevalidateChannelRefs(config);
  return true;
}

}  // namespace krv
