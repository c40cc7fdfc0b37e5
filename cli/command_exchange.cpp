// export, import, set, diff and check: the configuration as readable text.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "app/band_state.h"
#include "base/atomic_file.h"
#include "base/file_system.h"
#include "base/path_text.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "editors/channel_apply.h"
#include "exchange/channel_csv.h"
#include "exchange/config_check.h"
#include "exchange/config_rules.h"
#include "exchange/config_text.h"
#include "exchange/field_changes.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "image/document_image.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"

namespace krv {
namespace {

// A parse error returns before any flag is stored, so a bad command line with --help is reported
// as a usage error rather than answered with help.
bool WantsHelp(const CliArgs& args, const char* text) {
  if (!args.Has("--help") && !args.Has("-h")) return false;
  std::cout << text;
  return true;
}

// On failure the reason goes to stderr, and false tells the caller to exit with kExitFailed.
bool Save(const std::string& file, const Configuration& config) {
  const DataFileResult result = WriteDataFile(PathFromText(file), config);
  if (!result.ok) std::cerr << "file error.\n" << result.reason << "\n";
  return result.ok;
}

// One stderr line per problem, each prefixed by source (the input file name or the verb).
void PrintProblems(const std::string& source, const std::vector<ValueProblem>& problems) {
  for (const auto& p : problems) std::cerr << source << ": " << DescribeProblem(p) << "\n";
}

// The channels a change stores past the radio's range (new there, or changed),
// each a warning: they stay in the file and never reach the radio.
void WarnBeyondRadioRange(const char* verb, const Configuration& before,
                          const Configuration& after) {
  for (const int number : ChannelsStoredBeyondRadioRange(before, after))
    std::cerr << "krv620-cli " << verb << ": warning: " << BeyondRadioRangeText(number) << "\n";
}

// A whole configuration text read as import reads it: onto a new
// configuration of the band it names (49 when it cannot be read), its values
// checked by the rules of that band.
RuleOutcome ReadWholeText(const std::string& text, Configuration& config) {
  // This first read only learns the band: an empty result from ReadConfigurationText means the
  // text was read, so its bandCode is used, else 49. For example, a text naming band 50 is
  // imported onto a new band-50 configuration and checked by that band's rules.
  Configuration named;
  const int bandCode =
      ReadConfigurationText(text, named, TextReading::Whole).empty() ? named.record.bandCode : 49;
  ProgramState state = MakeCliProgramState();
  CliDialogs dialogs;
  dialogs.quiet = true;
  SetBand(state, bandCode);
  NewConfiguration(state, dialogs);
  // config starts as the new configuration, and ImportConfigurationText then fills it from the
  // text.
  config = state.live;
  return ImportConfigurationText(state, text, TextReading::Whole, config);
}

}  // namespace

int RunExport(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"-o", "--output", "--band"}, {"--help", "-h"});
  if (WantsHelp(args,
                "Usage: krv620-cli export FILE -o CONFIG.yaml [--band CODE]\n"
                "Writes every field of the configuration in FILE (a data file, or a radio image:\n"
                "of the band it names, else of band CODE) as YAML text: the record's field names, "
                "values in user terms,\n"
                "channels by channel number. 'import' gives back the same bytes.\n"))
    return kExitOk;
  const auto output = OutputOption(args);
  // Exactly one input file and an output are required; a parse error is printed in place of the
  // usage line.
  if (!args.error.empty() || !output || args.positionals.size() != 1)
    return UsageFailure("export", args, "usage: export FILE -o CONFIG.yaml");
  ProgramState state = MakeCliProgramState();
  // A nonzero status from loading has already been reported and is passed on as the command's exit
  // status.
  if (const int status = LoadConfiguration("export", args.positionals[0], args, state))
    return status;
  // ConfigurationText writes every field of state.live, and this is the text saved below.
  const std::string text = ConfigurationText(state.live);
  // A value import would refuse (in a file another program wrote) is named:
  // the text gives the configuration back only once it is changed.
  Configuration back;
  // The text is read back as import would read it; each refused value is only a warning, and the
  // text is still written.
  for (const ValueProblem& problem : ReadWholeText(text, back).refused)
    std::cerr << "krv620-cli export: warning: " << DescribeProblem(problem)
              << " (import refuses this value until it is changed)\n";
  if (const SaveResult saved =
          SaveFile(PathFromText(*output), std::vector<std::uint8_t>(text.begin(), text.end()));
      !saved.ok()) {
    std::cerr << "file error.\n" << saved.Describe() << "\n";
    return kExitFailed;
  }
  // The result line goes to stderr when the text itself went to standard output.
  ResultStream(*output) << "configuration of " << args.positionals[0] << " written to " << *output
                        << "\n";
  return kExitOk;
}

