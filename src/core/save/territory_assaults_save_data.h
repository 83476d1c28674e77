#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One assault on alliance territory under way.
struct TerritoryAssaultSaveData {
  int32_t SlotIndex = 0;
  int32_t SectorColumn = 0;
  int32_t SectorRow = 0;
  std::optional<std::string> TargetAllianceId;
  int64_t ArrivesAt = 0;

  bool operator==(const TerritoryAssaultSaveData&) const = default;
};

// The save's "Assaults".
struct TerritoryAssaultsSaveData {
  int64_t SettledTo = 0;
  std::vector<TerritoryAssaultSaveData> Pending;
  // Slots whose fleet stays at a structure it besieges; a load sends them home, since sieges are
  // not saved. Absent in older saves, and not written while empty.
  std::optional<std::vector<TerritoryAssaultSaveData>> Besieging;

  bool operator==(const TerritoryAssaultsSaveData&) const = default;
};

const Engine::Json::RecordFields<TerritoryAssaultSaveData>& JsonFields(Engine::Json::Tag<TerritoryAssaultSaveData>);
const Engine::Json::RecordFields<TerritoryAssaultsSaveData>& JsonFields(Engine::Json::Tag<TerritoryAssaultsSaveData>);

}  // namespace QuarnHalvane::Core
