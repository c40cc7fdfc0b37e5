#pragma once
// The serial ports the system lists, by system name (COM3 on Windows, ttyUSB0,
// ttyACM0, ttyS0 ... elsewhere), in the system's order.

#include <string>
#include <vector>

namespace krv {

struct SerialPortEntry {
  std::string name;         // what the port list shows and mysetup.ini keeps
  std::string location;     // the device path (/dev/ttyUSB0)
  std::string description;  // the driver's description, may be empty
};

std::vector<SerialPortEntry> ListSystemSerialPorts();
std::vector<std::string> SystemSerialPortNames();

}  // namespace krv
