#pragma once
// The bands of the KRV620: band code to band text, the tuning steps and the
// base channel grid of each band, and the band list of the model windows.

#include <cstdint>
#include <string>
#include <vector>

namespace krv {

struct BandEntry {
  std::int16_t code;
  const char* text;
};

// The band text of a code; every code not in the table has the 400-470 MHz text.
std::string BandTextForCode(int bandCode);

// A band code reported by a radio: bit 3 set or above 55 means band 48.
std::int16_t NormalizeBandCode(int bandCode);

// The 32 bands in the order of the model and embedded-information windows.
// List index i is code (i div 8) x 16 + (i mod 8).
const std::vector<BandEntry>& BandList();
int BandListIndexForCode(int bandCode);  // -1 when the code has no list entry
int BandCodeForListIndex(int index);

// VHF bands 2..7 have a 2.5 kHz grid and a step list starting at 2.5K.
bool IsVhfBand(int bandCode);
std::vector<std::string> StepList(int bandCode);
// Base channel grid in units of 10 Hz: 250 (2.5 kHz) on bands 2..7, else 500.
int ChannelGridUnits(int bandCode);

// Band limits in MHz parsed from a band text "Rx(low - high MHz) Tx(low - high MHz)".
struct BandLimits {
  double rxLowMHz = 0, rxHighMHz = 0, txLowMHz = 0, txHighMHz = 0;
};
BandLimits ParseBandLimits(const std::string& bandText);

}  // namespace krv
