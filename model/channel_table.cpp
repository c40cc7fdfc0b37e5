/*
 * Keeps the channel table packed: slots 0 to channelCount-1 hold the entries. Entries are found by
 * a linear search on their number, appended at the end and deleted by shifting later slots down.
 * The clipboard functions act on the live configuration through StoreChannel and DeleteChannel.
 * After channels change, RevalidateChannelRefs and RevalidateToneRefs re-point settings that name
 * a missing channel or an unused tone code.
 */
#include "model/channel_table.h"

#include <algorithm>

namespace krv {

int FindChannelIndex(const Configuration& config, int number) {
  const int count = config.record.channelCount;
  // The loop is bounded by both channelCount and kChannelCapacity, so a count larger than the
  // array never indexes past it; -1 means no entry has that number.
  for (int i = 0; i < count && i < kChannelCapacity; ++i)
    if (config.channels[static_cast<std::size_t>(i)].number == number) return i;
  return -1;
}

bool ChannelHasData(const Configuration& config, int number) {
  const int i = FindChannelIndex(config, number);
  // An entry whose inUse is not 1 exists but counts as holding no data.
  return i >= 0 && config.channels[static_cast<std::size_t>(i)].inUse == 1;
}

ChannelRecord MakeEmptyChannel(int number) {
  ChannelRecord c;
  c.number = static_cast<std::int16_t>(number);
  c.inUse = 0;
  // The all-F frequency means none; channel sorting places it after every real frequency.
  c.rxFrequency = "FFFFFFFFF";
  c.offset = "000000000";
  c.pttIdCode = "00000";
  return c;
}

void DeleteChannel(Configuration& config, int number) {
  const int i = FindChannelIndex(config, number);
  if (i < 0) return;
  const int count = config.record.channelCount;
  // Later entries shift down one slot to keep the table packed; the old last slot lies past the
  // new count.
  for (int k = i; k + 1 < count; ++k)
    config.channels[static_cast<std::size_t>(k)] = config.channels[static_cast<std::size_t>(k + 1)];
  config.record.channelCount = static_cast<std::int16_t>(count - 1);
}

void CopyChannel(ProgramState& state, int grid, int number) {
  if (grid != kChannelGrid) return;
  const int i = FindChannelIndex(state.live, number);
  // A missing or unused channel sets the clipboard empty, so a later paste deletes its target.
  if (i >= 0 && state.live.channels[static_cast<std::size_t>(i)].inUse == 1) {
    state.clipboard.record = state.live.channels[static_cast<std::size_t>(i)];
    state.clipboard.inUse = 1;
  } else {
    state.clipboard.inUse = 0;
  }
}

void CutChannel(ProgramState& state, int grid, int number) {
  if (grid != kChannelGrid) return;
  CopyChannel(state, grid, number);
  // Only a channel in use is deleted; an entry that is not in use survives a cut.
  if (state.clipboard.inUse == 1) DeleteChannel(state.live, number);
}

void PasteChannel(ProgramState& state, int grid, int number) {
  if (grid != kChannelGrid) return;
  Configuration& config = state.live;
  if (state.clipboard.inUse != 1) {
    DeleteChannel(config, number);
    return;
  }
  ChannelRecord record = state.clipboard.record;
  record.number = static_cast<std::int16_t>(number);
  StoreChannel(config, record);
}

void StoreChannel(Configuration& config, const ChannelRecord& channel) {
  const int i = FindChannelIndex(config, channel.number);
  if (i >= 0) {
    config.channels[static_cast<std::size_t>(i)] = channel;
  } else if (config.record.channelCount < kChannelCapacity) {
    config.channels[static_cast<std::size_t>(config.record.channelCount)] = channel;
    ++config.record.channelCount;
  }
}

namespace {

// The memory channel in the last table slot that holds one (the last in slot
// order, not the highest number), or 0 when none does.
int LastMemoryChannel(const Configuration& config) {
  int last = 0;
  const int count = config.record.channelCount;
  for (int i = 0; i < count && i < kChannelCapacity; ++i) {
    const int n = config.channels[static_cast<std::size_t>(i)].number;
    // Later slots overwrite earlier ones, so slot order decides the result, not the highest
    // number.
    if (IsMemoryChannel(n)) last = n;
  }
  return last;
}

// A reference byte v holds the memory channel number (the number the grid
// shows plus one); 0 means no channel and stays. A reference to an existing
// memory channel keeps its value; any other is re-pointed at the memory
// channel in the last table slot that holds one, or 0 when none does.
void RevalidateReference(const Configuration& config, std::uint8_t& v) {
  if (v == 0 || (IsMemoryChannel(v) && FindChannelIndex(config, v) >= 0)) return;
  v = static_cast<std::uint8_t>(LastMemoryChannel(config));
}

bool TwoToneInUse(const ConfigRecord& r, int index) {
  return index >= 0 && index < 32 && r.twoTone.codes[static_cast<std::size_t>(index)].empty == 0;
}
bool FiveToneInUse(const ConfigRecord& r, int index) {
  return index >= 0 && index < 100 &&
         r.fiveTone.specialCalls[static_cast<std::size_t>(index)].empty == 0;
}

template <class InUse>
int KeepOrFirstInUse(int index, int size, InUse inUse) {
  // An index in use is kept; otherwise the lowest index in use is taken, or 0 when none is. Code 5
  // unused, with 2 and 7 in use, becomes 2.
  if (inUse(index)) return index;
  for (int i = 0; i < size; ++i)
    if (inUse(i)) return i;
  return 0;
}

// The option's current channel (option value 2) holds the number the grid
// shows (channel number - 1), 200 and 201 for PA and PB. One whose channel has
// no entry is re-pointed as the scan and alert references are. 0 stays: it is
// the value of a new configuration and of a table without channels.
void RevalidateOptionChannel(const Configuration& config, std::int16_t& v) {
  // Values from 1 up to kChannelPB - 1 are checked as channel number v + 1, so value 9 checks
  // channel 10; values outside that range stay.
  if (v <= 0 || v > kChannelPB - 1 || FindChannelIndex(config, v + 1) >= 0) return;
  // The max with 0 keeps the value at 0 when no memory channel exists, instead of -1.
  v = static_cast<std::int16_t>(std::max(LastMemoryChannel(config) - 1, 0));
}

}  // namespace

void RevalidateChannelRefs(Configuration& config) {
  RevalidateReference(config, config.record.alert.emergencyChannel);
  RevalidateReference(config, config.record.scan.priority1Channel);
  RevalidateReference(config, config.record.scan.priority2Channel);
  RevalidateReference(config, config.record.alert.emergencyChannel);
  RevalidateOptionChannel(config, config.record.option.optionValues[kOptionChannelValue]);
}

void RevalidateToneRefs(Configuration& config, bool afterFiveTone) {
  const ConfigRecord& r = config.record;
  auto twoInUse = [&](int i) { return TwoToneInUse(r, i); };
  auto fiveInUse = [&](int i) { return FiveToneInUse(r, i); };
  const int count = config.record.channelCount;
  for (int i = 0; i < count && i < kChannelCapacity; ++i) {
    ChannelRecord& c = config.channels[static_cast<std::size_t>(i)];
    // Signalling 2 corrects the 2-Tone code and signalling 3 the 5-Tone code; other channels keep
    // their codes.
    if (c.signalling == 2)
      c.twoToneCode = static_cast<std::int16_t>(KeepOrFirstInUse(c.twoToneCode, 32, twoInUse));
    if (c.signalling == 3)
      c.fiveToneCode = static_cast<std::int16_t>(KeepOrFirstInUse(c.fiveToneCode, 100, fiveInUse));
  }
  AlertSettings& alert = config.record.alert;
  // The alert's ID number is corrected only after a 5-Tone change and only when its code type is
  // 2.
  if (afterFiveTone && alert.idCodeType == 2)
    alert.idCodeNumber =
        static_cast<std::uint8_t>(KeepOrFirstInUse(alert.idCodeNumber, 100, fiveInUse));
}

std::vector<int> ChannelsBeyondRadioRange(const Configuration& config) {
  std::vector<int> numbers;
  // Clamping keeps a negative or oversized count from indexing outside the array.
  const int count = std::clamp<int>(config.record.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const int number = config.channels[static_cast<std::size_t>(i)].number;
    if (IsMemoryChannel(number) && number > kLastChannelInRadioRange) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<int> ChannelsStoredBeyondRadioRange(const Configuration& before,
                                                const Configuration& after) {
  std::vector<int> numbers;
  for (const int number : ChannelsBeyondRadioRange(after)) {
    const int was = FindChannelIndex(before, number);
    const int is = FindChannelIndex(after, number);
    // A number counts when it had no entry before or its record changed, so an untouched channel
    // beyond the range is not reported again.
    if (was < 0 || !(before.channels[static_cast<std::size_t>(was)] ==
                     after.channels[static_cast<std::size_t>(is)]))
      numbers.push_back(number);
  }
  return numbers;
}

std::string BeyondRadioRangeText(int number) {
  return "channel " + ChannelRowName(number) +
         " is kept in the file but is not in the radio's range";
}

std::string ChannelRowName(int number) {
  if (number == kChannelPA) return "PA";
  if (number == kChannelPB) return "PB";
  if (number == kChannelVFO) return "VFO";
  // Memory channels show one less than their number: stored number 40 shows as "39".
  return std::to_string(number - 1);
}

}  // namespace krv
