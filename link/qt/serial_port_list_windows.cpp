// The serial ports of a Windows computer: every COM name the registry lists
// under HARDWARE\DEVICEMAP\SERIALCOMM, with what Setup API tells about the
// device behind it (its name, maker, USB numbers and serial number) where
// Windows has it.

#include <windows.h>
// clang-format off
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>
// clang-format on

#include <QSettings>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>

#include "link/qt/serial_port_list.h"

namespace krv {
namespace {

std::string Utf8(const wchar_t* text) {
  return QString::fromWCharArray(text).toStdString();
}

std::string DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t buffer[512] = {};
  DWORD type = 0;
  if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type,
                                           reinterpret_cast<BYTE*>(buffer), sizeof buffer - 2,
                                           nullptr))
    return {};
  return Utf8(buffer);  // a multi-string's first entry
}

// "USB\VID_1A86&PID_7523\5&2A7B0F7&0&2": the numbers, and the last part when
// it is the device's own serial number (Windows makes up one with '&' in it).
void FillUsbDetails(const std::string& instance, SerialPortEntry& port) {
  const QString id = QString::fromStdString(instance).toUpper();
  const int vid = id.indexOf(QStringLiteral("VID_"));
  const int pid = id.indexOf(QStringLiteral("PID_"));
  bool okVid = false, okPid = false;
  if (vid >= 0 && pid >= 0) {
    const int vendor = id.mid(vid + 4, 4).toInt(&okVid, 16);
    const int product = id.mid(pid + 4, 4).toInt(&okPid, 16);
    if (okVid && okPid) {
      port.vendorId = vendor;
      port.productId = product;
    }
  }
  const QStringList parts = QString::fromStdString(instance).split(QLatin1Char('\\'));
  if (okVid && okPid && parts.size() == 3 && !parts[2].contains(QLatin1Char('&')))
    port.serialNumber = parts[2].toStdString();
}

// What Setup API tells of each COM port, by its name.
std::map<std::string, SerialPortEntry> DeviceDetails() {
  std::map<std::string, SerialPortEntry> found;
  HDEVINFO set = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return found;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &device); ++i) {
    HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) continue;
    wchar_t name[64] = {};
    DWORD size = sizeof name - 2;
    DWORD type = 0;
    const bool named = ::RegQueryValueExW(key, L"PortName", nullptr, &type,
                                          reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    if (!named) continue;
    SerialPortEntry port;
    port.name = Utf8(name);
    port.description = DeviceProperty(set, device, SPDRP_DEVICEDESC);
    port.manufacturer = DeviceProperty(set, device, SPDRP_MFG);
    wchar_t instance[512] = {};
    if (::SetupDiGetDeviceInstanceIdW(set, &device, instance, 511, nullptr))
      FillUsbDetails(Utf8(instance), port);
    found[port.name] = port;
  }
  ::SetupDiDestroyDeviceInfoList(set);
  return found;
}

// COM3 before COM12.
bool ComesBefore(const std::string& a, const std::string& b) {
  const auto number = [](const std::string& name) {
    return QString::fromStdString(name).mid(3).toInt();
  };
  if (a.rfind("COM", 0) == 0 && b.rfind("COM", 0) == 0 && number(a) != number(b))
    return number(a) < number(b);
  return a < b;
}

}  // namespace

std::vector<SerialPortEntry> ListSystemSerialPorts() {
  QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"),
                     QSettings::NativeFormat);
  std::vector<std::string> names;
  for (const QString& key : registry.allKeys()) {
    const std::string name = registry.value(key).toString().toStdString();
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(), ComesBefore);
  const auto details = DeviceDetails();
  std::vector<SerialPortEntry> ports;
  for (const std::string& name : names) {
    const auto known = details.find(name);
    SerialPortEntry port = known != details.end() ? known->second : NamedSerialPort(name);
    port.location = "\\\\.\\" + name;
    ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace krv
