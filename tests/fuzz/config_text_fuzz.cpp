// Any text as a configuration text: either a configuration, which written out
// and read again is the same configuration, or problems named by line; never
// a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/config_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace krv;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Configuration config;
  if (!ReadConfigurationText(text, config).empty()) return 0;
  Configuration again;
  if (!ReadConfigurationText(ConfigurationText(config), again).empty() ||
      !(again.record == config.record))
    std::abort();  // what was written out reads back differently
  return 0;
}
