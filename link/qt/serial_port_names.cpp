// The names of the system's serial ports, whichever system lists them.
#include "link/qt/serial_port_list.h"

namespace krv {

std::vector<std::string> SystemSerialPortNames() {
  std::vector<std::string> names;
  for (const auto& port : ListSystemSerialPorts()) names.push_back(port.name);
  return names;
}

}  // namespace krv
