#include "files/data_file.h"

#include <algorithm>

#include "app/message_table.h"
#include "base/user_dialogs.h"
#include "factory/test_data.h"
#include "base/atomic_file.h"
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

DataFileResult WriteDataFile(const fs::path& file, const Configuration& config,
                             const TestBlock* testBlock) {
  std::vector<std::uint8_t> channels;
  const int count = std::clamp<int>(config.record.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const auto one = StoreChannelRecord(config.channels[static_cast<std::size_t>(i)]);
    channels.insert(channels.end(), one.begin(), one.end());
  }
  // All files reach the disk before any of them replaces its old copy.
  StagedFiles files;
  if (!files.Stage(file, StoreConfigRecord(config.record)))
    return Failure("cannot write " + file.string());
  const fs::path companion = CompanionPath(file);
  if (!files.Stage(companion, channels))
    return Failure("cannot write the channel file " + companion.string());
  const fs::path testData = CompanionTestDataPath(file);
  if (testBlock && !testData.empty() && !files.Stage(testData, TestDataFileBytes(testData, *testBlock)))
    return Failure("cannot write the test data file " + testData.string());
  if (!files.Commit()) return Failure("cannot replace " + file.string());
  DataFileResult ok;
  ok.ok = true;
  return ok;
}

bool SaveConfiguration(ProgramState& state, UserDialogs& dialogs, const fs::path& file) {
  const Configuration previousSaved = state.SavedConfig;
  const TestBlock previousTestBlock = state.savedTestBlock;
  TakeSnapshot(state);
  const DataFileResult result =
      WriteDataFile(file, state.SavedConfig, state.FactoryMode ? &state.savedTestBlock : nullptr);
  if (!result.ok) {
    state.SavedConfig = previousSaved;
    state.savedTestBlock = previousTestBlock;
    dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex));
    return false;
  }
  if (state.FactoryMode && !CompanionTestDataPath(file).empty())
    state.LastTestDataFile = CompanionTestDataPath(file).string();
  state.CurrentFileName = file.string();
  state.IsUntitled = false;
  return true;
}

bool OpenConfiguration(ProgramState& state, UserDialogs& dialogs, const fs::path& file,
                       std::string* reason) {
  Configuration loaded;
  const DataFileResult result = ReadDataFile(file, true, loaded);
  if (!result.ok) {
    if (reason) *reason = result.reason;
    dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex));
    return false;
  }
  state.SavedConfig = loaded;
  if (state.FactoryMode) LoadCompanionTestData(state, file);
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
