#pragma once
// The radio image and the configuration: preparation, the drivers that run all
// encoders or all decoders in the radio's order, and one encoder/decoder pair
// per block (one source file each).
//
// Encoders read the live configuration and write state.radioImage. An encoder
// that fails shows its routine name followed by "Error", clears EncodeOk and
// returns false; bytes it wrote before the failure stay. An encoder of
// entries (channels, codes, 2-Tone entries, special calls) still checks the
// entries after a failing one, so that EncodeFailure names every entry that
// fails, one a line; the image keeps only what came before the first. No
// encoder writes outside the image, and none changes the live configuration
// except where noted (DTMF own ID, communication-book order).
// Decoders read state.radioImage into the live configuration; they never fail
// on byte values and write back the corrections the radio expects.

#include "state/program_state.h"

namespace krv {

class UserDialogs;

// ---- drivers ----
void PrepareImage(ProgramState& state);
// EncodeOk = true, then scan, alert, channels, option, 5-Tone, 2-Tone, DTMF,
// communication book; the chain stops at the first failure. Returns EncodeOk.
bool EncodeAll(ProgramState& state, UserDialogs& dialogs);
// Channels, scan, alert, embedded information, option, 5-Tone, 2-Tone, DTMF,
// communication book.
void DecodeAll(ProgramState& state);
void DecodeEmbeddedInfo(ProgramState& state);
// After a read: the radio's band becomes the configuration's band.
void AdoptRadioBand(ProgramState& state, int radioBandCode);

// ---- scan and alert (cannot fail) ----
void EncodeScanBlock(ProgramState& state);
void DecodeScanBlock(ProgramState& state);
void EncodeAlertBlock(ProgramState& state);
void DecodeAlertBlock(ProgramState& state);

// ---- channels ----
bool SetCommDataByFrequency(ProgramState& state, UserDialogs& dialogs);
void DecodeChannelBlocks(ProgramState& state);

// ---- options ----
bool SetCommDataByOption(ProgramState& state, UserDialogs& dialogs);
void DecodeOptionBlock(ProgramState& state);

// ---- 5-Tone ----
bool SetCommDataBy5Tone(ProgramState& state, UserDialogs& dialogs);
void DecodeFiveToneBlock(ProgramState& state);

// ---- 2-Tone ----
bool SetCommDataBy2Tone(ProgramState& state, UserDialogs& dialogs);
void DecodeTwoToneBlock(ProgramState& state);

// ---- DTMF and communication book ----
bool SetCommDataByDTMF(ProgramState& state, UserDialogs& dialogs);
void DecodeDtmfBlock(ProgramState& state);
void SortCommBook(CommBook& book);
bool SetCommDataByDTMFCommuBook(ProgramState& state, UserDialogs& dialogs);
void DecodeCommBookBlock(ProgramState& state);

}  // namespace krv
