#pragma once
// The texts of one row of the channel grid (columns 1 to 10), made from a
// channel entry. Out-of-range values change only the text shown, never the entry.

#include <array>
#include <string>
#include <vector>

#include "editors/editor_rules.h"
#include "model/channel_table.h"  // ChannelRowName, column 0
#include "state/program_state.h"

namespace krv {

class UserDialogs;

// Language texts the grid shows, looked up once per refresh: the language file
// is read afresh on every lookup. The enumerated fields show the texts of
// their value tables, as the editors and the report do.
struct ChannelGridWords {
  std::string no;    // 1202
  std::string yes;   // 1203
  std::string none;  // 1206
  ChoiceList bandwidth, txPower;
};
ChannelGridWords LoadChannelGridWords(const ProgramState& state);

// Columns 1..10 at indices 0..9. A value its table has no text for shows as
// its number, as the report shows it.
using ChannelRowTexts = std::array<std::string, 10>;

// stepList is StepList(BandCode); a step index outside it shows as empty.
ChannelRowTexts ChannelCellTexts(const ChannelRecord& channel, const ProgramState& state,
                                 UserDialogs& dialogs, const ChannelGridWords& words,
                                 const std::vector<std::string>& stepList);

// Transmit frequency column: the receive text moved by the offset in its
// direction (1 minus, 2 plus), else the receive text itself.
std::string TxFrequencyText(const std::string& rxText, const std::string& offsetText,
                            int offsetDirection);

}  // namespace krv
