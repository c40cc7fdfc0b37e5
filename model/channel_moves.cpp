#include "model/channel_moves.h"

#include "model/channel_table.h"

namespace krv {
namespace {

// The option's channel reference (option value 2): the channel number, like
// the scan and alert references.
constexpr std::size_t kOptionChannelValue = 2;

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
  if (IsMemoryChannel(option)) option = static_cast<std::int16_t>(renumber(option));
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

}  // namespace krv
