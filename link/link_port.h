#pragma once
// What the link engine needs from its surroundings: a serial port, a one-shot
// reply timer and the windows it reports to. The desktop program and the
// command line implement them over QSerialPort and QTimer; tests script them.

#include <cstdint>
#include <span>
#include <string>

#include "link/link_types.h"

namespace krv {

// The serial line: 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
// control, raw bytes. The port reports received data (LinkEvents::OnLinkReceive)
// only once the receive threshold is reached, and then hands over every waiting
// byte at once.
class LinkPort {
 public:
  virtual ~LinkPort() = default;
  // portName: a system port name (COM3, ttyUSB0) or a device path (/dev/pts/4).
  virtual bool Open(const std::string& portName) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Drops whatever waits in the transmit and receive buffers.
  virtual void DiscardBuffers() = 0;
  virtual void SetReceiveThreshold(int bytes) = 0;
  virtual bool Write(std::span<const std::uint8_t> frame) = 0;
  // Why the last Open or Write failed, for the user ("" when unknown).
  virtual std::string LastError() const { return {}; }
};

// The reply timer: one-shot; Start re-arms it.
class LinkTimer {
 public:
  virtual ~LinkTimer() = default;
  virtual void Start(int milliseconds) = 0;
  virtual void Stop() = 0;
};

// The events the port and the timer deliver to the engine.
class LinkEvents {
 public:
  virtual ~LinkEvents() = default;
  virtual void OnLinkReceive(std::span<const std::uint8_t> bytes) = 0;
  virtual void OnReplyTimeout() = 0;
  // The port failed while open (device gone); it has already been closed.
  virtual void OnPortFailure(const std::string& reason) = 0;
};

// The windows around a link operation. Every call comes from inside an event
// handler of the engine; the defaults do nothing.
class LinkView {
 public:
  virtual ~LinkView() = default;
  // The progress window (read and write): shown modally; its opening calls
  // LinkEngine::OnProgressWindowLoaded; returns once FinishLink closed it.
  virtual void RunProgressWindow(LinkOperation) {}
  virtual void SetProgressValue(int /*percent*/) {}
  // A write has sent its blocks and reads them back now; the percentage
  // starts again from 0.
  virtual void OnReadBackStarted() {}
  virtual void CloseProgress() {}
  // The password window, modal, prefilled with enteredPassword. True when the
  // user pressed OK (enteredPassword then holds the new password).
  virtual bool AskPassword(std::string& /*enteredPassword*/) { return false; }
  // The port window, modal, when no port was chosen yet. True when the user
  // picked a port (OK); false ends the command before the port is opened.
  virtual bool ChoosePort() { return true; }
  // The radio turned option presence flags on: menus and tree follow.
  virtual void OnOptionPresenceChanged() {}
  // A configuration read is complete: the transfer's image holds what the
  // radio sent (the decoders only read it).
  virtual void OnImageReceived() {}
  // A configuration read replaced the live configuration: refresh the channel list.
  virtual void OnConfigurationRead() {}
  // The embedded-information window, modal.
  virtual void ShowEmbeddedInfo() {}
  // The operation has ended; the link is idle again.
  virtual void OnLinkFinished(bool /*success*/) {}
};

}  // namespace krv
