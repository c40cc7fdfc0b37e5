// Arbitrary bytes, damaged replies and time-outs for the link engine in every
// state: no crash, no write frame during a read, only the write range written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/core/link_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!krv::test::RunLinkFuzzCase(data, size)) std::abort();
  return 0;
}
