#pragma once
// SIGINT, SIGTERM and SIGHUP (a dropped SSH session) while radio links run: the handler only notes
// the signal and wakes the event loop through a pipe; the links are then ended as the progress
// window's Cancel ends them. One instance at a time.

#include <signal.h>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace krv {

class StopSignals {
 public:
  explicit StopSignals(std::function<void()> onStop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // SIGINT, SIGTERM or SIGHUP, or 0.
  static int Received();
  static const char* Name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "SIGTERM";
  }
  // The exit status of a command stopped by the signal: 130, 143 or 129.
  static int ExitStatus(int signal) { return 128 + signal; }

 private:
  int readEnd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
  struct sigaction previousHup_ {};
};

}  // namespace krv
