// Any text as a channel list (both column sets) and as a communication book:
// rows accepted or refused by line, never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "editors/comm_book_rules.h"
#include "exchange/channel_csv.h"
#include "files/new_configuration.h"

namespace {

krv::ProgramState& State() {
  static krv::ProgramState state = [] {
    krv::ProgramState s;
    s.paths.programFolder = "/nonexistent";
    krv::SetBand(s, 49);
    krv::SilentDialogs dialogs;
    krv::NewConfiguration(s, dialogs);
    return s;
  }();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace krv;
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  ProgramState& state = State();
  if (data[0] & 1) {
    const CsvChannels read =
        ReadChannelsCsv(state, text, data[0] & 2 ? CsvFormat::Chirp : CsvFormat::Krv620);
    Configuration config = state.live;
    ApplyChannels(config, read.accepted);
  } else {
    CommBookRules(state).ParseCsv(std::string(text));
  }
  return 0;
}
