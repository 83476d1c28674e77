#pragma once

#include <cstdint>
#include <optional>

#include "core/save/crate_snapshot_179.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// An unopened quest resource pack of the quest journal: one crate.
struct QuestResourcePack {
  int64_t Metal = 0;
  int64_t Ionex = 0;
  // The crate the pack was made from; none for older packs.
  std::optional<CrateSnapshot179> Crate;

  bool operator==(const QuestResourcePack&) const = default;
};

const Engine::Json::RecordFields<QuestResourcePack>& JsonFields(Engine::Json::Tag<QuestResourcePack>);

}  // namespace QuarnHalvane::Core
