#include "System.h"

#include <cassert>
#include <chrono>
#include <random>

namespace vcl {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator;  // fixed seed until Randomize, as the original run time
  return generator;
}
}  // namespace

void Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                   std::chrono::system_clock::now().time_since_epoch().count();
  Generator().seed(static_cast<std::mt19937::result_type>(now ^ (now >> 32)));
}

int Random(int range) {
  assert(range > 0);
  std::uniform_int_distribution<int> dist(0, range - 1);
  return dist(Generator());
}

}  // namespace vcl
