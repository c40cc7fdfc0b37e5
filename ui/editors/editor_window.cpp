/*
 * Implements the editors' base dialog: a modal window with manual help under its object name, its
 * caption text id kept in the "tag" property. Undo labels are closures that look up the caption
 * when called, so a step's name follows later language changes. accept sends OK through the
 * subclass's Save and closes only when it succeeds.
 */
#include "ui/editors/editor_window.h"

#include "app/language_text.h"
#include "ui/accessibility.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/ui_text.h"

namespace krv {

EditorWindow::EditorWindow(const ProgramState& state, UserDialogs& dialogs, QWidget* parent,
                           const QString& objectName, int captionTextId)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
  setObjectName(objectName);
  InstallManualHelp(this, state, dialogs, objectName);
  setModal(true);
  setSizeGripEnabled(false);
  // With no id the property stays unset and reads back as 0, which CaptionStepLabel takes as "use
  // the title".
  if (captionTextId > 0) setProperty("tag", captionTextId);
  KeepAccessible(this);  // names and tab order once the subclass's controls stand
}

StepLabel EditorWindow::CaptionStepLabel(
    std::function<std::string(int languageIndex)> suffix) const {
  const int id = property("tag").toInt();
  if (id <= 0) {
    const std::string title = ToUtf8(windowTitle());
    // Without a caption id the title is captured as fixed text and does not follow a language
    // change.
    return [title](int) { return title; };
  }
  const QString section = property("tagSection").toString();
  const ProgramState* state = &state_;  // outlives the window and the step
  // The caption is looked up from the state at each call; only suffix receives the language index.
  return [state, id, section, suffix = std::move(suffix)](int language) {
    std::string text = ToUtf8(CaptionText(*state, section, id));
    if (suffix) text += suffix(language);
    return text;
  };
}

StepLabel EditorWindow::UndoLabel() const {
  // What the title adds to the caption stays as it is.
  const QString caption =
      CaptionText(state_, property("tagSection").toString(), property("tag").toInt());
  const QString title = windowTitle();
  // For example, caption "Scan" and title "Scan - Zone 2" give " - Zone 2", added unchanged in any
  // language; a title that does not start with the caption adds nothing.
  const std::string rest =
      title.startsWith(caption) ? ToUtf8(title.mid(caption.size())) : std::string();
  return CaptionStepLabel([rest](int) { return rest; });
}

void EditorWindow::ApplyCaptions() {
  ApplyLanguageTexts(this, state_);
  SetOkCancelCaptions(this, state_);
  MakeAccessible(this);
}

void EditorWindow::accept() {
  // Save may show messages whose event loops could deliver a second OK; the flag makes that one do
  // nothing.
  if (saving_) return;
  saving_ = true;
  const bool saved = Save();
  saving_ = false;
  // On false the window stays open for the user to correct the input.
  if (saved) QDialog::accept();
}

QString EditorWindow::Text(int id) const {
  return FromUtf8(LanguageText(state_, id));
}

}  // namespace krv
