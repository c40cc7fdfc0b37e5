#include <windows.h>

#include <condition_variable>
#include <mutex>

#include "base/signals_wait.h"

namespace krv {
namespace {

std::mutex mutex;
std::condition_variable released;
int holding = 0;

// Runs on the thread the system starts for a console event: waits while a
// save renames its files, then lets the next handler (at last the system's,
// which ends the program) have the event.
BOOL WINAPI WaitForSaves(DWORD) {
  std::unique_lock lock(mutex);
  released.wait(lock, [] { return holding == 0; });
  return FALSE;
}

}  // namespace

struct SignalsWait::Held {};

SignalsWait::SignalsWait() {
  static const bool installed = SetConsoleCtrlHandler(WaitForSaves, TRUE) != 0;
  (void)installed;
  std::lock_guard lock(mutex);
  ++holding;
}

SignalsWait::~SignalsWait() {
  {
    std::lock_guard lock(mutex);
    --holding;
  }
  released.notify_all();
}

}  // namespace krv
