/*
 * Keeps the three remaining amounts of a field between 0 and the int maximum, whichever way they
 * change. Construction clamps them, and both adding and taking go through one saturating sum.
 */
#include "fleets/debris_field.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Fleets {

namespace {

// Adds in 64 bits so the sum itself cannot overflow, then clamps. The upper bound serves Merge;
// the lower one serves Take, where 5 + -8 gives 0.
int32_t SaturatingSum(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

DebrisField::DebrisField(int32_t id, Core::WorldCoordinate coordinate, int64_t spawnedAt, int64_t expiresAt,
                         int32_t metal, int32_t ionex, int32_t crystal)
    : id(id),
      coordinate(coordinate),
      spawnedAt(spawnedAt),
      expiresAt(expiresAt),
      remainingMetal(Clamp(metal)),
      remainingIonex(Clamp(ionex)),
      remainingCrystal(Clamp(crystal)) {}

// The saturating add keeps a very late opening from wrapping to an expiry in the past. Opened at
// 1800000000, a field expires at 1800007200.
DebrisField::DebrisField(int32_t id, Core::WorldCoordinate coordinate, int64_t spawnedAt,
                         const Core::DebrisOutcome& outcome)
    : DebrisField(id, coordinate, spawnedAt, Engine::SaturatingAdd(spawnedAt, LifetimeSeconds), outcome.Metal,
                  outcome.Ionex, outcome.Crystal) {}

void DebrisField::Merge(const Core::DebrisOutcome& outcome) {
  remainingMetal = SaturatingSum(remainingMetal, Clamp(outcome.Metal));
  remainingIonex = SaturatingSum(remainingIonex, Clamp(outcome.Ionex));
  remainingCrystal = SaturatingSum(remainingCrystal, Clamp(outcome.Crystal));
}

// Clamping before the negation makes a negative request take nothing instead of adding, and keeps
// the lowest int, which has no positive counterpart, from being negated.
void DebrisField::Take(int32_t metal, int32_t ionex, int32_t crystal) {
  remainingMetal = SaturatingSum(remainingMetal, -Clamp(metal));
  remainingIonex = SaturatingSum(remainingIonex, -Clamp(ionex));
  remainingCrystal = SaturatingSum(remainingCrystal, -Clamp(crystal));
}

std::string DebrisField::ToString() const {
  return fmt::format("Debris #{0} {1} {2}M/{3}I/", id, coordinate.ToString(), remainingMetal, remainingIonex) +
         fmt::format("{0}C expires {1}", remainingCrystal, expiresAt);
}

}  // namespace QuarnHalvane::Fleets
