#pragma once
// CTCSS tones and DCS codes: the configuration, the files and the radio image
// all hold an index into these tables, never a frequency or an octal number.

#include <array>
#include <string>

namespace krv {

constexpr int kCtcssCount = 38;
constexpr int kDcsCount = 104;

extern const std::array<const char*, kCtcssCount> CtcssTable;  // "67.0" .. "250.3"
extern const std::array<const char*, kDcsCount> DcsTable;      // "023N" .. "526N", radio order

enum ToneType { kToneNone = 0, kToneCtcss = 1, kToneDcs = 2 };

// An index out of its table is shown (and treated) as index 0.
std::string CtcssText(int index);
std::string DcsText(int index);         // "023N"
std::string DcsDisplayText(int index);  // "1--023N"
// Grid and editor text of one direction; noneText is language text 1206.
std::string ToneDisplayText(int toneType, int ctcssIndex, int dcsIndex,
                            const std::string& noneText);

}  // namespace krv
