/*
 * Saves and loads a configuration as a set of files: the data file with the configuration record,
 * a channel file named by replacing the last three characters with "fre", and in factory mode a
 * ".ted" test block. Companion names come from DataSetBase, so a link to a data file keeps its
 * companions beside its target. Writes go through SaveFiles as one set. OpenConfiguration first
 * settles a cut-short save, while ReadConfigurationFile only reports one and changes no file.
 */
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
  // Within the file name: "sub/ab" must not give "subfre" beside the folder.
  // In the system's own characters: a Chinese name on Windows keeps them.
  const fs::path::string_type name = dataFile.filename().native();
  // Names under three characters give an empty path, which callers treat as no channel file; a
  // three-character name gives just "fre".
  if (name.size() < 3) return {};
  // For "site1.dat" the first six characters, "site1.", are kept and "fre" is added, giving
  // "site1.fre".
  fs::path companion = dataFile.parent_path() / fs::path(name.substr(0, name.size() - 3));
  companion += "fre";
  return companion;
}

// Only a path whose facts report a symbolic link is replaced by SaveTarget's result; any other
// path, a missing one included, is used as given.
fs::path DataSetBase(const fs::path& file) {
  FileSystem& files = ActiveFileSystem();
  return files.Facts(file, false).kind == FileFacts::Kind::Symlink ? SaveTarget(file, files) : file;
}

std::optional<std::string> DataSetProblem(const fs::path& file, bool withTestData) {
  if (file.filename().string().size() < kShortestDataFileName)
    return "the data file name \"" + file.filename().string() + "\" is too short: its channel " +
           "file takes its name with the last three characters replaced by \"fre\", so it " +
           "needs at least " + std::to_string(kShortestDataFileName) + " characters";
  FileSystem& files = ActiveFileSystem();
  // Each member is checked at the place a save would land, and one that exists as anything but a
  // regular file or a directory refuses the set.
  for (const fs::path& member : DataFilePaths(file, withTestData)) {
    const FileFacts facts = files.Facts(SaveTarget(member, files), false);
    if (facts.Exists() && facts.kind != FileFacts::Kind::Regular &&
        facts.kind != FileFacts::Kind::Directory)
      return member.string() +
             " is not a regular file; a configuration is saved as a data file and its channel "
             "file";
  }
  return std::nullopt;
}

namespace {

// ok keeps its default, so every Failure is a failed result.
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
  // The model check comes before the length check, so a short file of another model is reported
  // with wrongModel set. It compares at most the first seven bytes, after StripFixedText.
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
  // The count is checked before any channel is read, since it drives the loop over
  // loaded.channels.
  if (count < 0 || count > kChannelCapacity)
    return Failure("a channel count of " + std::to_string(count) + " (at most " +
                   std::to_string(kChannelCapacity) + ")");

