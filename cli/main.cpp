// krv620-cli: the programming software's core from the command line, for
// scripting and batch programming of KRV620 radios.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "base/file_system.h"
#include "base/version.h"
#include "cli/cli_docs.h"
#include "cli/cli_output.h"
#include "cli/commands.h"
#include "cli/console.h"

namespace krv {

// The list is built once. Its order is the order of the usage text, and the radio verbs are
// present only in builds with KRV620_RADIO_VERBS.
const std::vector<CliCommand>& CliCommands() {
  static const std::vector<CliCommand> commands = {
      {"new", "write a new configuration of a band to a data file", RunNew},
      {"show", "print every field of a data file (text or JSON)", RunShow},
      {"encode", "encode a data file into a 16384-byte radio image", RunEncode},
      {"decode", "decode a radio image into a data file", RunDecode},
      {"production", "factory mode: write the production file (.EPM) of a data file",
       RunProduction},
      {"export", "write a configuration as readable text (YAML)", RunExport},
      {"import", "read a configuration text (YAML) into a data file", RunImport},
      {"set", "change single fields of a data file by path", RunSet},
      {"diff", "list the differences of two configurations", RunDiff},
      {"check", "list every problem a write would meet", RunCheck},
      {"csv-export", "write the memory channels as CSV (krv620 or chirp columns)", RunCsvExport},
      {"csv-import", "read channels from CSV into a data file", RunCsvImport},
      {"recover", "settle a save that was cut short, or list what saves left", RunRecover},
#ifdef KRV620_RADIO_VERBS
      {"read", "read a radio over a serial port into a data file", RunRead},
      {"write", "write a data file to a radio over a serial port", RunWrite},
      {"info", "print a radio's embedded information (serial number, dates, dealer)", RunInfo},
      {"ports", "list the serial ports of this computer", RunPorts},
      {"fleet", "program or read several radios at once, one per serial port", RunFleet},
      {"tuning", "factory mode: read or write a radio's tuning values", RunTuning},
      {"report", "write the printed report of a data file as a PDF file", RunReport},
#endif
  };
  return commands;
}

}  // namespace krv

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: krv620-cli COMMAND [OPTIONS]\n  or:  krv620-cli --version\n\nCommands:\n";
  std::size_t width = 0;  // the summaries line up after the longest name
  for (const auto& c : krv::CliCommands()) width = std::max(width, std::string(c.name).size());
  for (const auto& c : krv::CliCommands()) {
    const std::string name = c.name;
    // The names line up in one column: with "production" (10 characters) the longest, "new" gets
    // 10 + 2 − 3 = 9 spaces.
    out << "  " << name << std::string(width + 2 - name.size(), ' ') << c.summary << "\n";
  }
  out << "\nRun 'krv620-cli COMMAND --help' for the options of a command.\n"
         "Exit status: 0 success, 1 input refused or operation failed, 2 usage error,\n"
         "129 / 130 / 143 a read, write or fleet stopped by SIGHUP / SIGINT / SIGTERM,\n"
         "141 standard output closed early (a pipe).\n";
}

#ifdef KRV620_TEST_HOOKS
// Only in the test build of the program (krv620-cli-test-hooks), for the tests
// that cut a save short: with KRV620_TEST_STOP_AT_RENAME=N it stops itself
// (SIGSTOP) just before the N-th rename of a save, so that a test can kill it
// there. The installed krv620-cli has no such hook.
class StopAtRename : public krv::SystemFileSystem {
 public:
  explicit StopAtRename(long n) : stopAt_(n) {}
  std::error_code Rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    // Renames are counted over the whole run, starting from 1; a value of 0 or a negative one,
    // which is also what an unparsable variable gives through atol, never stops.
    if (++renames_ == stopAt_) ::raise(SIGSTOP);
    return SystemFileSystem::Rename(from, to);
  }

 private:
  long stopAt_;
  long renames_ = 0;
};
#endif

// Without any argument the usage goes to standard error with status 2; asked for help, it goes to
// standard output with status 0.
int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    PrintUsage(std::cerr);
    return krv::kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(std::cout);
    return krv::kExitOk;
  }
  // For the build: the man page and the bash completion, made from the
  // commands' own definitions.
  if (args[0] == "--man-page") {
    std::cout << krv::CliManPage(krv::DescribeCliCommands(), krv::kProgramVersion);
    return krv::kExitOk;
  }
  if (args[0] == "--bash-completion") {
    std::cout << krv::CliBashCompletion(krv::DescribeCliCommands());
    return krv::kExitOk;
  }
  if (args[0] == "--version") {
    std::cout << "krv620-cli " << krv::kProgramVersion << "\n";
    return krv::kExitOk;
  }
  for (const auto& c : krv::CliCommands()) {
    // The first exact name match runs; the verb sees only the arguments after its name.
    if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::cerr << "krv620-cli: unknown command '" << args[0] << "'\n";
  PrintUsage(std::cerr);
  return krv::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  krv::InstallCheckedOutput();
#ifdef KRV620_TEST_HOOKS
  // Both live until main returns, so the replaced file system stays in place for the whole
  // command; the scoped one refers to stopAtRename and is therefore declared after it and
  // destroyed first.
  std::optional<StopAtRename> stopAtRename;
  std::optional<krv::ScopedFileSystem> testFileSystem;
  if (const char* n = std::getenv("KRV620_TEST_STOP_AT_RENAME")) {
    stopAtRename.emplace(std::atol(n));
    testFileSystem.emplace(*stopAtRename);
  }
#endif
  const int status = Run(krv::CommandLineArguments(argc, argv));
  return krv::ExitStatusAfterOutput("krv620-cli", status);
}
