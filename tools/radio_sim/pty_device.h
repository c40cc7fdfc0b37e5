#pragma once
// The simulator's end of a pseudo-terminal. The PC side (the slave device) is
// put in raw mode so that 0x0A, 0x0D, 0x11 and 0x13 pass unchanged, and the
// simulator keeps a slave descriptor of its own open: without it the master
// would see a hang-up each time the PC closes the port, and the next open
// would find the device gone.

#include <filesystem>
#include <string>

namespace krv::sim {

class PtyDevice {
 public:
  PtyDevice() = default;
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;
  ~PtyDevice();

  bool Open(std::string& error);
  // PATH becomes a symbolic link to the device; an older link there is replaced,
  // anything else is left alone and refused.
  bool MakeLink(const std::filesystem::path& path, std::string& error);

  int MasterFd() const { return master_; }
  const std::string& DevicePath() const { return devicePath_; }

 private:
  int master_ = -1;
  int heldSlave_ = -1;
  std::string devicePath_;
  std::filesystem::path link_;
};

}  // namespace krv::sim
