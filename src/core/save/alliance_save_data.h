#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Numbers of the alliance records' plain-number members, judged by the restore rules.
enum class AllianceRank : int32_t { None = 0, R1 = 1, R2 = 2, R3 = 3, R4 = 4, R5 = 5 };
enum class TerritoryStructureState : int32_t { UnderConstruction = 0, Active = 1 };

// A headquarters (first) or tower of alliance territory. No equality: the shared unit entry
// has none, so tests compare written texts.
struct TerritoryStructureSaveData {
  int32_t SectorColumn = 0;
  int32_t SectorRow = 0;
  bool IsHeadquarters = false;
  double PointsAccrued = 0;
  // Recomputed from the supporting units on restore.
  double SupportTonnage = 0;
  int64_t PlacedAt = 0;
  int64_t LastWorkedAt = 0;
  int32_t State = 0;  // TerritoryStructureState
  std::vector<FleetUnitEntry> SupportUnits;
};

struct AllianceTerritorySaveData {
  std::optional<std::string> AllianceId;
  int32_t TowerLimit = 2;
  std::vector<TerritoryStructureSaveData> Structures;
};

struct AllianceResearchSaveData {
  static constexpr int32_t MaxLevel = 4;

  int32_t Level = 0;
  int32_t ActiveLevel = 0;  // 0 when nothing is researched
  int64_t CompletesAt = 0;

  bool operator==(const AllianceResearchSaveData&) const = default;
};

// The save's "Alliance".
struct AllianceSaveData {
  std::optional<std::string> LocalDisplayName;
  std::optional<std::string> AllianceId;
  int32_t Rank = 0;  // AllianceRank
  int64_t SettledTo = 0;
  std::vector<AllianceTerritorySaveData> Territories;
  std::optional<AllianceResearchSaveData> Research;
};

// A unit's tonnage by id; none for a unit the game data lacks.
using UnitTonnageLookup = std::function<std::optional<double>(std::string_view unitId)>;

// The alliance model to rebuild: membership only with an id and a defined rank other than
// None (an undefined rank is logged); territories with an owner id; structure states outside
// the enumeration logged and taken as under construction; support tonnage summed from the
// supporting units (healthy and damaged); research level within 0 to 4 and an active level
// only when it is the next one. The own alliance's tower limit stays with its owner.
AllianceSaveData RestoredAlliance(const AllianceSaveData& saved, const UnitTonnageLookup& tonnageOf);

const Engine::Json::RecordFields<TerritoryStructureSaveData>& JsonFields(Engine::Json::Tag<TerritoryStructureSaveData>);
const Engine::Json::RecordFields<AllianceTerritorySaveData>& JsonFields(Engine::Json::Tag<AllianceTerritorySaveData>);
const Engine::Json::RecordFields<AllianceResearchSaveData>& JsonFields(Engine::Json::Tag<AllianceResearchSaveData>);
const Engine::Json::RecordFields<AllianceSaveData>& JsonFields(Engine::Json::Tag<AllianceSaveData>);

}  // namespace QuarnHalvane::Core
