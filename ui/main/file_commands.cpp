/*
 * Implements the main window's file commands over ProgramState, the question dialogs and the file
 * dialogs. Each command that could lose work first settles unsaved changes with a Yes/No/Cancel
 * question. It then asks for a path and calls the configuration new, load or save routine. The
 * result tells whether the configuration was replaced or written.
 */
#include "ui/main/file_commands.h"

#include "app/language_text.h"
#include "app/message_table.h"
#include "app/reason_text.h"
#include "base/user_dialogs.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/digit_strings.h"
#include "model/configuration_ops.h"
#include "ui/main/file_dialogs.h"
#include "ui/ui_text.h"

namespace krv {

QString FileCommands::DataFileFilter() const {
  return FromUtf8(MessageText(Msg::DataFile, state_.LanguageIndex)) + QStringLiteral(" (*.dat)");
}

bool FileCommands::OfferToSave() {
  if (!IsConfigurationModified(state_)) return true;
  // Yes saves but ignores the save's result, so a failed or cancelled save still lets the command
  // go on. Any answer other than Yes or No stops the command.
  switch (dialogs_.Ask(SectionText(state_, "MSG", "9001"), MessageButtons::YesNoCancel,
                       MessageIcon::Warning)) {
    case MessageAnswer::Yes:
      FileSave();
      return true;
    case MessageAnswer::No:
      return true;
    default:
      return false;
  }
}

bool FileCommands::MayClose() {
  if (!IsConfigurationModified(state_)) return true;
  switch (dialogs_.Ask(SectionText(state_, "MSG", "9001"), MessageButtons::YesNoCancel,
                       MessageIcon::Warning)) {
    case MessageAnswer::Yes:
      // Unlike OfferToSave, the save's result decides here: a cancelled Save As dialog returns
      // false and keeps the window open.
      return FileSave();
    case MessageAnswer::No:
      return true;
    default:
      return false;
  }
}

bool FileCommands::FileNew() {
  if (!OfferToSave()) return false;
  // This is a second confirmation after the save question, and only Ok goes on to
  // NewConfiguration.
  if (dialogs_.Ask(MessageText(Msg::NewFile, state_.LanguageIndex), MessageButtons::OkCancel,
                   MessageIcon::Warning) != MessageAnswer::Ok)
    return false;
  NewConfiguration(state_, dialogs_);
  return true;
}

bool FileCommands::AskBeforeOpen() {
  if (!IsConfigurationModified(state_)) return true;
  const MessageAnswer answer = dialogs_.Ask(MessageText(Msg::UnsavedChanges, state_.LanguageIndex),
                                            MessageButtons::YesNoCancel, MessageIcon::Warning);
  if (answer == MessageAnswer::Cancel) return false;
  if (answer == MessageAnswer::Yes) FileSave();  // the open goes on whatever the save did
  return true;
}

bool FileCommands::FileOpen() {
  if (!AskBeforeOpen()) return false;
  const QString path = files_.OpenFileName(parent_, DataFileFilter());
  if (path.isEmpty()) return false;
  return OpenConfiguration(state_, dialogs_, ToPath(path));
}

bool FileCommands::OpenFile(const QString& path) {
  if (!AskBeforeOpen()) return false;
  return OpenConfiguration(state_, dialogs_, ToPath(path));
}

bool FileCommands::FileSave() {
  // An untitled configuration has no file to overwrite, so Save goes to Save As instead.
  if (state_.IsUntitled) return FileSaveAs();
  // The overwrite question shows the file title in double quotes before the message text. Anything
  // but Ok leaves the file unwritten.
  const std::string question = "\"" + FileTitle(state_.CurrentFileName) + "\"" +
                               MessageText(Msg::OverwriteFile, state_.LanguageIndex);
  if (dialogs_.Ask(question, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
    return false;
  return SaveConfiguration(state_, dialogs_, PathFromText(state_.CurrentFileName));
}

bool FileCommands::FileSaveAs() {
  // The dialog starts from the current file name. An empty result is a Cancel and writes nothing.
  const QString path = files_.SaveFileName(parent_, FromUtf8(state_.CurrentFileName),
                                           DataFileFilter(), QStringLiteral("dat"));
  if (path.isEmpty()) return false;
  return SaveConfiguration(state_, dialogs_, ToPath(path));
}

}  // namespace krv
