#pragma once
// What the core benchmarks share: the median processor time of a step (a busy
// machine does not inflate it).

#include <algorithm>
#include <ctime>
#include <vector>

namespace krv::bench {

inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The median of runs runs of fn, in milliseconds of processor time.
template <class Fn>
double MedianCpuMs(Fn&& fn, int runs = 21) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const double start = CpuMs();
    fn();
    ms.push_back(CpuMs() - start);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace krv::bench
