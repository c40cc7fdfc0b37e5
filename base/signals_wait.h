#pragma once
// Holds back the requests to stop the program while the renames of a save run,
// so that none stops it between two renames. POSIX: SIGINT, SIGTERM, SIGHUP and
// SIGQUIT are blocked and arrive when the last SignalsWait ends. Windows:
// Ctrl-C, Ctrl-Break and closing the console wait until then.

#include <memory>

namespace krv {

class SignalsWait {
 public:
  SignalsWait();
  ~SignalsWait();
  SignalsWait(const SignalsWait&) = delete;
  SignalsWait& operator=(const SignalsWait&) = delete;

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

}  // namespace krv
