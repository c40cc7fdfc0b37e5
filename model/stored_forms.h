#pragma once
// The stored forms of the records: the 8597-byte configuration record of the
// data file and the 108-byte channel record of the companion file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "state/config_record.h"

namespace krv {

constexpr std::size_t kConfigRecordStoredSize = 8597;
constexpr std::size_t kChannelRecordStoredSize = 108;
constexpr std::size_t kCommBookEntryStoredSize = 14;

// Stored offsets of the members of ConfigRecord.
namespace config_stored {
constexpr std::size_t modelName = 0;
constexpr std::size_t bandCode = 7;
constexpr std::size_t dtmf = 9;         // 527 bytes
constexpr std::size_t twoTone = 536;    // 568 bytes
constexpr std::size_t fiveTone = 1104;  // 5607 bytes
constexpr std::size_t option = 6711;    // 61 bytes
constexpr std::size_t scan = 6772;      // 14 bytes
constexpr std::size_t alert = 6786;     // 12 bytes
constexpr std::size_t channelCount = 6798;
constexpr std::size_t commBook = 6800;  // 128 x 14 bytes
constexpr std::size_t fiveToneDecodeTime = 8592;
constexpr std::size_t optionExtra = 8593;  // 4 bytes
}  // namespace config_stored

std::vector<std::uint8_t> StoreConfigRecord(const ConfigRecord& record);
// Reads exactly kConfigRecordStoredSize bytes; nothing when the span is shorter.
std::optional<ConfigRecord> LoadConfigRecord(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> StoreChannelRecord(const ChannelRecord& channel);
std::optional<ChannelRecord> LoadChannelRecord(std::span<const std::uint8_t> bytes);

// The stored form of one communication book entry (14 bytes), shared with the
// communication book file.
void StoreCommBookEntry(class StoredWriter& out, const CommBookEntry& entry);
void LoadCommBookEntry(class StoredReader& in, CommBookEntry& entry);

}  // namespace krv
