// The link's serial port on Windows, through the communications API: the
// port opened for this program alone, 9600 8N1, DTR and RTS raised, reads that
// return at once with what has arrived. A comm event (a byte received, a line
// error) is waited for overlapped; its event handle wakes Qt's event loop,
// which then takes every waiting byte.

#include <windows.h>

#include <QMetaObject>
#include <QWinEventNotifier>
#include <algorithm>

#include "base/file_system.h"
#include "base/win/win32_error.h"
#include "link/qt/qt_serial_link.h"

namespace krv {
namespace {

// "COM5", "com12", "\\.\COM12" or a device path: the name CreateFileW takes.
// Ports past COM9 can only be opened in the device form, so every COM name is
// given in it.
std::wstring DeviceName(const std::string& portName) {
  const std::wstring wide = QString::fromStdString(portName).toStdWString();
  if (wide.rfind(L"\\\\", 0) == 0) return wide;
  return L"\\\\.\\" + wide;
}

std::string Shown(const std::string& portName) {
  return portName.rfind("\\\\.\\", 0) == 0 ? portName.substr(4) : portName;
}

std::string ErrorTextOf(DWORD code) {
  return ErrorText(win::Win32Error(code));
}

// Waits for an overlapped read or write for at most milliseconds; one that
// has not finished by then is cancelled. The event loop never waits longer.
bool FinishIo(HANDLE handle, OVERLAPPED& io, DWORD milliseconds, DWORD& done) {
  if (::WaitForSingleObject(io.hEvent, milliseconds) != WAIT_OBJECT_0) {
    ::CancelIo(handle);
    ::GetOverlappedResult(handle, &io, &done, TRUE);
    return false;
  }
  return ::GetOverlappedResult(handle, &io, &done, FALSE) != 0;
}

}  // namespace

struct QtSerialLink::Device {
  HANDLE handle = INVALID_HANDLE_VALUE;
  OVERLAPPED wait{};  // the comm event waited for
  OVERLAPPED io{};    // reads and writes
  DWORD mask = 0;
  bool waiting = false;
  std::string name;

  Device() {
    wait.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    io.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~Device() {
    Close();
    if (wait.hEvent) ::CloseHandle(wait.hEvent);
    if (io.hEvent) ::CloseHandle(io.hEvent);
  }
  bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
  void Close() {
    if (!IsOpen()) return;
    // An empty mask ends a pending WaitCommEvent; it is waited for briefly
    // (not every driver ends it), and closing the handle ends it anyway.
    ::SetCommMask(handle, 0);
    ::CancelIo(handle);
    if (waiting) ::WaitForSingleObject(wait.hEvent, 200);
    waiting = false;
    ::CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
};

QtSerialLink::QtSerialLink() : device_(std::make_unique<Device>()) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    if (sink_) sink_->OnReplyTimeout();
  });
}

QtSerialLink::~QtSerialLink() {
  sink_ = nullptr;
  timer_.stop();
  CloseDevice();
}

bool QtSerialLink::Open(const std::string& portName) {
  lastError_.clear();
  failing_ = false;
  CloseDevice();
  if (portName.empty()) {
    lastError_ = "no serial port is chosen";
    return false;
  }
  const std::string shown = Shown(portName);
  // No sharing: a second program (or window) opening the port is refused.
  HANDLE handle = ::CreateFileW(DeviceName(portName).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
      lastError_ = "no serial port " + shown + " on this computer";
    else if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION)
      lastError_ = shown + " is in use by another program";
    else
      lastError_ = "cannot open " + shown + ": " + ErrorTextOf(code);
    return false;
  }
  device_->handle = handle;
  device_->name = shown;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(handle, &dcb)) {
    const DWORD code = ::GetLastError();
    CloseDevice();
    lastError_ = shown + " is not a serial port (" + ErrorTextOf(code) + ")";
    return false;
  }
  dcb.BaudRate = CBR_9600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  // Both control lines raised: cables that draw their supply from DTR and RTS
  // need it, the others ignore the lines.
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  if (!::SetCommState(handle, &dcb)) {
    const DWORD code = ::GetLastError();
    CloseDevice();
    lastError_ = "cannot set " + shown + " to 9600 baud, 8N1: " + ErrorTextOf(code);
    return false;
  }
  // Reads return at once with what has arrived, nothing when nothing has.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.WriteTotalTimeoutConstant = 2000;
  timeouts.WriteTotalTimeoutMultiplier = 10;
  ::SetCommTimeouts(handle, &timeouts);
  // The lines once more, for drivers that take them only this way; a port
  // without them (a virtual one, a cable without the lines) refuses: no harm.
  ::EscapeCommFunction(handle, SETDTR);
  ::EscapeCommFunction(handle, SETRTS);
  ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
  ::SetCommMask(handle, EV_RXCHAR | EV_ERR);
  received_.clear();
  threshold_ = 1;
  notifier_ = std::make_unique<QWinEventNotifier>(device_->wait.hEvent);
  QObject::connect(notifier_.get(), &QWinEventNotifier::activated, notifier_.get(),
                   [this] { OnCommEvent(); });
  // A safety net for a comm event a driver never signals: every 20 ms the
  // queue is looked at too.
  poll_ = std::make_unique<QTimer>();
  poll_->setInterval(20);
  QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [this] { Poll(); });
  poll_->start();
  if (!ArmWait()) {
    CloseDevice();
    lastError_ = "cannot wait for data on " + shown;
    return false;
  }
  return true;
}

