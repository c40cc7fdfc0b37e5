#pragma once
// The band of the current configuration: BandCode, BandText and the limits.

#include "app/program_state.h"

namespace krv {

// Sets RxLowMHz, RxHighMHz, TxLowMHz and TxHighMHz from BandText.
void ParseBandText(ProgramState& state);
// BandCode = code, BandText from the band table, then ParseBandText.
void SetBand(ProgramState& state, int bandCode);

}  // namespace krv
