/*
 * Answers questions about a building type from its authored tables: level data, instance and
 * sub-unit limits, pictures and map cells. Level tables are indexed directly, while unlocks and
 * sprite tiers go through one search for the highest threshold reached. Blank or too small
 * authored values are replaced either on reading, as for the footprint and label, or in place by
 * ApplyAuthoringRules. The Json functions at the end bind the same members to the keys of the data
 * files.
 */
#include "core/building_definition.h"

#include <algorithm>

#include "core/blank_text.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

// Levels count from 1, so level 1 is index 0. With five entries, levels 0 and 6 both give null.
// The pointer refers into the vector and does not survive a change to it.
template <typename T>
const T* LevelOf(const std::vector<T>& table, int32_t level) {
  if (level < 1 || level > static_cast<int32_t>(table.size())) return nullptr;
  return &table[static_cast<size_t>(level - 1)];
}

// The entry with the highest threshold at or below the level among those accepted; on equal
// thresholds the first in authored order. Null when none applies.
template <typename Entry, typename Accept>
const Entry* HighestReached(const std::vector<Entry>& entries, int32_t level, int32_t Entry::*threshold,
                            Accept accept) {
  // The entries need no sorting. With thresholds 10, 1 and 5 at level 7, 10 is skipped, 1 is taken
  // and then 5 replaces it. The strict comparison below is what keeps the first of two equal
  // thresholds.
  const Entry* best = nullptr;
  for (const Entry& entry : entries) {
    if (entry.*threshold > level || !accept(entry)) continue;
    if (best == nullptr || entry.*threshold > best->*threshold) best = &entry;
  }
  return best;
}

}  // namespace

// The table is built on the first call and then returned by reference, as in the other Json
// functions here. The strings are the spelling used in data, so changing one breaks existing
// files, while renaming an enumerator does not.
const Engine::Json::EnumNames<BuildingCategory>& JsonEnumNames(Engine::Json::Tag<BuildingCategory>) {
  static const Engine::Json::EnumNames<BuildingCategory> names{
      {BuildingCategory::Central, "Central"},     {BuildingCategory::Resource, "Resource"},
      {BuildingCategory::Energy, "Energy"},       {BuildingCategory::Processing, "Processing"},
      {BuildingCategory::Logistics, "Logistics"}, {BuildingCategory::Military, "Military"},
      {BuildingCategory::Support, "Support"},
  };
  return names;
}

const Engine::Json::EnumNames<BuildingSlotType>& JsonEnumNames(Engine::Json::Tag<BuildingSlotType>) {
  static const Engine::Json::EnumNames<BuildingSlotType> names{
      {BuildingSlotType::Central, "Central"},   {BuildingSlotType::Resource, "Resource"},
      {BuildingSlotType::Energy, "Energy"},     {BuildingSlotType::Industrial, "Industrial"},
      {BuildingSlotType::Military, "Military"}, {BuildingSlotType::Support, "Support"},
      {BuildingSlotType::Generic, "Generic"},
  };
  return names;
}

const BuildingLevelData* BuildingDefinition::GetLevel(int32_t level) const { return LevelOf(levels, level); }

const SubUnitLevelData* BuildingDefinition::GetSubUnitLevel(int32_t level) const {
  return LevelOf(subUnitLevels, level);
}

// A reached unlock replaces the base limit and is not added to it. With a base of 1 and unlocks of
// 2 at level 3 and 4 at level 6, level 2 allows 1, level 5 allows 2 and level 6 allows 4.
int32_t BuildingDefinition::GetMaxInstances(int32_t commandCenterLevel) const {
  const InstanceUnlock* unlock = HighestReached(instanceUnlocks, commandCenterLevel,
                                                &InstanceUnlock::commandCenterLevel, [](auto&) { return true; });
  return unlock != nullptr ? unlock->maxInstances : baseMaxInstances;
}

