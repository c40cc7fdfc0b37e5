#pragma once
// What the system tells about each serial port, so that two USB adapters can
// be told apart: the driver's description, the maker, the USB vendor and
// product numbers, the serial number and the stable /dev/serial/by-id/ name.

#include <filesystem>
#include <string>
#include <vector>

namespace krv {

struct SerialPortEntry {
  std::string name;          // what the port list shows and mysetup.ini keeps
  std::string location;      // the device path (/dev/ttyUSB0)
  std::string description;   // the driver's description, may be empty
  std::string manufacturer;  // may be empty
  int vendorId = -1;         // USB vendor and product numbers; -1 when not USB
  int productId = -1;
  std::string serialNumber;  // may be empty
  std::string byIdPath;      // /dev/serial/by-id/... naming the same device, may be empty
};

// A port known only by its name (nothing else reported).
SerialPortEntry NamedSerialPort(const std::string& name);
std::vector<SerialPortEntry> NamedSerialPorts(const std::vector<std::string>& names);

// The link in byIdFolder (normally /dev/serial/by-id) that leads to device;
// empty when there is none.
std::string SerialByIdPath(const std::filesystem::path& byIdFolder, const std::string& device);

// "1a86:7523"; empty when the port is not a USB device.
std::string UsbIdText(const SerialPortEntry& port);
// One line of what is known beyond the name, the empty parts left out:
// "USB Serial (QinHeng Electronics) 1a86:7523 serial 1234 /dev/serial/by-id/...".
std::string SerialPortDetails(const SerialPortEntry& port);
// The tab-separated line of `krv620-cli ports`: name, device, description,
// manufacturer, vendor:product, serial number, by-id path.
std::string SerialPortListLine(const SerialPortEntry& port);

}  // namespace krv