int RunImport(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"-o", "--output", "--onto"}, {"--help", "-h"});
  if (WantsHelp(args,
                "Usage: krv620-cli import CONFIG.yaml -o FILE [--onto BASE.dat]\n"
                "Reads a configuration text written by 'export' (or edited from one) and saves\n"
                "it as the data file FILE and its channel file. Every channel and setting\n"
                "passes its editor's rules as 'set' does: each correction is listed with its\n"
                "line, a value the editor cannot take is refused. The text holds one whole\n"
                "configuration; what it leaves out is named and refused.\n"
                "With --onto the text may hold some groups or fields only: they change the\n"
                "data file BASE.dat (a channel listed changes or adds that channel), the rest\n"
                "stays as BASE holds it. Every refused value is listed with its line and\n"
                "field, and then nothing is written.\n"))
    return kExitOk;
  const auto output = OutputOption(args);
  if (!args.error.empty() || !output || args.positionals.size() != 1)
    return UsageFailure("import", args, "usage: import CONFIG.yaml -o FILE [--onto BASE.dat]");
  const std::string& input = args.positionals[0];
  // 64 MiB is the size bound passed to ReadWholeFile; a file it cannot return ends the command.
  const auto bytes = ReadWholeFile(PathFromText(input), 64 * 1024 * 1024);
  if (!bytes) {
    std::cerr << "krv620-cli import: cannot read " << input << "\n";
    return kExitFailed;
  }
  const std::string text(bytes->begin(), bytes->end());
  if (const auto onto = args.Value("--onto")) {
    ProgramState base = MakeCliProgramState();
    // import takes no --band, so a radio image given as BASE must name its own band to load.
    if (const int status = LoadConfiguration("import", *onto, args, base)) return status;
    Configuration config = base.live;
    // The text is read onto a copy of the base's configuration, so base.live stays as loaded for
    // the range warning below.
    const RuleOutcome outcome = ImportConfigurationText(base, text, TextReading::Onto, config);
    // Any refused value stops the command before anything is written, after every refused value
    // has been listed.
    if (!outcome.refused.empty()) {
      PrintProblems(input, outcome.refused);
      std::cerr << "krv620-cli import: " << outcome.refused.size()
                << " value(s) refused; nothing written\n";
      return kExitFailed;
    }
    // Corrections are listed on stdout with an 'import: ' prefix and do not stop the write.
    for (const std::string& line : outcome.corrections) std::cout << "import: " << line << "\n";
    // Compared with the base, only channels the text adds or changes past the radio's range are
    // warned about.
    WarnBeyondRadioRange("import", base.live, config);
    if (!Save(*output, config)) return kExitFailed;
    std::cout << "configuration of " << *onto << " changed by " << input << " written to "
              << *output << "\n";
    return kExitOk;
  }
  // The base is a new configuration of the band the text names.
  Configuration config;
  // Without --onto the text must hold one whole configuration, read as ReadWholeText reads it.
  const RuleOutcome outcome = ReadWholeText(text, config);
  if (!outcome.refused.empty()) {
    PrintProblems(input, outcome.refused);
    std::cerr << "krv620-cli import: " << outcome.refused.size()
              << " value(s) refused; nothing written\n";
    return kExitFailed;
  }
  for (const std::string& line : outcome.corrections) std::cout << "import: " << line << "\n";
  // Against an empty configuration every channel past the radio's range counts as new, so each one
  // is warned about.
  WarnBeyondRadioRange("import", Configuration{}, config);
  if (!Save(*output, config)) return kExitFailed;
  std::cout << "configuration of " << input << " written to " << *output << "\n";
  return kExitOk;
}