// There is no base limit here: until the first unlock is reached the answer is 0, and a building
// that does not use sub-units ignores its unlock list.
int32_t BuildingDefinition::GetMaxSubUnits(int32_t buildingLevel) const {
  if (!usesSubUnits) return 0;
  const SubUnitUnlock* unlock =
      HighestReached(subUnitUnlocks, buildingLevel, &SubUnitUnlock::buildingLevel, [](auto&) { return true; });
  return unlock != nullptr ? unlock->maxSubUnits : 0;
}

// Tiers without a sprite are passed over, so a gap in the art shows the next lower tier's picture
// and not an empty one. The reference points into this definition and lives only as long as it
// stays unchanged.
const std::string& BuildingDefinition::GetSpriteForLevel(int32_t level) const {
  const SpriteTier* tier = HighestReached(spriteTiers, level, &SpriteTier::minLevel,
                                          [](const SpriteTier& candidate) { return !candidate.sprite.empty(); });
  return tier != nullptr ? tier->sprite : defaultSprite;
}

const std::string& BuildingDefinition::GetVisualForLevel(int32_t level) const {
  // Unlike sprites, the last matching tier in authored order wins, whatever its level.
  const std::string* result = &visualPrefab;
  // Order matters: with tiers for level 5 and then level 1, level 6 gets the level 1 prefab. Tiers
  // should therefore be authored in ascending order if the highest is meant to show.
  for (const VisualTier& tier : visualTiers) {
    if (tier.minLevel <= level && !tier.prefab.empty()) result = &tier.prefab;
  }
  return *result;
}

// A zero or negative side counts as one cell; the stored footprint is left as authored.
GridCell BuildingDefinition::Footprint() const { return {std::max(1, footprint.x), std::max(1, footprint.y)}; }

// An index out of range gives a default cell, which cannot be told from a slot authored with the
// same values. Compare with FixedSlotCount first where that matters.
GridCell BuildingDefinition::GetFixedSlot(int32_t index) const {
  if (index < 0 || index >= FixedSlotCount()) return {};
  return fixedSlots[static_cast<size_t>(index)];
}

// Appends without clearing, so one list can gather the cells of several buildings. The sides are
// clamped again because callers may pass a raw footprint. Origin (2, 3) with footprint (2, 2) adds
// (2, 3), (2, 4), (3, 3), (3, 4).
void BuildingDefinition::CollectCells(GridCell origin, GridCell footprint, std::vector<GridCell>* into) {
  if (into == nullptr) return;
  const int32_t width = std::max(1, footprint.x);
  const int32_t height = std::max(1, footprint.y);
  for (int32_t dx = 0; dx < width; ++dx)
    for (int32_t dy = 0; dy < height; ++dy) into->push_back({origin.x + dx, origin.y + dy});
}

// The view refers either to the constant or to this object's own string, so it must not outlive
// the definition. A label of only white space counts as missing.
std::string_view BuildingDefinition::SubUnitLabel() const {
  return IsBlank(subUnitLabel) ? DefaultSubUnitLabel : std::string_view(subUnitLabel);
}

// Only a blank id takes the asset name; an authored one is kept. Applying the rules again with the
// same name changes nothing more.
void BuildingDefinition::ApplyAuthoringRules(std::string_view assetName) {
  if (IsBlank(id)) id = std::string(assetName);
  unlockCommandCenterLevel = std::max(1, unlockCommandCenterLevel);
  baseMaxInstances = std::max(1, baseMaxInstances);
}

// Keys are spelled out separately from the members, so a member can be renamed without touching
// the data files.
const Engine::Json::RecordFields<InstanceUnlock>& JsonFields(Engine::Json::Tag<InstanceUnlock>) {
  static const auto fields = Engine::Json::RecordFields<InstanceUnlock>()
                                 .Field("commandCenterLevel", &InstanceUnlock::commandCenterLevel)
                                 .Field("maxInstances", &InstanceUnlock::maxInstances);
  return fields;
}

const Engine::Json::RecordFields<SubUnitUnlock>& JsonFields(Engine::Json::Tag<SubUnitUnlock>) {
  static const auto fields = Engine::Json::RecordFields<SubUnitUnlock>()
                                 .Field("buildingLevel", &SubUnitUnlock::buildingLevel)
                                 .Field("maxSubUnits", &SubUnitUnlock::maxSubUnits);
  return fields;
}

