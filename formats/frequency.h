#pragma once
// Frequencies in their three forms: the text shown ("445.00625"), the 9-digit
// stored text in 10 Hz units ("044500625", "FFFFFFFFF" = none) and the packed
// digits of the radio image. Arithmetic is in 10 Hz units; decimal texts always
// use "." whatever the user's locale.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace krv {

// What the range checks need of the band in force: its code (for the channel
// grid) and its limits in MHz.
struct BandRange {
  int bandCode = 49;
  double rxLowMHz = 400, rxHighMHz = 489.995, txLowMHz = 400, txHighMHz = 489.995;
};

// Called when a frequency lies outside the band (the windows show text 2001).
using OutOfBandWarning = std::function<void()>;

inline constexpr const char* kNoFrequency = "FFFFFFFFF";

// Decimal helpers independent of the locale.
bool IsNumericText(const std::string& text);   // a plain decimal number, blanks around allowed
double ParseDecimal(const std::string& text);  // 0 when not numeric
std::string FormatFixed(double value, int decimals);  // "." separator, no grouping
std::string FormatFrequency(double mhz);              // "000.00000"
std::string FormatOffset(double mhz);                 // "0.00000"
// Round half to even, as the radio's arithmetic expects.
std::int64_t RoundHalfEven(double value);

// A stored 9-digit frequency text as 10 Hz units; none when it is not 9 digits.
std::optional<std::int64_t> StoredFrequencyUnits(std::string_view stored);
// 10 Hz units as MHz with five decimals ("446.00625").
std::string UnitsToMHzText(std::int64_t units);

std::string FreqTextToStored(const std::string& mhzText);
// What a stored frequency text that is not all digits says.
inline constexpr const char* kNotNumeric = "Not IsNumeric";
// A stored text that is not all digits gives the band's lower receive limit
// (an offset 0) and sets *problem to kNotNumeric, which the window shows.
std::string StoredToFreqText(const std::string& stored, double rxLowMHz,
                             std::string* problem = nullptr);
std::string StoredToOffsetText(const std::string& stored, std::string* problem = nullptr);

double SnapToChannelGrid(double mhz, double bandLowMHz, int bandCode);
double CheckRxRange(double mhz, const BandRange& band, const OutOfBandWarning& warn);
double CheckTxRange(double mhz, const BandRange& band, const OutOfBandWarning& warn);
std::string ValidateRxFreqText(const std::string& text, const BandRange& band,
                               const OutOfBandWarning& warn);
std::string ValidateTxFreqText(const std::string& text, const BandRange& band,
                               const OutOfBandWarning& warn);
std::string ComputeOffsetFromTx(const std::string& offsetText, const std::string& rxText,
                                int direction, const BandRange& band, const OutOfBandWarning& warn);

}  // namespace krv