  Configuration loaded;
  loaded.record = *record;
  // With a count of zero the channel file is never looked at, so a missing one is no failure;
  // otherwise it needs at least count records, and any past them are ignored. A count of 3 needs 3
  // × kChannelRecordStoredSize bytes.
  if (count > 0) {
    if (!channels) return Failure("the channel file cannot be read");
    if (channels->size() < static_cast<std::size_t>(count) * kChannelRecordStoredSize)
      return Failure("the channel file holds fewer than " + std::to_string(count) + " channels");
    // Entry i is read from offset i × kChannelRecordStoredSize and kept at index i, so file order
    // becomes array order; each entry is compared with every earlier one.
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
  // Only here is config assigned, so any failure above leaves the caller's configuration as it
  // was.
  config = loaded;
  DataFileResult ok;
  ok.ok = true;
  return ok;
}

DataFileResult ReadDataFile(const fs::path& file, bool checkModel, Configuration& config) {
  // bytes[0] is the data file and bytes[1] the channel file; a missing channel file goes to
  // ParseDataFile as null, which it refuses only when the record names channels.
  const SetReading read =
      ReadSetFiles(DataFilePaths(file, true), {file, CompanionPath(DataSetBase(file))});
  if (read.save.state == InterruptedSave::State::Running) return Failure(RunningSaveText(file));
  if (!read.bytes[0]) return Failure("cannot read " + file.string());
  const auto& channels = read.bytes[1];
  DataFileResult result =
      ParseDataFile(*read.bytes[0], channels ? &*channels : nullptr, checkModel, config);
  if (!result.ok) result.reason = file.string() + ": " + result.reason;
  return result;
}

std::vector<FileToSave> DataFileSet(const fs::path& file, const Configuration& config,
                                    const TestBlock* testBlock) {
  std::vector<std::uint8_t> channels;
  // The clamp keeps an out-of-range count from indexing past the channels; records go back to back
  // in array order, as ParseDataFile reads them.
  const int count = std::clamp<int>(config.record.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const auto one = StoreChannelRecord(config.channels[static_cast<std::size_t>(i)]);
    channels.insert(channels.end(), one.begin(), one.end());
  }
  // A link to the data file: the set is the one of the file it points to.
  const fs::path base = DataSetBase(file);
  std::vector<FileToSave> files;
  // The data file is saved under the name given, a link included, while the companions are named
  // from the resolved base.
  files.push_back({file, StoreConfigRecord(config.record)});
  files.push_back({CompanionPath(base), std::move(channels)});
  const fs::path testData = CompanionTestDataPath(base);
  // The block joins the set only when the caller passes one and a name exists for it.
  if (testBlock && !testData.empty())
    files.push_back({testData, TestDataFileBytes(testData, *testBlock)});
  return files;
}

// The data file always comes first and companions with an empty name are left out; this list is
// what SaveFiles, ReadSetFiles and FindInterruptedSave get as the members of the set.
std::vector<fs::path> DataFilePaths(const fs::path& file, bool withTestData) {
  const fs::path base = DataSetBase(file);
  std::vector<fs::path> paths = {file};
  if (!CompanionPath(base).empty()) paths.push_back(CompanionPath(base));
  if (withTestData && !CompanionTestDataPath(base).empty())
    paths.push_back(CompanionTestDataPath(base));
  return paths;
}

DataFileResult WriteDataFile(const fs::path& file, const Configuration& config,
                             const TestBlock* testBlock, const std::vector<FileToSave>& alsoSave) {
  DataFileResult result;
  // A configuration is two files (and a third in factory mode): a device or a
  // pipe in the set would send the rest to made-up names beside it
  // (/dev/null gives /dev/nfre), or take them into nowhere.
  if (auto problem = DataSetProblem(file, testBlock != nullptr)) {
    // The reason also goes into save.error, which SaveConfiguration turns into its message.
    result.reason = *problem;
    result.save.error = result.reason;
    return result;
  }
  std::vector<FileToSave> files = DataFileSet(file, config, testBlock);
  files.insert(files.end(), alsoSave.begin(), alsoSave.end());
  result.save = SaveFiles(files, ActiveFileSystem(), DataFilePaths(file, true));
  result.ok = result.save.ok();
  if (!result.ok) result.reason = result.save.Describe();
  return result;
}

bool SaveConfiguration(ProgramState& state, UserDialogs& dialogs, const fs::path& file,
                       std::string* reason, const std::vector<FileToSave>& alsoSave) {
  // TakeSnapshot may change SavedConfig and savedTestBlock, so both are copied first and put back
  // if the write fails.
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
    // After the error, the message says, unless only the journal was left behind, whether the
    // files now come from two saves (Mixed) or the previous files are unchanged.
    std::string text = MessageText(Msg::FileError, state.LanguageIndex) + "\r\n" +
                       ReasonText(result.save.error, state.LanguageIndex);
    // A journal that could not be removed: the new files are in place.
    if (result.save.outcome != SaveOutcome::JournalLeft)
      text += "\r\n" + MessageText(result.save.outcome == SaveOutcome::Mixed
                                       ? Msg::FilesFromTwoSaves
                                       : Msg::PreviousFilesUnchanged,
                                   state.LanguageIndex);
    dialogs.ShowMessage(text);
    return false;
  }
  // LastTestDataFile changes only when a ".ted" file was part of this save.
  if (withTestData && !CompanionTestDataPath(DataSetBase(file)).empty())
    state.LastTestDataFile = CompanionTestDataPath(DataSetBase(file)).string();
  state.CurrentFileName = file.string();
  state.IsUntitled = false;
  return true;
}

namespace {

// A save of this file that was cut short: made whole before the file is read.
// False when the user leaves it as it is, or it cannot be made whole.
bool FinishCutShortSave(ProgramState& state, UserDialogs& dialogs, const fs::path& file,
                        std::string& reason) {
  const std::vector<fs::path> members = DataFilePaths(file, true);
  const InterruptedSave found = FindInterruptedSave(members);
  bool restore = true;
  switch (found.state) {
    case InterruptedSave::State::None:
      return true;
    case InterruptedSave::State::Unknown:
      dialogs.ShowMessage(ReasonText(UnknownJournalWarning(found.journal), state.LanguageIndex),
                          MessageIcon::Warning);
      return true;
    // A save still running, or files changed since the cut-short save, fail the open with a
    // reason; nothing is finished.
    case InterruptedSave::State::Running:
      reason = RunningSaveText(file);
      dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex) + "\r\n" +
                          ReasonText(reason, state.LanguageIndex));
      return false;
    case InterruptedSave::State::Changed:
      reason = file.string() + ": " + ChangedSinceSaveText(found.journal);
      dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex) + "\r\n" +
                          ReasonText(reason, state.LanguageIndex));
      return false;
    case InterruptedSave::State::AllReplaced:
      restore = false;  // a save that put every file in place is only tidied up
      break;
    case InterruptedSave::State::NothingReplaced:
    case InterruptedSave::State::Mixed: {
      // Yes, No and Cancel are offered only when the save can be completed, otherwise OK and
      // Cancel. Cancel fails the open with the files untouched; No passes restore as false, as
      // AllReplaced does, and Yes or OK passes true.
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
  // Mixed files, a journal left behind or any error fail the open with that error.
  const SaveResult finished = FinishInterruptedSave(members, restore);
  if (finished.outcome == SaveOutcome::Mixed || finished.outcome == SaveOutcome::JournalLeft ||
      !finished.error.empty()) {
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
    // The window says why, as the command line does.
    dialogs.ShowMessage(MessageText(Msg::FileError, state.LanguageIndex) +
                        (result.reason.empty()
                             ? std::string()
                             : "\r\n" + ReasonText(result.reason, state.LanguageIndex)));
    return false;
  }
  state.SavedConfig = loaded;
  // Tuning values count as a radio's own only when they came with the file;
  // otherwise a write must not send the ones left in hand.
  if (state.FactoryMode) state.testBlockValid = LoadCompanionTestData(state, DataSetBase(file));
  // SavedConfig and, in factory mode, testBlockValid are set before ApplySnapshot runs; outside
  // factory mode testBlockValid keeps its value.
  ApplySnapshot(state);
  state.CurrentFileName = file.string();
  state.IsUntitled = false;
  return true;
}

