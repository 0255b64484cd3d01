// The run time's pseudo-random generator, a 32-bit linear congruential one seeded from the clock.
#include "System.h"

#include <cassert>
#include <chrono>

namespace vcl {

namespace {
// A 32-bit linear congruential generator as the original run time has: cheap enough that a
// 1000-step shuffle pays almost nothing for its draws, and its high bits are what Random uses.
std::uint32_t RandSeed = 0;
}  // namespace

void Randomize() {
  const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                   static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  RandSeed = static_cast<std::uint32_t>(now ^ (now >> 32));
}

int Random(int range) {
  assert(range > 0);
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(range)) >> 32);
}

}  // namespace vcl
