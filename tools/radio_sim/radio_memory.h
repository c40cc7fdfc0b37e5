#pragma once
// The memory of a simulated KRV620: the 16-byte tuning block at radio address
// 0x0000-0x000F and the configuration image behind it. The link addresses both
// as one space: 0x0000-0x000F is the test block, 0x0010-0x3FFF the image. The
// image's own bytes 0x0000-0x000F are never addressed and stay as they are.

#include <cstdint>
#include <filesystem>
#include <string>

#include "state/program_state.h"
#include "state/radio_image.h"

namespace krv::sim {

constexpr int kRadioMemoryEnd = static_cast<int>(kRadioImageSize);  // first address past the memory
constexpr int kTestBlockSize = 16;

// Where the radio keeps its programming password: bytes 12..15 of the block at
// 0x0040, one character a byte, 0xFF after the last character.
constexpr int kPasswordAddress = 0x004C;
constexpr int kPasswordLength = 4;

struct RadioMemory {
  RadioImage image{};
  TestBlock testBlock{};

  std::uint8_t At(int address) const;
  void Set(int address, std::uint8_t value);
  bool operator==(const RadioMemory&) const = default;
};

// Up to 4 characters at 0x004C, the rest 0xFF; a longer text is cut.
void SetProgrammingPassword(RadioMemory& memory, const std::string& password);
// The characters at 0x004C up to the first 0x00 or 0xFF.
std::string ProgrammingPassword(const RadioMemory& memory);

// State file: the 16384 image bytes, then the 16 test-block bytes (16400 bytes).
constexpr std::size_t kStateFileSize = kRadioImageSize + kTestBlockSize;

struct StateFileResult {
  bool ok = false;
  std::string error;  // why the file was refused, for the user
};
StateFileResult LoadRadioMemory(const std::filesystem::path& file, RadioMemory& memory);
StateFileResult SaveRadioMemory(const std::filesystem::path& file, const RadioMemory& memory);

}  // namespace krv::sim
