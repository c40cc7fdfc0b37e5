/*
 * Converts frequencies between shown MHz text, 9-digit stored text in 10 Hz units, and numbers,
 * and holds typed values to the band in force. Parsing and printing use std::from_chars and
 * std::to_chars, so no locale applies, and conversions from MHz to units round half to even. The
 * checks chain: the Validate functions parse, CheckRange clamps to the limits or snaps to the
 * channel grid, and ComputeOffsetFromTx runs the transmit check on the frequency an offset
 * implies.
 */
#include "formats/frequency.h"

#include <charconv>
#include <cmath>

#include "base/fixed_text.h"
#include "formats/band_table.h"
#include "formats/digit_strings.h"

namespace krv {
namespace {

std::string Trimmed(const std::string& text) {
  // Only blanks are trimmed, so a tab before a number makes IsNumericText fail.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void Warn(const OutOfBandWarning& warn) {
  if (warn) warn();
}

}  // namespace

bool IsNumericText(const std::string& text) {
  const std::string t = Trimmed(text);
  // Optional sign, digits with at most one point, an optional exponent with digits, and nothing
  // after: "-1.5e3" and ".5" pass; ".", "1e" and "1.2.3" fail.
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digits = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool expDigits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) expDigits = true;
    if (!expDigits) return false;
  }
  return i == t.size();
}

double ParseDecimal(const std::string& text) {
  if (!IsNumericText(text)) return 0;
  std::string t = Trimmed(text);
  // std::from_chars refuses a leading '+'.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double value = 0;
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

std::int64_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  if (value > 9e18) return INT64_MAX;
  if (value < -9e18) return INT64_MIN;
  const double floor = std::floor(value);
  const double diff = value - floor;
  auto whole = static_cast<std::int64_t>(floor);
  if (diff > 0.5) return whole + 1;
  if (diff < 0.5) return whole;
  // Exact ties go to the even neighbour: 2.5 -> 2, 3.5 -> 4, and -2.5 (floor -3, odd) -> -2.
  return (whole % 2 == 0) ? whole : whole + 1;
}

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // A tiny negative value such as -0.000001 prints as "-0.00000" at five decimals.
  if (text.rfind("-0.", 0) == 0 && text.find_first_not_of("-0.") == std::string::npos)
    text.erase(0, 1);  // no "-0.00000"
  return text;
}

std::string FormatFrequency(double mhz) {
  std::string text = FormatFixed(mhz, 5);
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const auto point = text.find('.');
  // 45.5 -> "045.50000", -1.25 -> "-001.25000".
  if (point < 3) text.insert(0, 3 - point, '0');
  return negative ? "-" + text : text;
}

std::string FormatOffset(double mhz) {
  return FormatFixed(mhz, 5);
}

std::string FreqTextToStored(const std::string& mhzText) {
  if (Trimmed(mhzText).empty()) return {};
  if (!IsNumericText(mhzText)) return {};
  // 445.00625 -> 44500625 units -> "044500625"; the value is clamped to what nine digits hold, and
  // negatives go to 0.
  std::int64_t units = RoundHalfEven(ParseDecimal(mhzText) * 100000.0);
  if (units < 0) units = 0;
  if (units > 999999999) units = 999999999;
  std::string digits = std::to_string(units);
  return std::string(9 - digits.size(), '0') + digits;
}

std::string StoredToFreqText(const std::string& stored, double rxLowMHz, std::string* problem) {
  const std::string s = StripFixedText(stored);
  if (s.empty() || s == kNoFrequency) return {};
  if (!IsDecimalDigits(s)) {
    if (problem) *problem = kNotNumeric;
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, rxLowMHz);
    return std::string(buffer, r.ptr);
  }
  // The first four digits are whole MHz: "044500625" -> "0445.00625" -> "445.00625".
  const std::string text = s.size() > 4 ? s.substr(0, 4) + "." + s.substr(4) : s;
  return FormatFrequency(ParseDecimal(text));
}

std::string StoredToOffsetText(const std::string& stored, std::string* problem) {
  const std::string s = StripFixedText(stored);
  if (s.empty() || s == kNoFrequency) return "0.00000";
  if (!IsDecimalDigits(s)) {
    if (problem) *problem = kNotNumeric;
    return "0.00000";
  }
  // std::stoll drops the leading zeros: "000500000" -> "5.00000", left unpadded.
  const std::string whole = std::to_string(std::stoll(s.substr(0, 4)));
  const std::string text = s.size() > 4 ? whole + "." + s.substr(4) : whole;
  return FormatOffset(ParseDecimal(text));
}

