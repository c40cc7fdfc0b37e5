#pragma once
// The configuration data file (".dat": the 8597-byte ConfigRecord) and its
// companion channel file (same path, last three characters "fre": 108-byte
// channel records). Band templates in Init/ have the same form.
//
// Reading never applies a configuration partly: a file is read whole into a
// separate Configuration first, and the live one changes only when that
// succeeded. Writing replaces each file whole, so a failed save leaves the
// previous files as they were.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>
#include <string>

#include "state/program_state.h"

namespace krv {

class UserDialogs;

// "C:\x\radio1.dat" -> "C:\x\radio1.fre"; "radio" -> "rafre".
std::filesystem::path CompanionPath(const std::filesystem::path& dataFile);

struct DataFileResult {
  bool ok = false;
  bool wrongModel = false;  // the first 7 bytes do not name a KRV620
  std::string reason;       // for messages and the command line
};

// The same from the bytes of both files (channels: the companion's bytes, or
// null when it cannot be read). config is only written when the result is ok.
DataFileResult ParseDataFile(std::span<const std::uint8_t> data,
                             const std::vector<std::uint8_t>* channels, bool checkModel,
                             Configuration& config);

// Reads a data file and its companion into config. checkModel refuses files of
// other models. config is only written when the result is ok.
DataFileResult ReadDataFile(const std::filesystem::path& file, bool checkModel,
                            Configuration& config);
// Writes config.record and its first channelCount channels; with a test block
// also the factory test data file beside them.
DataFileResult WriteDataFile(const std::filesystem::path& file, const Configuration& config,
                             const TestBlock* testBlock = nullptr);

// Save: TakeSnapshot, write both files (and the factory test data), IsUntitled
// false. A failure shows "file error." and leaves SavedConfig and IsUntitled
// as they were.
bool SaveConfiguration(ProgramState& state, UserDialogs& dialogs, const std::filesystem::path& file);

// Open (the part after the file dialog): reads the file, applies it and takes
// its name. A refused or damaged file shows "file error." and changes nothing,
// CurrentFileName included.
bool OpenConfiguration(ProgramState& state, UserDialogs& dialogs, const std::filesystem::path& file,
                       std::string* reason = nullptr);

// Template load: no model check, the band code replaced by the current
// BandCode, then applied. False (nothing applied) when the file cannot be read.
bool LoadTemplate(ProgramState& state, const std::filesystem::path& file);

}  // namespace krv
