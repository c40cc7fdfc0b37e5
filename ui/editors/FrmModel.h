#pragma once
// The model and band of the configuration. Both lists are shown, not chosen,
// so OK and Cancel both just close the window.

#include <QDialog>

#include "base/user_dialogs.h"
#include "state/program_state.h"

class QComboBox;

namespace krv {

class FrmModel : public QDialog {
  Q_OBJECT

 public:
  FrmModel(ProgramState& state, UserDialogs& dialogs, QWidget* parent);

 private:
  void CommandOK_Click();

  ProgramState& state_;
  QComboBox* modelList_ = nullptr;
  QComboBox* bandList_ = nullptr;
};

}  // namespace krv
