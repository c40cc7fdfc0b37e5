#pragma once
// What stops radio links from outside: SIGINT (Ctrl-C), SIGTERM and SIGHUP (a
// dropped SSH session) on POSIX (stop_signals_posix.cpp); Ctrl+C, Ctrl+Break
// and the console window closing on Windows (stop_signals_windows.cpp), told
// as SIGINT, SIGTERM and SIGHUP. The handler only notes the stop and wakes the
// event loop; the links are then ended as the progress window's Cancel ends
// them. One instance at a time.

#include <functional>
#include <memory>

namespace krv {

class StopSignals {
 public:
  // The signal numbers POSIX gives them (also on Windows, which lacks some).
  static constexpr int kHangUp = 1;
  static constexpr int kInterrupt = 2;
  static constexpr int kTerminate = 15;

  explicit StopSignals(std::function<void()> onStop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // kInterrupt, kTerminate or kHangUp, or 0.
  static int Received();
  // As the user knows it: SIGINT, SIGTERM, SIGHUP; on Windows Ctrl+C,
  // Ctrl+Break, the console closing.
  static const char* Name(int signal);
  // The exit status of a command stopped by the signal: 130, 143 or 129.
  static int ExitStatus(int signal) { return 128 + signal; }

 private:
  struct Watch;  // the system's side
  std::unique_ptr<Watch> watch_;
};

}  // namespace krv
