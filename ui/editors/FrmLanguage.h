#pragma once
// The language window: English or Chinese for the rest of the run. OK switches
// LanguageIndex and the language file, then lets the main window re-apply its
// texts; Cancel changes nothing. The choice is not stored.

#include <QDialog>
#include <functional>

#include "base/user_dialogs.h"
#include "state/program_state.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace krv {

class FrmLanguage : public QDialog {
  Q_OBJECT

 public:
  FrmLanguage(ProgramState& state, UserDialogs& dialogs, QWidget* parent,
              std::function<void()> onLanguageChanged = {});

 private:
  void CommandOK_Click();

  ProgramState& state_;
  std::function<void()> onLanguageChanged_;
  QLabel* label_ = nullptr;
  QComboBox* combo_ = nullptr;
};

}  // namespace krv
