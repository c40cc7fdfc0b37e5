#pragma once
// Inserting, duplicating, moving and sorting memory channels. Channel numbers of the
// entries change; every channel reference of the settings (the scan priority
// channels, the emergency channel, the option's channel) follows its channel,
// and a reference to a number without a channel in use stays where it was.
// The slot order of the table stays.
//
// Copying several channels and pasting them onto consecutive memory channels
// lives here too: it is the several-row form of the grid's copy and paste.

#include <cstddef>
#include <vector>

#include "model/channel_table.h"
#include "state/program_state.h"

namespace krv {

// The memory channels first..last a move keeps its channels within; the
// channels outside stay as they are.
struct ChannelSpan {
  int first = 1;
  int last = kMemoryChannelCount;
  bool Holds(int number) const { return number >= first && number <= last; }
};
inline constexpr ChannelSpan kAllMemoryChannels{1, kMemoryChannelCount};
// The rows the channel grid shows ("1" to "30"): a channel moved past them
// would vanish from the grid and from the radio.
inline constexpr ChannelSpan kShownChannels{kFirstShownChannel, kLastChannelInRadioRange};
// The numbers of span, ascending.
std::vector<int> ChannelNumbers(ChannelSpan span);

// An empty channel at number: the channels of span from number on move up
// one. False, and nothing changed, when the last of span has an entry (it
// would have nowhere to go) or number is not in span.
bool InsertChannel(Configuration& config, int number, ChannelSpan span = kAllMemoryChannels);
// A copy of channel number right after it (number + 1), the channels of span
// after it moving up one. False when number has no entry, number + 1 is not
// in span, or the last of span has an entry.
bool DuplicateChannel(Configuration& config, int number, ChannelSpan span = kAllMemoryChannels);
// Swaps channel number with its neighbour number + delta (delta -1 or +1),
// entries and references alike. False when either is not in span or neither
// has an entry.
bool MoveChannel(Configuration& config, int number, int delta,
                 ChannelSpan span = kAllMemoryChannels);

// The channels of numbers, in their order, as the grid's copy takes them: a
// number without a channel in use copies as an empty one.
std::vector<ChannelClipboard> CopyChannels(const Configuration& config,
                                           const std::vector<int>& numbers);

// Where count copies pasted from channel number would go.
struct ChannelPastePlan {
  int first = 0;  // the channel numbers pasted on: first..last
  int last = 0;
  bool fits = false;  // false: they run past the last channel of the span
  int inUse = 0;      // how many of them hold a channel in use (replaced)
};
ChannelPastePlan PlanChannelPaste(const Configuration& config, int number, std::size_t count,
                                  ChannelSpan span = kAllMemoryChannels);

// The copies onto channel number and the channels after it, one each, as a
// single paste does (an empty copy empties its channel), then the channel
// references are re-pointed. False, and nothing changed, when they do not fit
// (PlanChannelPaste).
bool PasteChannels(Configuration& config, int number, const std::vector<ChannelClipboard>& copies,
                   ChannelSpan span = kAllMemoryChannels);

enum class ChannelSortKey {
  RxFrequency,  // lowest first; a channel without one last; equal ones by name
  Name,         // A-Z, case ignored; a channel without a name last; equal ones by frequency
};
// Reorders the channels at the memory channel numbers given (others are
// ignored) by key: the lowest number holding a channel takes the first one,
// and so on. Numbers without a channel stay free, so the channels keep the
// numbers the set had; channels equal in key keep their order. False, and
// nothing changed, when the order is already so.
bool SortChannels(Configuration& config, const std::vector<int>& numbers, ChannelSortKey key);

}  // namespace krv
