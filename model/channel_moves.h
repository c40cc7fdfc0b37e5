#pragma once
// Inserting, duplicating, moving and sorting memory channels. Channel numbers of the
// entries change; every channel reference of the settings (the scan priority
// channels, the emergency channel, the option's channel) follows its channel,
// then RevalidateChannelRefs runs as after a delete or a paste. The slot order
// of the table stays.
//
// Copying several channels and pasting them onto consecutive memory channels
// lives here too: it is the several-row form of the grid's copy and paste.

#include <cstddef>
#include <vector>

#include "state/program_state.h"

namespace krv {

// An empty channel at number (1..200): the memory channels from number on
// move up one. False, and nothing changed, when channel 200 is in use (it
// would have nowhere to go) or number is no memory channel.
bool InsertChannel(Configuration& config, int number);
// A copy of channel number right after it (number + 1), the channels after it
// moving up one. False when number has no entry, is the last memory channel,
// or channel 200 is in use.
bool DuplicateChannel(Configuration& config, int number);
// Swaps memory channel number with its neighbour number + delta (delta -1 or
// +1), entries and references alike. False when either is no memory channel
// or neither has an entry.
bool MoveChannel(Configuration& config, int number, int delta);

// The channels of numbers, in their order, as the grid's copy takes them: a
// number without a channel in use copies as an empty one.
std::vector<ChannelClipboard> CopyChannels(const Configuration& config,
                                           const std::vector<int>& numbers);

// Where count copies pasted from channel number would go.
struct ChannelPastePlan {
  int first = 0;  // the channel numbers pasted on: first..last
  int last = 0;
  bool fits = false;  // false: they run past the last memory channel
  int inUse = 0;      // how many of them hold a channel in use (replaced)
};
ChannelPastePlan PlanChannelPaste(const Configuration& config, int number, std::size_t count);

// The copies onto channel number and the channels after it, one each, as a
// single paste does (an empty copy empties its channel), then the channel
// references are re-pointed. False, and nothing changed, when they do not fit
// (PlanChannelPaste).
bool PasteChannels(Configuration& config, int number, const std::vector<ChannelClipboard>& copies);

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
