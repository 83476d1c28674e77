#pragma once

#include <cstdint>
#include <optional>

#include "core/save/crate_snapshot_179.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A quest or chest reward. Copies own their crate snapshot, so a later catalogue change never
// reaches a reward already frozen.
struct QuestReward {
  int64_t Metal = 0;
  int64_t Ionex = 0;
  // One general speed-up item of that many minutes; 0 for none.
  int32_t SpeedupMinutes = 0;
  int32_t FluxTubes = 0;
  int32_t Velix = 0;
  std::optional<CrateSnapshot179> Crate;

  bool operator==(const QuestReward&) const = default;
};

const Engine::Json::RecordFields<QuestReward>& JsonFields(Engine::Json::Tag<QuestReward>);

}  // namespace QuarnHalvane::Core
