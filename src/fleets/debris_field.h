#pragma once

#include <cstdint>
#include <string>

#include "core/debris_outcome.h"
#include "core/world_geometry.h"

namespace QuarnHalvane::Fleets {

// One field of wreckage on a map square, shrinking as salvage takes from it.
class DebrisField {
 public:
  static constexpr int64_t LifetimeSeconds = 7200;

  // Negative amounts are kept as 0.
  DebrisField(int32_t id, Core::WorldCoordinate coordinate, int64_t spawnedAt, int64_t expiresAt, int32_t metal,
              int32_t ionex, int32_t crystal);
  // Open for LifetimeSeconds from the opening.
  DebrisField(int32_t id, Core::WorldCoordinate coordinate, int64_t spawnedAt, const Core::DebrisOutcome& outcome);

  int32_t Id() const { return id; }
  const Core::WorldCoordinate& Coordinate() const { return coordinate; }
  int64_t SpawnedAt() const { return spawnedAt; }
  int64_t ExpiresAt() const { return expiresAt; }
  int32_t RemainingMetal() const { return remainingMetal; }
  int32_t RemainingIonex() const { return remainingIonex; }
  int32_t RemainingCrystal() const { return remainingCrystal; }
  void SetRemainingMetal(int32_t value) { remainingMetal = Clamp(value); }
  void SetRemainingIonex(int32_t value) { remainingIonex = Clamp(value); }
  void SetRemainingCrystal(int32_t value) { remainingCrystal = Clamp(value); }
  int64_t RemainingTotal() const { return int64_t{remainingMetal} + remainingIonex + remainingCrystal; }

  bool IsLive(int64_t now) const { return RemainingTotal() >= 1 && now < expiresAt; }
  // Amounts saturate at the int range instead of wrapping.
  void Merge(const Core::DebrisOutcome& outcome);
  // Never below 0.
  void Take(int32_t metal, int32_t ionex, int32_t crystal);
  static int32_t Clamp(int32_t value) { return value < 0 ? 0 : value; }

  // "Debris #3 (120, 845) 400M/200I/150C expires 1800007200".
  std::string ToString() const;

 private:
  int32_t id;
  Core::WorldCoordinate coordinate;
  int64_t spawnedAt;
  int64_t expiresAt;
  int32_t remainingMetal;
  int32_t remainingIonex;
  int32_t remainingCrystal;
};

}  // namespace QuarnHalvane::Fleets
