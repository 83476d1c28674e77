#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The debris a battle leaves behind: what salvage may recover, and whether it is enough to open
// a field on the map. Every source of debris (hunts, assaults, rubble) hands the store this.
struct DebrisOutcome {
  int32_t Metal = 0;
  int32_t Ionex = 0;
  int32_t Crystal = 0;
  // Enough to leave a debris field on the map. Rubble sets it below the battles' threshold.
  bool MeetsSpawnThreshold = false;

  static DebrisOutcome None() { return {}; }
  // Widened, so that three large amounts cannot overflow.
  int64_t RecoverableTotal() const { return int64_t{Metal} + Ionex + Crystal; }
  // "Debris 400M/200I/150C = 750 (spawns)", or " (discarded)".
  std::string ToString() const;

  bool operator==(const DebrisOutcome&) const = default;
};

// As shared-world expeditions and their strategic battles carry it.
const Engine::Json::RecordFields<DebrisOutcome>& JsonFields(Engine::Json::Tag<DebrisOutcome>);

}  // namespace QuarnHalvane::Core
