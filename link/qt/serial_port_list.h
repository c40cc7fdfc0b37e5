#pragma once
// The serial ports the system lists, by system name (COM3 on Windows, ttyUSB0,
// ttyACM0, ttyS0 ... elsewhere), in the system's order, with what the system
// tells about each.

#include <string>
#include <vector>

#include "link/serial_ports.h"

namespace krv {

std::vector<SerialPortEntry> ListSystemSerialPorts();
std::vector<std::string> SystemSerialPortNames();

}  // namespace krv
