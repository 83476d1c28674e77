#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid_cell.h"
#include "core/resource_amount.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

struct BuildingDefinition;

// Grouping of building kinds on screens.
enum class BuildingCategory : int32_t {
  Central = 0,
  Resource = 1,
  Energy = 2,
  Processing = 3,
  Logistics = 4,
  Military = 5,
  Support = 6,
};

// The kind of ground a building kind is meant for.
enum class BuildingSlotType : int32_t {
  Central = 0,
  Resource = 1,
  Energy = 2,
  Industrial = 3,
  Military = 4,
  Support = 5,
  Generic = 6,
};

// Both are written and read by name in data files.
const Engine::Json::EnumNames<BuildingCategory>& JsonEnumNames(Engine::Json::Tag<BuildingCategory>);
const Engine::Json::EnumNames<BuildingSlotType>& JsonEnumNames(Engine::Json::Tag<BuildingSlotType>);

// Another building kind that must stand at a level before this kind can be built.
struct BuildingPrerequisite {
  const BuildingDefinition* building = nullptr;
  int32_t requiredLevel = 0;

  int32_t RequiredLevel() const { return requiredLevel < 1 ? 1 : requiredLevel; }
  bool IsValid() const { return building != nullptr; }
};

// How many buildings of a kind a colony may own from a Command Centre level on.
struct InstanceUnlock {
  int32_t commandCenterLevel = 0;
  int32_t maxInstances = 0;
};

// How many sub-units a building may hold from one of its levels on.
struct SubUnitUnlock {
  int32_t buildingLevel = 0;
  int32_t maxSubUnits = 0;
};

// Pictures and models are paths of art assets; empty means none.
struct SpriteTier {
  int32_t minLevel = 0;
  std::string sprite;
};

struct VisualTier {
  int32_t minLevel = 0;
  std::string prefab;
};

// One level of a building kind: the building at level n and the job that raises it to n
// (level 1 holds the cost and time of the first construction).
struct BuildingLevelData {
  std::vector<ResourceAmount> upgradeCost;
  int64_t constructionTimeSeconds = 60;
  int32_t requiredCommandCenterLevel = 0;
  std::vector<ResourceAmount> productionPerHour;
  std::vector<ResourceAmount> consumptionPerHour;
  std::vector<ResourceAmount> storageBonus;
  float energyConsumption = 0.0f;
  float energyOutput = 0.0f;
  std::vector<ResourceAmount> energyFuelPerHour;
  float subUnitEfficiencyBonus = 0.0f;
  int32_t mightValue = 0;
  int32_t populationCapacity = 0;
  float populationGrowthPerHour = 0.0f;
  // 1 or less means the level has no overdrive.
  float overdriveMultiplier = 0.0f;
  int64_t overdriveDurationSeconds = 28'800;
  std::vector<ResourceAmount> overdriveActivationCost;

  bool HasOverdrive() const { return overdriveMultiplier > 1.0f; }
  float SubUnitMultiplier() const { return 1.0f + (subUnitEfficiencyBonus > 0.0f ? subUnitEfficiencyBonus : 0.0f); }
};

// One level of a sub-unit (a well, a production area): the job that reaches level n and the
// yield at level n.
struct SubUnitLevelData {
  std::vector<ResourceAmount> upgradeCost;
  int64_t constructionTimeSeconds = 30;
  std::vector<ResourceAmount> productionPerHour;
  float energyConsumption = 0.0f;
};

// A building kind. Owned by the GameDatabase, immutable after loading, compared by identity.
// Levels are 1-based everywhere: element k of a level table is level k + 1.
struct BuildingDefinition {
  static constexpr std::string_view DefaultSubUnitLabel = "Unit";

