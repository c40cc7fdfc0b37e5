#pragma once
// The identity reply of the radio and the checks a read or write makes on it.

#include <cstdint>
#include <span>

#include "link/link_types.h"
#include "state/program_state.h"

namespace krv {

class UserDialogs;

// The firmware version this program writes and reads.
inline constexpr const char* kRadioVersionText = "V100";

// Identity reply, the 16 bytes after the echo of the request.
namespace identity_reply {
constexpr int tag = 0;    // 0x49 'I'
constexpr int model = 1;  // 7 ASCII bytes, ended by 0x00 or 0xFF
constexpr int modelLength = 7;
constexpr int band = 8;     // band code; bit 3 set or above 0x37 means 0x30
constexpr int version = 9;  // 4 ASCII bytes, 0x00 and 0xFF skipped
constexpr int versionLength = 4;
constexpr int options = 13;  // bit 7 5-Tone, bit 6 2-Tone, bit 5 DTMF, bit 4 option 4
constexpr int status = 14;   // bit 0 killed, bit 1 fainted
constexpr int tail = 15;     // 0x06
}  // namespace identity_reply

// Overwrites the transfer's ModelName, VersionText, radioKilled and
// radioFainted, turns the setup's option presence flags on (never off) and
// fills identity with the radio's band.
void FillRadioIdentity(ProgramSetup& setup, TransferState& transfer, RadioIdentity& identity,
                       std::span<const std::uint8_t> reply);

// Model and version for every operation; band (against the document's),
// killed and fainted for a write. Each failure shows its own message; a wrong
// model also puts ModelName back.
bool CheckRadioIdentity(const ProgramSetup& setup, const Document& document,
                        TransferState& transfer, UserDialogs& dialogs,
                        const RadioIdentity& identity, LinkOperation operation);

// Radio bands 3 and 7 share one hardware and may be written with each other's data.
bool BandsCompatible(int radioBandCode, int configBandCode);

}  // namespace krv
