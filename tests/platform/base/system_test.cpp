/*
 * Draws many numbers from vcl::Random to check their range and balance, then compares the
 * sequences that follow two Randomize calls. Both tests seed before drawing.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "System.h"

namespace {

TEST(Random, CoinIsFairAndInRange) {
  vcl::Randomize();
  std::array<int, 2> counts{};
  for (int i = 0; i < 200'000; ++i) {
    const int v = vcl::Random(2);
    ASSERT_TRUE(v == 0 || v == 1) << v;
    ++counts[static_cast<std::size_t>(v)];
  }
  // The standard deviation is sqrt(200000 * 0.25), about 224, so a fair coin practically never
  // strays by 1500.
  EXPECT_NEAR(counts[0], 100'000, 1'500);
  // No short cycle: pairs of consecutive draws are all about equally common too.
  std::array<int, 4> pairs{};
  for (int i = 0; i < 200'000; ++i)
    ++pairs[static_cast<std::size_t>(vcl::Random(2)) * 2 + static_cast<std::size_t>(vcl::Random(2))];
  for (int p : pairs) EXPECT_NEAR(p, 50'000, 1'500);
  for (int i = 0; i < 1000; ++i) {
    const int v = vcl::Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
  }
}

TEST(Random, RandomizeSeedsDifferentlyFromRunToRun) {
  auto draws = [] {
    vcl::Randomize();
    std::vector<int> v;
    v.reserve(64);
    for (int i = 0; i < 64; ++i) v.push_back(vcl::Random(2));
    return v;
  };
  const auto first = draws();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Two unrelated runs of 64 coin draws agree by chance once in 2^64.
  EXPECT_NE(first, draws());
}

}  // namespace