  std::string id;
  std::string displayName;
  std::string description;
  BuildingCategory category = BuildingCategory::Resource;
  BuildingSlotType slotType = BuildingSlotType::Generic;
  // Command Centre level needed before the first one can be built.
  int32_t unlockCommandCenterLevel = 1;
  std::vector<BuildingPrerequisite> prerequisites;
  // Instance limit when no instance unlock applies.
  int32_t baseMaxInstances = 1;
  std::vector<InstanceUnlock> instanceUnlocks;
  // False: the kind cannot be constructed in this release.
  bool enabledInCurrentPhase = true;
  std::string icon;
  std::string defaultSprite;
  std::vector<SpriteTier> spriteTiers;
  GridCell footprint{2, 2};
  // Placed on the colony grid at an authored slot.
  bool showOnMap = true;
  // Footprint origin cells, in order of use.
  std::vector<GridCell> fixedSlots;
  std::string visualPrefab;
  std::vector<VisualTier> visualTiers;
  bool usesSubUnits = false;
  std::string subUnitLabel{DefaultSubUnitLabel};
  std::vector<SubUnitUnlock> subUnitUnlocks;
  std::vector<SubUnitLevelData> subUnitLevels;
  std::vector<BuildingLevelData> levels;

  // Level tables; none (nullptr) for a level outside 1..MaxLevel.
  const BuildingLevelData* GetLevel(int32_t level) const;
  bool HasLevel(int32_t level) const { return level >= 1 && level <= MaxLevel(); }
  int32_t MaxLevel() const { return static_cast<int32_t>(levels.size()); }
  const SubUnitLevelData* GetSubUnitLevel(int32_t level) const;
  int32_t MaxSubUnitLevel() const { return static_cast<int32_t>(subUnitLevels.size()); }

  // How many of this kind a colony may own at a Command Centre level.
  int32_t GetMaxInstances(int32_t commandCenterLevel) const;
  // How many sub-units a building of this kind may hold at its level.
  int32_t GetMaxSubUnits(int32_t buildingLevel) const;

  // Art for a level; empty for none.
  const std::string& GetSpriteForLevel(int32_t level) const;
  bool HasSprite() const { return !GetSpriteForLevel(1).empty(); }
  const std::string& GetVisualForLevel(int32_t level) const;

  // Placement on the colony grid.
  GridCell Footprint() const;
  const std::vector<GridCell>& FixedSlots() const { return fixedSlots; }
  int32_t FixedSlotCount() const { return static_cast<int32_t>(fixedSlots.size()); }
  bool HasFixedSlots() const { return !fixedSlots.empty(); }
  // The slot at index, or (0, 0) outside the array.
  GridCell GetFixedSlot(int32_t index) const;
  // Appends every cell a footprint placed at origin covers, column by column; nothing without a list.
  static void CollectCells(GridCell origin, GridCell footprint, std::vector<GridCell>* into);

  // Names; each falls back when the authored text is missing.
  const std::string& DisplayName() const { return displayName.empty() ? id : displayName; }
  std::string_view SubUnitLabel() const;

  // The rules every shipped definition satisfies: a blank id takes the asset's name and the
  // unlock level and base instance limit are at least 1.
  void ApplyAuthoringRules(std::string_view assetName);
};

// Read from the data files; the loader resolves the members that name other definitions.
const Engine::Json::RecordFields<InstanceUnlock>& JsonFields(Engine::Json::Tag<InstanceUnlock>);
const Engine::Json::RecordFields<SubUnitUnlock>& JsonFields(Engine::Json::Tag<SubUnitUnlock>);
const Engine::Json::RecordFields<SpriteTier>& JsonFields(Engine::Json::Tag<SpriteTier>);
const Engine::Json::RecordFields<VisualTier>& JsonFields(Engine::Json::Tag<VisualTier>);
const Engine::Json::RecordFields<BuildingLevelData>& JsonFields(Engine::Json::Tag<BuildingLevelData>);
const Engine::Json::RecordFields<SubUnitLevelData>& JsonFields(Engine::Json::Tag<SubUnitLevelData>);
const Engine::Json::RecordFields<BuildingDefinition>& JsonFields(Engine::Json::Tag<BuildingDefinition>);

}  // namespace QuarnHalvane::Core
