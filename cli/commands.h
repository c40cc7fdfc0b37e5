#pragma once
// The verbs of krv620-cli. Each takes its own arguments (after the verb) and
// returns the exit status: 0 success, 1 an input refused or an operation
// failed, 2 a usage error.

#include <string>
#include <vector>

namespace krv {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct CliCommand {
  const char* name;
  const char* summary;
  int (*run)(const std::vector<std::string>& args);
};

const std::vector<CliCommand>& CliCommands();

// Command groups, one per source file.
int RunNew(const std::vector<std::string>& args);
int RunShow(const std::vector<std::string>& args);
// Saves cut short: settled on purpose, and listed (command_files.cpp).
int RunRecover(const std::vector<std::string>& args);
int RunEncode(const std::vector<std::string>& args);  // command_image.cpp
int RunDecode(const std::vector<std::string>& args);
// The production file of factory mode (command_factory.cpp).
int RunProduction(const std::vector<std::string>& args);
// The configuration as readable text (command_exchange.cpp).
int RunExport(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);
int RunSet(const std::vector<std::string>& args);
int RunDiff(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunCsvExport(const std::vector<std::string>& args);
int RunCsvImport(const std::vector<std::string>& args);
// The radio over a serial port (command_radio.cpp; built with Qt only).
int RunRead(const std::vector<std::string>& args);
int RunWrite(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunPorts(const std::vector<std::string>& args);
int RunTuning(const std::vector<std::string>& args);  // factory mode
// Several radios at once, one per port (command_fleet.cpp; built with Qt only).
int RunFleet(const std::vector<std::string>& args);
// The printed report as a PDF file (command_report.cpp; built with Qt only).
int RunReport(const std::vector<std::string>& args);

}  // namespace krv
