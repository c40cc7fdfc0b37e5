#pragma once
// Program > Program several radios: the configuration of the main window
// written to the radio on every ticked port at once. A row per port (port and
// cable, state, progress, serial number, values row, result); the values file
// or a counting field gives each radio its own values; verify, watch and log
// as on the command line. Cables plugged in while the window is open appear
// in the table (the port list is scanned every second).

#include <QDialog>
#include <memory>
#include <vector>

#include "base/user_dialogs.h"
#include "exchange/radio_transfer.h"
#include "state/program_state.h"
#include "ui/editors/FrmComSet.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace krv {

class FrmFleet : public QDialog {
  Q_OBJECT

 public:
  // document: the main window's state (its configuration is programmed; it is
  // only read). listPorts: the system's list unless given.
  FrmFleet(const ProgramState& document, UserDialogs& dialogs, QWidget* parent,
           SerialPortLister listPorts = {});
  ~FrmFleet() override;

  // Start: checks the choices (a refused values row names its line), asks
  // once, then runs every ticked port. False when nothing started.
  bool StartFleet();
  void StopFleet();
  bool Running() const;
  // A port typed in (a device path the system does not list); ticked.
  void AddPort(const QString& device, const QString& cable = {});

  void done(int result) override;  // refused while radios are being written

 private:
  class Session;
  struct PortLink;

  void RescanPorts();
  void ApplyTexts();
  void OnRowChanged(RadioTransfer& transfer);
  void OnRadioReported(RadioTransfer& transfer, RadioResult result, const std::string& reason);
  void OnFinished();
  int RowOf(const QString& port) const;

  const ProgramState& document_;
  UserDialogs& dialogs_;
  SerialPortLister listPorts_;
  QTableWidget* table_ = nullptr;
  QLineEdit* values_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLineEdit* log_ = nullptr;
  QCheckBox* verify_ = nullptr;
  QCheckBox* watch_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* summary_ = nullptr;
  QTimer* rescan_ = nullptr;
  std::unique_ptr<Session> session_;
  std::vector<std::unique_ptr<PortLink>> links_;
};

}  // namespace krv
