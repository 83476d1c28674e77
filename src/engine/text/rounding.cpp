/*
 * Implements both tie rules for whole numbers and builds the other variants on them: the decimal
 * forms scale by a power of ten, round and divide back, and the integer forms pass the rounded
 * double to ClampToInt64.
 */
#include "engine/text/rounding.h"

#include <cmath>

#include "engine/text/saturating_math.h"

namespace Engine {
namespace {

// Indexed by the number of digits, so an index must go through ClampDigits first.
constexpr double kPowersOf10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// At and beyond this magnitude a double has no fractional decimal digits worth rounding.
constexpr double kRoundLimit = 1e16;

int ClampDigits(int digits) { return digits < 0 ? 0 : (digits > 15 ? 15 : digits); }

}  // namespace

// The fraction keeps the sign of the value, so its size is compared with 0.5 and copysign steps
// away from zero. 2.5 has the even whole part 2 and stays there; -3.5 has -3 and moves to -4.
double RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  double whole = std::trunc(value);
  double fraction = value - whole;  // exact for doubles
  if (std::fabs(fraction) > 0.5) return whole + std::copysign(1.0, value);
  if (std::fabs(fraction) < 0.5) return whole;
  // A tie: keep the even neighbour.
  return std::fmod(whole, 2.0) == 0.0 ? whole : whole + std::copysign(1.0, value);
}

double RoundHalfAwayFromZero(double value) {
  if (!std::isfinite(value)) return value;
  return std::round(value);
}

double RoundHalfToEven(double value, int digits) {
  if (!std::isfinite(value) || std::fabs(value) >= kRoundLimit) return value;
  double power = kPowersOf10[ClampDigits(digits)];
  return RoundHalfToEven(value * power) / power;
}

double RoundHalfAwayFromZero(double value, int digits) {
  if (!std::isfinite(value) || std::fabs(value) >= kRoundLimit) return value;
  double power = kPowersOf10[ClampDigits(digits)];
  return RoundHalfAwayFromZero(value * power) / power;
}

int64_t RoundHalfToEvenToInt64(double value) { return ClampToInt64(RoundHalfToEven(value)); }

int64_t RoundHalfAwayFromZeroToInt64(double value) { return ClampToInt64(RoundHalfAwayFromZero(value)); }

}  // namespace Engine
