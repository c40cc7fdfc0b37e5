/*
 * Builds and formats serial port entries. It makes entries from bare names and finds a device's
 * by-id link by comparing resolved paths. It also writes an entry as text in two forms: a
 * space-joined details line and a tab-separated listing line. Both forms take the USB ids from
 * UsbIdText.
 */
#include "link/serial_ports.h"

#include <cstdio>
#include <system_error>

namespace krv {
namespace fs = std::filesystem;

SerialPortEntry NamedSerialPort(const std::string& name) {
  SerialPortEntry port;
  port.name = name;
  return port;
}

std::vector<SerialPortEntry> NamedSerialPorts(const std::vector<std::string>& names) {
  std::vector<SerialPortEntry> ports;
  ports.reserve(names.size());
  for (const auto& name : names) ports.push_back(NamedSerialPort(name));
  return ports;
}

std::string SerialByIdPath(const fs::path& byIdFolder, const std::string& device) {
  std::error_code error;
  // An empty device or any filesystem error gives an empty result; the error_code overloads report
  // failures instead of throwing.
  if (device.empty()) return {};
  // The device and each folder entry are resolved with weakly_canonical, so a symlink in the
  // folder matches the device it points to.
  const fs::path target = fs::weakly_canonical(device, error);
  if (error) return {};
  fs::directory_iterator entries(byIdFolder, error);
  if (error) return {};
  std::string found;
  for (const auto& entry : entries) {
    const fs::path resolved = fs::weakly_canonical(entry.path(), error);
    // An entry that fails to resolve is skipped, and the search goes on.
    if (error || resolved != target) continue;
    // Several names may lead to one device; the smallest is stable.
    if (found.empty() || entry.path().string() < found) found = entry.path().string();
  }
  return found;
}

std::string UsbIdText(const SerialPortEntry& port) {
  if (port.vendorId < 0 || port.productId < 0) return {};
  char text[16];
  // Each id is masked to 16 bits and printed as four lowercase hex digits: 6790 and 29987 give
  // "1a86:7523".
  std::snprintf(text, sizeof text, "%04x:%04x", port.vendorId & 0xFFFF, port.productId & 0xFFFF);
  return text;
}

std::string SerialPortDetails(const SerialPortEntry& port) {
  std::string text;
  const auto add = [&text](const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += ' ';
    text += part;
  };
  add(port.description);
  // The manufacturer is left out when it only repeats the description.
  if (!port.manufacturer.empty() && port.manufacturer != port.description)
    add("(" + port.manufacturer + ")");
  add(UsbIdText(port));
  if (!port.serialNumber.empty()) add("serial " + port.serialNumber);
  add(port.byIdPath);
  return text;
}

std::string SerialPortListLine(const SerialPortEntry& port) {
  std::string line;
  // Every field gets its tab even when empty, so the columns stay in place for a reader splitting
  // on tabs; the by-id path ends the line without one.
  for (const std::string* field :
       {&port.name, &port.location, &port.description, &port.manufacturer})
    line += *field + '\t';
  line += UsbIdText(port) + '\t' + port.serialNumber + '\t' + port.byIdPath;
  return line;
}

}  // namespace krv
