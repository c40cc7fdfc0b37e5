// krv620-cli: the programming software's core from the command line, for
// scripting and batch programming of KRV620 radios.

#include <iostream>

#include "cli/commands.h"

namespace krv {

const std::vector<CliCommand>& CliCommands() {
  static const std::vector<CliCommand> commands = {
      {"new", "write a new configuration of a band to a data file", RunNew},
      {"show", "print every field of a data file (text or JSON)", RunShow},
      {"encode", "encode a data file into a 16384-byte radio image", RunEncode},
      {"decode", "decode a radio image into a data file", RunDecode},
#ifdef KRV620_RADIO_VERBS
      {"read", "read a radio over a serial port into a data file", RunRead},
      {"write", "write a data file to a radio over a serial port", RunWrite},
      {"info", "print a radio's embedded information (serial number, dates, dealer)", RunInfo},
      {"ports", "list the serial ports of this computer", RunPorts},
#endif
  };
  return commands;
}

}  // namespace krv

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: krv620-cli COMMAND [OPTIONS]\n\nCommands:\n";
  for (const auto& c : krv::CliCommands()) out << "  " << c.name << "\t" << c.summary << "\n";
  out << "\nRun 'krv620-cli COMMAND --help' for the options of a command.\n"
         "Exit status: 0 success, 1 input refused or operation failed, 2 usage error.\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(std::cerr);
    return krv::kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(std::cout);
    return krv::kExitOk;
  }
  for (const auto& c : krv::CliCommands()) {
    if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::cerr << "krv620-cli: unknown command '" << args[0] << "'\n";
  PrintUsage(std::cerr);
  return krv::kExitUsage;
}
