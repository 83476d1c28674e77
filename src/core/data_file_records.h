#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/resource_definition.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

// The data files' own records, read by the game database loader beside the definitions. The
// tables of the definitions hold their plain fields; members that name other definitions by id
// (resources of amounts, prerequisite buildings) are read into the reference records below from
// the same JSON and resolved once every definition exists.
namespace QuarnHalvane::Core::DataFiles {

struct AmountRecord {
  std::string resource;
  double amount = 0.0;
};

struct PrerequisiteRecord {
  std::string building;
  int32_t requiredLevel = 0;
};

struct LevelAmounts {
  std::vector<AmountRecord> upgradeCost;
  std::vector<AmountRecord> productionPerHour;
  std::vector<AmountRecord> consumptionPerHour;
  std::vector<AmountRecord> storageBonus;
  std::vector<AmountRecord> energyFuelPerHour;
  std::vector<AmountRecord> overdriveActivationCost;
};

struct SubUnitLevelAmounts {
  std::vector<AmountRecord> upgradeCost;
  std::vector<AmountRecord> productionPerHour;
};

struct BuildingReferences {
  std::vector<PrerequisiteRecord> prerequisites;
  std::vector<SubUnitLevelAmounts> subUnitLevels;
  std::vector<LevelAmounts> levels;
};

struct TierAmounts {
  std::vector<AmountRecord> cost;
};

struct UnitReferences {
  std::vector<TierAmounts> tiers;
};

// game_database.json.
struct DatabaseRecord {
  std::vector<std::unique_ptr<ResourceDefinition>> resources;
  std::string populationResource;
  std::vector<AmountRecord> startingResources;
  std::string commandCenter;
  std::string researchCenter;
  std::vector<std::string> buildings;
  std::vector<std::string> units;
  std::vector<std::string> captains;
  std::string worldMap;
  // The research catalogue's file id under catalogues/; empty for none.
  std::string researchCatalogue;
  std::string captainPresentation;
  std::string equipmentVisuals;
  std::string colonyHudTheme;
  std::vector<std::string> decorationSets;
};

// Captain abilities name their resource filter by id.
struct PassiveReferences {
  std::string resourceFilter;
};

struct CaptainReferences {
  std::vector<std::optional<PassiveReferences>> passives;
  std::vector<std::optional<PassiveReferences>> actives;
  std::optional<PassiveReferences> uniquePassive;
  std::optional<PassiveReferences> enlightenment;
};

// Files holding lists of entries: each element is read on its own, so one bad entry is
// skipped without losing the others.
struct PresentationFile {
  std::vector<Engine::Json::Value> entries;
};

struct EquipmentVisualsFile {
  std::vector<Engine::Json::Value> sets;
  Engine::Json::Value hud;
};

struct ArsenalHudFile {
  std::vector<Engine::Json::Value> sprites;
};

struct ColonyHudFile {
  std::vector<Engine::Json::Value> icons;
  std::vector<Engine::Json::Value> buildingTitles;
};

// Picture paths, read beside the records whose runtime fields hold the loaded pictures.
struct PortraitPath {
  std::string portrait;
};

struct SetPicturePaths {
  std::string helmet;
  std::string chest;
  std::string gloves;
  std::string boots;
  std::string blueprint;
};

struct SpritePath {
  std::string sprite;
};

struct DecorationPicturePaths {
  std::vector<std::string> sprites;
};

const Engine::Json::RecordFields<AmountRecord>& JsonFields(Engine::Json::Tag<AmountRecord>);
const Engine::Json::RecordFields<PrerequisiteRecord>& JsonFields(Engine::Json::Tag<PrerequisiteRecord>);
const Engine::Json::RecordFields<LevelAmounts>& JsonFields(Engine::Json::Tag<LevelAmounts>);
const Engine::Json::RecordFields<SubUnitLevelAmounts>& JsonFields(Engine::Json::Tag<SubUnitLevelAmounts>);
const Engine::Json::RecordFields<BuildingReferences>& JsonFields(Engine::Json::Tag<BuildingReferences>);
const Engine::Json::RecordFields<TierAmounts>& JsonFields(Engine::Json::Tag<TierAmounts>);
const Engine::Json::RecordFields<UnitReferences>& JsonFields(Engine::Json::Tag<UnitReferences>);
const Engine::Json::RecordFields<DatabaseRecord>& JsonFields(Engine::Json::Tag<DatabaseRecord>);
const Engine::Json::RecordFields<PassiveReferences>& JsonFields(Engine::Json::Tag<PassiveReferences>);
const Engine::Json::RecordFields<CaptainReferences>& JsonFields(Engine::Json::Tag<CaptainReferences>);
const Engine::Json::RecordFields<PresentationFile>& JsonFields(Engine::Json::Tag<PresentationFile>);
const Engine::Json::RecordFields<EquipmentVisualsFile>& JsonFields(Engine::Json::Tag<EquipmentVisualsFile>);
const Engine::Json::RecordFields<ArsenalHudFile>& JsonFields(Engine::Json::Tag<ArsenalHudFile>);
const Engine::Json::RecordFields<ColonyHudFile>& JsonFields(Engine::Json::Tag<ColonyHudFile>);
const Engine::Json::RecordFields<PortraitPath>& JsonFields(Engine::Json::Tag<PortraitPath>);
const Engine::Json::RecordFields<SetPicturePaths>& JsonFields(Engine::Json::Tag<SetPicturePaths>);
const Engine::Json::RecordFields<SpritePath>& JsonFields(Engine::Json::Tag<SpritePath>);
const Engine::Json::RecordFields<DecorationPicturePaths>& JsonFields(Engine::Json::Tag<DecorationPicturePaths>);

}  // namespace QuarnHalvane::Core::DataFiles
