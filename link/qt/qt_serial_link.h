#pragma once
// The link's serial port and reply timer on Qt's event loop: the port at 9600
// 8N1 without flow control, raw bytes, and a one-shot QTimer. Received bytes
// wait in the port until the receive threshold is reached; then every waiting
// byte goes to the engine in one buffer. A port is opened for this program
// alone: another opening it meanwhile, by any name, is refused.
// One class, one file a platform: QSerialPort (qt_serial_link.cpp), and on
// Windows the communications API itself, its overlapped reads waited for by
// the event loop (qt_serial_link_windows.cpp).

#include <QTimer>
#include <memory>
#include <string>
#include <vector>
#ifdef Q_OS_WIN
class QWinEventNotifier;
#else
#include <QSerialPort>
#endif

#include "link/link_port.h"

namespace krv {

class QtSerialLink : public LinkPort, public LinkTimer {
 public:
  QtSerialLink();
  ~QtSerialLink() override;
  QtSerialLink(const QtSerialLink&) = delete;
  QtSerialLink& operator=(const QtSerialLink&) = delete;

  // Where the port's data and the timer's expiry go (the link engine).
  void SetEventSink(LinkEvents* sink) { sink_ = sink; }

  // LinkPort.
  bool Open(const std::string& portName) override;
  void Close() override;
  bool IsOpen() const override;
  void DiscardBuffers() override;
  void SetReceiveThreshold(int bytes) override;
  bool Write(std::span<const std::uint8_t> frame) override;
  std::string LastError() const override { return lastError_; }

  // LinkTimer.
  void Start(int milliseconds) override;
  void Stop() override;

 private:
#ifdef Q_OS_WIN
  struct Device;  // the port's handle and its overlapped operations
  bool ArmWait();
  void OnCommEvent();
  bool Drain();
  void Deliver();
  void Poll();
  void FailLater(const std::string& reason);
  void CloseDevice();

  std::unique_ptr<Device> device_;
  std::unique_ptr<QWinEventNotifier> notifier_;
  std::unique_ptr<QTimer> poll_;
  std::vector<std::uint8_t> received_;
#else
  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);
  std::string OpenFailureText(const QString& portName) const;
  // False for what is no serial port: a file, a folder, a device that is not a terminal.
  static bool IsSerialDevice(const std::string& device);

  QSerialPort port_;
#endif
  QTimer timer_;
  LinkEvents* sink_ = nullptr;
  int threshold_ = 1;
  bool failing_ = false;  // a port failure is on its way to the engine
  std::string lastError_;
};

}  // namespace krv
