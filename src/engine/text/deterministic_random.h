#pragma once

#include <cstdint>
#include <utility>

namespace Engine {

// The world generator's seeded source: the published SplitMix64 sequence, with bounded
// integers drawn by rejection so that a seed yields one sequence of draws everywhere.
class DeterministicRandom {
 public:
  static constexpr uint64_t Increment = 0x9E3779B97F4A7C15ull;
  static constexpr uint64_t MixA = 0xBF58476D1CE4E5B9ull;
  static constexpr uint64_t MixB = 0x94D049BB133111EBull;

  // The seed is sign-extended: -1 starts from 0xFFFFFFFFFFFFFFFF.
  explicit DeterministicRandom(int32_t seed) : state(static_cast<uint64_t>(static_cast<int64_t>(seed))) {}

  uint64_t NextUInt64();
  // 0 .. exclusiveMax - 1; a bound below 2 returns 0 without drawing.
  int32_t NextInt(int32_t exclusiveMax);
  // inclusiveMin .. exclusiveMax - 1; a span (32-bit, wrapping) below 2 returns inclusiveMin
  // without drawing.
  int32_t NextInt(int32_t inclusiveMin, int32_t exclusiveMax);

  // Fisher–Yates from the end, one draw for every index from Count - 1 down to 1.
  template <typename List>
  void Shuffle(List& items) {
    for (int64_t i = static_cast<int64_t>(items.size()) - 1; i >= 1; --i) {
      int32_t j = NextInt(static_cast<int32_t>(i + 1));
      using std::swap;
      if (j != i) swap(items[i], items[j]);
    }
  }

  uint64_t State() const { return state; }

 private:
  // A draw below the largest multiple of the bound, reduced modulo the bound.
  uint64_t Bounded(uint64_t bound);

  uint64_t state;
};

}  // namespace Engine
