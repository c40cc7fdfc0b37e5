/*
 * Handles factory mode's test block: DetectFactoryMode switches the mode on from a marker file
 * beside the program, and the other functions move the 16-byte block between memory and ".ted"
 * files. A read fills the destination only when a whole block is there, a write keeps whatever an
 * existing file holds past the block, and the variants that take the state record
 * LastTestDataFile.
 */
#include "factory/test_data.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/fixed_text.h"

namespace krv {
namespace fs = std::filesystem;

void DetectFactoryMode(ProgramState& state) {
  state.testBlock.fill(0);
  state.savedTestBlock = state.testBlock;
  const fs::path marker = state.paths.InProgramFolder("TestData.ini");
  std::error_code error;
  if (!fs::exists(marker, error)) {
    state.FactoryMode = false;
    return;
  }
  // Reads at most 4096 bytes; when that read fails, FactoryMode keeps the value it had.
  const auto bytes = ReadWholeFile(marker, 4096);
  if (!bytes) return;
  const std::size_t recordLength = 64;  // the code, room for blanks or a NUL after it
  // Only the first 64 bytes take part, with any trailing CR and LF cut before the comparison.
  std::string record(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(
                                                          std::min(bytes->size(), recordLength)));
  while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
  state.FactoryMode = StripFixedText(record) == kTestDataAccessCode;
}

fs::path CompanionTestDataPath(const fs::path& dataFile) {
  // Within the file name: a short name never reaches into its folder's name.
  const fs::path::string_type name = dataFile.filename().native();
  // For "site1.dat" (9 characters) the last four are dropped, giving "site1" plus ".ted"; a
  // four-character name leaves just ".ted".
  if (name.size() <= 3) return {};
  fs::path companion = dataFile.parent_path() / fs::path(name.substr(0, name.size() - 4));
  companion += ".ted";
  return companion;
}

TestDataLoad ReadTestDataFile(const fs::path& file, TestBlock& destination) {
  std::error_code error;
  if (!fs::exists(file, error)) return error ? TestDataLoad::Failed : TestDataLoad::Missing;
  const auto bytes = ReadWholeFile(file);
  if (!bytes) return TestDataLoad::Failed;
  // A short file is not applied in part: its values would mix with others.
  if (bytes->size() < destination.size()) return TestDataLoad::TooShort;
  std::copy_n(bytes->begin(), destination.size(), destination.begin());
  return TestDataLoad::Loaded;
}

TestDataLoad LoadTestDataFile(ProgramState& state, const fs::path& file, TestBlock& destination) {
  const TestDataLoad result = ReadTestDataFile(file, destination);
  // TooShort also records the file, since it was read; Missing and Failed leave LastTestDataFile
  // as it was.
  if (result == TestDataLoad::Loaded || result == TestDataLoad::TooShort)
    state.LastTestDataFile = file.string();
  return result;
}

std::vector<std::uint8_t> TestDataFileBytes(const fs::path& file, const TestBlock& block) {
  // An absent or unreadable file starts from nothing; the result is at least 16 bytes, with the
  // block first and any tail of a longer file after it.
  std::vector<std::uint8_t> bytes = ReadWholeFile(file).value_or(std::vector<std::uint8_t>());
  if (bytes.size() < block.size()) bytes.resize(block.size());
  std::copy(block.begin(), block.end(), bytes.begin());
  return bytes;
}

bool WriteTestDataFile(const fs::path& file, const TestBlock& source) {
  return WriteFileAtomically(file, TestDataFileBytes(file, source));
}

bool SaveTestDataFile(ProgramState& state, const fs::path& file, const TestBlock& source) {
  if (!WriteTestDataFile(file, source)) return false;
  state.LastTestDataFile = file.string();
  return true;
}

bool LoadCompanionTestData(ProgramState& state, const fs::path& dataFile) {
  const fs::path ted = CompanionTestDataPath(dataFile);
  // An empty companion path, from a name of three characters or fewer, counts as not loaded.
  return !ted.empty() && LoadTestDataFile(state, ted, state.savedTestBlock) == TestDataLoad::Loaded;
}

}  // namespace krv
