/*
 * Blocks SIGINT, SIGTERM, SIGHUP and SIGQUIT on the calling thread only, saving the mask that was
 * in force before.
 */
#include "base/signals_wait.h"

#include <pthread.h>
#include <signal.h>

namespace krv {

struct SignalsWait::Held {
  sigset_t previous;
};

SignalsWait::SignalsWait() : held_(std::make_unique<Held>()) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
  pthread_sigmask(SIG_BLOCK, &set, &held_->previous);
}

SignalsWait::~SignalsWait() {
  // Restores that saved mask, so nested waits must end innermost first.
  pthread_sigmask(SIG_SETMASK, &held_->previous, nullptr);
}

}  // namespace krv
