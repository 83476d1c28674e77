/*
 * Advances one 64-bit state per draw and mixes it into the result. Both NextInt forms draw through
 * Bounded, so the order of calls decides what each caller gets.
 */
#include "engine/text/deterministic_random.h"

namespace Engine {

uint64_t DeterministicRandom::NextUInt64() {
  state += Increment;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * MixA;
  z = (z ^ (z >> 27)) * MixB;
  return z ^ (z >> 31);
}

uint64_t DeterministicRandom::Bounded(uint64_t bound) {
  // The bound must not be zero; NextInt passes at least 2. With bound 10, limit ends in 0, so
  // values from it up are redrawn and remainders stay equally likely.
  const uint64_t limit = (UINT64_MAX / bound) * bound;
  uint64_t value = NextUInt64();
  while (value >= limit) value = NextUInt64();
  return value % bound;
}

int32_t DeterministicRandom::NextInt(int32_t exclusiveMax) {
  if (exclusiveMax < 2) return 0;
  return static_cast<int32_t>(Bounded(static_cast<uint64_t>(exclusiveMax)));
}

int32_t DeterministicRandom::NextInt(int32_t inclusiveMin, int32_t exclusiveMax) {
  int32_t span = static_cast<int32_t>(static_cast<uint32_t>(exclusiveMax) - static_cast<uint32_t>(inclusiveMin));
  if (span < 2) return inclusiveMin;
  uint32_t offset = static_cast<uint32_t>(Bounded(static_cast<uint64_t>(span)));
  return static_cast<int32_t>(static_cast<uint32_t>(inclusiveMin) + offset);
}

}  // namespace Engine
