#pragma once

#include <cstdint>

namespace Engine {

// The two rounding rules the game states ("half to even" and "half away from zero"). Every
// rounding of a double to a whole number or to a number of decimals goes through these, so
// that a rule means the same everywhere.

// Whole numbers. NaN and infinities come back unchanged.
double RoundHalfToEven(double value);
double RoundHalfAwayFromZero(double value);

// Rounds to `digits` decimals (0..15) the classic way: value × 10^digits, rounded to a whole
// number, ÷ 10^digits, and only while |value| < 1e16 (larger values have no fraction left
// to round). Because value × 10^digits is itself rounded binary arithmetic, a decimal that
// looks like a tie may fall on either side; this is the behaviour rules were tuned against.
// Digits outside 0..15 are clamped.
double RoundHalfToEven(double value, int digits);
double RoundHalfAwayFromZero(double value, int digits);

// Rounded and converted to a 64-bit integer; values beyond the int64 range saturate to
// INT64_MIN / INT64_MAX and NaN gives 0 (never an undefined float-to-int cast).
int64_t RoundHalfToEvenToInt64(double value);
int64_t RoundHalfAwayFromZeroToInt64(double value);

}  // namespace Engine
