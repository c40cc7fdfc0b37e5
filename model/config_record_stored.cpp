// Stored form of ConfigRecord: 8597 bytes, members back to back in the order of
// the record's field list, 16-bit values little-endian except where the 2-Tone
// group keeps its own byte order.

#include <cassert>

#include "model/record_io.h"
#include "model/stored_forms.h"

namespace krv {

static_assert(fields::StoredSize<ConfigRecord>() == kConfigRecordStoredSize);
static_assert(fields::StoredSize<CommBookEntry>() == kCommBookEntryStoredSize);

std::vector<std::uint8_t> StoreConfigRecord(const ConfigRecord& record) {
  StoredWriter out;
  fields::Store(out, record);
  assert(out.Size() == kConfigRecordStoredSize);
  return out.Take();
}

std::optional<ConfigRecord> LoadConfigRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kConfigRecordStoredSize) return std::nullopt;
  StoredReader in(bytes.first(kConfigRecordStoredSize));
  ConfigRecord record;
  fields::Load(in, record);
  if (in.Overran()) return std::nullopt;
  return record;
}

void StoreCommBookEntry(StoredWriter& out, const CommBookEntry& entry) {
  fields::Store(out, entry);
}
void LoadCommBookEntry(StoredReader& in, CommBookEntry& entry) {
  fields::Load(in, entry);
}

}  // namespace krv
