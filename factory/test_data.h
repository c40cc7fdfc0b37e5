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

// site1.dat -> site1.ted; empty for a path of three characters or fewer.
std::filesystem::path CompanionTestDataPath(const std::filesystem::path& dataFile);

// Reads the first 16 bytes of a ".ted" file into destination (a missing file
// changes nothing). True when a whole block was read.
bool LoadTestDataFile(ProgramState& state, const std::filesystem::path& file, TestBlock& destination);
// Writes the block as a ".ted" file; a longer file keeps what follows the block.
bool SaveTestDataFile(ProgramState& state, const std::filesystem::path& file, const TestBlock& source);
// The bytes SaveTestDataFile writes.
std::vector<std::uint8_t> TestDataFileBytes(const std::filesystem::path& file, const TestBlock& block);

// The test data that belongs to a configuration file (factory mode only).
void LoadCompanionTestData(ProgramState& state, const std::filesystem::path& dataFile);

}  // namespace krv
