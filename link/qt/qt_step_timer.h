#pragma once
// A one-shot QTimer as a LinkTimer that calls a function when it runs out:
// the pace of a transfer's own steps beside its link's reply timer.

#include <QTimer>
#include <functional>

#include "link/link_port.h"

namespace krv {

class QtStepTimer : public LinkTimer {
 public:
  explicit QtStepTimer(std::function<void()> onTimeout) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_,
                     [onTimeout = std::move(onTimeout)] { onTimeout(); });
  }
  void Start(int milliseconds) override { timer_.start(milliseconds); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace krv
