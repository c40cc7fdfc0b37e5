#include <windows.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>

#include "cli/stop_signals.h"

namespace krv {
namespace {

std::atomic<int> stopSignal{0};
std::atomic<QObject*> wakeTarget{nullptr};

// Runs on a thread of its own that the system starts: notes the stop and asks
// the event loop to end the links.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  int signal = 0;
  switch (event) {
    case CTRL_C_EVENT:
      signal = StopSignals::kInterrupt;
      break;
    case CTRL_BREAK_EVENT:
      signal = StopSignals::kTerminate;
      break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      signal = StopSignals::kHangUp;
      break;
    default:
      return FALSE;
  }
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);
  if (QObject* target = wakeTarget.load())
    QMetaObject::invokeMethod(target, "deleteLater", Qt::QueuedConnection);
  if (signal == StopSignals::kHangUp) {
    // The system ends the process once this returns: the links get a few
    // seconds to send END first (the process ends on its own when they have).
    ::Sleep(4000);
  }
  return TRUE;
}

}  // namespace

// A helper object on the event loop's thread; its queued deletion is the wake-up.
struct StopSignals::Watch {
  std::function<void()> onStop;
  QObject* waker = nullptr;
  void Arm() {
    waker = new QObject;
    QObject::connect(waker, &QObject::destroyed, [this] {
      waker = nullptr;
      wakeTarget.store(nullptr);
      onStop();
    });
    wakeTarget.store(waker);
  }
};

StopSignals::StopSignals(std::function<void()> onStop) : watch_(std::make_unique<Watch>()) {
  watch_->onStop = std::move(onStop);
  watch_->Arm();
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  wakeTarget.store(nullptr);
  if (watch_->waker) {
    QObject* waker = watch_->waker;
    watch_->waker = nullptr;
    QObject::disconnect(waker, nullptr, nullptr, nullptr);
    delete waker;
  }
}

int StopSignals::Received() {
  return stopSignal.load();
}

const char* StopSignals::Name(int signal) {
  return signal == kInterrupt ? "Ctrl+C" : signal == kHangUp ? "the console closing" : "Ctrl+Break";
}

}  // namespace krv
