#pragma once
// Program > Program several radios: the configuration of the main window
// written to the radio on every ticked port at once. A row per port (port and
// cable, state, progress, serial number, values row, result); the values file
// or a counting field gives each radio its own values; verify, watch and log
// as on the command line. Cables plugged in while the window is open appear
// in the table, unticked (the port list is scanned every second); a device
// path can be typed in. Scan names the radio on every ticked port; Read reads
// each into a folder.

#include <QDialog>
#include <memory>
#include <vector>

#include "base/user_dialogs.h"
#include "exchange/fleet_session.h"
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
  // Scan: each ticked port's radio identified (serial number, model,
  // firmware), nothing read or written. False when nothing started.
  bool ScanPorts();
  // Read: every ticked port's radio read into the read folder as
  // <serial>.dat (and its channel file), logged as the write logs.
  bool ReadPorts();
  void StopFleet();
  bool Running() const;
  // A port typed in (a device path the system does not list): ticked, as
  // the dealer chose it; the system's ports come unticked.
  void AddPort(const QString& device, const QString& cable = {}, bool ticked = true);

  void done(int result) override;  // refused while radios are being written

 private:
  class Session;
  struct PortLink;

  void RescanPorts();
  // The ticked ports; none said to the user.
  std::vector<std::string> TickedPorts() const;
  bool RunPorts(const std::vector<std::string>& ports, FleetSettings settings,
                const TransferOptions& options);
  void OnRadioScanned(RadioTransfer& transfer);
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
  QLineEdit* device_ = nullptr;
  QLineEdit* readFolder_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* scan_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* summary_ = nullptr;
  QTimer* rescan_ = nullptr;
  std::unique_ptr<Session> session_;
  bool scanning_ = false;
  bool reading_ = false;
  std::vector<std::unique_ptr<PortLink>> links_;
};

}  // namespace krv
