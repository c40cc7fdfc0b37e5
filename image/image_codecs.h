#pragma once
// The radio image and the configuration: preparation, the drivers that run all
// encoders or all decoders in the radio's order, and one encoder/decoder pair
// per block (one source file each).
//
// An encoding reads one configuration and fills one image (an ImageEncoding);
// it never shows anything: an encoder that fails records its routine name and
// why, clears ok and returns false; bytes it wrote before the failure stay. An
// encoder of entries (channels, codes, 2-Tone entries, special calls) still
// checks the entries after a failing one, so that the failure names every
// entry that fails, one a line; the image keeps only what came before the
// first. No encoder writes outside the image, and none changes the
// configuration except where noted (DTMF own ID, communication-book order).
// Decoders read an image into a configuration; they never fail on byte values
// and write back the corrections the radio expects.

#include <string>

#include "state/config_record.h"
#include "state/embedded_info.h"
#include "state/radio_image.h"

namespace krv {

class BlockReportHook;

// What one encoding works on and what it found.
struct ImageEncoding {
  ImageEncoding(Configuration& configuration, RadioImage& target, BlockReportHook* report = nullptr)
      : config(configuration), image(target), blockReport(report) {}

  Configuration& config;
  RadioImage& image;
  BlockReportHook* blockReport;  // the production log while it collects
  bool ok = true;
  // The first encoder that failed ("SetCommDataBy2Tone").
  std::string failedRoutine;
  // "<routine>: <reason>", one line an entry that failed.
  std::string failure;

  // What the window says of a failure: the routine's name followed by
  // "Error" ("SetCommDataBy2ToneError").
  std::string Message() const { return failedRoutine + "Error"; }

  ConfigRecord& Config() { return config.record; }
  ChannelTable& Channels() { return config.channels; }
};

// ---- drivers ----
// The blank pattern; 0x0000-0x000F keep what they hold. Empties the report.
void PrepareImage(RadioImage& image, BlockReportHook* report = nullptr);
// ok = true, then scan, alert, channels, option, 5-Tone, 2-Tone, DTMF,
// communication book; the chain stops at the first failure. Returns ok.
bool EncodeAll(ImageEncoding& encoding);
// Channels, scan, alert, option, 5-Tone, 2-Tone, DTMF, communication book.
void DecodeAll(const RadioImage& image, Configuration& config);
// The radio's embedded information (0x0010-0x00FF).
void DecodeEmbeddedInfo(const RadioImage& image, EmbeddedInfo& info);

// ---- scan and alert (cannot fail) ----
void EncodeScanBlock(ImageEncoding& encoding);
void DecodeScanBlock(const RadioImage& image, Configuration& config);
void EncodeAlertBlock(ImageEncoding& encoding);
void DecodeAlertBlock(const RadioImage& image, Configuration& config);

// ---- channels ----
bool SetCommDataByFrequency(ImageEncoding& encoding);
void DecodeChannelBlocks(const RadioImage& image, Configuration& config);

// ---- options ----
bool SetCommDataByOption(ImageEncoding& encoding);
void DecodeOptionBlock(const RadioImage& image, Configuration& config);

// ---- 5-Tone ----
bool SetCommDataBy5Tone(ImageEncoding& encoding);
void DecodeFiveToneBlock(const RadioImage& image, Configuration& config);

// ---- 2-Tone ----
bool SetCommDataBy2Tone(ImageEncoding& encoding);
void DecodeTwoToneBlock(const RadioImage& image, Configuration& config);

// ---- DTMF and communication book ----
bool SetCommDataByDTMF(ImageEncoding& encoding);
void DecodeDtmfBlock(const RadioImage& image, Configuration& config);
void SortCommBook(CommBook& book);
bool SetCommDataByDTMFCommuBook(ImageEncoding& encoding);
void DecodeCommBookBlock(const RadioImage& image, Configuration& config);

}  // namespace krv
