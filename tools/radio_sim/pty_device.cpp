/*
 * Opens a pseudo-terminal master, holds its slave open set raw at 9600 baud, makes the master
 * non-blocking, and can point a symbolic link at the slave; the destructor removes that link and
 * closes both descriptors. Open must succeed before MakeLink, since the link's target is the path
 * Open found.
 */
#include "tools/radio_sim/pty_device.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace krv::sim {
namespace fs = std::filesystem;

namespace {
std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}
}  // namespace

PtyDevice::~PtyDevice() {
  if (!link_.empty()) {
    // Remove the link only while it still points at this device.
    std::error_code error;
    if (fs::is_symlink(link_, error) && fs::read_symlink(link_, error) == devicePath_)
      fs::remove(link_, error);
  }
  if (heldSlave_ >= 0) ::close(heldSlave_);
  if (master_ >= 0) ::close(master_);
}

// A failing step returns at once and leaves any descriptor already opened for the destructor to
// close.
bool PtyDevice::Open(std::string& error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) {
    error = SystemError("posix_openpt");
    return false;
  }
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error = SystemError("grantpt/unlockpt");
    return false;
  }
  const char* name = ::ptsname(master_);
  if (!name) {
    error = SystemError("ptsname");
    return false;
  }
  devicePath_ = name;
  heldSlave_ = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY);
  if (heldSlave_ < 0) {
    error = SystemError("open " + devicePath_);
    return false;
  }
  termios tio{};
  if (::tcgetattr(heldSlave_, &tio) != 0) {
    error = SystemError("tcgetattr");
    return false;
  }
  ::cfmakeraw(&tio);
  // CLOCAL makes the line ignore modem control lines; CREAD enables receiving.
  tio.c_cflag |= CLOCAL | CREAD;
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  if (::tcsetattr(heldSlave_, TCSANOW, &tio) != 0) {
    error = SystemError("tcsetattr");
    return false;
  }
  const int flags = ::fcntl(master_, F_GETFL);
  // Non-blocking, so the main loop's read and write return at once instead of waiting.
  if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
    error = SystemError("fcntl");
    return false;
  }
  return true;
}

bool PtyDevice::MakeLink(const fs::path& path, std::string& error) {
  std::error_code ec;
  // symlink_status does not follow the link, so a dangling link still counts as existing and is
  // replaced.
  const auto status = fs::symlink_status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_symlink(status)) {
      error = path.string() + " exists and is not a symbolic link";
      return false;
    }
    fs::remove(path, ec);
  }
  fs::create_symlink(devicePath_, path, ec);
  if (ec) {
    error = "cannot make the link " + path.string() + ": " + ec.message();
    return false;
  }
  link_ = path;
  return true;
}

}  // namespace krv::sim
