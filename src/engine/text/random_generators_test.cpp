/*
 * Pins three seeded generators to exact numbers, so a change in seeding, in the order of draws or
 * in the number of draws per call shows up as a failure. SubtractiveRandom is checked through its
 * output sequence, while DeterministicRandom also exposes State(), which lets the tests prove that
 * a call drew nothing by comparing it with an untouched twin. XorShift32 has no object: its
 * functions step a state that the caller owns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/deterministic_random.h"
#include "engine/text/subtractive_random.h"
#include "engine/text/xor_shift32.h"

namespace Engine {
namespace {

// Builds a fresh generator for each call, so two results can be compared without one run advancing
// the other.
std::vector<int32_t> Draws(int32_t seed, int count) {
  SubtractiveRandom random(seed);
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Next());
  return values;
}

TEST(SubtractiveRandomTest, MatchesTheClassicSeededSequences) {
  EXPECT_EQ(Draws(0, 5), (std::vector<int32_t>{1559595546, 1755192844, 1649316166, 1198642031, 442452829}));
  EXPECT_EQ(Draws(42, 5), (std::vector<int32_t>{1434747710, 302596119, 269548474, 1122627734, 361709742}));
  EXPECT_EQ(Draws(1, 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));
  // The seed's sign is dropped.
  EXPECT_EQ(Draws(-42, 5), Draws(42, 5));
  // A seed far above the generator's constant wraps in the seeding subtraction.
  EXPECT_EQ(Draws(INT32_MAX, 5), (std::vector<int32_t>{1559595546, 1755192844, 1649316172, 1198642031, 442452829}));
  // INT32_MIN has no positive counterpart in 32 bits, so seeding uses INT32_MAX in its place and
  // both seeds give one sequence.
  EXPECT_EQ(Draws(INT32_MIN, 5), Draws(INT32_MAX, 5));
}

TEST(SubtractiveRandomTest, BoundedDrawsScaleTheRawDraw) {
  SubtractiveRandom random(0);
  std::vector<int32_t> values;
  for (int i = 0; i < 5; ++i) values.push_back(random.Next(10));
  // Each value is the raw draw of seed 0 divided by 2147483647 and multiplied by 10, then
  // truncated: 1559595546 gives 7.26 and so 7, 442452829 gives 2.06 and so 2.
  EXPECT_EQ(values, (std::vector<int32_t>{7, 8, 7, 5, 2}));

  // The raw draws between the bounded calls show how far the sequence has moved: they must be the
  // second and third values of seed 0.
  SubtractiveRandom zero(0);
  EXPECT_EQ(zero.Next(0), 0);
  EXPECT_EQ(zero.Next(), 1755192844);  // Next(0) still drew
  EXPECT_EQ(zero.Next(-3), 0);
  EXPECT_EQ(zero.Next(), 1649316166);  // a refused bound did not
}

TEST(SubtractiveRandomTest, StaysInRangeOverALongRun) {
  SubtractiveRandom random(20250101);
  for (int i = 0; i < 20000; ++i) {
    int32_t value = random.Next();
    ASSERT_GE(value, 0);
    // INT32_MAX itself must not appear, since the scaled draw relies on a fraction strictly below
    // 1.
    ASSERT_LT(value, INT32_MAX);
    int32_t bounded = random.Next(3);
    ASSERT_GE(bounded, 0);
    ASSERT_LT(bounded, 3);
  }
}

TEST(DeterministicRandomTest, FollowsThePublishedSplitMix64Sequence) {
  DeterministicRandom zero(0);
  EXPECT_EQ(zero.NextUInt64(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(zero.NextUInt64(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(zero.NextUInt64(), 0x06C45D188009454Full);
  // -1 is sign-extended to all 64 bits, not 0xFFFFFFFF.
  DeterministicRandom minusOne(-1);
  EXPECT_EQ(minusOne.State(), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(minusOne.NextUInt64(), 0xE4D971771B652C20ull);
  DeterministicRandom five(5);
  EXPECT_EQ(five.NextUInt64(), 0x63033B0CA389C35Aull);
}

TEST(DeterministicRandomTest, BoundedDrawsAndTheirShortcuts) {
  DeterministicRandom random(12345);
  std::vector<int32_t> values;
  for (int i = 0; i < 8; ++i) values.push_back(random.NextInt(125));
  EXPECT_EQ(values, (std::vector<int32_t>{69, 97, 30, 75, 113, 21, 46, 68}));

  // Both start from one seed and b never draws, so equal states at the end prove that a did not
  // draw either.
  DeterministicRandom a(99);
  DeterministicRandom b(99);
  EXPECT_EQ(a.NextInt(1), 0);
  EXPECT_EQ(a.NextInt(0), 0);
  EXPECT_EQ(a.NextInt(-7), 0);
  EXPECT_EQ(a.NextInt(5, 5), 5);
  // The upper bound is exclusive, so 5 is the single possible result and needs no randomness.
  EXPECT_EQ(a.NextInt(5, 6), 5);
  // Reversed bounds give the lower argument back.
  EXPECT_EQ(a.NextInt(10, 3), 10);
  // The span of this range overflows 32 bits to a negative value.
  EXPECT_EQ(a.NextInt(-2000000000, 2000000000), -2000000000);
  EXPECT_EQ(a.State(), b.State());  // none of the above drew

  DeterministicRandom ranged(-42);
  std::vector<int32_t> offsets;
  for (int i = 0; i < 5; ++i) offsets.push_back(ranged.NextInt(-5, 5));
  EXPECT_EQ(offsets, (std::vector<int32_t>{-1, -5, 2, -3, 0}));
}

TEST(DeterministicRandomTest, ShuffleDrawsOncePerIndex) {
  DeterministicRandom random(7);
  std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  random.Shuffle(items);
  EXPECT_EQ(items, (std::vector<int>{8, 1, 5, 9, 0, 4, 3, 2, 6, 7}));

  // The reference makes just the draws that the shuffles are expected to make; lists of zero or
  // one item must leave the state alone.
  DeterministicRandom shuffled(3);
  DeterministicRandom reference(3);
  std::vector<std::string> none;
  std::vector<std::string> one{"a"};
  shuffled.Shuffle(none);
  shuffled.Shuffle(one);
  EXPECT_EQ(shuffled.State(), reference.State());
  std::vector<std::string> two{"a", "b"};
  shuffled.Shuffle(two);
  // Two items cost the same as one NextInt(2).
  reference.NextInt(2);
  EXPECT_EQ(shuffled.State(), reference.State());
}

TEST(DeterministicRandomTest, SameSeedSameDrawsForAnyMixOfCalls) {
  const auto draws = [](int32_t seed) {
    DeterministicRandom random(seed);
    std::vector<uint64_t> seen;
    // The list is not reset between rounds, so each shuffle starts from the previous order and a
    // single divergence carries on into later rounds.
    std::vector<int> items{1, 2, 3, 4, 5, 6};
    for (int round = 0; round < 4; ++round) {
      seen.push_back(random.NextUInt64());
      seen.push_back(static_cast<uint64_t>(random.NextInt(3)));
      seen.push_back(static_cast<uint64_t>(random.NextInt(-100, 100)));
      random.Shuffle(items);
      seen.insert(seen.end(), items.begin(), items.end());
    }
    return seen;
  };
  EXPECT_EQ(draws(2026), draws(2026));
  EXPECT_NE(draws(2026), draws(2027));
}

TEST(XorShift32Test, StepsAndPicks) {
  uint32_t state = 1;
  EXPECT_EQ(XorShift32::Next(state), 270369u);
  // Next returns the new state and also stores it through the reference.
  EXPECT_EQ(state, 270369u);
  EXPECT_EQ(XorShift32::Next(state), 67634689u);
  EXPECT_EQ(XorShift32::Next(state), 2647435461u);
  uint32_t picked = 1;
  EXPECT_EQ(XorShift32::Pick(picked, 100), 270369u % 100);
  // A bound of 0 skips the modulo and gives the raw second step, so there is no division by zero.
  EXPECT_EQ(XorShift32::Pick(picked, 0), 67634689u);
  // Evaluated at compile time, so Next must stay constexpr.
  static_assert([] {
    uint32_t s = 1;
    return XorShift32::Next(s);
  }() == 270369u);
}

}  // namespace
}  // namespace Engine
