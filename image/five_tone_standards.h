#pragma once
// The fourteen 5-Tone signalling standards of the radio. The radio knows the
// tone frequencies itself; the configuration and the image keep only the index
// of the standard and a tone length. The table gives the default tone length
// when a standard is picked and the description in the 5-Tone editor's
// information box.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/program_state.h"

namespace krv {

// The index 0..13 that the image and the data file store.
using FiveToneStandard = std::uint8_t;
constexpr int kFiveToneStandardCount = 14;
constexpr int kFiveToneDigitCount = 16;  // 0-9, A-F

// Tone lengths are 30..100 ms in steps of 10, stored as ms / 10.
constexpr int kMinToneLengthCode = 3;
constexpr int kMaxToneLengthCode = 10;
constexpr int kDefaultToneLengthCode = 7;
constexpr bool IsToneLengthCode(int code) {
  return code >= kMinToneLengthCode && code <= kMaxToneLengthCode;
}

struct FiveToneStandardEntry {
  std::string_view name;
  int defaultToneLengthMs;  // 70, 100 or 40
  // Display text of each digit's frequency in Hz, digits 0-9 then A-F; "" = none.
  std::array<std::string_view, kFiveToneDigitCount> digitFrequency;
};

// clang-format off
inline constexpr std::array<FiveToneStandardEntry, kFiveToneStandardCount> kFiveToneStandards = {{
    //  name           ms     0        1        2        3         4         5         6         7         8         9         A          B        C         D         E         F
    {"ZVEI1",          70, {"2400",  "1060",  "1160",  "1270",   "1400",   "1530",   "1670",   "1830",   "2000",   "2200",   "2800",    "810",   "970",    "885",    "2600",   "680"}},
    {"ZVEI2",          70, {"2400",  "1060",  "1160",  "1270",   "1400",   "1530",   "1670",   "1830",   "2000",   "2200",   "885",     "810",   "740",    "680",    "970",    "2600"}},
    {"ZVEI3",          70, {"2200",  "970",   "1060",  "1160",   "1270",   "1400",   "1530",   "1670",   "1830",   "2000",   "885",     "",      "",       "",       "2400",   ""}},
    {"PZVEI",          70, {"2400",  "1060",  "1160",  "1270",   "1400",   "1530",   "1670",   "1830",   "2000",   "2200",   "970",     "810",   "2800",   "885",    "2600",   "680"}},
    {"DZVEI",          70, {"2200",  "970",   "1060",  "1160",   "1270",   "1400",   "1530",   "1670",   "1830",   "2000",   "825/885", "740",   "2600",   "885",    "2400",   "680"}},
    {"PDZVEI",         70, {"2200",  "970",   "1060",  "1160",   "1270",   "1400",   "1530",   "1670",   "1830",   "2000",   "825",     "886",   "2600",   "856",    "2400",   ""}},
    {"CCIR1",         100, {"1981",  "1124",  "1197",  "1275",   "1358",   "1446",   "1540",   "1640",   "1747",   "1860",   "2400",    "930",   "2247",   "991",    "2110",   "1055"}},
    {"CCIR2",          70, {"1981",  "1124",  "1197",  "1275",   "1358",   "1446",   "1540",   "1640",   "1747",   "1860",   "2400",    "930",   "2247",   "991",    "2110",   "1055"}},
    {"PCCIR",         100, {"1981",  "1124",  "1197",  "1275",   "1358",   "1446",   "1540",   "1640",   "1747",   "1860",   "1050",    "930",   "2400",   "991",    "2110",   ""}},
    {"EEA",            40, {"1981",  "1124",  "1197",  "1275",   "1358",   "1446",   "1540",   "1640",   "1747",   "1860",   "1055",    "930",   "2400",   "991",    "2110",   "2247"}},
    {"EURO SIGNAL",   100, {"979.8", "903.1", "832.5", "767.4",  "707.4",  "652.0",  "601.0",  "554.0",  "510.7",  "470.8",  "",        "",      "",       "",       "1062.9", ""}},
    {"NATEL",          70, {"1633",  "631",   "697",   "770",    "852",    "941",    "1040",   "1209",   "1336",   "1477",   "1995",    "571",   "2205",   "2437",   "1805",   "2694"}},
    {"MODAT",          40, {"637.5", "787.5", "937.5", "1087.5", "1237.5", "1387.5", "1537.5", "1687.5", "1837.5", "1987.5", "",        "",      "",       "",       "487.5",  ""}},
    {"CCITT",          70, {"400.0", "697.0", "770.0", "852.0",  "941.0",  "1209.0", "1335.0", "1477.0", "1663.0", "1800.0", "1900.0",  "2000.0", "2100.0", "2200.0", "2300.0", "0.0"}},
}};
// clang-format on

// The fourteen names in index order: the list of every standard selector.
std::vector<std::string> FiveToneStandardNames();
// The name at an index; an index read from a radio outside 0..13 shows the first.
std::string_view FiveToneStandardName(int index);
// The index of a name; an empty or unknown name gives 0 (ZVEI1).
FiveToneStandard FiveToneStandardIndex(std::string_view name);

// "70", "100" or "40"; nothing for a name that is no standard, so the caller
// leaves its tone length as it is.
std::optional<std::string> DefaultToneLength(std::string_view name);

// The tone-length list of the 5-Tone editor: "30" ... "100".
std::vector<std::string> ToneLengthTexts();

// The captions of the information box (language texts 60085-60088, "OPTION").
struct StandardInfoLabels {
  std::string toneFrequency;  // 60085
  std::string toneLength;     // 60086
  std::string groupCode;      // 60087
  std::string repeatCode;     // 60088
};
StandardInfoLabels LoadStandardInfoLabels(const ProgramSetup& setup);

// The information box text of a standard, every line ending in CR LF: name,
// frequency heading, one line per digit, tone length, group and repeat digit.
// A name that is no standard gives only the first two lines.
std::string StandardInfoText(std::string_view name, const StandardInfoLabels& labels);
std::string StandardInfoText(const ProgramSetup& setup, std::string_view name);

}  // namespace krv
