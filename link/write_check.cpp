#include "link/write_check.h"

#include <algorithm>
#include <cstdio>

namespace krv {

std::optional<WriteMismatch> CompareWrittenRange(const RadioImage& sent, const RadioImage& readBack,
                                                 int start, int end) {
  std::optional<WriteMismatch> mismatch;
  start = std::max(start, 0);
  end = std::min(end, static_cast<int>(sent.size()));
  for (int a = start; a < end; ++a) {
    const auto i = static_cast<std::size_t>(a);
    if (sent[i] == readBack[i]) continue;
    if (!mismatch) mismatch = WriteMismatch{a, 0};
    ++mismatch->count;
  }
  return mismatch;
}

std::string DescribeMismatch(const WriteMismatch& mismatch) {
  char address[8];
  std::snprintf(address, sizeof address, "0x%04X", static_cast<unsigned>(mismatch.firstAddress));
  return "verify failed: the radio holds " + std::to_string(mismatch.count) + " byte" +
         (mismatch.count == 1 ? "" : "s") + " other than written, the first at " + address;
}

}  // namespace krv
