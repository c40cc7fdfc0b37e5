#pragma once
// The configuration data file (".dat": the 8597-byte ConfigRecord) and its
// companion channel file (same path, last three characters "fre": 108-byte
// channel records). Band templates in Init/ have the same form.
//
// Reading never applies a configuration partly: a file is read whole into a
// separate Configuration first, and the live one changes only when that
// succeeded. Writing saves the files as one set (base/atomic_file.h): a
// failed or interrupted save leaves the whole previous set or the whole new
// one, and opening a file whose last save was cut short between its files
// offers the previous set.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "state/program_state.h"

namespace krv {

class UserDialogs;

// "C:\x\radio1.dat" -> "C:\x\radio1.fre"; "radio" -> "rafre": the last
// three characters of the file name (never of the folder's) replaced. Empty
// for a file name of fewer than three characters.
std::filesystem::path CompanionPath(const std::filesystem::path& dataFile);

// The data file whose companions make the set: a symbolic link to a data file
// is followed, so that "current.dat -> radio-2024.dat" keeps radio-2024.fre
// with it; any other path as it is.
std::filesystem::path DataSetBase(const std::filesystem::path& file);

// A data file name needs a character left before the three replaced by "fre".
constexpr std::size_t kShortestDataFileName = 4;

// Why a configuration cannot be saved as this set (a file name too short, a
// member that is a device or a named pipe), or nothing. Checked before a
// transfer and by every save, before anything is written.
std::optional<std::string> DataSetProblem(const std::filesystem::path& file, bool withTestData);

struct DataFileResult {
  bool ok = false;
  bool wrongModel = false;  // the first 7 bytes do not name a KRV620
  std::string reason;       // for messages and the command line
  // A save that failed: the error, and where it left the files.
  SaveResult save;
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
// The files a save writes: the data file, its channel file and, with a test
// block, the factory test data file beside them.
std::vector<FileToSave> DataFileSet(const std::filesystem::path& file, const Configuration& config,
                                    const TestBlock* testBlock = nullptr);
std::vector<std::filesystem::path> DataFilePaths(const std::filesystem::path& file,
                                                 bool withTestData);
// Writes config.record and its first channelCount channels (and the test
// data) as one set, with alsoSave in the same set.
DataFileResult WriteDataFile(const std::filesystem::path& file, const Configuration& config,
                             const TestBlock* testBlock = nullptr,
                             const std::vector<FileToSave>& alsoSave = {});

// Save: TakeSnapshot, write both files (and the factory test data, and
// alsoSave), IsUntitled false. A failure shows "file error." with the reason
// and whether the previous files are unchanged, and leaves SavedConfig and
// IsUntitled as they were.
bool SaveConfiguration(ProgramState& state, UserDialogs& dialogs, const std::filesystem::path& file,
                       std::string* reason = nullptr, const std::vector<FileToSave>& alsoSave = {});

// Open (the part after the file dialog): reads the file, applies it and takes
// its name. A refused or damaged file shows "file error." and changes nothing,
// CurrentFileName included. A save of the file that was cut short is finished
// first: silently when the files on disk are all of one save, otherwise after
// asking whether to restore the previous files.
bool OpenConfiguration(ProgramState& state, UserDialogs& dialogs, const std::filesystem::path& file,
                       std::string* reason = nullptr);

// The same for a command that only reads (show, export, encode, write...): it
// never renames or removes anything. A save of the file that was cut short is
// read as it would complete when its new files are still at hand (a notice
// says so and how to settle it), otherwise refused; with wholeSetOnly it is
// refused whenever the set on disk is not whole. An unknown journal only gives
// a notice.
bool ReadConfigurationFile(ProgramState& state, const std::filesystem::path& file,
                           bool wholeSetOnly, std::string& reason, std::string& notice);

// Template load: no model check, the band code replaced by the current
// BandCode, then applied. False (nothing applied) when the file cannot be read.
bool LoadTemplate(ProgramState& state, const std::filesystem::path& file);

}  // namespace krv
