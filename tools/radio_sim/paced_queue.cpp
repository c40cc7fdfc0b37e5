#include "tools/radio_sim/paced_queue.h"

namespace krv::sim {

SimClock::time_point PacedQueue::DueTime(long long index) const {
  using std::chrono::nanoseconds;
  return burstStart_ + nanoseconds(index * 1'000'000'000LL / kPacedBytesPerSecond);
}

void PacedQueue::Append(std::span<const std::uint8_t> bytes, SimClock::time_point now) {
  if (bytes.empty()) return;
  // The line has been idle since the last byte left: a new burst starts now.
  // Otherwise the new bytes queue behind the old ones on the same schedule.
  if (bytes_.empty() && DueTime(sentInBurst_) <= now) {
    burstStart_ = now;
    sentInBurst_ = 0;
  }
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::size_t PacedQueue::DueCount(SimClock::time_point now) const {
  if (!paced_) return bytes_.size();
  std::size_t n = 0;
  while (n < bytes_.size() && DueTime(sentInBurst_ + static_cast<long long>(n)) <= now) ++n;
  return n;
}

std::vector<std::uint8_t> PacedQueue::Front(std::size_t n) const {
  return std::vector<std::uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
}

void PacedQueue::Consume(std::size_t n) {
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
  sentInBurst_ += static_cast<long long>(n);
}

std::optional<SimClock::time_point> PacedQueue::NextDue() const {
  if (bytes_.empty()) return std::nullopt;
  if (!paced_) return SimClock::time_point{};  // due at once
  return DueTime(sentInBurst_);
}

}  // namespace krv::sim
