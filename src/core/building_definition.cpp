#include "core/building_definition.h"

#include <algorithm>

#include "core/blank_text.h"

namespace QuarnHalvane::Core {
namespace {

template <typename T>
const T* LevelOf(const std::vector<T>& table, int32_t level) {
  if (level < 1 || level > static_cast<int32_t>(table.size())) return nullptr;
  return &table[static_cast<size_t>(level - 1)];
}

}  // namespace

const BuildingLevelData* BuildingDefinition::GetLevel(int32_t level) const { return LevelOf(levels, level); }

const SubUnitLevelData* BuildingDefinition::GetSubUnitLevel(int32_t level) const {
  return LevelOf(subUnitLevels, level);
}

int32_t BuildingDefinition::GetMaxInstances(int32_t commandCenterLevel) const {
  // The highest unlock at or below the level wins; on equal levels the first authored one.
  const InstanceUnlock* best = nullptr;
  for (const InstanceUnlock& unlock : instanceUnlocks) {
    if (unlock.commandCenterLevel > commandCenterLevel) continue;
    if (best == nullptr || unlock.commandCenterLevel > best->commandCenterLevel) best = &unlock;
  }
  return best != nullptr ? best->maxInstances : baseMaxInstances;
}

int32_t BuildingDefinition::GetMaxSubUnits(int32_t buildingLevel) const {
  if (!usesSubUnits) return 0;
  const SubUnitUnlock* best = nullptr;
  for (const SubUnitUnlock& unlock : subUnitUnlocks) {
    if (unlock.buildingLevel > buildingLevel) continue;
    if (best == nullptr || unlock.buildingLevel > best->buildingLevel) best = &unlock;
  }
  return best != nullptr ? best->maxSubUnits : 0;
}

const std::string& BuildingDefinition::GetSpriteForLevel(int32_t level) const {
  const SpriteTier* best = nullptr;
  for (const SpriteTier& tier : spriteTiers) {
    if (tier.minLevel > level || tier.sprite.empty()) continue;
    if (best == nullptr || tier.minLevel > best->minLevel) best = &tier;
  }
  return best != nullptr ? best->sprite : defaultSprite;
}

const std::string& BuildingDefinition::GetVisualForLevel(int32_t level) const {
  // Unlike sprites, the last matching tier in authored order wins, whatever its level.
  const std::string* result = &visualPrefab;
  for (const VisualTier& tier : visualTiers) {
    if (tier.minLevel <= level && !tier.prefab.empty()) result = &tier.prefab;
  }
  return *result;
}

GridCell BuildingDefinition::Footprint() const { return {std::max(1, footprint.x), std::max(1, footprint.y)}; }

GridCell BuildingDefinition::GetFixedSlot(int32_t index) const {
  if (index < 0 || index >= FixedSlotCount()) return {};
  return fixedSlots[static_cast<size_t>(index)];
}

void BuildingDefinition::CollectCells(GridCell origin, GridCell footprint, std::vector<GridCell>* into) {
  if (into == nullptr) return;
  const int32_t width = std::max(1, footprint.x);
  const int32_t height = std::max(1, footprint.y);
  for (int32_t dx = 0; dx < width; ++dx)
    for (int32_t dy = 0; dy < height; ++dy) into->push_back({origin.x + dx, origin.y + dy});
}

std::string_view BuildingDefinition::SubUnitLabel() const {
  return IsBlank(subUnitLabel) ? DefaultSubUnitLabel : std::string_view(subUnitLabel);
}

void BuildingDefinition::ApplyAuthoringRules(std::string_view assetName) {
  if (IsBlank(id)) id = std::string(assetName);
  unlockCommandCenterLevel = std::max(1, unlockCommandCenterLevel);
  baseMaxInstances = std::max(1, baseMaxInstances);
}

}  // namespace QuarnHalvane::Core
