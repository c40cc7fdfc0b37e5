#pragma once
// Operations on the channel table: a list of up to 203 entries in order of
// adding, channelCount of them in use from slot 0, each with its own number.

#include <string>
#include <vector>

#include "state/program_state.h"

namespace krv {

// The channel grid is grid 0; the clipboard commands act only on it.
constexpr int kChannelGrid = 0;

// The name the grid, the editors and the report give channel number (1..203):
// "0".."199", "PA", "PB", "VFO".
std::string ChannelRowName(int number);

// A write sends the memory channels up to number 31 (the grid's "30"; the
// block of number 32 lies half in the range). A channel stored past it stays
// in the file and never reaches the radio.
constexpr int kLastChannelInRadioRange = 31;
// The grid shows the memory channels from number 2 (its "1") to the last in
// the radio's range; number 1 (its "0") is hidden, though a write sends it.
constexpr int kFirstShownChannel = 2;
// The memory channels of the table past the radio's range, by number.
std::vector<int> ChannelsBeyondRadioRange(const Configuration& config);
// Those a change from before to after stores: new there, or changed.
std::vector<int> ChannelsStoredBeyondRadioRange(const Configuration& before,
                                                const Configuration& after);
// "channel 39 is kept in the file but is not in the radio's range" (the
// grid's number, as every message names a channel; stored number 40).
std::string BeyondRadioRangeText(int number);

int FindChannelIndex(const Configuration& config, int number);
bool ChannelHasData(const Configuration& config, int number);
ChannelRecord MakeEmptyChannel(int number);
void DeleteChannel(Configuration& config, int number);
// Stores channel in config: over the entry of its number, else appended
// while the table has room.
void StoreChannel(Configuration& config, const ChannelRecord& channel);
void CopyChannel(ProgramState& state, int grid, int number);
void CutChannel(ProgramState& state, int grid, int number);
void PasteChannel(ProgramState& state, int grid, int number);

// The option value that names the current channel: the number the grid shows
// (channel number - 1), 200 and 201 for PA and PB.
constexpr std::size_t kOptionChannelValue = 2;

// Keeps the scan and alert channel references pointing at memory channels that
// exist, and the option's current channel at a channel that exists.
void RevalidateChannelRefs(Configuration& config);
// Keeps the channels' 2-Tone and 5-Tone code references pointing at entries in
// use. afterFiveTone also corrects the alert's 5-Tone code number.
void RevalidateToneRefs(Configuration& config, bool afterFiveTone);

}  // namespace krv
