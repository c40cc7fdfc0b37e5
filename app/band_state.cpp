/*
 * Keeps a document's band code, band text and limits in step: SetBand takes the text for a code,
 * and ParseBandText derives the four limits from that text. OutOfBandMessage builds a deferred
 * warning.
 */
#include "app/band_state.h"

#include "app/language_text.h"
#include "base/user_dialogs.h"
#include "formats/band_table.h"

namespace krv {

void ParseBandText(Document& state) {
  const BandLimits limits = ParseBandLimits(state.BandText);
  state.RxLowMHz = limits.rxLowMHz;
  state.RxHighMHz = limits.rxHighMHz;
  state.TxLowMHz = limits.txLowMHz;
  state.TxHighMHz = limits.txHighMHz;
}

void SetBand(Document& state, int bandCode) {
  state.BandCode = static_cast<std::int16_t>(bandCode);
  state.BandText = BandTextForCode(bandCode);
  ParseBandText(state);
}

BandRange RangeOf(const Document& state) {
  return {state.BandCode, state.RxLowMHz, state.RxHighMHz, state.TxLowMHz, state.TxHighMHz};
}

OutOfBandWarning OutOfBandMessage(const ProgramState& state, UserDialogs& dialogs) {
  constexpr int kWarningOutOfBand = 2001;
  // Captures by reference, so state and dialogs must outlive the callable; the text is looked up
  // only when it runs.
  return [&state, &dialogs] {
    dialogs.ShowMessage(LanguageText(state, kWarningOutOfBand), MessageIcon::Exclamation);
  };
}

}  // namespace krv
