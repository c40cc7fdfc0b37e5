#include "link/qt/qt_serial_link.h"

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#endif

namespace krv {

QtSerialLink::QtSerialLink() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    if (sink_) sink_->OnReplyTimeout();
  });
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { OnReadyRead(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError error) { OnError(error); });
}

QtSerialLink::~QtSerialLink() {
  sink_ = nullptr;
  timer_.stop();
  QObject::disconnect(&port_, nullptr, nullptr, nullptr);
  if (port_.isOpen()) port_.close();
}

bool QtSerialLink::Open(const std::string& portName) {
  lastError_.clear();
  failing_ = false;
  if (port_.isOpen()) port_.close();
  if (portName.empty()) {
    lastError_ = "no serial port is chosen";
    return false;
  }
  // A name with a leading "/" is a device path (a pseudo-terminal, say);
  // QSerialPort takes either.
  QString name = QString::fromStdString(portName);
#ifdef Q_OS_UNIX
  // The device itself, links followed: a link (/tmp/radio) and the device it
  // names are one port, locked under one name.
  const std::string device = portName[0] == '/' ? portName : "/dev/" + portName;
  std::error_code error;
  const auto resolved = std::filesystem::canonical(device, error);
  if (!error) {
    if (!IsSerialDevice(resolved.string())) {
      lastError_ = portName + " is not a serial port";
      return false;
    }
    name = QString::fromStdString(resolved.string());
  }
#endif
  port_.setPortName(name);
  port_.setBaudRate(QSerialPort::Baud9600);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadWrite)) {
    lastError_ = OpenFailureText(name);
    port_.clearError();
    return false;
  }
#ifdef Q_OS_UNIX
  // This program's own hold on the device: a second program (or a second
  // window) that opens it, by whatever name and as whatever user, is told that
  // it is in use instead of breaking the transfer that runs. TIOCEXCL keeps out
  // other programs that do not lock, except root's.
  const int fd = static_cast<int>(port_.handle());
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    port_.close();
    lastError_ = name.toStdString() + " is in use by another program";
    return false;
  }
  ::ioctl(fd, TIOCEXCL);
#endif
  // Both control lines raised: cables that draw their supply from DTR and RTS
  // need it, the others ignore the lines. A pseudo-terminal has no control
  // lines and refuses (UnsupportedOperationError), which does no harm.
  port_.setDataTerminalReady(true);
  port_.setRequestToSend(true);
  port_.clearError();
  threshold_ = 1;
  return true;
}

#ifdef Q_OS_UNIX
bool QtSerialLink::IsSerialDevice(const std::string& device) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) return true;  // QSerialPort names what is wrong
  if (!S_ISCHR(info.st_mode)) return false;
  // A character device that is no terminal (/dev/null) is no serial port either.
  const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  termios settings{};
  const bool terminal = ::tcgetattr(fd, &settings) == 0 || errno != ENOTTY;
  ::close(fd);
  return terminal;
}
#endif

std::string QtSerialLink::OpenFailureText(const QString& name) const {
  const std::string shown = name.toStdString();
  switch (port_.error()) {
    case QSerialPort::DeviceNotFoundError:
      return "no serial port " + shown + " on this computer";
    case QSerialPort::PermissionError: {
#ifdef Q_OS_UNIX
      const std::string device = name.startsWith('/') ? shown : "/dev/" + shown;
      if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
        // Serial devices are opened through membership of their group (dialout
        // on most systems); name the group and the fix.
        std::string owner = "dialout";
        struct stat info {};
        const bool statted = ::stat(device.c_str(), &info) == 0;
        if (statted)
          if (const struct group* g = ::getgrgid(info.st_gid)) owner = g->gr_name;
        if (statted && (info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
          return "permission denied on " + device + ": only its owner may open it";
        return "permission denied on " + device + ": add your user to the group '" + owner +
               "' that owns it (sudo usermod -aG " + owner + " $USER), then log in again";
      }
      return device + " is in use by another program";
#else
      return shown + " is in use by another program or may not be opened";
#endif
    }
    default:
      return "cannot open " + shown + ": " + port_.errorString().toStdString();
  }
}

void QtSerialLink::Close() {
  if (port_.isOpen()) port_.close();
}

bool QtSerialLink::IsOpen() const {
  return port_.isOpen();
}

void QtSerialLink::DiscardBuffers() {
  if (port_.isOpen()) port_.clear(QSerialPort::AllDirections);
}

void QtSerialLink::SetReceiveThreshold(int bytes) {
  threshold_ = std::max(bytes, 1);
}

bool QtSerialLink::Write(std::span<const std::uint8_t> frame) {
  if (!port_.isOpen() || failing_) {
    lastError_ = "the serial port is not open";
    return false;
  }
  const auto size = static_cast<qint64>(frame.size());
  if (port_.write(reinterpret_cast<const char*>(frame.data()), size) != size) {
    lastError_ = port_.errorString().toStdString();
    return false;
  }
  return true;
}

void QtSerialLink::Start(int milliseconds) {
  timer_.start(milliseconds);
}

void QtSerialLink::Stop() {
  timer_.stop();
}

void QtSerialLink::OnReadyRead() {
  if (!sink_ || failing_ || port_.bytesAvailable() < threshold_) return;
  const QByteArray bytes = port_.readAll();
  sink_->OnLinkReceive(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())));
}

void QtSerialLink::OnError(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::UnsupportedOperationError:
      port_.clearError();  // the control lines of a pseudo-terminal
      return;
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError: {
      // A vanished device reports this again and again: close at the first one
      // and end the operation. Both happen once QSerialPort has returned.
      if (!port_.isOpen() || failing_) return;
      failing_ = true;
      const std::string reason =
          error == QSerialPort::WriteError
              ? "cannot write to the serial port"
              : "the serial port stopped working (cable pulled or device gone)";
      QMetaObject::invokeMethod(
          &port_,
          [this, reason] {
            if (port_.isOpen()) port_.close();
            timer_.stop();
            if (sink_) sink_->OnPortFailure(reason);
          },
          Qt::QueuedConnection);
      return;
    }
    default:
      return;
  }
}

}  // namespace krv
