/*
 * Fills a table of 55 numbers from the seed, then produces each draw by subtracting two table
 * entries and storing the result back. Table contents and both cursors are the whole state, so any
 * extra or missing call shifts everything drawn later.
 */
#include "engine/text/subtractive_random.h"

namespace Engine {
namespace {

// The modulus: adding it brings negative differences back into range.
constexpr int32_t kMbig = 2147483647;
constexpr int32_t kMseed = 161803398;

// a - b with 32-bit wrap-around (the original is unchecked C# arithmetic).
int32_t WrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) : seedArray() {
  // Negating INT32_MIN would overflow, so it is replaced first.
  int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
  int32_t mj = kMseed - subtraction;
  seedArray[55] = mj;
  int32_t mk = 1;
  int ii = 0;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the steps 21, 42, 8 and so on reach each slot from 1 to 54
    // once.
    ii += 21;
    if (ii >= 55) ii -= 55;
    seedArray[ii] = mk;
    mk = WrappingSub(mj, mk);
    if (mk < 0) mk = WrappingAdd(mk, kMbig);
    mj = seedArray[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      int n = i + 30;
      if (n >= 55) n -= 55;
      seedArray[i] = WrappingSub(seedArray[i], seedArray[1 + n]);
      if (seedArray[i] < 0) seedArray[i] = WrappingAdd(seedArray[i], kMbig);
    }
  }
  inext = 0;
  inextp = 21;
}

int32_t SubtractiveRandom::Next() {
  if (++inext >= 56) inext = 1;
  if (++inextp >= 56) inextp = 1;
  int32_t result = WrappingSub(seedArray[inext], seedArray[inextp]);
  // Keeps the result below kMbig, so that the scaled draw stays below its bound.
  if (result == kMbig) --result;
  if (result < 0) result = WrappingAdd(result, kMbig);
  seedArray[inext] = result;
  return result;
}

int32_t SubtractiveRandom::Next(int32_t maxValue) {
  if (maxValue < 0) return 0;
  double sample = Next() * (1.0 / kMbig);
  // sample < 1, so the product stays below maxValue and converts safely.
  return static_cast<int32_t>(sample * maxValue);
}

}  // namespace Engine
