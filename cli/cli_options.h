#pragma once
// The command lines of krv620-cli and krv620-radio-sim: flags, options with a
// value (--name VALUE, --name=VALUE, -o VALUE), positionals; "--" ends the
// options. Parsed by CLI11; each command prints its own help text.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace krv {

struct CliArgs {
  std::vector<std::string> positionals;
  std::map<std::string, std::string> values;  // --name VALUE, -o VALUE
  // Every value of an option given more than once (--port A --port B), in order.
  std::map<std::string, std::vector<std::string>> allValues;
  std::set<std::string> flags;  // --name
  std::string error;            // set when the arguments do not parse

  bool Has(const std::string& flag) const { return flags.count(flag) > 0; }
  std::optional<std::string> Value(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> Values(const std::string& name) const {
    auto it = allValues.find(name);
    return it == allValues.end() ? std::vector<std::string>{} : it->second;
  }
};

// valueOptions take the next argument; flagOptions stand alone. Anything else
// starting with "-" before "--" is an error. An option given twice keeps the
// last value.
CliArgs ParseCliArgs(const std::vector<std::string>& args,
                     const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions);

// The options a command's parser takes, recorded while RecordCliOptions has
// a record: the man page and the bash completion are made from them.
struct CliOptionRecord {
  std::set<std::string> valueOptions;
  std::set<std::string> flagOptions;
};
// Every ParseCliArgs call adds its options to record (nullptr stops recording).
void RecordCliOptions(CliOptionRecord* record);

// -o FILE or --output FILE.
std::optional<std::string> OutputOption(const CliArgs& args);
// A usage error of verb: "krv620-cli VERB: " and the parser's error, else
// usage, on stderr; returns the usage exit status.
int UsageFailure(const char* verb, const CliArgs& args, const std::string& usage);
// --band CODE (0..255), 49 when absent; nothing (and error set) when not a band code.
std::optional<int> BandOption(const CliArgs& args, std::string& error);

// The band byte of a radio image's embedded information.
constexpr std::size_t kImageBandByte = 0x0017;

// The band of a radio image whose band byte (of its embedded information) is
// named: that band when it names one (a --band that contradicts it is
// refused), else --band, else refused: an image that names no band (as encode
// writes it) cannot be read without one.
struct ImageBand {
  std::optional<int> band;
  std::string error;   // when no band
  bool usage = false;  // the error is a --band that is no band code
};
ImageBand ImageBandOption(const CliArgs& args, int named);

// A whole decimal number within [low, high].
std::optional<long> ParseWholeNumber(const std::string& text, long low, long high);

}  // namespace krv