int RunSet(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"-o", "--output"}, {"--help", "-h"});
  if (WantsHelp(args,
                "Usage: krv620-cli set FILE PATH=VALUE... [-o OUT]\n"
                "Changes single fields of the data file FILE, named by their path in the text\n"
                "of 'export' (channels.12.rxFrequency=462.55, DtmfSettings.selfId=700), values\n"
                "in the same terms. A changed channel and the DTMF settings change as their\n"
                "editor's OK changes them: each correction is listed on a line of its own, a\n"
                "value the editor cannot take is refused. Saves to OUT, or over FILE without\n"
                "-o. Nothing is written when any value is refused. A changed channel past\n"
                "number 31 (the grid's \"30\") is named as a warning: a write does not send it.\n"))
    return kExitOk;
  // FILE and at least one PATH=VALUE are required.
  if (!args.error.empty() || args.positionals.size() < 2)
    return UsageFailure("set", args, "usage: set FILE PATH=VALUE... [-o OUT]");
  const std::string& file = args.positionals[0];
  // Without -o the result overwrites FILE.
  const std::string output = OutputOption(args).value_or(file);
  ProgramState state = MakeCliProgramState();
  if (const int status = LoadConfiguration("set", file, args, state)) return status;
  std::vector<FieldChange> changes;
  for (std::size_t i = 1; i < args.positionals.size(); ++i) {
    const std::string& assignment = args.positionals[i];
    const auto eq = assignment.find('=');
    // Every assignment is split before any is applied, so one without '=' changes nothing. The
    // split is at the first '=', so 'a=b=c' sets path 'a' to 'b=c'.
    if (eq == std::string::npos) return UsageFailure("set", args, "each change is PATH=VALUE");
    changes.emplace_back(assignment.substr(0, eq), assignment.substr(eq + 1));
  }
  std::vector<std::string> corrections;
  // The configuration as it was before ApplyFieldChanges changes state.live, kept for the range
  // warning.
  const auto before = std::make_unique<Configuration>(state.live);
  const auto problems = ApplyFieldChanges(state, changes, &corrections);
  PrintProblems("set", problems);
  const int refused = static_cast<int>(problems.size());
  if (refused > 0) {
    std::cerr << "krv620-cli set: " << refused << " value(s) refused; nothing written\n";
    return kExitFailed;
  }
  // Corrections are listed only once no value has been refused.
  for (const std::string& line : corrections) std::cout << "set: " << line << "\n";
  WarnBeyondRadioRange("set", *before, state.live);
  if (!Save(output, state.live)) return kExitFailed;
  // The count is the number of PATH=VALUE arguments given, not a count of fields found to differ.
  std::cout << args.positionals.size() - 1 << " field(s) set, written to " << output << "\n";
  return kExitOk;
}

int RunDiff(const std::vector<std::string>& argv) {
  // --band applies to both A and B, and only fills in for an image that names no band.
  const auto args = ParseCliArgs(argv, {"--band"}, {"--help", "-h"});
  if (WantsHelp(args,
                "Usage: krv620-cli diff A B [--band CODE]\n"
                "Lists the fields in which the configurations A and B differ (data files, or\n"
                "radio images: of the band each names, else of band CODE), one 'path: A -> B' line "
                "each, in the terms of\n"
                "'export'. Exit status 0 when they are equal, 1 when they differ.\n"))
    return kExitOk;
  if (!args.error.empty() || args.positionals.size() != 2)
    return UsageFailure("diff", args, "usage: diff A B");
  // Each file is loaded into its own state through LoadConfiguration, so A and B may each be a
  // data file or an image.
  ProgramState a = MakeCliProgramState(), b = MakeCliProgramState();
  for (auto [file, state] :
       {std::pair{&args.positionals[0], &a}, std::pair{&args.positionals[1], &b}}) {
    // Exit status 1 says "they differ": what cannot be read is a usage error.
    if (LoadConfiguration("diff", *file, args, *state) != kExitOk) return kExitUsage;
  }
  const auto lines = ConfigurationDifferences(a.live, b.live);
  for (const auto& line : lines) std::cout << line << "\n";
  // No difference lines means the two are equal (kExitOk); any line gives kExitFailed.
  return lines.empty() ? kExitOk : kExitFailed;
}

