/*
 * Checks the field lists that fields::ForEach walks for each stored record. No record may list a
 * name twice. ConfigRecord's members must fall at their config_stored offsets in list order.
 * Random bytes loaded into a config or channel record and stored again must come back unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "model/record_io.h"
#include "model/stored_forms.h"

namespace krv {
namespace {

template <class T>
std::set<std::string> NamesOf(std::size_t& count) {
  std::set<std::string> names;
  count = 0;
  fields::ForEach<T>([&](const auto& field) {
    names.insert(field.name);
    ++count;
  });
  return names;
}

template <class T>
void ExpectDistinctNames(const char* record) {
  std::size_t count = 0;
  EXPECT_EQ(NamesOf<T>(count).size(), count) << record << ": a name is listed twice";
}

TEST(RecordFields, EveryNameOnce) {
  ExpectDistinctNames<ConfigRecord>("ConfigRecord");
  ExpectDistinctNames<ChannelRecord>("ChannelRecord");
  ExpectDistinctNames<DtmfSettings>("DtmfSettings");
  ExpectDistinctNames<TwoToneSettings>("TwoToneSettings");
  ExpectDistinctNames<TwoToneCode>("TwoToneCode");
  ExpectDistinctNames<FiveToneSettings>("FiveToneSettings");
  ExpectDistinctNames<FiveToneCode>("FiveToneCode");
  ExpectDistinctNames<OptionSettings>("OptionSettings");
  ExpectDistinctNames<ScanSettings>("ScanSettings");
  ExpectDistinctNames<AlertSettings>("AlertSettings");
}

// The offsets of the data file's record follow from the list alone.
TEST(RecordFields, ConfigRecordMembersAtTheirStoredOffsets) {
  const std::pair<std::string, std::size_t> expected[] = {
      {"modelName", config_stored::modelName},
      {"bandCode", config_stored::bandCode},
      {"DtmfSettings", config_stored::dtmf},
      {"TwoToneSettings", config_stored::twoTone},
      {"FiveToneSettings", config_stored::fiveTone},
      {"OptionSettings", config_stored::option},
      {"ScanSettings", config_stored::scan},
      {"AlertSettings", config_stored::alert},
      {"channelCount", config_stored::channelCount},
      {"CommBook", config_stored::commBook},
      {"fiveToneDecodeTime", config_stored::fiveToneDecodeTime},
      {"optionExtra", config_stored::optionExtra},
  };
  // offset sums each member's stored size in list order. The first member must therefore sit at 0,
  // and each next one at the previous offset plus the previous member's stored size.
  std::size_t offset = 0, i = 0;
  fields::ForEach<ConfigRecord>([&](const auto& field) {
    ASSERT_LT(i, std::size(expected));
    EXPECT_EQ(field.name, expected[i].first);
    EXPECT_EQ(offset, expected[i].second) << field.name;
    offset += fields::StoredSize<typename std::remove_cvref_t<decltype(field)>::member_type>();
    ++i;
  });
  EXPECT_EQ(i, std::size(expected));
  // The sum after the last member must equal the whole stored record, so no bytes are left
  // unlisted at its end.
  EXPECT_EQ(offset, kConfigRecordStoredSize);
}

// Any bytes read into the records and written again come back unchanged: every
// byte of both stored forms belongs to one listed field.
TEST(RecordFields, AnyStoredBytesComeBackUnchanged) {
  // A fixed seed gives the same 20 random records on every run, so a failure repeats.
  std::mt19937 random(620);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::uint8_t> record(kConfigRecordStoredSize), channel(kChannelRecordStoredSize);
    for (auto& b : record) b = static_cast<std::uint8_t>(random());
    for (auto& b : channel) b = static_cast<std::uint8_t>(random());
    // A stored result that differs from the input means some byte is carried by no listed field,
    // or is changed between load and store.
    EXPECT_EQ(StoreConfigRecord(*LoadConfigRecord(record)), record);
    EXPECT_EQ(StoreChannelRecord(*LoadChannelRecord(channel)), channel);
  }
}

}  // namespace
}  // namespace krv
