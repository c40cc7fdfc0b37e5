/*
 * Builds one SerialPortEntry for each port QSerialPortInfo lists, in its order, filling in the
 * system's name, location, description, maker and serial number.
 */
#include "link/qt/serial_port_list.h"

#include <QSerialPortInfo>

namespace krv {

std::vector<SerialPortEntry> ListSystemSerialPorts() {
  std::vector<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    SerialPortEntry port;
    port.name = info.portName().toStdString();
    port.location = info.systemLocation().toStdString();
    port.description = info.description().toStdString();
    port.manufacturer = info.manufacturer().toStdString();
    // Vendor and product IDs are copied only as a pair: if either is missing, both keep their
    // defaults.
    if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
      port.vendorId = info.vendorIdentifier();
      port.productId = info.productIdentifier();
    }
    port.serialNumber = info.serialNumber().toStdString();
    // Looks up a /dev/serial/by-id path for the port's system location.
    port.byIdPath = SerialByIdPath("/dev/serial/by-id", port.location);
    ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace krv
