#pragma once
// The file commands of the main window with their questions: File New,
// Initialise, Open, Save, Save As, and the save question before the window
// closes. The window refreshes itself when a command reports that the live
// configuration was replaced.

#include <QString>
#include <string>

#include "state/program_state.h"

class QWidget;

namespace krv {

class FileDialogs;
class UserDialogs;

class FileCommands {
 public:
  FileCommands(ProgramState& state, UserDialogs& dialogs, FileDialogs& files, QWidget* parent)
      : state_(state), dialogs_(dialogs), files_(files), parent_(parent) {}

  // True when the configuration was replaced by a new one. (Initialise is the
  // save question, then a new configuration, as one undo step of the window.)
  bool FileNew();
  // True when a file was opened.
  bool FileOpen();
  // File Open with the file already chosen (a file named on the command line).
  bool OpenFile(const QString& path);
  // True when the configuration was written.
  bool FileSave();
  bool FileSaveAs();

  // Unsaved changes: the save question (MSG 9001, Yes/No/Cancel). Yes saves, No
  // goes on without saving; false means Cancel: the command ends here.
  bool OfferToSave();
  // The window may close: nothing unsaved, or saved, or the user chose not to
  // save. A save dialog cancelled after Yes keeps the window open.
  bool MayClose();

  // "Data File (*.dat)" in the current language.
  QString DataFileFilter() const;

 private:
  // Unsaved changes before an open: Yes saves, No goes on; false is Cancel.
  bool AskBeforeOpen();

  ProgramState& state_;
  UserDialogs& dialogs_;
  FileDialogs& files_;
  QWidget* parent_;
};

}  // namespace krv
