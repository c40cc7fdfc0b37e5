#include "files/data_file.h"

#include <algorithm>

#include "app/message_table.h"
#include "app/reason_text.h"
#include "base/user_dialogs.h"
#include "factory/test_data.h"
#include "formats/digit_strings.h"
#include "model/configuration_ops.h"
#include "model/stored_forms.h"

namespace krv {
namespace fs = std::filesystem;

fs::path CompanionPath(const fs::path& dataFile) {
  std::string text = dataFile.string();
  text = text.size() >= 3 ? text.substr(0, text.size() - 3) + "fre" : "fre";
  return fs::path(text);
}

namespace {

DataFileResult Failure(std::string reason, bool wrongModel = false) {
  DataFileResult r;
  r.reason = std::move(reason);
  r.wrongModel = wrongModel;
  return r;
}

}  // namespace

DataFileResult ParseDataFile(std::span<const std::uint8_t> data,
                             const std::vector<std::uint8_t>* channels, bool checkModel,
                             Configuration& config) {
  if (checkModel) {
    std::string model;
    for (std::size_t i = 0; i < 7 && i < data.size(); ++i) model += static_cast<char>(data[i]);
    if (StripFixedText(model) != kModelName)
      return Failure(std::string("not a ") + kModelName + " data file", true);
  }
  if (data.size() < kConfigRecordStoredSize)
    return Failure("too short: " + std::to_string(data.size()) + " of " +
                   std::to_string(kConfigRecordStoredSize) + " bytes");
  auto record = LoadConfigRecord(data);
  if (!record) return Failure("the configuration record cannot be read");
  const int count = record->channelCount;
  if (count < 0 || count > kChannelCapacity)
    return Failure("a channel count of " + std::to_string(count) + " (at most " +
                   std::to_string(kChannelCapacity) + ")");

  Configuration loaded;
  loaded.record = *record;
  if (count > 0) {
    if (!channels) return Failure("the channel file cannot be read");
    if (channels->size() < static_cast<std::size_t>(count) * kChannelRecordStoredSize)
      return Failure("the channel file holds fewer than " + std::to_string(count) + " channels");
    for (int i = 0; i < count; ++i) {
      const auto slice = std::span<const std::uint8_t>(*channels).subspan(
          static_cast<std::size_t>(i) * kChannelRecordStoredSize, kChannelRecordStoredSize);
      auto channel = LoadChannelRecord(slice);
      if (!channel) return Failure("channel entry " + std::to_string(i + 1) + " cannot be read");
      if (channel->number < 1 || channel->number > kChannelCapacity)
        return Failure("channel entry " + std::to_string(i + 1) + " has the channel number " +
                       std::to_string(channel->number) + " (1 to " +
                       std::to_string(kChannelCapacity) + " allowed)");
      // Two entries of one channel cannot both reach the radio; refusing the
      // file is better than silently dropping one of them.
      for (int k = 0; k < i; ++k)
        if (loaded.channels[static_cast<std::size_t>(k)].number == channel->number)
          return Failure("channel entries " + std::to_string(k + 1) + " and " +
                         std::to_string(i + 1) + " both hold channel number " +
                         std::to_string(channel->number));
      loaded.channels[static_cast<std::size_t>(i)] = *channel;
    }
  }
  config = loaded;
  DataFileResult ok;
  ok.ok = true;
  return ok;
}

DataFileResult ReadDataFile(const fs::path& file, bool checkModel, Configuration& config) {
  const auto bytes = ReadWholeFile(file);
  if (!bytes) return Failure("cannot read " + file.string());
  const auto channels = ReadWholeFile(CompanionPath(file));
  DataFileResult result =
      ParseDataFile(*bytes, channels ? &*channels : nullptr, checkModel, config);
  if (!result.ok) result.reason = file.string() + ": " + result.reason;
  return result;
}

std::vector<FileToSave> DataFileSet(const fs::path& file, const Configuration& config,
                                    const TestBlock* testBlock) {
  std::vector<std::uint8_t> channels;
  const int count = std::clamp<int>(config.record.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const auto one = StoreChannelRecord(config.channels[static_cast<std::size_t>(i)]);
    channels.insert(channels.end(), one.begin(), one.end());
  }
  std::vector<FileToSave> files;
  files.push_back({file, StoreConfigRecord(config.record)});
  files.push_back({CompanionPath(file), std::move(channels)});
  const fs::path testData = CompanionTestDataPath(file);
  if (testBlock && !testData.empty())
    files.push_back({testData, TestDataFileBytes(testData, *testBlock)});
  return files;
}

std::vector<fs::path> DataFilePaths(const fs::path& file, bool withTestData) {
  std::vector<fs::path> paths = {file, CompanionPath(file)};
  if (withTestData && !CompanionTestDataPath(file).empty())
    paths.push_back(CompanionTestDataPath(file));
  return paths;
}

DataFileResult WriteDataFile(const fs::path& file, const Configuration& config,
                             const TestBlock* testBlock, const std::vector<FileToSave>& alsoSave) {
  DataFileResult result;
  // A configuration is two files (and a third in factory mode): a device or a
  // pipe as the data file would send its channel file to a made-up name
  // beside it (/dev/null gives /dev/nfre).
  std::error_code error;
  const auto status = fs::status(file, error);
  if (!error && fs::exists(status) && !fs::is_regular_file(status)) {
    result.reason = file.string() +
                    " is not a regular file; a configuration is saved as a data "
                    "file and its channel file";
    result.save.error = result.reason;
    return result;
  }
  std::vector<FileToSave> files = DataFileSet(file, config, testBlock);
  files.insert(files.end(), alsoSave.begin(), alsoSave.end());
  result.save = SaveFiles(files);
  result.ok = result.save.ok();
  if (!result.ok) result.reason = result.save.Describe();
  return result;
}

bool SaveConfiguration(ProgramState& state, UserDialogs& dialogs, const fs::path& file,
                       std::string* reason, const std::vector<FileToSave>& alsoSave) {
  const Configuration previousSaved = state.SavedConfig;
  const TestBlock previousTestBlock = state.savedTestBlock;
  TakeSnapshot(state);
  // Only a radio's real tuning values are kept beside the file: zeros or stale
  // values in a ".ted" file would later pass for them.
  const bool withTestData = state.FactoryMode && state.testBlockValid;
  const DataFileResult result = WriteDataFile(
      file, state.SavedConfig, withTestData ? &state.savedTestBlock : nullptr, alsoSave);
  if (!result.ok) {
    state.SavedConfig = previousSaved;
    state.savedTestBlock = previousTestBlock;
    if (reason) *reason = result.reason;
    const Msg left = result.save.outcome == SaveOutcome::Mixed ? Msg::FilesFromTwoSaves
                                                               : Msg::PreviousFilesUnchanged;
    dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex) + "\r\n" +
                        ReasonText(result.save.error, state.LanguageIndex) + "\r\n" +
                        MessageText(left, state.LanguageIndex));
    return false;
  }
  if (withTestData && !CompanionTestDataPath(file).empty())
    state.LastTestDataFile = CompanionTestDataPath(file).string();
  state.CurrentFileName = file.string();
  state.IsUntitled = false;
  return true;
}

