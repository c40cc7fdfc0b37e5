// IsConfigurationModified: the live configuration against SavedConfig, field by
// field from the records' field lists. Texts compare as readers see them
// (StripFixedText); DTMF codes only as far as their length reaches, so digits
// beyond the length are no change. Channels are matched by channel number.

#include <algorithm>
#include <string_view>

#include "model/configuration_ops.h"
#include "model/record_io.h"

namespace krv {
namespace {

const ChannelRecord* SavedChannel(const Document& state, int index, int count) {
  const auto& saved = state.SavedConfig.channels;
  const int number = state.live.channels[static_cast<std::size_t>(index)].number;
  if (saved[static_cast<std::size_t>(index)].number == number)
    return &saved[static_cast<std::size_t>(index)];
  for (int k = 0; k < count; ++k)
    if (saved[static_cast<std::size_t>(k)].number == number)
      return &saved[static_cast<std::size_t>(k)];
  return nullptr;
}

}  // namespace

bool IsConfigurationModified(const ProgramState& state) {
  return IsConfigurationModified(state, state, state);
}

bool IsConfigurationModified(const ProgramSetup& setup, const Document& state,
                             const TransferState& transfer) {
  const ConfigRecord& live = state.live.record;
  const ConfigRecord& saved = state.SavedConfig.record;
  // The band in force counts, not the record's copy of it; the model name is
  // set by every save.
  if (state.BandCode != saved.bandCode) return true;

  bool same = true;
  fields::ForEach<ConfigRecord>([&](const auto& field) {
    const std::string_view name = field.name;
    if (name == "modelName" || name == "bandCode") return;
    same = same && fields::SameAsSaved(field.Of(live), field.Of(saved));
  });
  if (!same) return true;

  const int count = std::min<int>(live.channelCount, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const ChannelRecord* match = SavedChannel(state, i, count);
    if (!match || !fields::SameAsSaved(state.live.channels[static_cast<std::size_t>(i)], *match))
      return true;
  }

  return setup.FactoryMode && transfer.testBlock != transfer.savedTestBlock;
}

}  // namespace krv
