#include "economy/buildings/building_instance.h"

#include <algorithm>
#include <limits>

#include "core/building_definition.h"
#include "core/save/building_save_data.h"
#include "economy/production/resource_totals.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Economy {

using Core::ConstructionState;
using Core::ResourceAmount;

BuildingInstance::BuildingInstance(std::string uniqueId, const Core::BuildingDefinition* definition,
                                   Core::GridCell slotPosition, int32_t level, ConstructionState state)
    : uniqueId(std::move(uniqueId)),
      definition(definition),
      level(std::max(0, level)),
      state(state),
      slotPosition(slotPosition) {
  if (this->uniqueId.empty()) {
    throw Engine::ArgumentError("uniqueId", "A building instance needs a stable unique id.",
                                Engine::ParamNameNote::Bare);
  }
  if (definition == nullptr) throw Engine::ArgumentNullError("definition");
}

const std::vector<ResourceAmount>& BuildingInstance::Nothing() {
  static const std::vector<ResourceAmount> nothing;
  return nothing;
}

const Core::BuildingLevelData* BuildingInstance::CurrentLevelData() const { return definition->GetLevel(level); }

const Core::BuildingLevelData* BuildingInstance::NextLevelData() const {
  if (level == std::numeric_limits<int32_t>::max()) return nullptr;
  return definition->GetLevel(level + 1);
}

bool BuildingInstance::IsMaxLevel() const { return level >= definition->MaxLevel(); }

const std::vector<ResourceAmount>& BuildingInstance::StorageBonus() const {
  const Core::BuildingLevelData* current = CurrentLevelData();
  return current != nullptr ? current->storageBonus : Nothing();
}

int32_t BuildingInstance::PopulationCapacity() const {
  const Core::BuildingLevelData* current = CurrentLevelData();
  return current != nullptr ? current->populationCapacity : 0;
}

float BuildingInstance::PopulationGrowthPerHour() const {
  const Core::BuildingLevelData* current = CurrentLevelData();
  return IsProducing() ? current->populationGrowthPerHour : 0.0f;
}

bool BuildingInstance::UsesSubUnits() const { return definition->usesSubUnits; }

int32_t BuildingInstance::MaxSubUnits() const { return definition->GetMaxSubUnits(level); }

bool BuildingInstance::CanHoldMoreSubUnits() const {
  return UsesSubUnits() && static_cast<int64_t>(subUnits.size()) < MaxSubUnits();
}

SubUnitInstance* BuildingInstance::GetSubUnit(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= subUnits.size()) return nullptr;
  return &subUnits[static_cast<size_t>(index)];
}

const SubUnitInstance* BuildingInstance::GetSubUnit(int32_t index) const {
  return const_cast<BuildingInstance*>(this)->GetSubUnit(index);
}

SubUnitInstance& BuildingInstance::AddSubUnit() {
  subUnits.emplace_back(static_cast<int32_t>(subUnits.size()), 0, ConstructionState::Idle);
  MarkDirty();
  return subUnits.back();
}

void BuildingInstance::ClearSubUnits() {
  subUnits.clear();
  MarkDirty();
}

bool BuildingInstance::IsConstructionComplete(const Core::GameClock& clock) const {
  return state != ConstructionState::Idle && constructionCountdown.IsComplete(clock);
}

void BuildingInstance::StartConstruction(const Core::Countdown& countdown) {
  constructionCountdown = countdown;
  state = ConstructionState::UnderConstruction;
  MarkDirty();
}

void BuildingInstance::StartUpgrade(const Core::Countdown& countdown) {
  constructionCountdown = countdown;
  state = ConstructionState::Upgrading;
  MarkDirty();
}

bool BuildingInstance::TryCompleteConstruction(const Core::GameClock& clock) {
  if (!IsConstructionComplete(clock)) return false;
  // One level per job; a level restored at the top of the range stays there.
  if (level < std::numeric_limits<int32_t>::max()) ++level;
  state = ConstructionState::Idle;
  constructionCountdown = Core::Countdown();
  MarkDirty();
  return true;
}

bool BuildingInstance::RescheduleJob(int64_t endTimestamp) {
  if (!IsBusy()) return false;
  constructionCountdown = Core::Countdown(constructionCountdown.StartTimestamp(), endTimestamp);
  MarkDirty();
  return true;
}

void BuildingInstance::RestoreState(ConstructionState newState, const Core::Countdown& countdown) {
  state = newState;
  constructionCountdown = countdown;
  MarkDirty();
}

void BuildingInstance::ApplyServerState(const Core::BuildingSaveData& row) {
  // A negative level from the server would break "never below 0"; it reads as not built.
  level = std::max(0, row.Level);
  slotPosition = row.SlotPosition;
  subUnits.clear();
  state = row.State;
  constructionCountdown = Core::Countdown(row.ConstructionStartTimestamp, row.ConstructionEndTimestamp);
  MarkDirty();
}

