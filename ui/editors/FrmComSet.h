#pragma once
// The port window: which serial port the programming cable sits on. The list
// shows the ports the system reports (COMn where ports are numbered, the system
// name elsewhere: ttyUSB0, ttyS0) and is re-scanned every second, so a cable
// plugged in or pulled out shows up; a device the system does not list
// (/dev/pts/3 of the simulated radio) can be typed as a path. Each port shows
// what the system tells about it (description, maker, USB vendor:product,
// serial number, /dev/serial/by-id/ name), in the open list and under it, so
// that two adapters can be told apart. Only OK changes comPort or portName and
// writes them to mysetup.ini.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "base/user_dialogs.h"
#include "link/serial_ports.h"
#include "state/program_state.h"

class QComboBox;
class QLabel;
class QTimer;

namespace krv {

// The serial ports the system reports, in its order.
using SerialPortLister = std::function<std::vector<SerialPortEntry>()>;

class FrmComSet : public QDialog {
  Q_OBJECT

 public:
  // listPorts: the system's list unless given (tests give fixed lists).
  FrmComSet(ProgramState& state, UserDialogs& dialogs, QWidget* parent,
            SerialPortLister listPorts = {});

  // The number n of the port COMn picked now; 0 for none or a named port.
  int PortID() const;

  void done(int result) override;  // stops the re-scan whenever the window closes

 private:
  QStringList PortEntries();
  void FillList(const QStringList& entries);
  void ShowDetails();
  void SelectInitialPort();
  void SelectEntry(const QString& text);
  void ReShowComPortTimer_Timer();
  void CommandOK_Click();

  ProgramState& state_;
  SerialPortLister listPorts_;
  QStringList entries_;
  QStringList details_;  // what is known of each entry beyond its name
  QComboBox* combo_ = nullptr;
  QLabel* details_label_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace krv
