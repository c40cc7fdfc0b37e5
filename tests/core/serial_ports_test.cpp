#include <gtest/gtest.h>

#include <filesystem>

#include "link/serial_ports.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

SerialPortEntry Cable(const std::string& name, const std::string& serial) {
  SerialPortEntry port;
  port.name = name;
  port.location = "/dev/" + name;
  port.description = "USB Serial";
  port.manufacturer = "QinHeng Electronics";
  port.vendorId = 0x1a86;
  port.productId = 0x7523;
  port.serialNumber = serial;
  port.byIdPath = "/dev/serial/by-id/usb-1a86_USB_Serial_" + serial + "-if00-port0";
  return port;
}

// Two adapters of one kind differ in their serial number and by-id name.
TEST(SerialPorts, DetailsTellTwoAdaptersApart) {
  const SerialPortEntry a = Cable("ttyUSB0", "A1"), b = Cable("ttyUSB1", "B2");
  EXPECT_EQ(SerialPortDetails(a),
            "USB Serial (QinHeng Electronics) 1a86:7523 serial A1 "
            "/dev/serial/by-id/usb-1a86_USB_Serial_A1-if00-port0");
  EXPECT_NE(SerialPortDetails(a), SerialPortDetails(b));
  EXPECT_EQ(SerialPortListLine(a),
            "ttyUSB0\t/dev/ttyUSB0\tUSB Serial\tQinHeng Electronics\t1a86:7523\tA1\t"
            "/dev/serial/by-id/usb-1a86_USB_Serial_A1-if00-port0");

  // A built-in port: nothing but its name and device; empty fields stay empty.
  SerialPortEntry builtIn = NamedSerialPort("ttyS0");
  builtIn.location = "/dev/ttyS0";
  EXPECT_EQ(SerialPortDetails(builtIn), "");
  EXPECT_EQ(SerialPortListLine(builtIn), "ttyS0\t/dev/ttyS0\t\t\t\t\t");
  // Small numbers keep four hex digits.
  SerialPortEntry ftdi = builtIn;
  ftdi.vendorId = 0x0403;
  ftdi.productId = 0x6001;
  ftdi.description = "FT232R USB UART";
  ftdi.manufacturer = "FT232R USB UART";  // said once
  EXPECT_EQ(SerialPortDetails(ftdi), "FT232R USB UART 0403:6001");
}

#ifndef _WIN32  // the /dev/serial/by-id links of Linux
TEST(SerialPorts, ByIdNameOfADevice) {
  test::TempDir dir;
  const fs::path dev = dir / "dev";
  const fs::path byId = dev / "serial" / "by-id";
  fs::create_directories(byId);
  test::WriteBytes(dev / "ttyUSB0", {});
  test::WriteBytes(dev / "ttyUSB1", {});
  fs::create_symlink("../../ttyUSB1", byId / "usb-FTDI_FT232R_B2-if00-port0");
  fs::create_symlink("../../ttyUSB0", byId / "usb-1a86_USB_Serial_A1-if00-port0");

  EXPECT_EQ(SerialByIdPath(byId, (dev / "ttyUSB0").string()),
            (byId / "usb-1a86_USB_Serial_A1-if00-port0").string());
  EXPECT_EQ(SerialByIdPath(byId, (dev / "ttyUSB1").string()),
            (byId / "usb-FTDI_FT232R_B2-if00-port0").string());
  // No link, no folder (no USB adapter plugged in), no device: nothing.
  test::WriteBytes(dev / "ttyS0", {});
  EXPECT_EQ(SerialByIdPath(byId, (dev / "ttyS0").string()), "");
  EXPECT_EQ(SerialByIdPath(dir / "missing", (dev / "ttyUSB0").string()), "");
  EXPECT_EQ(SerialByIdPath(byId, ""), "");
}
#endif

}  // namespace
}  // namespace krv