bool ReadConfigurationFile(ProgramState& state, const fs::path& file, bool wholeSetOnly,
                           std::string& reason, std::string& notice) {
  // Unlike OpenConfiguration, this asks nothing and finishes nothing: an interrupted save is
  // refused with a reason or described in notice.
  const fs::path channels = CompanionPath(DataSetBase(file));
  SetReading read = ReadSetFiles(DataFilePaths(file, true), {file, channels});
  const InterruptedSave& found = read.save;
  const std::string settle = "settle it with 'krv620-cli recover " + file.string() +
                             " --complete' or '--restore-previous'";
  // AllReplaced reads the files as they are, since every file is already in place; NothingReplaced
  // and Mixed are refused when wholeSetOnly is set or the save cannot be completed.
  switch (found.state) {
    case InterruptedSave::State::None:
      break;
    case InterruptedSave::State::Running:
      reason = RunningSaveText(file);
      return false;
    case InterruptedSave::State::Unknown:
      notice = UnknownJournalWarning(found.journal);
      break;
    case InterruptedSave::State::Changed:
      reason = file.string() + ": " + ChangedSinceSaveText(found.journal);
      return false;
    case InterruptedSave::State::AllReplaced:
      notice =
          file.string() + ": its last save was cut short after every file was in place; " + settle;
      break;
    case InterruptedSave::State::NothingReplaced:
    case InterruptedSave::State::Mixed:
      if (wholeSetOnly) {
        reason =
            file.string() + ": its last save was cut short and the set is not whole; " + settle;
        return false;
      }
      if (!found.canComplete) {
        reason = file.string() +
                 ": its last save was cut short and the files are from two saves; " + settle;
        return false;
      }
      // The new bytes that save left beside the files.
      for (std::size_t i = 0; i < found.files.size(); ++i) {
        // Files are matched through SaveTarget, so a link finds its target's journal entry. An
        // unreadable new data file fails the read below, and an unreadable new channel file counts
        // as none.
        if (found.files[i] == SaveTarget(file)) read.bytes[0] = ReadWholeFile(found.newBytes[i]);
        if (found.files[i] == SaveTarget(channels))
          read.bytes[1] = ReadWholeFile(found.newBytes[i]);
      }
      notice = file.string() + ": its last save was cut short; shown as that save would " +
               "leave it (nothing was changed); " + settle;
      break;
  }
  if (!read.bytes[0]) {
    reason = "cannot read " + file.string();
    return false;
  }
  Configuration loaded;
  DataFileResult result =
      ParseDataFile(*read.bytes[0], read.bytes[1] ? &*read.bytes[1] : nullptr, true, loaded);
  if (!result.ok) {
    reason = file.string() + ": " + result.reason;
    return false;
  }
  state.SavedConfig = loaded;
  if (state.FactoryMode) state.testBlockValid = LoadCompanionTestData(state, DataSetBase(file));
  ApplySnapshot(state);
  state.CurrentFileName = file.string();
  state.IsUntitled = false;
  return true;
}

// A template is read without the model check and takes the program's BandCode. CurrentFileName and
// IsUntitled stay as they are, and the companion load's result is dropped, so testBlockValid keeps
// its value.
bool LoadTemplate(ProgramState& state, const fs::path& file) {
  Configuration loaded;
  if (!ReadDataFile(file, false, loaded).ok) return false;
  loaded.record.bandCode = state.BandCode;
  state.SavedConfig = loaded;
  if (state.FactoryMode) LoadCompanionTestData(state, DataSetBase(file));
  ApplySnapshot(state);
  return true;
}

}  // namespace krv
