#include "link/qt/serial_port_list.h"

#include <QSerialPortInfo>

namespace krv {

std::vector<SerialPortEntry> ListSystemSerialPorts() {
  std::vector<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back({info.portName().toStdString(), info.systemLocation().toStdString(),
                     info.description().toStdString()});
  return ports;
}

std::vector<std::string> SystemSerialPortNames() {
  std::vector<std::string> names;
  for (const auto& port : ListSystemSerialPorts()) names.push_back(port.name);
  return names;
}

}  // namespace krv
