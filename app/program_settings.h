#pragma once
// The program settings file language/mysetup.ini (section "language") and the
// 8-byte Setting.ini with the signalling options radios have shown.

#include <vector>

#include "state/program_state.h"

namespace krv {

// Reads IsFirstRun, comPort, Handshaking, StopBit, FactoryFres (and portName).
// A missing or unreadable value keeps its default: IsFirstRun false, comPort 1,
// the others 0.
ProgramSettings ReadProgramSettings(const ProgramPaths& paths);
bool WriteSettingValue(const ProgramPaths& paths, const std::string& key, const std::string& value);

// The start-up check of the saved port against the ports the system lists.
// COMn names carry the number; elsewhere the saved portName is kept while it
// exists, else the first port is taken. Rewrites comPort (and portName while it
// is the saved one). portChosen is cleared when the port in use is not the
// saved one (or there is none): the first read or write then asks.
void CheckSavedPort(ProgramState& state, const std::vector<std::string>& systemPorts);
// The number of a port named "COMn" (n from the characters after "COM", at most
// three, blanks trimmed); 0 for other names.
int ComPortNumber(const std::string& portName);

// Setting.ini: one 8-byte record of four little-endian 16-bit flags. A missing,
// short or unreadable file gives all flags 0 (a missing file is created empty).
OptionPresence ReadOptionPresence(const ProgramPaths& paths);
bool WriteOptionPresence(const ProgramPaths& paths, const OptionPresence& presence);
// A radio's feature byte can only turn flags on.
void MergeRadioOptions(OptionPresence& presence, std::uint8_t featureByte);

}  // namespace krv
