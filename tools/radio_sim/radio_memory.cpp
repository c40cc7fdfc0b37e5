/*
 * Joins the test block and the image into the link's one address space, reads and writes the four
 * password bytes in it, and keeps the whole memory as a fixed-size state file whose layout Load
 * and Save share.
 */
#include "tools/radio_sim/radio_memory.h"

#include <vector>

#include "base/atomic_file.h"

namespace krv::sim {

std::uint8_t RadioMemory::At(int address) const {
  // Addresses below 16 go to the test block, the rest to the image at the same index: 0x0005 is
  // testBlock[5], 0x0020 is image[0x20].
  if (address < kTestBlockSize) return testBlock[static_cast<std::size_t>(address)];
  return image[static_cast<std::size_t>(address)];
}

void RadioMemory::Set(int address, std::uint8_t value) {
  if (address < kTestBlockSize)
    testBlock[static_cast<std::size_t>(address)] = value;
  else
    image[static_cast<std::size_t>(address)] = value;
}

void SetProgrammingPassword(RadioMemory& memory, const std::string& password) {
  for (int i = 0; i < kPasswordLength; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // For example "AB" gives 'A', 'B', 0xFF, 0xFF, and an empty text gives four 0xFF bytes.
    memory.Set(kPasswordAddress + i,
               index < password.size() ? static_cast<std::uint8_t>(password[index]) : 0xFF);
  }
}

std::string ProgrammingPassword(const RadioMemory& memory) {
  std::string password;
  for (int i = 0; i < kPasswordLength; ++i) {
    const std::uint8_t b = memory.At(kPasswordAddress + i);
    // A zero byte also ends the text, so a password area cleared to zeros reads as no password.
    if (b == 0x00 || b == 0xFF) break;
    password += static_cast<char>(b);
  }
  return password;
}

StateFileResult LoadRadioMemory(const std::filesystem::path& file, RadioMemory& memory) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // The size is checked only when it could be read; otherwise the read below decides.
  if (!error && size != kStateFileSize)
    return {false, file.string() + " is not a radio state file (" + std::to_string(size) +
                       " bytes, expected " + std::to_string(kStateFileSize) + ")"};
  const auto bytes = ReadWholeFile(file, kStateFileSize);
  if (!bytes || bytes->size() != kStateFileSize) return {false, "cannot read " + file.string()};
  for (std::size_t i = 0; i < kRadioImageSize; ++i) memory.image[i] = (*bytes)[i];
  for (std::size_t i = 0; i < memory.testBlock.size(); ++i)
    memory.testBlock[i] = (*bytes)[kRadioImageSize + i];
  return {true, {}};
}

StateFileResult SaveRadioMemory(const std::filesystem::path& file, const RadioMemory& memory) {
  std::vector<std::uint8_t> bytes(memory.image.begin(), memory.image.end());
  bytes.insert(bytes.end(), memory.testBlock.begin(), memory.testBlock.end());
  if (!WriteFileAtomically(file, bytes)) return {false, "cannot write " + file.string()};
  return {true, {}};
}

}  // namespace krv::sim
