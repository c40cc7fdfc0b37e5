/*
 * Stores the program's own settings: typed values from the "language" section of mysetup.ini that
 * fall back to defaults on any failure, and a start-up check of the saved serial port against the
 * system's list that writes its result back. Setting.ini holds four signalling-option flags, which
 * radios' feature bytes can only switch on.
 */
#include "app/program_settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "base/atomic_file.h"
#include "base/profile_file.h"
#include "formats/digit_strings.h"
#include "formats/frequency.h"

namespace krv {
namespace {

constexpr const char* kSection = "language";

std::optional<std::string> ReadValue(const ProgramPaths& paths, const std::string& key) {
  return ReadProfileString(paths.MySetupIni(), kSection, key, 512);
}

std::optional<std::int16_t> ReadInt16(const ProgramPaths& paths, const std::string& key) {
  const auto text = ReadValue(paths, key);
  if (!text || !IsNumericText(*text)) return std::nullopt;
  // The parsed number goes through RoundHalfEven before the range check, so a value outside
  // -32768..32767 gives nullopt and thus the caller's default, never a wrapped int16.
  const std::int64_t value = RoundHalfEven(ParseDecimal(*text));
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::optional<bool> ReadBoolean(const ProgramPaths& paths, const std::string& key) {
  auto text = ReadValue(paths, key);
  if (!text) return std::nullopt;
  // Case is folded first, so "TRUE" and "False" count; other numeric text is true when nonzero,
  // e.g. "2" gives true and "0" false.
  std::string lower = *text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  if (!IsNumericText(lower)) return std::nullopt;
  return ParseDecimal(lower) != 0;
}

bool IsDevicePath(const std::string& name) {
  // Only a non-empty absolute path counts; a bare name such as ttyUSB0 does not.
  return !name.empty() && std::filesystem::path(name).is_absolute();
}

}  // namespace

ProgramSettings ReadProgramSettings(const ProgramPaths& paths) {
  ProgramSettings s;
  s.IsFirstRun = ReadBoolean(paths, "IsFirstRun").value_or(false);
  s.comPort = ReadInt16(paths, "comPort").value_or(1);
  s.Handshaking = ReadInt16(paths, "Handshaking").value_or(0);
  s.StopBit = ReadInt16(paths, "StopBit").value_or(0);
  s.FactoryFres = ReadInt16(paths, "FactoryFres").value_or(0);
  s.portName = ReadValue(paths, "portName").value_or(std::string());
  return s;
}

bool WriteSettingValue(const ProgramPaths& paths, const std::string& key,
                       const std::string& value) {
  std::error_code error;
  std::filesystem::create_directories(paths.MySetupIni().parent_path(), error);
  return WriteProfileString(paths.MySetupIni(), kSection, key, value);
}

int ComPortNumber(const std::string& portName) {
  // Needs at least four characters beginning "COM", and at most three characters after it are
  // used: "COM12" gives 12, "COM 7" trims to 7, "COM1234" gives 123.
  if (portName.size() < 4 || portName.compare(0, 3, "COM") != 0) return 0;
  std::string digits = portName.substr(3, 3);
  digits.erase(0, digits.find_first_not_of(' '));
  digits.erase(digits.find_last_not_of(' ') + 1);
  if (!IsDecimalDigits(digits)) return 0;
  return std::stoi(digits);
}

void CheckSavedPort(ProgramState& state, const std::vector<std::string>& systemPorts) {
  ProgramSettings& s = state.settings;
  const bool comNames = std::any_of(systemPorts.begin(), systemPorts.end(),
                                    [](const std::string& p) { return ComPortNumber(p) > 0; });
  if (comNames || systemPorts.empty()) {
    // Ports are numbered: keep the saved number while that port exists.
    if (!state.IsWindowsVista) {
      const bool exists = std::any_of(systemPorts.begin(), systemPorts.end(),
                                      [&](auto& p) { return ComPortNumber(p) == s.comPort; });
      if (!exists) {
        // The first port with a COM number replaces a vanished one, e.g. saved 3 with ports COM1
        // and COM4 gives 1; when no port has a number, first ends as 0.
        int first = 0;
        for (const auto& p : systemPorts)
          if ((first = ComPortNumber(p)) > 0) break;
        s.comPort = static_cast<std::int16_t>(first);
      }
      s.portChosen = exists;
    }
    std::error_code error;
    // A saved portName is kept only as an existing absolute path, and then counts as chosen even
    // when the numbered port was not found.
    if (!IsDevicePath(s.portName) || !std::filesystem::exists(s.portName, error)) {
      s.portName.clear();
    } else {
      s.portChosen = true;  // a device path the user gave
    }
    if (systemPorts.empty() && s.portName.empty()) s.portChosen = false;
    WriteSettingValue(state.paths, "comPort", std::to_string(s.comPort));
    if (!s.portName.empty()) WriteSettingValue(state.paths, "portName", s.portName);
  } else {
    // Ports are named (ttyUSB0 ...): keep the saved name while it exists.
    // Otherwise the first port stands in until the user picks one; the file
    // keeps the user's last pick, for when that adapter is back.
    const bool listed =
        std::find(systemPorts.begin(), systemPorts.end(), s.portName) != systemPorts.end();
    std::error_code error;
    const bool devicePath = IsDevicePath(s.portName) && std::filesystem::exists(s.portName, error);
    s.portChosen = listed || devicePath;
    // systemPorts cannot be empty here, since an empty list takes the numbered branch, so front()
    // always has a port to give.
    if (!s.portChosen) s.portName = systemPorts.front();
    WriteSettingValue(state.paths, "comPort", std::to_string(s.comPort));
  }
}

OptionPresence ReadOptionPresence(const ProgramPaths& paths) {
  OptionPresence presence;
  const auto file = paths.SettingIni();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    // The empty file made here is shorter than 8 bytes, so the next read also gives all flags 0.
    WriteFileAtomically(file, {});  // created empty, as on first start
    return presence;
  }
  const auto bytes = ReadWholeFile(file);
  if (!bytes || bytes->size() < 8) return presence;
  auto at = [&](std::size_t i) {
    // Two bytes per flag, low byte first: 0x01 0x00 gives 1, 0xFF 0xFF gives -1.
    return static_cast<std::int16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
  };
  presence.Has5Tone = at(0);
  presence.Has2Tone = at(2);
  presence.HasDTMF = at(4);
  presence.HasOption4 = at(6);
  return presence;
}

bool WriteOptionPresence(const ProgramPaths& paths, const OptionPresence& presence) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t v :
       {presence.Has5Tone, presence.Has2Tone, presence.HasDTMF, presence.HasOption4}) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    // Shifting the value as uint16 makes a negative flag such as -1 write 0xFF 0xFF, which the
    // read turns back into -1.
    bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF));
  }
  return WriteFileAtomically(paths.SettingIni(), bytes);
}

void MergeRadioOptions(OptionPresence& presence, std::uint8_t featureByte) {
  auto merge = [](std::int16_t& flag, bool bit) {
    // A nonzero flag stays as it is and a clear bit never turns a flag off; e.g. feature byte 0xA0
    // sets only Has5Tone and HasDTMF.
    if (flag == 0 && bit) flag = 1;
  };
  merge(presence.Has5Tone, featureByte & 0x80);
  merge(presence.Has2Tone, featureByte & 0x40);
  merge(presence.HasDTMF, featureByte & 0x20);
  merge(presence.HasOption4, featureByte & 0x10);
}

}  // namespace krv
