#pragma once
// Helpers of the image codec tests: a state with a new configuration, image
// bytes as hex text and a block-report hook that records what it is told.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "files/new_configuration.h"
#include "image/block_report.h"
#include "model/configuration_ops.h"
#include "test_support.h"

namespace krv::test {

// A new configuration of band 49 (the VFO alone) and an image of 0x55 bytes,
// so that bytes an encoder must not touch stand out.
class ImageTest : public ::testing::Test {
 protected:
  ImageTest() {
    NewConfiguration(state, dialogs);
    dialogs.shown.clear();
    state.radioImage.fill(0x55);
  }

  std::string ImageHex(int from, int length) const {
    return ToHex(std::vector<std::uint8_t>(state.radioImage.begin() + from,
                                           state.radioImage.begin() + from + length));
  }
  void SetImage(int from, const std::string& hex) {
    for (std::uint8_t b : Hex(hex)) state.radioImage[static_cast<std::size_t>(from++)] = b;
  }
  // Replaces the channel table by these records.
  void SetChannels(const std::vector<ChannelRecord>& channels) {
    state.Config().channelCount = static_cast<std::int16_t>(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) state.Channels()[i] = channels[i];
  }

  TempDir dir;
  ProgramState state = MakeState(dir);
  ScriptedDialogs dialogs;
};

class RecordingHook : public BlockReportHook {
 public:
  std::set<ProductionSection> selected;
  std::vector<std::pair<int, int>> blocks;
  std::vector<int> rows;  // channel numbers
  int clears = 0;

  bool Collecting(ProductionSection section) const override { return selected.count(section) > 0; }
  void MarkProductionBlocks(int offset, int length) override {
    blocks.emplace_back(offset, length);
  }
  void AddProductionRow(const ChannelRecord& channel) override { rows.push_back(channel.number); }
  void Clear() override { ++clears; }
};

}  // namespace krv::test
