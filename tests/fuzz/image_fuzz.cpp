// Any 16384 bytes from a radio decode; the result encodes again (or fails
// with its message) and decodes once more, without a crash or a hang.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "files/new_configuration.h"
#include "image/document_image.h"
#include "model/configuration_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace krv;
  static ProgramState fresh = [] {
    ProgramState s;
    s.paths.programFolder = "/nonexistent";
    SetBand(s, 49);
    SilentDialogs dialogs;
    NewConfiguration(s, dialogs);
    return s;
  }();
  ProgramState state = fresh;
  // Short inputs repeat to fill the image, so the fuzzer reaches every block.
  if (size == 0) return 0;
  for (std::size_t i = 0; i < kRadioImageSize; ++i) state.radioImage[i] = data[i % size];
  DecodeIntoDocument(state.radioImage, state);
  const ConfigRecord decoded = state.live.record;
  if (EncodeDocument(state, state)) DecodeIntoDocument(state.radioImage, state);
  (void)decoded;
  return 0;
}
