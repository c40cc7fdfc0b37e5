/*
 * Gives the POSIX side of StopSignals. The handler keeps the first stop signal and writes a byte
 * into a non-blocking pipe. A QSocketNotifier on the pipe's read end drains it and runs the
 * caller's onStop on the event loop. Watch holds the read end, the notifier and the handlers to
 * put back, and the destructor restores them before closing the pipe.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "cli/stop_signals.h"

namespace krv {
namespace {

// Received and ExitStatus pass on the system's numbers as the class's constants, so the build
// stops where the two differ.
static_assert(SIGHUP == StopSignals::kHangUp && SIGINT == StopSignals::kInterrupt &&
              SIGTERM == StopSignals::kTerminate);

volatile sig_atomic_t stopSignal = 0;
int stopPipe = -1;

void OnStopSignal(int signal) {
  if (!stopSignal) stopSignal = signal;
  const char byte = 1;
  // The pipe is non-blocking: when it is full the write fails, but the bytes already waiting still
  // wake the notifier, so the result is ignored.
  [[maybe_unused]] const ssize_t n = ::write(stopPipe, &byte, 1);
}

}  // namespace

// The handler wakes the event loop through a pipe.
struct StopSignals::Watch {
  int readEnd = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
  struct sigaction previousHup {};
};

StopSignals::StopSignals(std::function<void()> onStop) : watch_(std::make_unique<Watch>()) {
  int fds[2];
  // Without the pipe no handler is installed and readEnd stays -1, which makes the destructor do
  // nothing.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  Watch& w = *watch_;
  w.readEnd = fds[0];
  stopPipe = fds[1];
  w.notifier = std::make_unique<QSocketNotifier>(w.readEnd, QSocketNotifier::Read);
  QObject::connect(w.notifier.get(), &QSocketNotifier::activated, w.notifier.get(),
                   [&w, onStop = std::move(onStop)] {
                     char buffer[16];
                     while (::read(w.readEnd, buffer, sizeof buffer) > 0) {
                     }
                     onStop();
                   });
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &w.previousInt);
  ::sigaction(SIGTERM, &action, &w.previousTerm);
  ::sigaction(SIGHUP, &action, &w.previousHup);
}

StopSignals::~StopSignals() {
  Watch& w = *watch_;
  if (w.readEnd < 0) return;
  ::sigaction(SIGINT, &w.previousInt, nullptr);
  ::sigaction(SIGTERM, &w.previousTerm, nullptr);
  ::sigaction(SIGHUP, &w.previousHup, nullptr);
  // The notifier goes before its descriptor is closed.
  w.notifier.reset();
  ::close(w.readEnd);
  ::close(stopPipe);
  stopPipe = -1;
}

int StopSignals::Received() {
  return stopSignal;
}

const char* StopSignals::Name(int signal) {
  return signal == kInterrupt ? "SIGINT" : signal == kHangUp ? "SIGHUP" : "SIGTERM";
}

}  // namespace krv
