#pragma once
// The About window: the program's name and version, the copyright warning and
// a short description, in the current language.

#include <QDialog>

#include "base/user_dialogs.h"
#include "state/program_state.h"

namespace krv {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  frmAbout(ProgramState& state, UserDialogs& dialogs, QWidget* parent);
};

}  // namespace krv
