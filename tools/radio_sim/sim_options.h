#pragma once
// The command line of krv620-radio-sim.

#include <optional>
#include <string>
#include <vector>

#include "tools/radio_sim/simulated_radio.h"

namespace krv::sim {

struct SimOptions {
  RadioIdentityOptions identity;
  RadioFaults faults;
  std::optional<std::string> password;  // replaces the radio's password when given
  std::optional<std::string> serial;    // replaces the serial number of its embedded information
  std::string stateFile;                // empty: a new radio in memory only
  std::string linkPath;                 // symbolic link to the device
  bool pace = false;
  bool quiet = false;
  bool help = false;
  bool version = false;          // --version: print the program's version
  std::optional<int> exitAfter;  // conversations
};

struct SimOptionsResult {
  SimOptions options;
  std::string error;  // empty when the command line is good
};

SimOptionsResult ParseSimOptions(const std::vector<std::string>& args);
std::string SimUsageText();

}  // namespace krv::sim