const Engine::Json::RecordFields<SpriteTier>& JsonFields(Engine::Json::Tag<SpriteTier>) {
  static const auto fields = Engine::Json::RecordFields<SpriteTier>()
                                 .Field("minLevel", &SpriteTier::minLevel)
                                 .Field("sprite", &SpriteTier::sprite);
  return fields;
}

const Engine::Json::RecordFields<VisualTier>& JsonFields(Engine::Json::Tag<VisualTier>) {
  static const auto fields = Engine::Json::RecordFields<VisualTier>()
                                 .Field("minLevel", &VisualTier::minLevel)
                                 .Field("prefab", &VisualTier::prefab);
  return fields;
}

const Engine::Json::RecordFields<BuildingLevelData>& JsonFields(Engine::Json::Tag<BuildingLevelData>) {
  using L = BuildingLevelData;
  static const auto fields = Engine::Json::RecordFields<L>()
                                 .Field("constructionTimeSeconds", &L::constructionTimeSeconds)
                                 .Field("requiredCommandCenterLevel", &L::requiredCommandCenterLevel)
                                 .Field("energyConsumption", &L::energyConsumption)
                                 .Field("energyOutput", &L::energyOutput)
                                 .Field("subUnitEfficiencyBonus", &L::subUnitEfficiencyBonus)
                                 .Field("mightValue", &L::mightValue)
                                 .Field("populationCapacity", &L::populationCapacity)
                                 .Field("populationGrowthPerHour", &L::populationGrowthPerHour)
                                 .Field("overdriveMultiplier", &L::overdriveMultiplier)
                                 .Field("overdriveDurationSeconds", &L::overdriveDurationSeconds);
  return fields;
}

const Engine::Json::RecordFields<SubUnitLevelData>& JsonFields(Engine::Json::Tag<SubUnitLevelData>) {
  static const auto fields = Engine::Json::RecordFields<SubUnitLevelData>()
                                 .Field("constructionTimeSeconds", &SubUnitLevelData::constructionTimeSeconds)
                                 .Field("energyConsumption", &SubUnitLevelData::energyConsumption);
  return fields;
}

// The category and slot type use the enum names above, and the unlock, tier and level lists hold
// the records described above. A new member stays out of the JSON until it is added to this chain.
const Engine::Json::RecordFields<BuildingDefinition>& JsonFields(Engine::Json::Tag<BuildingDefinition>) {
  using B = BuildingDefinition;
  static const auto fields = Engine::Json::RecordFields<B>()
                                 .Field("id", &B::id)
                                 .Field("displayName", &B::displayName)
                                 .Field("description", &B::description)
                                 .Field("category", &B::category)
                                 .Field("slotType", &B::slotType)
                                 .Field("unlockCommandCenterLevel", &B::unlockCommandCenterLevel)
                                 .Field("baseMaxInstances", &B::baseMaxInstances)
                                 .Field("instanceUnlocks", &B::instanceUnlocks)
                                 .Field("enabledInCurrentPhase", &B::enabledInCurrentPhase)
                                 .Field("icon", &B::icon)
                                 .Field("defaultSprite", &B::defaultSprite)
                                 .Field("spriteTiers", &B::spriteTiers)
                                 .Field("footprint", &B::footprint)
                                 .Field("showOnMap", &B::showOnMap)
                                 .Field("fixedSlots", &B::fixedSlots)
                                 .Field("visualPrefab", &B::visualPrefab)
                                 .Field("visualTiers", &B::visualTiers)
                                 .Field("usesSubUnits", &B::usesSubUnits)
                                 .Field("subUnitLabel", &B::subUnitLabel)
                                 .Field("subUnitUnlocks", &B::subUnitUnlocks)
                                 .Field("subUnitLevels", &B::subUnitLevels)
                                 .Field("levels", &B::levels);
  return fields;
}

}  // namespace QuarnHalvane::Core
