/*
 * Maps the radio's band codes to band texts, and derives from them list positions, tuning steps,
 * channel grids and limits in MHz. kBands is the single table. BandTextForCode searches it, and
 * BandList copies it once in the same order. The index arithmetic relies on its codes running in
 * four groups of eight: 0-7, 16-23, 32-39 and 48-55.
 */
#include "formats/band_table.h"

#include "formats/frequency.h"

namespace krv {
namespace {

// Band code and text, one entry a line, as the radio defines them.
constexpr BandEntry kBands[] = {
    {0, "Rx(26 - 45.9950 MHz) Tx(26 - 45.9950 MHz)"},
    {1, "Rx(66 - 87.9950 MHz) Tx(66 - 87.9950 MHz)"},
    {2, "Rx(136 - 173.99750 MHz) Tx(144 - 145.99750 MHz)"},
    {3, "Rx(136 - 173.99750 MHz) Tx(136 - 173.99750 MHz)"},
    {4, "Rx(144 - 145.99750 MHz) Tx(144 - 145.99750 MHz)"},
    {5, "Rx(136 - 173.99750 MHz) Tx(144 - 147.99750 MHz)"},
    {6, "Rx(144 - 147.99750 MHz) Tx(144 - 147.99750 MHz)"},
    {7, "Rx(136 - 173.99750 MHz) Tx(136 - 173.99750 MHz)"},
    {16, "Rx(245 - 245.9875 MHz) Tx(245 - 245.9875 MHz)"},
    {17, "Rx(220 - 259.9950 MHz) Tx(220 - 259.9950 MHz)"},
    {18, "Rx(200 - 229.9950 MHz) Tx(200 - 229.9950 MHz)"},
    {19, "Rx(230 - 249.9950 MHz) Tx(230 - 249.9950 MHz)"},
    {20, "Rx(200 - 299.9950 MHz) Tx(200 - 299.9950 MHz)"},
    {21, "Rx(220 - 279.9950 MHz) Tx(220 - 279.9950 MHz)"},
    {22, "Rx(216 - 279.9950 MHz) Tx(222 - 224.9950 MHz)"},
    {23, "Rx(216 - 279.9950 MHz) Tx(220 - 259.9950 MHz)"},
    {32, "Rx(340 - 399.9950 MHz) Tx(340 - 399.9950 MHz)"},
    {33, "Rx(300 - 349.9950 MHz) Tx(300 - 349.9950 MHz)"},
    {34, "Rx(350 - 389.9950 MHz) Tx(350 - 389.9950 MHz)"},
    {35, "Rx(300 - 399.9950 MHz) Tx(300 - 399.9950 MHz)"},
    {36, "Rx(300 - 399.9950 MHz) Tx(300 - 399.9950 MHz)"},
    {37, "Rx(300 - 399.9950 MHz) Tx(300 - 399.9950 MHz)"},
    {38, "Rx(300 - 399.9950 MHz) Tx(300 - 399.9950 MHz)"},
    {39, "Rx(300 - 399.9950 MHz) Tx(300 - 399.9950 MHz)"},
    {48, "Rx(400 - 469.9950 MHz) Tx(400 - 469.9950 MHz)"},
    {49, "Rx(400 - 489.9950 MHz) Tx(400 - 489.9950 MHz)"},
    {50, "Rx(430 - 439.9950 MHz) Tx(430 - 439.9950 MHz)"},
    {51, "Rx(420 - 449.9950 MHz) Tx(420 - 449.9950 MHz)"},
    {52, "Rx(350 - 511.9950 MHz) Tx(400 - 489.9950 MHz)"},
    {53, "Rx(440 - 511.9950 MHz) Tx(440 - 511.9950 MHz)"},
    {54, "Rx(410 - 429.9950 MHz) Tx(410 - 429.9950 MHz)"},
    {55, "Rx(400 - 429.9950 MHz) Tx(400 - 429.9950 MHz)"},
};
// Given for any code without an entry; it equals the text of code 48, the code NormalizeBandCode
// falls back to.
constexpr const char* kOtherBandText = "Rx(400 - 469.9950 MHz) Tx(400 - 469.9950 MHz)";

// Steps: the VHF list has 2.5K in front, so one index names another step there.
const char* const kVhfSteps[] = {"2.5K",  "5K",  "6.25K", "8.33K", "10K",
                                 "12.5K", "20K", "25K",   "30K",   "50K"};
// Index 4 is 12.5K here but 10K in the VHF list, so a step index must be read against the StepList
// of its own band.
const char* const kOtherSteps[] = {"5K",  "6.25K", "8.33K", "10K", "12.5K",
                                   "20K", "25K",   "30K",   "50K"};

}  // namespace

// Linear search; codes in kBands are unique, so the first match is the only one.
std::string BandTextForCode(int bandCode) {
  for (const auto& band : kBands)
    if (band.code == bandCode) return band.text;
  return kOtherBandText;
}

std::int16_t NormalizeBandCode(int bandCode) {
  // Codes with bit 3 set (8-15, 24-31, 40-47) lie in the gaps between the table's groups of eight,
  // so they become 48, as do negatives and codes above 55.
  if ((bandCode & 0x08) != 0 || bandCode > 55 || bandCode < 0) return 48;
  return static_cast<std::int16_t>(bandCode);
}

const std::vector<BandEntry>& BandList() {
  // Built once on the first call and kept for the rest of the program, so the returned reference
  // stays valid.
  static const std::vector<BandEntry> list(std::begin(kBands), std::end(kBands));
  return list;
}

int BandListIndexForCode(int bandCode) {
  if (bandCode < 0) return -1;
  // Eight entries per sixteen codes: code 49 -> 3*8 + 1 = 25, which is the position of 49 in
  // kBands; code 60 -> 3*8 + 12 = 36, past the 32 entries, gives -1.
  const int index = (bandCode / 16) * 8 + (bandCode % 16);
  return index < static_cast<int>(BandList().size()) ? index : -1;
}

int BandCodeForListIndex(int index) {
  // Index 25 -> 3*16 + 1 = 49.
  return (index / 8) * 16 + (index % 8);
}

bool IsVhfBand(int bandCode) {
  return bandCode >= 2 && bandCode <= 7;
}

std::vector<std::string> StepList(int bandCode) {
  if (IsVhfBand(bandCode)) return {std::begin(kVhfSteps), std::end(kVhfSteps)};
  return {std::begin(kOtherSteps), std::end(kOtherSteps)};
}

int ChannelGridUnits(int bandCode) {
  // SnapToChannelGrid takes the distance from the band's low limit modulo this value, so 2.5 kHz
  // steps are on the grid only on bands 2..7.
  return IsVhfBand(bandCode) ? 250 : 500;
}

BandLimits ParseBandLimits(const std::string& bandText) {
  // Each part reads "low - high MHz": the low limit before the first blank, the
  // high limit between the second and the third blank.
  auto part = [&](const std::string& tag, double& low, double& high) {
    const auto start = bandText.find(tag);
    if (start == std::string::npos) return;
    const auto from = start + tag.size();
    const auto close = bandText.find(')', from);
    const std::string p =
        bandText.substr(from, close == std::string::npos ? std::string::npos : close - from);
    // For "Rx(400 - 489.9950 MHz)", p is "400 - 489.9950 MHz". "400", before the first blank, is
    // the low limit, and "489.9950", between the second and third blanks, is the high one. A
    // missing tag or blank leaves a limit at 0.
    const auto b1 = p.find(' ');
    if (b1 == std::string::npos) return;
    low = ParseDecimal(p.substr(0, b1));
    const auto b2 = p.find(' ', b1 + 1);
    if (b2 == std::string::npos) return;
    const auto b3 = p.find(' ', b2 + 1);
    high =
        ParseDecimal(p.substr(b2 + 1, b3 == std::string::npos ? std::string::npos : b3 - b2 - 1));
  };
  BandLimits limits;
  part("Rx(", limits.rxLowMHz, limits.rxHighMHz);
  part("Tx(", limits.txLowMHz, limits.txHighMHz);
  return limits;
}

}  // namespace krv