double SnapToChannelGrid(double mhz, double bandLowMHz, int bandCode) {
  // Everything is in 10 Hz units above the band's low limit. h is the distance past the base grid,
  // r the distance past the 6.25 kHz grid, and q the place in a 25 kHz slot, whose 8.33 kHz steps
  // are 833, 1666 and 2499. With a low limit of 400: 400.00833 stays, 400.02499 (n = 3) becomes
  // 400.02500, and 400.00300 falls to 400.00000.
  const std::int64_t f = RoundHalfEven(mhz * 100000.0);
  const std::int64_t l = RoundHalfEven(bandLowMHz * 100000.0);
  const std::int64_t g = f - l;
  const std::int64_t b = ChannelGridUnits(bandCode);
  const std::int64_t h = g % b;
  const std::int64_t r = g % 625;
  const std::int64_t q = g % 2500;
  const std::int64_t n = RoundHalfEven(static_cast<double>(q) / 833.0);
  std::int64_t result = f;
  if (h == 0 || r == 0) {
    result = f;  // on the base grid or on the 6.25 kHz grid
  } else if (q % 833 != 0) {
    result = f - h;  // down to the base grid
  } else if (n == 3) {
    result = f + 1;  // third 8.33 kHz step of a 25 kHz slot is the slot's end
  }
  return static_cast<double>(result) / 100000.0;
}

namespace {
double CheckRange(double mhz, double low, double high, int bandCode, const OutOfBandWarning& warn) {
  // An out-of-range value is clamped to the nearer limit with a warning and is not snapped; only
  // values in range are snapped.
  if (!(mhz >= low)) {  // also catches NaN
    Warn(warn);
    return low;
  }
  if (mhz <= high) return SnapToChannelGrid(mhz, low, bandCode);
  Warn(warn);
  return high;
}
}  // namespace

double CheckRxRange(double mhz, const BandRange& band, const OutOfBandWarning& warn) {
  return CheckRange(mhz, band.rxLowMHz, band.rxHighMHz, band.bandCode, warn);
}

double CheckTxRange(double mhz, const BandRange& band, const OutOfBandWarning& warn) {
  return CheckRange(mhz, band.txLowMHz, band.txHighMHz, band.bandCode, warn);
}

std::string ValidateRxFreqText(const std::string& text, const BandRange& band,
                               const OutOfBandWarning& warn) {
  if (IsNumericText(text)) return FormatFrequency(CheckRxRange(ParseDecimal(text), band, warn));
  // Non-numeric text counts as out of band.
  Warn(warn);
  return FormatFrequency(band.rxLowMHz);
}

std::string ValidateTxFreqText(const std::string& text, const BandRange& band,
                               const OutOfBandWarning& warn) {
  if (IsNumericText(text)) return FormatFrequency(CheckTxRange(ParseDecimal(text), band, warn));
  Warn(warn);
  return FormatFrequency(band.txLowMHz);
}

std::string ComputeOffsetFromTx(const std::string& offsetText, const std::string& rxText,
                                int direction, const BandRange& band,
                                const OutOfBandWarning& warn) {
  if (!IsNumericText(offsetText)) return "000.00000";
  const double rx = ParseDecimal(rxText);
  const double offset = ParseDecimal(offsetText);
  // Direction 1 puts tx below rx. Tx is then clamped and rounded through its five-decimal text
  // before the offset is taken back from it: rx 445, offset 50, direction 0 -> tx 495, clamped to
  // 489.995 -> "044.99500", with a warning.
  double tx = direction == 1 ? rx - offset : rx + offset;
  tx = ParseDecimal(FormatFrequency(CheckTxRange(tx, band, warn)));
  const double result = direction == 1 ? rx - tx : tx - rx;
  return FormatFrequency(result);
}

std::optional<std::int64_t> StoredFrequencyUnits(std::string_view stored) {
  // Exactly nine digits are required, so "FFFFFFFFF" gives none and the largest value, 999999999,
  // fits.
  if (stored.size() != 9) return std::nullopt;
  std::int64_t units = 0;
  for (char c : stored) {
    if (c < '0' || c > '9') return std::nullopt;
    units = units * 10 + (c - '0');
  }
  return units;
}

std::string UnitsToMHzText(std::int64_t units) {
  return FormatFixed(static_cast<double>(units) / 100000.0, 5);
}

}  // namespace krv
