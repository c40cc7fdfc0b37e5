#include "cli/cli_options.h"

#include <charconv>

namespace krv {

CliArgs ParseCliArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions) {
  CliArgs out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() > 1 && a[0] == '-') {
      std::string name = a, value;
      const auto eq = a.find('=');
      const bool inlineValue = eq != std::string::npos && a.rfind("--", 0) == 0;
      if (inlineValue) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      }
      if (valueOptions.count(name)) {
        if (!inlineValue) {
          if (i + 1 >= args.size()) {
            out.error = name + " needs a value";
            return out;
          }
          value = args[++i];
        }
        out.values[name] = value;
      } else if (flagOptions.count(name) && !inlineValue) {
        out.flags.insert(name);
      } else {
        out.error = "unknown option " + a;
        return out;
      }
    } else {
      out.positionals.push_back(a);
    }
  }
  return out;
}

std::optional<std::string> OutputOption(const CliArgs& args) {
  return args.Value("-o") ? args.Value("-o") : args.Value("--output");
}

std::optional<int> BandOption(const CliArgs& args, std::string& error) {
  const auto text = args.Value("--band");
  if (!text) return 49;
  const auto band = ParseWholeNumber(*text, 0, 255);
  if (!band) {
    error = "--band takes a band code 0..255, not '" + *text + "'";
    return std::nullopt;
  }
  return static_cast<int>(*band);
}

std::optional<long> ParseWholeNumber(const std::string& text, long low, long high) {
  long value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace krv
