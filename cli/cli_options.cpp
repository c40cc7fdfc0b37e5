/*
 * Turns a command's argument words into a CliArgs with CLI11, and reads shared options from the
 * result. ParseCliArgs registers the given value options, the given flag options and a positional
 * catch-all. It rewrites CLI11's errors as short messages in error and, while RecordCliOptions
 * holds a record, adds each call's option names to it. The helpers below work on an already parsed
 * CliArgs: the output file, --band, an image's band and the usage failure message.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "cli/commands.h"
#include "formats/band_table.h"

namespace krv {
namespace {

// Null until RecordCliOptions is given a record; every ParseCliArgs call then merges its option
// names into it, and the sets drop duplicates.
CliOptionRecord* recorded = nullptr;

}  // namespace

void RecordCliOptions(CliOptionRecord* record) {
  recorded = record;
}

CliArgs ParseCliArgs(const std::vector<std::string>& args,
                     const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions) {
  if (recorded) {
    recorded->valueOptions.insert(valueOptions.begin(), valueOptions.end());
    recorded->flagOptions.insert(flagOptions.begin(), flagOptions.end());
  }
  CliArgs out;
  CLI::App app;
  app.set_help_flag();  // --help is a flag like the others: each command has its own text
  std::map<std::string, CLI::Option*> values, flags;
  try {
    for (const auto& name : valueOptions)
      values[name] = app.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    for (const auto& name : flagOptions) flags[name] = app.add_flag(name);
    app.add_option("arguments", out.positionals);
    // CLI11 takes the arguments last first.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ExtrasError& e) {
    // "The following arguments were not expected: --bogus ..."; in this program's words.
    std::string extra = e.what();
    // Takes the text after the last ': ', then its first word: '...expected: --bogus x' gives
    // '--bogus', reported as 'unknown option --bogus'. A lone '-' is too short to count as an
    // option and becomes an 'unexpected argument'.
    extra = extra.substr(extra.rfind(": ") + 2);
    extra = extra.substr(0, extra.find(' '));
    out.error =
        (extra.size() > 1 && extra[0] == '-' ? "unknown option " : "unexpected argument ") + extra;
    return out;
  } catch (const CLI::ArgumentMismatch& e) {
    // "--band: 1 required TEXT missing"
    const std::string text = e.what();
    // Everything before the first colon names the option, so the message above becomes '--band
    // needs a value'.
    out.error = text.substr(0, text.find(':')) + " needs a value";
    return out;
  } catch (const CLI::Error& e) {
    out.error = e.what();
    return out;
  }
  for (const auto& [name, option] : values)
    if (option->count() > 0) {
      // With TakeLast the single value is the last one given, while results() keeps every value
      // for Values().
      out.values[name] = option->as<std::string>();
      out.allValues[name] = option->results();
    }
  for (const auto& [name, option] : flags)
    if (option->count() > 0) out.flags.insert(name);
  return out;
}

std::optional<std::string> OutputOption(const CliArgs& args) {
  return args.Value("-o") ? args.Value("-o") : args.Value("--output");
}

std::optional<int> BandOption(const CliArgs& args, std::string& error) {
  const auto text = args.Value("--band");
  if (!text) return 49;
  // The whole text must be a number in 0..255, so '300', '12x' and '' are all refused.
  const auto band = ParseWholeNumber(*text, 0, 255);
  if (!band) {
    error = "--band takes a band code 0..255, not '" + *text + "'";
    return std::nullopt;
  }
  return static_cast<int>(*band);
}

ImageBand ImageBandOption(const CliArgs& args, int named) {
  ImageBand out;
  std::optional<int> given;
  if (args.Value("--band")) {
    given = BandOption(args, out.error);
    if (!given) {
      out.usage = true;
      return out;
    }
  }
  // No band byte and no --band is refused, and so is a --band whose normalized code differs from
  // the image's. Otherwise the image's band wins, and --band only fills in for a zero byte: named
  // 49 with --band 49 gives 49, and named 0 with --band 50 gives 50. band stays empty on every
  // refusal.
  if (named == 0 && !given)
    out.error = "the image names no band: give --band CODE";
  else if (named != 0 && given && NormalizeBandCode(*given) != NormalizeBandCode(named))
    out.error = "the image names band " + std::to_string(named) + ", not " + std::to_string(*given);
  else
    out.band = named != 0 ? named : *given;
  return out;
}

std::optional<long> ParseWholeNumber(const std::string& text, long low, long high) {
  long value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

int UsageFailure(const char* verb, const CliArgs& args, const std::string& usage) {
  std::cerr << "krv620-cli " << verb << ": " << (args.error.empty() ? usage : args.error) << "\n";
  return kExitUsage;
}

}  // namespace krv
