// Encode and decode speed: PrepareImage + EncodeAll + DecodeAll on a full
// configuration (every group filled, 31 memory channels, PA, PB, VFO).
// Prints microseconds per round trip.

#include <chrono>
#include <cstdio>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "files/new_configuration.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "model/configuration_ops.h"

namespace {

// Fills 34 slots: memory channels 1 to 31, then PA, PB and VFO, all copied from the VFO default.
// Fields vary with the index (scan skip alternates 0 and 1, the DCS index runs modulo 104,
// signalling modulo 4), and every two-tone code, five-tone call, DTMF memory code and comm-book
// entry is filled so the codecs have full groups.
void FillChannels(krv::ProgramState& state) {
  using namespace krv;
  Configuration& c = state.live;
  int slot = 0;
  auto add = [&](int number, int index) {
    ChannelRecord r = MakeVfoDefault(state);
    r.number = static_cast<std::int16_t>(number);
    r.scanSkip = static_cast<std::int16_t>(index % 2);
    r.name = "CH" + std::to_string(index);
    r.rxToneType = 2;
    r.rxDcsIndex = static_cast<std::int16_t>(index % 104);
    r.signalling = static_cast<std::int16_t>(index % 4);
    r.pttIdCode = "12A00";
    c.channels[static_cast<std::size_t>(slot++)] = r;
  };
  for (int n = 1; n <= 31; ++n) add(n, n);
  add(kChannelPA, 32);
  add(kChannelPB, 33);
  add(kChannelVFO, 34);
  // slot ends at 34 after the three special channels, so the count covers them too.
  c.record.channelCount = static_cast<std::int16_t>(slot);
  for (auto& e : c.record.twoTone.codes) e.empty = 0, e.name = "TWO";
  for (auto& e : c.record.fiveTone.specialCalls)
    e.empty = 0, e.codeLength = 40, e.code = "1234567890ABCDEF1234567890ABCDEF12345678",
    e.name = "FIVE";
  for (auto& e : c.record.dtmf.memoryCode) e.digits = "123456789012345678901234", e.length = 24;
  for (std::size_t i = 0; i < c.record.commBook.size(); ++i)
    c.record.commBook[i].callId = std::to_string(10000 + i), c.record.commBook[i].name = "BOOK";
}

}  // namespace

int main() {
  using namespace krv;
  ProgramState state;
  state.paths.programFolder = "/nonexistent";
  SetBand(state, 49);
  SilentDialogs dialogs;
  NewConfiguration(state, dialogs);
  FillChannels(state);

  // Each round starts from this copy, so decoding into state cannot change what the next round
  // encodes.
  const Configuration original = state.live;
  constexpr int kRounds = 2000;
  // Timed by the wall clock over all rounds and divided by kRounds, so 0.5 s would print as 250
  // us; restoring state.live each round is included in the figure.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    state.live = original;
    // A failed encode stops the benchmark with status 1; the decode's outcome is not checked.
    if (!krv::EncodeDocument(state, state)) {
      std::fprintf(stderr, "encoding failed\n");
      return 1;
    }
    krv::DecodeIntoDocument(state.radioImage, state);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "image round trip (PrepareImage + EncodeAll + DecodeAll), full configuration: %.1f us\n",
      seconds * 1e6 / kRounds);
  return 0;
}