int RunCheck(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"--band"}, {"--help", "-h", "--strict"});
  if (WantsHelp(args,
                "Usage: krv620-cli check FILE [--band CODE] [--strict]\n"
                "FILE is a data file, or a radio image (of the band it names, else of band CODE).\n"
                "Runs every check a write runs (each encoder on its own, each entry and each\n"
                "channel on its own) and the channel table's rules, and lists every problem,\n"
                "one a line. Then lists, each after \"warning:\", the stored values an editor\n"
                "would change on OK. Exit status 0 when there is no problem, 1 when there is\n"
                "any (with --strict also when there is a warning).\n"))
    return kExitOk;
  if (!args.error.empty() || args.positionals.size() != 1)
    return UsageFailure("check", args, "usage: check FILE");
  ProgramState state = MakeCliProgramState();
  if (const int status = LoadConfiguration("check", args.positionals[0], args, state))
    return status;
  // Problems are listed before warnings, both on stdout; 'no problems' appears only when there are
  // neither.
  const auto problems = CheckConfiguration(state);
  const auto warnings = ConfigurationWarnings(state);
  for (const auto& p : problems) std::cout << p << "\n";
  for (const auto& w : warnings) std::cout << w << "\n";
  if (problems.empty() && warnings.empty()) std::cout << args.positionals[0] << ": no problems\n";
  // Warnings fail the check only with --strict.
  const bool failed = !problems.empty() || (args.Has("--strict") && !warnings.empty());
  return failed ? kExitFailed : kExitOk;
}

}  // namespace krv

namespace krv {
namespace {

// The format name is matched exactly. No --format means krv620, and any other name yields nothing,
// which the callers treat as a usage error.
std::optional<CsvFormat> FormatOption(const CliArgs& args) {
  const std::string name = args.Value("--format").value_or("krv620");
  if (name == "krv620") return CsvFormat::Krv620;
  if (name == "chirp") return CsvFormat::Chirp;
  return std::nullopt;
}

}  // namespace

int RunCsvExport(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"-o", "--output", "--format"}, {"--help", "-h"});
  if (WantsHelp(args,
                "Usage: krv620-cli csv-export FILE -o OUT.csv [--format krv620|chirp]\n"
                "Writes the memory channels of the data file FILE as CSV: every field of a\n"
                "channel (krv620, the default) or CHIRP's columns (chirp: Power in watts,\n"
                "High 4.0W, Middle 2.0W, Low 0.5W; names in UTF-8).\n"))
    return kExitOk;
  const auto output = OutputOption(args);
  const auto format = FormatOption(args);
  // An output, a known format and exactly one FILE are all required.
  if (!args.error.empty() || !output || !format || args.positionals.size() != 1)
    return UsageFailure("csv-export", args,
                        "usage: csv-export FILE -o OUT.csv [--format krv620|chirp]");
  ProgramState state = MakeCliProgramState();
  if (const int status = LoadConfiguration("csv-export", args.positionals[0], args, state))
    return status;
  // The whole CSV is built in memory and then saved with SaveFile.
  const std::string text = ChannelsCsv(state, *format);
  if (const SaveResult saved =
          SaveFile(PathFromText(*output), std::vector<std::uint8_t>(text.begin(), text.end()));
      !saved.ok()) {
    std::cerr << "file error.\n" << saved.Describe() << "\n";
    return kExitFailed;
  }
  ResultStream(*output) << "channels of " << args.positionals[0] << " written to " << *output
                        << "\n";
  return kExitOk;
}

