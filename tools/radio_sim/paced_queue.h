#pragma once
// The bytes waiting to go to the PC and when each may leave. Unpaced, all of
// them may leave at once. Paced, byte k of a burst is due at start + k bit-frame
// times (10 bits at 9600 baud, 960 bytes a second), computed from the burst's
// start rather than from the byte before, so late wake-ups do not add up.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace krv::sim {

using SimClock = std::chrono::steady_clock;

constexpr long kPacedBytesPerSecond = 960;

class PacedQueue {
 public:
  explicit PacedQueue(bool paced) : paced_(paced) {}

  void Append(std::span<const std::uint8_t> bytes, SimClock::time_point now);
  // How many bytes from the front may leave at now.
  std::size_t DueCount(SimClock::time_point now) const;
  // The first n bytes (n <= size).
  std::vector<std::uint8_t> Front(std::size_t n) const;
  void Consume(std::size_t n);

  bool Empty() const { return bytes_.empty(); }
  std::size_t Size() const { return bytes_.size(); }
  // When the front byte is due; nothing when the queue is empty.
  std::optional<SimClock::time_point> NextDue() const;

 private:
  SimClock::time_point DueTime(long long index) const;

  bool paced_;
  std::deque<std::uint8_t> bytes_;
  SimClock::time_point burstStart_{};
  long long sentInBurst_ = 0;
};

}  // namespace krv::sim
