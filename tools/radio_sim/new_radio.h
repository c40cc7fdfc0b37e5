#pragma once
// The memory of a radio as it leaves the factory: tuning values in the test
// block, the embedded information (band, version, serial number, dates, batch
// and customer codes, dealer data), no programming password, and a
// configuration of its band encoded by the program's own encoders.

#include <filesystem>
#include <string>

#include "state/embedded_info.h"
#include "tools/radio_sim/radio_memory.h"

namespace krv::sim {

// Tuning values of a bench-tuned radio. Bytes 0, 1, 14 and 15 belong to the
// radio and are distinct, so a factory write that fails to keep them shows.
inline constexpr TestBlock kNewRadioTestBlock = {0x4B, 0x52, 0x80, 0xD2, 0xB4, 0x8C, 0x5A, 0x64,
                                                 0x50, 0x3C, 0x80, 0x30, 0x2A, 0x1E, 0x36, 0x32};

// programFolder holds Init/ with the band templates (the folder of the program).
RadioMemory MakeNewRadioMemory(int bandCode, const std::string& versionText,
                               const std::filesystem::path& programFolder);

// Writes the embedded-information area 0x0010-0x00FF: band byte at 0x0017,
// version text at 0x0020 and the texts of info, each ended by NUL bytes.
// The password bytes 0x004C-0x004F are left alone.
void WriteEmbeddedInfoArea(RadioMemory& memory, int bandCode, const std::string& versionText,
                           const EmbeddedInfo& info);

// Replaces the serial number in the embedded-information area (12 bytes at
// 0x0024, NUL bytes after the text); everything else stays.
void SetSerialNumber(RadioMemory& memory, const std::string& serialNumber);

}  // namespace krv::sim
