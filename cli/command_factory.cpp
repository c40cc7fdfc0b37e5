// production: the production file of factory mode from the command line.

#include <iostream>
#include <sstream>

#include "base/path_text.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "factory/production_log.h"
#include "factory/test_data.h"
#include "files/data_file.h"

namespace krv {
namespace {

// The names --sections takes, by section.
struct SectionName {
  const char* name;
  int section;
};
// Each name maps to an index into ProductionSections, and the same table drives "all", so a name
// added here is accepted both on its own and through "all".
constexpr SectionName kSectionNames[] = {
    {"channels", 0}, {"options", 4}, {"dtmf", 6},  {"2tone", 7},
    {"5tone", 8},    {"alert", 9},   {"book", 10},
};

// Splits the list on commas and sets each named section's entry to 1. On the first unknown item it
// writes the message into error and returns nullopt. Names must match exactly, so " book" with a
// leading space is refused. A repeated name sets the same entry again. An empty list gives no
// items and returns the starting set unchanged. An empty item, as in "dtmf,,book", is refused, but
// a single trailing comma adds no item.
std::optional<ProductionSections> ParseSections(const std::string& list, std::string& error) {
  ProductionSections sections{1};
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item == "all") {
      for (const SectionName& s : kSectionNames) sections[static_cast<std::size_t>(s.section)] = 1;
      continue;
    }
    bool known = false;
    for (const SectionName& s : kSectionNames)
      if (item == s.name) {
        sections[static_cast<std::size_t>(s.section)] = 1;
        known = true;
      }
    if (!known) {
      error = "--sections: unknown section \"" + item +
              "\" (channels, options, dtmf, 2tone, 5tone, alert, book, all)";
      return std::nullopt;
    }
  }
  return sections;
}

}  // namespace

int RunProduction(const std::vector<std::string>& argv) {
  // The first list holds the options that take a value and the second the flags. Help is checked
  // before the parse error, so "-h" prints help.
  const auto args = ParseCliArgs(argv, {"--sections", "-o", "--output"}, {"--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli production FILE [--sections LIST] -o OUT.EPM\n"
                 "Factory mode only. Encodes the configuration in FILE as a write to the radio\n"
                 "would and saves the production file OUT.EPM: the memory channels as a table,\n"
                 "the map of the image blocks the sections fill, and the whole image. LIST: all\n"
                 "or any of channels,options,dtmf,2tone,5tone,alert,book; the channels are\n"
                 "always in. A value the radio cannot hold writes no file.\n";
    return kExitOk;
  }
  const auto output = OutputOption(args);
  // Exactly one positional, the data file, is allowed, and -o or --output must be given.
  if (!args.error.empty() || !output || args.positionals.size() != 1)
    return UsageFailure("production", args, "usage: production FILE [--sections LIST] -o OUT.EPM");
  std::string error;
  // Without --sections, only the channels are exported.
  const auto sections = ParseSections(args.Value("--sections").value_or("channels"), error);
  if (!sections) {
    std::cerr << "krv620-cli production: " << error << "\n";
    return kExitUsage;
  }
  ProgramState state = MakeCliProgramState();
  // Factory mode is checked before the data file is opened, so outside factory mode no file is
  // read.
  DetectFactoryMode(state);
  if (!state.FactoryMode) {
    std::cerr << "krv620-cli production: works in factory mode only\n";
    return kExitFailed;
  }
  CliDialogs dialogs;
  dialogs.quiet = true;
  std::string reason;
  if (!OpenDataFile(state, "production", args.positionals[0], reason)) {
    std::cerr << "file error.\n" << reason << "\n";
    return kExitFailed;
  }
  const ProductionExport result =
      ExportProductionFile(state, dialogs, *sections, PathFromText(*output));
  // When the export is refused, the reason is printed and the status is kExitFailed. The message
  // states that no production file was written.
  if (!result.ok) {
    std::cerr << "krv620-cli production: " << result.reason << "; no production file was written\n";
    return kExitFailed;
  }
  // rowCount and lineCount come from the export result and are only reported here.
  std::cout << "production file " << *output << ": " << result.rowCount << " channels, "
            << result.lineCount << " lines\n";
  return kExitOk;
}

}  // namespace krv
