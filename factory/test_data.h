#pragma once
// Factory mode: the radio's 16 tuning bytes (radio address 0x0000-0x000F),
// switched on by the marker file TestData.ini beside the program, and the
// ".ted" files that keep a test block (16 bytes, no header).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "state/program_state.h"

namespace krv {

// The code TestData.ini must hold (32 characters, optionally followed by blanks
// or a NUL) to switch factory mode on.
inline constexpr const char* kTestDataAccessCode = "KRV620-BENCH-TUNING-ACCESS-CODE1";

// Clears TestBlock and its saved copy, then sets FactoryMode from TestData.ini.
void DetectFactoryMode(ProgramState& state);

// site1.dat -> site1.ted; empty for a file name of three characters or fewer.
std::filesystem::path CompanionTestDataPath(const std::filesystem::path& dataFile);

enum class TestDataLoad {
  Loaded,    // the first 16 bytes are in the destination
  Missing,   // no such file: nothing changed
  TooShort,  // fewer than 16 bytes: nothing changed
  Failed,    // the file could not be read: nothing changed
};

// Reads the first 16 bytes of a ".ted" file into destination; anything but a
// whole block changes nothing.
TestDataLoad ReadTestDataFile(const std::filesystem::path& file, TestBlock& destination);
// Writes the block as a ".ted" file (atomically); a longer file keeps what
// follows the block. False when it could not be written (nothing changed).
bool WriteTestDataFile(const std::filesystem::path& file, const TestBlock& source);

// The same, setting LastTestDataFile when the file was read or written.
TestDataLoad LoadTestDataFile(ProgramState& state, const std::filesystem::path& file,
                              TestBlock& destination);
bool SaveTestDataFile(ProgramState& state, const std::filesystem::path& file,
                      const TestBlock& source);
// The bytes SaveTestDataFile writes.
std::vector<std::uint8_t> TestDataFileBytes(const std::filesystem::path& file,
                                            const TestBlock& block);

// The test data that belongs to a configuration file (factory mode only): read
// into savedTestBlock. True when a whole block was read; the tuning values in
// hand count as a radio's real ones only then.
bool LoadCompanionTestData(ProgramState& state, const std::filesystem::path& dataFile);

}  // namespace krv
