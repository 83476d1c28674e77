#pragma once

#include <cstdint>

namespace Engine {

// Knuth's subtractive generator, seeded and drawn exactly like the classic .NET
// System.Random(seed), so that the server and the game draw the same sequence from the
// same seed. All arithmetic wraps as 32-bit two's complement, as the original does.
class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(int32_t seed);

  // 0 .. 2,147,483,646.
  int32_t Next();
  // 0 .. maxValue - 1 (0 for a maxValue of 0, after one draw); a negative maxValue is refused
  // with 0 and draws nothing.
  int32_t Next(int32_t maxValue);

 private:
  int32_t seedArray[56];
  int inext = 0;
  int inextp = 21;
};

}  // namespace Engine
