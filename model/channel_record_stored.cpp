// Stored form of ChannelRecord: 108 bytes, the companion (".fre") file's record.

#include "model/record_io.h"
#include "model/stored_forms.h"

namespace krv {

// The stored fields must add up to the companion file's record size; this is checked when
// compiling.
static_assert(fields::StoredSize<ChannelRecord>() == kChannelRecordStoredSize);

std::vector<std::uint8_t> StoreChannelRecord(const ChannelRecord& channel) {
  StoredWriter out;
  fields::Store(out, channel);
  return out.Take();
}

std::optional<ChannelRecord> LoadChannelRecord(std::span<const std::uint8_t> bytes) {
  // A span too short for one record gives no channel; a longer one is cut to one record, and the
  // bytes after it are ignored.
  if (bytes.size() < kChannelRecordStoredSize) return std::nullopt;
  StoredReader in(bytes.first(kChannelRecordStoredSize));
  ChannelRecord channel;
  fields::Load(in, channel);
  // Reading past the bytes yields no record rather than a partly filled one.
  if (in.Overran()) return std::nullopt;
  return channel;
}

}  // namespace krv
