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
  if (captionTextId > 0) setProperty("tag", captionTextId);
  KeepAccessible(this);  // names and tab order once the subclass's controls stand
}

std::string EditorWindow::UndoLabel() const {
  return ToUtf8(windowTitle());
}

void EditorWindow::ApplyCaptions() {
  ApplyLanguageTexts(this, state_);
  SetOkCancelCaptions(this, state_);
  MakeAccessible(this);
}

void EditorWindow::accept() {
  if (saving_) return;
  saving_ = true;
  const bool saved = Save();
  saving_ = false;
  if (saved) QDialog::accept();
}

QString EditorWindow::Text(int id) const {
  return FromUtf8(LanguageText(state_, id));
}

}  // namespace krv
