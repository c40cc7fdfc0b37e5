/*
 * Routes SIGINT, SIGTERM and SIGHUP to a callback on the Qt event loop. The handler keeps the
 * first signal and writes a byte into a non-blocking pipe; a QSocketNotifier on the read end
 * drains it and calls onStop. The destructor puts back the handlers that were in place before.
 */
#include "cli/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

namespace krv {
namespace {

volatile sig_atomic_t stopSignal = 0;
int stopPipe = -1;

void OnStopSignal(int signal) {
  // Only the first signal is kept, so Received reports what started the stop even if more follow.
  if (!stopSignal) stopSignal = signal;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(stopPipe, &byte, 1);
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) {
  int fds[2];
  // Without the pipe no handler is installed and readEnd_ stays -1, which the destructor checks
  // before undoing anything.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd_ = fds[0];
  stopPipe = fds[1];
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this, onStop = std::move(onStop)] {
                     char buffer[16];
                     while (::read(readEnd_, buffer, sizeof buffer) > 0) {
                     }
                     onStop();
                   });
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previousInt_);
  ::sigaction(SIGTERM, &action, &previousTerm_);
  ::sigaction(SIGHUP, &action, &previousHup_);
}

StopSignals::~StopSignals() {
  if (readEnd_ < 0) return;
  ::sigaction(SIGINT, &previousInt_, nullptr);
  ::sigaction(SIGTERM, &previousTerm_, nullptr);
  ::sigaction(SIGHUP, &previousHup_, nullptr);
  notifier_.reset();
  ::close(readEnd_);
  ::close(stopPipe);
  stopPipe = -1;
}

int StopSignals::Received() {
  return stopSignal;
}

}  // namespace krv