void QtSerialLink::CloseDevice() {
  poll_.reset();
  notifier_.reset();
  device_->Close();
  received_.clear();
}

bool QtSerialLink::ArmWait() {
  Device& d = *device_;
  if (!d.IsOpen() || d.waiting) return d.IsOpen();
  ::ResetEvent(d.wait.hEvent);
  d.mask = 0;
  if (::WaitCommEvent(d.handle, &d.mask, &d.wait)) {
    // Already there: the event handle is set, the notifier takes it.
    ::SetEvent(d.wait.hEvent);
    d.waiting = true;
    return true;
  }
  if (::GetLastError() == ERROR_IO_PENDING) {
    d.waiting = true;
    return true;
  }
  return false;
}

void QtSerialLink::OnCommEvent() {
  Device& d = *device_;
  if (!d.IsOpen() || !d.waiting) return;
  DWORD ignored = 0;
  const bool waited = ::GetOverlappedResult(d.handle, &d.wait, &ignored, FALSE) != 0;
  const DWORD waitError = waited ? 0 : ::GetLastError();
  d.waiting = false;
  ::ResetEvent(d.wait.hEvent);
  if (!waited && waitError == ERROR_IO_INCOMPLETE) {
    d.waiting = true;  // woken early: keep waiting
    return;
  }
  if (!Drain()) return;
  if (!waited && waitError != ERROR_OPERATION_ABORTED) {
    FailLater("the serial port stopped working (cable pulled or device gone)");
    return;
  }
  if (!ArmWait()) {
    FailLater("the serial port stopped working (cable pulled or device gone)");
    return;
  }
  // Bytes that came between the drain and the new wait may not wake it (a
  // driver may wait for more than the queue held when the wait began).
  if (!Drain()) return;
  Deliver();
}

void QtSerialLink::Deliver() {
  if (sink_ && !failing_ && static_cast<int>(received_.size()) >= threshold_) {
    std::vector<std::uint8_t> bytes;
    bytes.swap(received_);
    sink_->OnLinkReceive(bytes);
  }
}

void QtSerialLink::Poll() {
  if (!device_->IsOpen() || failing_) return;
  if (Drain()) Deliver();
}

// Takes every byte that waits in the driver.
bool QtSerialLink::Drain() {
  Device& d = *device_;
  for (;;) {
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(d.handle, &errors, &status)) {
      FailLater("the serial port stopped working (cable pulled or device gone)");
      return false;
    }
    if (status.cbInQue == 0) return true;
    std::vector<std::uint8_t> buffer(status.cbInQue);
    DWORD got = 0;
    ::ResetEvent(d.io.hEvent);
    if (!::ReadFile(d.handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, &d.io)) {
      if (::GetLastError() != ERROR_IO_PENDING) {
        FailLater("the serial port stopped working (cable pulled or device gone)");
        return false;
      }
      // The bytes are there: the read ends at once, or is given up (what it
      // took by then is kept).
      FinishIo(d.handle, d.io, 100, got);
    }
    if (got == 0) return true;
    received_.insert(received_.end(), buffer.begin(), buffer.begin() + got);
  }
}

void QtSerialLink::FailLater(const std::string& reason) {
  if (failing_) return;
  failing_ = true;
  // After the handler that found it has returned, as on the other platforms.
  QMetaObject::invokeMethod(
      &timer_,
      [this, reason] {
        CloseDevice();
        timer_.stop();
        if (sink_) sink_->OnPortFailure(reason);
      },
      Qt::QueuedConnection);
}

void QtSerialLink::Close() {
  CloseDevice();
}

bool QtSerialLink::IsOpen() const {
  return device_->IsOpen();
}

void QtSerialLink::DiscardBuffers() {
  if (!device_->IsOpen()) return;
  ::PurgeComm(device_->handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
  received_.clear();
}

void QtSerialLink::SetReceiveThreshold(int bytes) {
  threshold_ = std::max(bytes, 1);
}

bool QtSerialLink::Write(std::span<const std::uint8_t> frame) {
  Device& d = *device_;
  if (!d.IsOpen() || failing_) {
    lastError_ = "the serial port is not open";
    return false;
  }
  DWORD written = 0;
  ::ResetEvent(d.io.hEvent);
  BOOL ok = ::WriteFile(d.handle, frame.data(), static_cast<DWORD>(frame.size()), &written, &d.io);
  // A frame takes about a millisecond a byte at 9600 baud.
  if (!ok && ::GetLastError() == ERROR_IO_PENDING)
    ok = FinishIo(d.handle, d.io, 1000 + 2 * static_cast<DWORD>(frame.size()), written);
  if (!ok || written != frame.size()) {
    lastError_ = "cannot write to " + d.name + ": " + ErrorTextOf(::GetLastError());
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

}  // namespace krv