namespace {

// A save of this file that was cut short: made whole before the file is read.
// False when the user leaves it as it is, or it cannot be made whole.
bool FinishCutShortSave(ProgramState& state, UserDialogs& dialogs, const fs::path& file,
                        std::string& reason) {
  const InterruptedSave found = FindInterruptedSave(file);
  bool restore = true;
  switch (found.state) {
    case InterruptedSave::State::None:
      return true;
    case InterruptedSave::State::NothingReplaced:
      break;
    case InterruptedSave::State::AllReplaced:
      restore = false;
      break;
    case InterruptedSave::State::Mixed: {
      const std::string question = "\"" + FileTitle(file.string()) + "\"\r\n" +
                                   MessageText(found.canComplete ? Msg::InterruptedSaveQuestion
                                                                 : Msg::InterruptedSaveRestore,
                                               state.LanguageIndex);
      const MessageAnswer answer = dialogs.Ask(
          question, found.canComplete ? MessageButtons::YesNoCancel : MessageButtons::OkCancel,
          MessageIcon::Question);
      if (answer == MessageAnswer::Cancel) {
        reason = file.string() + ": its last save was cut short; the files were left as they are";
        return false;
      }
      restore = answer != MessageAnswer::No;
      break;
    }
  }
  const SaveResult finished = FinishInterruptedSave(file, restore);
  if (finished.outcome == SaveOutcome::Mixed) {
    reason =
        file.string() + ": its last save was cut short and cannot be undone: " + finished.error;
    dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex) + "\r\n" +
                        ReasonText(finished.error, state.LanguageIndex));
    return false;
  }
  return true;
}

}  // namespace

bool OpenConfiguration(ProgramState& state, UserDialogs& dialogs, const fs::path& file,
                       std::string* reason) {
  std::string unfinished;
  if (!FinishCutShortSave(state, dialogs, file, unfinished)) {
    if (reason) *reason = unfinished;
    return false;
  }
  Configuration loaded;
  const DataFileResult result = ReadDataFile(file, true, loaded);
  if (!result.ok) {
    if (reason) *reason = result.reason;
    dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex));
    return false;
  }
  state.SavedConfig = loaded;
  // Tuning values count as a radio's own only when they came with the file;
  // otherwise a write must not send the ones left in hand.
  if (state.FactoryMode) state.testBlockValid = LoadCompanionTestData(state, file);
  ApplySnapshot(state);
  state.CurrentFileName = file.string();
  state.IsUntitled = false;
  return true;
}

bool LoadTemplate(ProgramState& state, const fs::path& file) {
  Configuration loaded;
  if (!ReadDataFile(file, false, loaded).ok) return false;
  loaded.record.bandCode = state.BandCode;
  state.SavedConfig = loaded;
  if (state.FactoryMode) LoadCompanionTestData(state, file);
  ApplySnapshot(state);
  return true;
}

}  // namespace krv
