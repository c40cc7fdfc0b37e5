// The link fuzz case on a fixed set of pseudo-random inputs, so that every test
// run drives the receive path through all states with noise.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "link_fuzz_driver.h"

namespace krv::test {
namespace {

TEST(LinkFuzzSmokeTest, NoiseInEveryStateBreaksNoRule) {
  std::mt19937 random(620);
  std::size_t deepest = 0;
  for (int run = 0; run < 600; ++run) {
    std::vector<std::uint8_t> input(1 + random() % 600);
    for (auto& b : input) b = static_cast<std::uint8_t>(random());
    // Mostly true replies, so that the conversation gets deep into the transfer.
    for (std::size_t i = 1; i < input.size(); i += 2)
      if (random() % 4 != 0) input[i] = static_cast<std::uint8_t>(input[i] & ~0x03);
    std::size_t frames = 0;
    ASSERT_TRUE(RunLinkFuzzCase(input.data(), input.size(), &frames)) << "run " << run;
    deepest = std::max(deepest, frames);
  }
  EXPECT_GT(deepest, 40u);  // the noise reached well into the transfer
}

}  // namespace
}  // namespace krv::test
