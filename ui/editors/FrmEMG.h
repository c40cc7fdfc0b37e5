#pragma once
// The radio's embedded information (EmbeddedInfo): area, serial number, dates,
// batch and customer codes, dealer data and the service note. Only shown:
// every field is disabled and nothing is stored. Captions are built in, in
// English and Chinese.

#include <QDialog>

#include "base/user_dialogs.h"
#include "state/program_state.h"

class QComboBox;

namespace krv {

class FrmEMG : public QDialog {
  Q_OBJECT

 public:
  FrmEMG(ProgramState& state, UserDialogs& dialogs, QWidget* parent);

  // Fills the fields from EmbeddedInfo.
  void ShowByData();

 private:
  ProgramState& state_;
  QComboBox* modelList_ = nullptr;
  QComboBox* bandList_ = nullptr;
};

}  // namespace krv