void BuildingInstance::MarkDirty() {
  ++revision;
  productionCacheValid = false;
  consumptionCacheValid = false;
}

std::string BuildingInstance::ToString() const {
  return definition->id + "#" + uniqueId + " L" + std::to_string(level) + " " + Core::ConstructionStateName(state);
}

float BuildingInstance::SubUnitMultiplier() const {
  const Core::BuildingLevelData* current = CurrentLevelData();
  return current != nullptr ? current->SubUnitMultiplier() : 1.0f;
}

const std::vector<ResourceAmount>& BuildingInstance::ProductionCache() const {
  if (productionCacheValid) return productionCache;
  const double multiplier = SubUnitMultiplier();
  // Merged per resource in order of first appearance; only finished, idle sub-units yield.
  ResourceTotals totals;
  for (const SubUnitInstance& subUnit : subUnits) {
    if (subUnit.Level() <= 0 || subUnit.State() != ConstructionState::Idle) continue;
    const Core::SubUnitLevelData* record = definition->GetSubUnitLevel(subUnit.Level());
    if (record == nullptr) continue;
    for (const ResourceAmount& amount : record->productionPerHour)
      totals.Add(amount.resource, amount.amount * multiplier);
  }
  productionCache = totals.Entries();
  productionCacheValid = true;
  return productionCache;
}

const std::vector<ResourceAmount>& BuildingInstance::ConsumptionCache() const {
  if (consumptionCacheValid) return consumptionCache;
  consumptionCache.clear();
  if (const Core::BuildingLevelData* current = CurrentLevelData()) {
    // Fuel burnt for energy is consumed like any other input.
    consumptionCache = current->consumptionPerHour;
    consumptionCache.insert(consumptionCache.end(), current->energyFuelPerHour.begin(),
                            current->energyFuelPerHour.end());
  }
  consumptionCacheValid = true;
  return consumptionCache;
}

const std::vector<ResourceAmount>& BuildingInstance::GetProductionPerHour() const {
  if (UsesSubUnits()) return IsBuilt() ? ProductionCache() : Nothing();
  return IsProducing() ? CurrentLevelData()->productionPerHour : Nothing();
}

const std::vector<ResourceAmount>& BuildingInstance::GetConsumptionPerHour() const {
  if (!IsProducing()) return Nothing();
  return ConsumptionCache();
}

float BuildingInstance::GetEnergyConsumption() const {
  const Core::BuildingLevelData* current = CurrentLevelData();
  if (current == nullptr) return 0.0f;
  if (!UsesSubUnits()) return IsProducing() ? current->energyConsumption : 0.0f;
  // Sub-unit kinds draw their base load in any state, plus every finished idle sub-unit.
  float total = current->energyConsumption;
  for (const SubUnitInstance& subUnit : subUnits) {
    if (!subUnit.IsBuilt() || subUnit.IsBusy()) continue;
    if (const Core::SubUnitLevelData* record = definition->GetSubUnitLevel(subUnit.Level()))
      total += record->energyConsumption;
  }
  return total;
}

float BuildingInstance::GetEnergyOutput() const { return IsProducing() ? CurrentLevelData()->energyOutput : 0.0f; }

EnergyCutOrder BuildingInstance::EnergyCut() const {
  return flexibleResource ? EnergyCutOrder::FlexibleResource : EnergyCutOrder::CriticalPassive;
}

std::vector<ResourceAmount> BuildingInstance::EnergyFuelPerHour() const {
  return IsProducing() ? CurrentLevelData()->energyFuelPerHour : Nothing();
}

std::string BuildingInstance::EnergyAllocationId() const { return flexibleResource ? definition->id : std::string(); }

std::vector<ResourceAmount> BuildingInstance::GetBufferBaseProductionPerHour() const {
  const Core::BuildingLevelData* current = CurrentLevelData();
  if (current == nullptr || !flexibleResource) return Nothing();
  if (!UsesSubUnits()) return current->productionPerHour;
  // One entry per sub-unit amount, not merged, whatever the sub-unit is doing.
  const double multiplier = current->SubUnitMultiplier();
  std::vector<ResourceAmount> base;
  for (const SubUnitInstance& subUnit : subUnits) {
    if (subUnit.Level() < 1) continue;
    const Core::SubUnitLevelData* record = definition->GetSubUnitLevel(subUnit.Level());
    if (record == nullptr) continue;
    for (const ResourceAmount& amount : record->productionPerHour)
      if (amount.IsValid()) base.push_back(amount.Scaled(multiplier));
  }
  return base;
}

}  // namespace QuarnHalvane::Economy
