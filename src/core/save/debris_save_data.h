#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One debris field on the world map.
struct DebrisFieldSaveData {
  int32_t Id = 0;
  int32_t Packed = -1;
  int64_t SpawnedAt = 0;
  int64_t ExpiresAt = 0;
  int32_t RemainingMetal = 0;
  int32_t RemainingIonex = 0;
  int32_t RemainingCrystal = 0;

  // Something left to salvage and not yet gone at `now`.
  bool IsLiveAt(int64_t now) const;

  bool operator==(const DebrisFieldSaveData&) const = default;
};

// The save's "Debris". Null fields are kept as read; the restore drops them.
struct DebrisSaveData {
  std::vector<std::optional<DebrisFieldSaveData>> Fields;
  // Ids are never reused.
  int32_t NextId = 1;

  bool operator==(const DebrisSaveData&) const = default;
};

// The debris store's fields at `now`, in order: valid ids and squares only, each id once,
// remainders from 0, at most one live field per square (a later one is dropped with a
// warning); empty and expired fields stay as they are. NextId lies past every kept id.
DebrisSaveData RestoredDebris(const DebrisSaveData& saved, int64_t now);

const Engine::Json::RecordFields<DebrisFieldSaveData>& JsonFields(Engine::Json::Tag<DebrisFieldSaveData>);
const Engine::Json::RecordFields<DebrisSaveData>& JsonFields(Engine::Json::Tag<DebrisSaveData>);

}  // namespace QuarnHalvane::Core
