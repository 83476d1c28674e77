/*
 * Checks the two rounding rules on whole numbers, on decimals and on conversion to int64, then the
 * saturating helpers beneath them. Tables hold one input with the expected result of each rule, so
 * that ties, where the rules part, stand beside values where they agree.
 */
#include "engine/text/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/saturating_math.h"

namespace Engine {
namespace {

// One input with its result under each rule; they differ only where the tie's even neighbour is
// the one nearer zero.
struct WholeCase {
  double value;
  double toEven;
  double awayFromZero;
};

TEST(RoundingTest, WholeNumbersFollowEachRuleAtTies) {
  const WholeCase cases[] = {
      {0.5, 0, 1},
      {1.5, 2, 2},
      {2.5, 2, 3},
      {3.5, 4, 4},
      {-0.5, 0, -1},
      {-1.5, -2, -2},
      {-2.5, -2, -3},
      {2.4999, 2, 2},
      {2.5001, 3, 3},
      {-7.0, -7, -7},
      {12.5, 12, 13},
      {1e300, 1e300, 1e300},
      // The largest double below 0.5 must not be pushed up by an addition of 0.5.
      {0.49999999999999994, 0, 0},
  };
  for (const WholeCase& c : cases) {
    // Compared with ==, so the -0.0 that -0.5 rounds to matches the 0 in the table.
    EXPECT_EQ(RoundHalfToEven(c.value), c.toEven) << c.value;
    EXPECT_EQ(RoundHalfAwayFromZero(c.value), c.awayFromZero) << c.value;
  }
  // NaN is unequal even to itself, so it needs isnan instead of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(RoundHalfToEven(std::nan(""))));
  EXPECT_EQ(RoundHalfAwayFromZero(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

struct DigitsCase {
  double value;
  int digits;
  double toEven;
  double awayFromZero;
};

TEST(RoundingTest, DecimalsScaleRoundAndScaleBack) {
  const DigitsCase cases[] = {
      {0.125, 2, 0.12, 0.13},
      // 1.005 × 100 falls below the tie, 2.675 × 100 rounds onto it.
      {1.005, 2, 1.0, 1.0},
      {2.675, 2, 2.68, 2.68},
      {2.665, 2, 2.66, 2.67},
      // 256.3665 × 1000 lands below the tie, 255.3665 × 1000 on it.
      {256.3665, 3, 256.366, 256.366},
      {255.3665, 3, 255.366, 255.367},
      {0.1234565, 6, 0.123456, 0.123457},
      {-0.125, 2, -0.12, -0.13},
      {1.23456789, 0, 1.0, 1.0},
      // Too large to have decimals: returned unchanged.
      {12345678901234567.0, 2, 12345678901234567.0, 12345678901234567.0},
  };
  // Exact comparison works here: the rounded number and the power of ten are both exact doubles,
  // so their quotient is the double nearest to the decimal, as the literal is. 0.125 becomes 12.5,
  // then 12 or 13, then 0.12 or 0.13.
  for (const DigitsCase& c : cases) {
    EXPECT_EQ(RoundHalfToEven(c.value, c.digits), c.toEven) << c.value << " @" << c.digits;
    EXPECT_EQ(RoundHalfAwayFromZero(c.value, c.digits), c.awayFromZero) << c.value << " @" << c.digits;
  }
  // Digits beyond what a double holds are clamped instead of reading past the table.
  EXPECT_EQ(RoundHalfToEven(0.5, -3), 0.0);
  // 40 becomes 15, and 1.25 × 10^15 is already whole, so the value survives.
  EXPECT_EQ(RoundHalfToEven(1.25, 40), 1.25);
}

TEST(RoundingTest, ToInt64SaturatesAndMapsNaNToZero) {
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(RoundHalfToEvenToInt64(12.5), 12);
  EXPECT_EQ(RoundHalfAwayFromZeroToInt64(12.5), 13);
  EXPECT_EQ(RoundHalfAwayFromZeroToInt64(-12.5), -13);
  // This is 2^63, one more than the largest int64.
  EXPECT_EQ(RoundHalfToEvenToInt64(9223372036854775808.0), max);
  EXPECT_EQ(RoundHalfToEvenToInt64(1e300), max);
  // -2^63 is exactly the smallest int64, so it converts without being clamped.
  EXPECT_EQ(RoundHalfToEvenToInt64(-9223372036854775808.0), min);
  EXPECT_EQ(RoundHalfAwayFromZeroToInt64(-1e300), min);
  EXPECT_EQ(RoundHalfToEvenToInt64(std::numeric_limits<double>::infinity()), max);
  EXPECT_EQ(RoundHalfToEvenToInt64(std::nan("")), 0);
  // The largest double below 2^63 converts exactly.
  EXPECT_EQ(RoundHalfToEvenToInt64(9223372036854774784.0), 9223372036854774784);
}

TEST(SaturatingMathTest, StopsAtTheEndsOfTheRange) {
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(SaturatingAdd(max, 1), max);
  EXPECT_EQ(SaturatingAdd(min, -1), min);
  // Operands of opposite sign cannot overflow in an addition; the exact sum is -1.
  EXPECT_EQ(SaturatingAdd(max, min), -1);
  EXPECT_EQ(SaturatingAdd(1700000000, 86400), 1700086400);
  EXPECT_EQ(SaturatingSub(min, 1), min);
  EXPECT_EQ(SaturatingSub(max, -1), max);
  // The true result is 2^63, one too many, so it sticks to the maximum.
  EXPECT_EQ(SaturatingSub(0, min), max);
  // Here the result is 2^63 - 1, which is the maximum without any overflow.
  EXPECT_EQ(SaturatingSub(-1, min), max);
  EXPECT_EQ(SaturatingSub(5, 7), -2);
  EXPECT_EQ(SaturatingMul(max, 2), max);
  // On overflow the signs of the operands choose the end: different signs give the minimum, equal
  // signs, as in min × -1, the maximum.
  EXPECT_EQ(SaturatingMul(max, -2), min);
  EXPECT_EQ(SaturatingMul(min, -1), max);
  EXPECT_EQ(SaturatingMul(-3, 4), -12);
  EXPECT_EQ(SaturatingMul(min, 1), min);
  // Holds the function to being usable at compile time.
  static_assert(SaturatingAdd(max, max) == max);
}

TEST(SaturatingMathTest, ClampToInt64TruncatesTowardZero) {
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(ClampToInt64(2.9), 2);
  EXPECT_EQ(ClampToInt64(-2.9), -2);
  EXPECT_EQ(ClampToInt64(9223372036854775808.0), max);
  EXPECT_EQ(ClampToInt64(-9223372036854775808.0), min);
  // Below -2^63 by a wide margin, so this one does take the clamping branch.
  EXPECT_EQ(ClampToInt64(-1e19), min);
  EXPECT_EQ(ClampToInt64(std::nan("")), 0);
  EXPECT_EQ(ClampToInt64(-std::numeric_limits<double>::infinity()), min);
}

}  // namespace
}  // namespace Engine
