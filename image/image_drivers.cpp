// The drivers of the radio image: the blank pattern, all encoders and all
// decoders in the radio's order, and the band a read brings along.

#include "app/band_state.h"
#include "image/block_report.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"

namespace krv {

void PrepareImage(ProgramState& state) {
  ImageBytes image(state.radioImage);
  // 0x0000-0x000F are not the configuration's: they keep what they hold.
  image.Fill(0x0010, 0x00FF, 0x00);  // embedded information
  image.Fill(0x0100, 0x01FF, 0xFF);  // channel bitmaps: no channel present, all skipped
  image.Fill(0x0200, 0x037F, 0x00);
  image.Fill(0x0380, 0x039F, 0xFF);  // 2-Tone and 5-Tone in-use bitmaps: none in use
  image.Fill(0x03A0, 0x3FFF, 0x00);
  image.Fill(0x03F0, 0x03FF, 0xFF);
  if (state.blockReport) state.blockReport->Clear();
}

bool EncodeAll(ProgramState& state, UserDialogs& dialogs) {
  state.EncodeOk = true;
  state.EncodeFailure.clear();
  EncodeScanBlock(state);
  EncodeAlertBlock(state);
  SetCommDataByFrequency(state, dialogs);
  // The first failure stops the chain; the image is then not sent.
  if (state.EncodeOk) SetCommDataByOption(state, dialogs);
  if (state.EncodeOk) SetCommDataBy5Tone(state, dialogs);
  if (state.EncodeOk) SetCommDataBy2Tone(state, dialogs);
  if (state.EncodeOk) SetCommDataByDTMF(state, dialogs);
  if (state.EncodeOk) SetCommDataByDTMFCommuBook(state, dialogs);
  return state.EncodeOk;
}

void DecodeAll(ProgramState& state) {
  DecodeChannelBlocks(state);
  DecodeScanBlock(state);
  DecodeAlertBlock(state);
  DecodeEmbeddedInfo(state);
  DecodeOptionBlock(state);
  DecodeFiveToneBlock(state);
  DecodeTwoToneBlock(state);
  DecodeDtmfBlock(state);
  DecodeCommBookBlock(state);
}

void AdoptRadioBand(ProgramState& state, int radioBandCode) {
  SetBand(state, radioBandCode);
}

}  // namespace krv
