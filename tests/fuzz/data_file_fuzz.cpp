// Any bytes as a data file and its channel file: either a configuration that
// every later step can handle, or a refusal; never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/band_state.h"
#include "files/data_file.h"
#include "formats/frequency.h"
#include "image/document_image.h"
#include "model/configuration_ops.h"
#include "model/stored_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace krv;
  // The first two bytes say where the data file ends and the channel file begins.
  if (size < 2) return 0;
  const std::size_t split = std::min<std::size_t>(size - 2, (data[0] | (data[1] << 8)) * 2);
  std::span<const std::uint8_t> dat(data + 2, split);
  std::vector<std::uint8_t> fre(data + 2 + split, data + size);
  // Short inputs still reach the record reader: pad the data file to its size.
  std::vector<std::uint8_t> padded(dat.begin(), dat.end());
  if (padded.size() < kConfigRecordStoredSize && (data[0] & 1))
    padded.resize(kConfigRecordStoredSize, data[1]);

  Configuration config;
  if (!ParseDataFile(padded, data[0] & 2 ? nullptr : &fre, (data[1] & 1) != 0, config).ok) return 0;

  ProgramState state;
  state.SavedConfig = config;
  ApplySnapshot(state);
  IsConfigurationModified(state);
  const int count = state.live.record.channelCount;
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& c = state.live.channels[static_cast<std::size_t>(i)];
    StoredToFreqText(c.rxFrequency.Str(), state.RxLowMHz);
    StoredToOffsetText(c.offset.Str());
  }
  // Whatever a file holds encodes or fails with its message, and decodes again.
  EncodeDocument(state, state);
  DecodeIntoDocument(state.radioImage, state);
  TakeSnapshot(state);
  StoreConfigRecord(state.SavedConfig.record);
  return 0;
}
