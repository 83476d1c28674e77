#pragma once

#include <cstdint>

namespace Engine {

// The mini-games' generator: a 32-bit xorshift (13, 17, 5) whose whole state is one
// unsigned value stored in the run state, so that client and server replay it identically.
struct XorShift32 {
  // Advances the state and returns the new value.
  static constexpr uint32_t Next(uint32_t& state) {
    uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
  }
  // One draw reduced modulo count (unsigned); a count of 0 returns the raw draw.
  static constexpr uint32_t Pick(uint32_t& state, int32_t count) {
    uint32_t x = Next(state);
    return count == 0 ? x : x % static_cast<uint32_t>(count);
  }
};

}  // namespace Engine
