#pragma once
// The enumerated fields of the channel and settings records, one table a
// field: the stored value, the name files and the command line use
// (`txPower: high`) and what the windows and the report show for it (a
// language text, or a fixed text such as "CTCSS"). A stored value that has
// no entry has no name: it is written as its number and read back the same.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace krv {

struct ValueName {
  int value;
  const char* name;   // fixed English, as files hold it
  int textId;         // language text shown, 0 when shown is fixed
  const char* shown;  // shown when textId is 0
};

struct ValueNames {
  const char* field;
  std::span<const ValueName> values;
};

// The table of a channel field ("txPower"), or nullptr when the field is not
// enumerated (numbers, frequencies, the tone and step lists).
const ValueNames* ChannelValueNames(std::string_view field);
// The table of a settings field ("DtmfSettings.pttIdMode"), or nullptr.
const ValueNames* SettingsValueNames(std::string_view group, std::string_view field);

const ValueName* FindValue(const ValueNames& names, int value);
// The name, compared without regard to case.
const ValueName* FindName(const ValueNames& names, std::string_view name);

// The name of a stored value, or its number when it has none.
std::string NameOrNumber(const ValueNames& names, int value);

// The tables themselves, for the editors' lists and the report.
namespace value_names {
extern const ValueNames bandwidth, offsetDirection, txPower, toneType, signalling, squelchMode,
    pttIdMode, scrambler, busyLock;
extern const ValueNames dtmfAniMode, dtmfPttIdMode, alertIdCodeType, alertAlarmMode,
    scanPriorityMode, scanType;
}  // namespace value_names

}  // namespace krv
