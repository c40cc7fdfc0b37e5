#pragma once
// The programming password of this run (EnteredPassword): up to 4 characters,
// typed masked. Opened from the menu before a read or write, and by the link
// when the radio's password does not match. Only OK changes the password.

#include <QDialog>

#include "base/user_dialogs.h"
#include "state/program_state.h"

class QLineEdit;

namespace krv {

class FrmPassWord : public QDialog {
  Q_OBJECT

 public:
  FrmPassWord(ProgramState& state, UserDialogs& dialogs, QWidget* parent);

 private:
  void CommandOK_Click();

  ProgramState& state_;
  QLineEdit* text_ = nullptr;
};

}  // namespace krv
