#include "app/band_state.h"

#include "formats/band_table.h"

namespace krv {

void ParseBandText(ProgramState& state) {
  const BandLimits limits = ParseBandLimits(state.BandText);
  state.RxLowMHz = limits.rxLowMHz;
  state.RxHighMHz = limits.rxHighMHz;
  state.TxLowMHz = limits.txLowMHz;
  state.TxHighMHz = limits.txHighMHz;
}

void SetBand(ProgramState& state, int bandCode) {
  state.BandCode = static_cast<std::int16_t>(bandCode);
  state.BandText = BandTextForCode(bandCode);
  ParseBandText(state);
}

}  // namespace krv
