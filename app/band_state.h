#pragma once
// The band of the current configuration: BandCode, BandText and the limits.

#include "formats/frequency.h"
#include "state/program_state.h"

namespace krv {

class UserDialogs;

// Sets RxLowMHz, RxHighMHz, TxLowMHz and TxHighMHz from BandText.
void ParseBandText(Document& state);
// BandCode = code, BandText from the band table, then ParseBandText.
void SetBand(Document& state, int bandCode);

// The band in force, for the frequency checks.
BandRange RangeOf(const Document& state);
// Shows language text 2001 (the value lies outside the band) through dialogs.
OutOfBandWarning OutOfBandMessage(const ProgramState& state, UserDialogs& dialogs);

}  // namespace krv
