#pragma once
// Texts built into the program, in English and Chinese, chosen by LanguageIndex.

#include <string>

namespace krv {

enum class Msg {
  ReadTitle,
  WriteTitle,
  ProgressLabel,
  ReadQuestion,
  WriteQuestion,
  ModelMismatch,
  RadioKilled,
  RadioStunned,
  VersionMismatch,
  BandMismatch,
  NewFile,
  FileError,
  OverwriteFile,
  UnsavedChanges,
  DataFile,
  FrequenciesCleared,
  Warning,
  // A save that failed, and what it left.
  PreviousFilesUnchanged,
  FilesFromTwoSaves,
  // Opening a file whose last save was cut short between its files.
  InterruptedSaveQuestion,  // Yes restores the previous files, No completes the save
  InterruptedSaveRestore,   // OK restores the previous files
};

// The text of a row for a language index (1 English, 2 Chinese).
std::string MessageText(Msg row, int languageIndex);

enum class ButtonCaption { CommandClose, CommandHelp };
std::string ButtonCaptionText(ButtonCaption button, int languageIndex);

}  // namespace krv
