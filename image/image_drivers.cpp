// The drivers of the radio image: the blank pattern, all encoders and all
// decoders in the radio's order, and the band a read brings along.

#include "image/block_report.h"
#include "image/image_bytes.h"
#include "image/image_codecs.h"

namespace krv {

void PrepareImage(RadioImage& radioImage, BlockReportHook* report) {
  ImageBytes image(radioImage);
  // 0x0000-0x000F are not the configuration's: they keep what they hold.
  image.Fill(0x0010, 0x00FF, 0x00);  // embedded information
  image.Fill(0x0100, 0x01FF, 0xFF);  // channel bitmaps: no channel present, all skipped
  image.Fill(0x0200, 0x037F, 0x00);
  image.Fill(0x0380, 0x039F, 0xFF);  // 2-Tone and 5-Tone in-use bitmaps: none in use
  image.Fill(0x03A0, 0x3FFF, 0x00);
  image.Fill(0x03F0, 0x03FF, 0xFF);
  if (report) report->Clear();
}

bool EncodeAll(ImageEncoding& encoding) {
  encoding.ok = true;
  encoding.failedRoutine.clear();
  encoding.failure.clear();
  EncodeScanBlock(encoding);
  EncodeAlertBlock(encoding);
  SetCommDataByFrequency(encoding);
  // The first failure stops the chain; the image is then not sent.
  if (encoding.ok) SetCommDataByOption(encoding);
  if (encoding.ok) SetCommDataBy5Tone(encoding);
  if (encoding.ok) SetCommDataBy2Tone(encoding);
  if (encoding.ok) SetCommDataByDTMF(encoding);
  if (encoding.ok) SetCommDataByDTMFCommuBook(encoding);
  return encoding.ok;
}

void DecodeAll(const RadioImage& image, Configuration& config) {
  DecodeChannelBlocks(image, config);
  DecodeScanBlock(image, config);
  DecodeAlertBlock(image, config);
  DecodeOptionBlock(image, config);
  DecodeFiveToneBlock(image, config);
  DecodeTwoToneBlock(image, config);
  DecodeDtmfBlock(image, config);
  DecodeCommBookBlock(image, config);
}

}  // namespace krv
