#pragma once
// Helpers of the image codec tests: a state with a new configuration, image
// bytes as hex text and a block-report hook that records what it is told.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "base/user_dialogs.h"
#include "files/new_configuration.h"
#include "image/block_report.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "model/configuration_ops.h"
#include "test_support.h"

namespace krv {

// The codecs on a whole program state, as the window's link runs them: the
// state's configuration and image, the outcome in EncodeOk and EncodeFailure,
// a failing encoder's name shown followed by "Error".
template <bool (*Encoder)(ImageEncoding&)>
bool EncodeOnState(ProgramState& state, UserDialogs& dialogs) {
  ImageEncoding encoding(state.live, state.radioImage, state.blockReport);
  const bool ok = Encoder(encoding);
  if (!ok) {
    state.EncodeOk = false;
    state.EncodeFailure = encoding.failure;
    dialogs.ShowMessage(encoding.Message(), MessageIcon::None);
  }
  return ok;
}
inline bool EncodeAll(ProgramState& state, UserDialogs& dialogs) {
  state.EncodeOk = true;
  state.EncodeFailure.clear();
  return EncodeOnState<&EncodeAll>(state, dialogs);
}
inline bool SetCommDataByFrequency(ProgramState& state, UserDialogs& dialogs) {
  return EncodeOnState<&SetCommDataByFrequency>(state, dialogs);
}
inline bool SetCommDataByOption(ProgramState& state, UserDialogs& dialogs) {
  return EncodeOnState<&SetCommDataByOption>(state, dialogs);
}
inline bool SetCommDataBy5Tone(ProgramState& state, UserDialogs& dialogs) {
  return EncodeOnState<&SetCommDataBy5Tone>(state, dialogs);
}
inline bool SetCommDataBy2Tone(ProgramState& state, UserDialogs& dialogs) {
  return EncodeOnState<&SetCommDataBy2Tone>(state, dialogs);
}
inline bool SetCommDataByDTMF(ProgramState& state, UserDialogs& dialogs) {
  return EncodeOnState<&SetCommDataByDTMF>(state, dialogs);
}
inline bool SetCommDataByDTMFCommuBook(ProgramState& state, UserDialogs& dialogs) {
  return EncodeOnState<&SetCommDataByDTMFCommuBook>(state, dialogs);
}
inline void EncodeScanBlock(ProgramState& state) {
  ImageEncoding encoding(state.live, state.radioImage, state.blockReport);
  EncodeScanBlock(encoding);
}
inline void EncodeAlertBlock(ProgramState& state) {
  ImageEncoding encoding(state.live, state.radioImage, state.blockReport);
  EncodeAlertBlock(encoding);
}
inline void PrepareImage(ProgramState& state) {
  PrepareImage(state.radioImage, state.blockReport);
}
inline void DecodeAll(ProgramState& state) {
  DecodeIntoDocument(state.radioImage, state);
}
inline void DecodeEmbeddedInfo(ProgramState& state) {
  DecodeEmbeddedInfoInto(state.radioImage, state);
}
inline void DecodeChannelBlocks(ProgramState& state) {
  DecodeChannelBlocks(state.radioImage, state.live);
}
inline void DecodeScanBlock(ProgramState& state) {
  DecodeScanBlock(state.radioImage, state.live);
}
inline void DecodeAlertBlock(ProgramState& state) {
  DecodeAlertBlock(state.radioImage, state.live);
}
inline void DecodeOptionBlock(ProgramState& state) {
  DecodeOptionBlock(state.radioImage, state.live);
}
inline void DecodeFiveToneBlock(ProgramState& state) {
  DecodeFiveToneBlock(state.radioImage, state.live);
}
inline void DecodeTwoToneBlock(ProgramState& state) {
  DecodeTwoToneBlock(state.radioImage, state.live);
}
inline void DecodeDtmfBlock(ProgramState& state) {
  DecodeDtmfBlock(state.radioImage, state.live);
}
inline void DecodeCommBookBlock(ProgramState& state) {
  DecodeCommBookBlock(state.radioImage, state.live);
}

}  // namespace krv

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