int RunCsvImport(const std::vector<std::string>& argv) {
  const auto args =
      ParseCliArgs(argv, {"-o", "--output", "--format"}, {"--help", "-h", "--skip-refused"});
  if (WantsHelp(args,
                "Usage: krv620-cli csv-import IN.csv FILE -o OUT [--format krv620|chirp]\n"
                "                             [--skip-refused]\n"
                "Reads channels from IN.csv into the configuration of the data file FILE and\n"
                "saves it as OUT: each row changes the channel of its number or adds it, as\n"
                "the channel editor's OK would (a row equal to the stored channel changes\n"
                "nothing). What the editor's rules correct is listed with its line; a value\n"
                "they cannot take refuses its row, each listed with its line and reason, and\n"
                "then nothing is written. A CHIRP list stops at channel 30, the last one the\n"
                "grid shows and a write sends: a row past it that adds or changes a channel\n"
                "is refused.\n"
                "  --skip-refused  import the rows that are taken and list the refused ones as\n"
                "                  skipped (a stock CHIRP list with rows on channels 9-15 or\n"
                "                  past 30)\n"))
    return kExitOk;
  const auto output = OutputOption(args);
  const auto format = FormatOption(args);
  // Here the CSV comes first and the data file second, so there must be exactly two positionals.
  if (!args.error.empty() || !output || !format || args.positionals.size() != 2)
    return UsageFailure(
        "csv-import", args,
        "usage: csv-import IN.csv FILE -o OUT [--format krv620|chirp] [--skip-refused]");
  const bool skipRefused = args.Has("--skip-refused");
  const std::string& input = args.positionals[0];
  // 16 MiB is the size bound passed to ReadWholeFile for the CSV.
  const auto bytes = ReadWholeFile(PathFromText(input), 16 * 1024 * 1024);
  if (!bytes) {
    std::cerr << "krv620-cli csv-import: cannot read " << input << "\n";
    return kExitFailed;
  }
  ProgramState state = MakeCliProgramState();
  // The configuration is loaded before the rows are read, because ReadChannelsCsv is given the
  // state.
  if (const int status = LoadConfiguration("csv-import", args.positionals[1], args, state))
    return status;
  // The file's bytes are viewed as characters through a string_view for the CSV reader.
  const CsvChannels rows = ReadChannelsCsv(
      state, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
      *format);
  if (!rows.refused.empty()) {
    // With --skip-refused the other rows go in when there are any.
    const bool skip = skipRefused && !rows.accepted.empty();
    for (const auto& r : rows.refused)
      std::cerr << input << ": line " << r.line << ": " << (skip ? "skipped: " : "") << r.reason
                << "\n";
    std::set<int> lines;
    for (const auto& r : rows.refused) lines.insert(r.line);
    if (skip) {
      std::cerr << "krv620-cli csv-import: warning: " << lines.size()
                << " refused row(s) skipped\n";
    } else {
      // The note in parentheses gives how many accepted rows --skip-refused would import.
      std::cerr << "krv620-cli csv-import: " << lines.size() << " row(s) refused; nothing written";
      if (!rows.accepted.empty())
        std::cerr << " (--skip-refused imports the other " << rows.accepted.size() << ")";
      std::cerr << "\n";
      return kExitFailed;
    }
  }
  // Notes go to stderr and corrections to stdout, each with its CSV line.
  for (const auto& n : rows.notes)
    std::cerr << input << ": line " << n.line << ": " << n.reason << "\n";
  for (const auto& c : rows.corrected)
    std::cout << input << ": line " << c.line << ": " << c.reason << "\n";
  // A copy taken before the rows are applied, so the range warning names only channels the CSV
  // adds or changes.
  const Configuration before = state.live;
  // The accepted channels reach state.live only after every refusal check has passed.
  ApplyChannels(state.live, rows.accepted);
  WarnBeyondRadioRange("csv-import", before, state.live);
  if (!Save(*output, state.live)) return kExitFailed;
  // The count is of accepted rows, so skipped rows are not included.
  std::cout << rows.accepted.size() << " channel(s) of " << input << " written to " << *output
            << "\n";
  return kExitOk;
}

}  // namespace krv
