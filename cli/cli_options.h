#pragma once
// A small command-line parser: flags, options with a value, positionals.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace krv {

struct CliArgs {
  std::vector<std::string> positionals;
  std::map<std::string, std::string> values;  // --name VALUE, -o VALUE
  std::set<std::string> flags;                // --name
  std::string error;                          // set when the arguments do not parse

  bool Has(const std::string& flag) const { return flags.count(flag) > 0; }
  std::optional<std::string> Value(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// valueOptions take the next argument; flagOptions stand alone. Anything else
// starting with "-" is an error.
CliArgs ParseCliArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions);

// A whole decimal number within [low, high].
std::optional<long> ParseWholeNumber(const std::string& text, long low, long high);

}  // namespace krv
