/*
 * Defines the fixed name tables for enumerated record fields and the lookups over them. Each
 * ValueNames pairs a field name with a span over one constexpr array, and ChannelValueNames and
 * SettingsValueNames map a field, or a group and field, to one of those objects through a static
 * std::map. FindValue and FindName search a table linearly and return a pointer into its static
 * array, which stays valid for the life of the program; NameOrNumber builds on FindValue and falls
 * back to the decimal number.
 */
#include "formats/value_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace krv {
namespace {

// clang-format off
constexpr ValueName kBandwidth[] = {
    {0, "25kHz",   0, "25KHz"},
    {1, "20kHz",   0, "20KHz"},
    {2, "12.5kHz", 0, "12.5KHz"},
};
// Simplex has textId 0 and an empty shown text, so it displays as nothing, beside "-" and "+".
constexpr ValueName kOffsetDirection[] = {
    {0, "simplex", 0, ""},
    {1, "minus",   0, "-"},
    {2, "plus",    0, "+"},
};
// Every entry here uses a language text, so shown stays empty.
constexpr ValueName kTxPower[] = {
    {0, "high",   1204, ""},
    {1, "middle", 1221, ""},
    {2, "low",    1205, ""},
};
constexpr ValueName kToneType[] = {
    {0, "none",  1206, ""},
    {1, "CTCSS", 0,    "CTCSS"},
    {2, "DCS",   0,    "DCS"},
};
constexpr ValueName kSignalling[] = {
    {0, "none",   1206, ""},
    {1, "DTMF",   0,    "DTMF"},
    {2, "2-Tone", 0,    "2Tone"},
    {3, "5-Tone", 0,    "5Tone"},
};
constexpr ValueName kSquelchMode[] = {
    {0, "carrier",           1784, ""},
    {1, "tone",              1785, ""},
    {2, "signalling",        1786, ""},
    {3, "toneAndSignalling", 1787, ""},
    {4, "toneOrSignalling",  1788, ""},
};
constexpr ValueName kPttIdMode[] = {
    {0, "off",   1755, ""},
    {1, "begin", 1765, ""},
    {2, "end",   1766, ""},
    {3, "both",  1767, ""},
};
constexpr ValueName kBusyLock[] = {
    {0, "off",      1755, ""},
    {1, "repeater", 0,    "Repeater"},
    {2, "busy",     0,    "Busy"},
};
// Shared by scrambler and dtmfAniMode, which differ only in their field string.
constexpr ValueName kOffOn[] = {
    {0, "off", 1755, ""},
    {1, "on",  1756, ""},
};
constexpr ValueName kAlertIdCodeType[] = {
    {0, "none",   2436, ""},
    {1, "DTMF",   0,    "DTMF"},
    {2, "5-Tone", 0,    "5Tone"},
};
constexpr ValueName kAlarmMode[] = {
    {0, "local",          2630, ""},
    {1, "remote",         2631, ""},
    {2, "localAndRemote", 2632, ""},
    {3, "silent",         2633, ""},
};
// The scan editor composes its texts ("Priority1 + Priority2").
constexpr ValueName kPriorityMode[] = {
    {0, "off",       2430, ""},
    {1, "priority1", 0,    ""},
    {2, "priority2", 0,    ""},
    {3, "both",      0,    ""},
};
constexpr ValueName kScanType[] = {
    {0, "none",            2436, ""},
    {1, "timeOperated",    2437, ""},
    {2, "carrierOperated", 2438, ""},
    {3, "search",          2439, ""},
};
// clang-format on

}  // namespace

namespace value_names {
const ValueNames bandwidth{"bandwidth", kBandwidth};
const ValueNames offsetDirection{"offsetDirection", kOffsetDirection};
const ValueNames txPower{"txPower", kTxPower};
const ValueNames toneType{"toneType", kToneType};
const ValueNames signalling{"signalling", kSignalling};
const ValueNames squelchMode{"squelchMode", kSquelchMode};
const ValueNames pttIdMode{"pttIdMode", kPttIdMode};
// scrambler and dtmfAniMode both span kOffOn, and pttIdMode and dtmfPttIdMode both span
// kPttIdMode.
const ValueNames scrambler{"scrambler", kOffOn};
const ValueNames busyLock{"busyLock", kBusyLock};
const ValueNames dtmfAniMode{"aniMode", kOffOn};
const ValueNames dtmfPttIdMode{"pttIdMode", kPttIdMode};
const ValueNames alertIdCodeType{"idCodeType", kAlertIdCodeType};
const ValueNames alertAlarmMode{"alarmMode", kAlarmMode};
const ValueNames scanPriorityMode{"priorityMode", kPriorityMode};
const ValueNames scanType{"scanType", kScanType};
}  // namespace value_names

const ValueNames* ChannelValueNames(std::string_view field) {
  using namespace value_names;
  // Several record fields share one table: txToneType and rxToneType both map to toneType, and
  // dtmfPttId and fiveTonePttId both map to pttIdMode. The map is built on the first call, and
  // lookups compare keys by string content.
  static const std::map<std::string_view, const ValueNames*> tables = {
      {"bandwidth", &bandwidth},     {"offsetDirection", &offsetDirection},
      {"txPower", &txPower},         {"txToneType", &toneType},
      {"rxToneType", &toneType},     {"signalling", &signalling},
      {"squelchMode", &squelchMode}, {"dtmfPttId", &pttIdMode},
      {"fiveTonePttId", &pttIdMode}, {"scrambler", &scrambler},
      {"busyLock", &busyLock},
  };
  const auto it = tables.find(field);
  return it == tables.end() ? nullptr : it->second;
}

const ValueNames* SettingsValueNames(std::string_view group, std::string_view field) {
  using namespace value_names;
  // Keys are (group, field) pairs compared lexicographically, so a known field under another
  // group, such as ("ScanSettings", "aniMode"), finds nothing.
  static const std::map<std::pair<std::string_view, std::string_view>, const ValueNames*> tables = {
      {{"DtmfSettings", "aniMode"}, &dtmfAniMode},
      {{"DtmfSettings", "pttIdMode"}, &dtmfPttIdMode},
      {{"AlertSettings", "idCodeType"}, &alertIdCodeType},
      {{"AlertSettings", "alarmMode"}, &alertAlarmMode},
      {{"ScanSettings", "priorityMode"}, &scanPriorityMode},
      {{"ScanSettings", "scanType"}, &scanType},
  };
  const auto it = tables.find({group, field});
  return it == tables.end() ? nullptr : it->second;
}

const ValueName* FindValue(const ValueNames& names, int value) {
  // The first entry with this value wins, and a value with no entry returns nullptr.
  for (const ValueName& v : names.values)
    if (v.value == value) return &v;
  return nullptr;
}

const ValueName* FindName(const ValueNames& names, std::string_view name) {
  const auto same = [&](std::string_view other) {
    // The size check comes first because std::equal with three iterators reads as many characters
    // of name as other holds. Case folding uses std::tolower on unsigned char, so "HIGH" and
    // "High" both match "high".
    return other.size() == name.size() &&
           std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const ValueName& v : names.values)
    if (same(v.name)) return &v;
  return nullptr;
}

std::string NameOrNumber(const ValueNames& names, int value) {
  const ValueName* v = FindValue(names, value);
  // A value with no entry comes back as its decimal text, so txPower 7 gives "7".
  return v ? std::string(v->name) : std::to_string(value);
}

}  // namespace krv
