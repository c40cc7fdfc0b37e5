#pragma once
// The progress window of a read or write: title by operation, "Completion
// percentage:" and the percentage beside a bar, and under the bar what the
// link is busy with ("Reading channels") and the time left. The link runs on events while
// it is shown modally; once open it lets the link start its conversation, and
// the link closes it when the operation ends. Cancel (or the close box, or
// Esc) asks the link to stop; the link then ends the operation as failed.

#include <QDialog>
#include <functional>

#include "base/user_dialogs.h"
#include "link/link_types.h"
#include "state/program_state.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace krv {

class FrmProgress : public QDialog {
  Q_OBJECT

 public:
  // onLoaded runs once the window is open and its event loop runs (the link
  // sends its handshake); onCancel when the user stops the operation (the link
  // finishes it as failed and closes the window through CloseProgress).
  FrmProgress(ProgramState& state, UserDialogs& dialogs, QWidget* parent, LinkOperation operation,
              std::function<void()> onLoaded = {}, std::function<void()> onCancel = {},
              std::function<void(bool open)> onQuestion = {});

  // n from 0 to 100; the bar and "n%". The first call says the transfer of
  // blocks has begun (before it, the link is connecting).
  void SetProgressValue(int n);
  // A write reads its range back now: the title says so and the bar starts
  // again.
  void ShowReadBack();
  // The link has ended the operation: close without asking it to stop.
  void CloseProgress();

  void reject() override;  // Cancel, close box and Esc
  bool CancelledByUser() const { return cancelledByUser_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ProgressChangShowByLanguage();
  void ProgressjustSize();
  void FitToText();
  void CommandCancel_Click();
  void ShowValue(int n);

  ProgramState& state_;
  UserDialogs& dialogs_;
  LinkOperation operation_;
  bool readingBack_ = false;
  std::function<void()> onLoaded_;
  std::function<void()> onCancel_;
  // "Stop writing?" opens (true) and is answered (false): the link holds its
  // own questions meanwhile.
  std::function<void(bool open)> onQuestion_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* phase_ = nullptr;  // the phase and the time left
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool loaded_ = false;
  bool started_ = false;  // the link has reported progress
  bool ending_ = false;   // closing: by the link, or the user has asked to stop
  bool cancelledByUser_ = false;
};

}  // namespace krv
