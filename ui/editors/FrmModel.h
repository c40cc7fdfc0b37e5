#pragma once
// The model and band of the configuration. Both lists are shown, not chosen;
// OK applies the band shown, and a band other than BandCode starts a new
// configuration for it after a warning.

#include <QDialog>
#include <functional>

#include "state/program_state.h"
#include "base/user_dialogs.h"

class QComboBox;

namespace krv {

class FrmModel : public QDialog {
  Q_OBJECT

 public:
  // onBandChanged: the main window refreshes its channel list.
  FrmModel(ProgramState& state, UserDialogs& dialogs, QWidget* parent,
           std::function<void()> onBandChanged = {});

 private:
  void CommandOK_Click();

  ProgramState& state_;
  UserDialogs& dialogs_;
  std::function<void()> onBandChanged_;
  QComboBox* modelList_ = nullptr;
  QComboBox* bandList_ = nullptr;
};

}  // namespace krv
