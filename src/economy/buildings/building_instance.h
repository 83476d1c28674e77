#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/grid_cell.h"
#include "core/resource_amount.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/production/production_source.h"

namespace QuarnHalvane::Core {
class GameClock;
struct BuildingDefinition;
struct BuildingLevelData;
struct BuildingSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

// One placed building: its kind, stable id, level, running job and, for kinds that use them,
// its sub-units. It is also a production source: production and the energy grid read its
// rates, which follow the current level until a job completes.
class BuildingInstance final : public IProductionSource, public IProductionBufferSource {
 public:
  // Throws Engine::ArgumentError for an empty unique id or a null definition. A level below 0
  // becomes 0; the countdown starts as (0, 0).
  BuildingInstance(std::string uniqueId, const Core::BuildingDefinition* definition, Core::GridCell slotPosition,
                   int32_t level, Core::ConstructionState state);
  BuildingInstance(const BuildingInstance&) = delete;
  BuildingInstance& operator=(const BuildingInstance&) = delete;

  // The shared empty amount list.
  static const std::vector<Core::ResourceAmount>& Nothing();

  const std::string& UniqueId() const { return uniqueId; }
  const Core::BuildingDefinition& Definition() const { return *definition; }
  int32_t Level() const { return level; }
  Core::ConstructionState State() const { return state; }
  const Core::Countdown& ConstructionCountdown() const { return constructionCountdown; }
  const std::vector<SubUnitInstance>& SubUnits() const { return subUnits; }

  // Footprint origin on the colony grid; ColonyGrid::OffMap for kinds not drawn on the map.
  Core::GridCell SlotPosition() const { return slotPosition; }
  void SetSlotPosition(Core::GridCell cell) { slotPosition = cell; }
  void MoveTo(Core::GridCell cell) { slotPosition = cell; }

  // Level records of the current and the next level; null when not authored.
  const Core::BuildingLevelData* CurrentLevelData() const;
  const Core::BuildingLevelData* NextLevelData() const;
  bool IsMaxLevel() const;
  bool IsBusy() const { return state != Core::ConstructionState::Idle; }
  // The current level is authored (level 1 or more).
  bool IsBuilt() const { return CurrentLevelData() != nullptr; }
  bool IsProducing() const { return IsBuilt() && state != Core::ConstructionState::UnderConstruction; }
  // The current level's bonus; an upgrading building keeps it, a building not built has none.
  const std::vector<Core::ResourceAmount>& StorageBonus() const;
  int32_t PopulationCapacity() const;
  float PopulationGrowthPerHour() const;

  // Sub-units.
  bool UsesSubUnits() const;
  int32_t MaxSubUnits() const;
  bool CanHoldMoreSubUnits() const;
  // Null for an index outside the list.
  SubUnitInstance* GetSubUnit(int32_t index);
  const SubUnitInstance* GetSubUnit(int32_t index) const;
  // Appends an unbuilt, idle sub-unit at the next index and returns it.
  SubUnitInstance& AddSubUnit();
  void ClearSubUnits();

  // Jobs.
  bool IsConstructionComplete(const Core::GameClock& clock) const;
  void StartConstruction(const Core::Countdown& countdown);
  void StartUpgrade(const Core::Countdown& countdown);
  // When the job is complete: level + 1, Idle, countdown (0, 0), and true; otherwise false.
  bool TryCompleteConstruction(const Core::GameClock& clock);
  // A speed-up or a change of build speed: the running job ends at `endTimestamp` (never before
  // its start), keeping its start and its state. False, and nothing changes, without a running job.
  bool RescheduleJob(int64_t endTimestamp);
  // Loading: the state and countdown as saved.
  void RestoreState(Core::ConstructionState newState, const Core::Countdown& countdown);
  // Level, footprint origin, state and countdown from the server's row; every sub-unit is
  // removed (the manager restores them from the row).
  void ApplyServerState(const Core::BuildingSaveData& row);
  // The cached rates are rebuilt on the next read. Called after every change of state, level
  // or sub-units, also by whoever changes a sub-unit directly.
  void MarkDirty();

  // Whether the kind is one of the flexible resource buildings whose energy share the player
  // sets; the building manager tells each building when it attaches it.
  bool IsFlexibleResource() const { return flexibleResource; }
  void SetFlexibleResource(bool value) {
    if (value != flexibleResource) ++revision;
    flexibleResource = value;
  }
  // Changes with every MarkDirty and every change of the flexible flag: a reader that keeps what
  // it read of the building (the energy grid) knows when to read again.
  uint64_t Revision() const { return revision; }

  // "{definition id}#{unique id} L{level} {state}".
  std::string ToString() const;

  // IProductionSource
  const std::vector<Core::ResourceAmount>& GetProductionPerHour() const override;
  const std::vector<Core::ResourceAmount>& GetConsumptionPerHour() const override;
  float GetEnergyConsumption() const override;
  float GetEnergyOutput() const override;
  std::string EnergyConsumerId() const override { return uniqueId; }
  EnergyCutOrder EnergyCut() const override;
  std::vector<Core::ResourceAmount> EnergyFuelPerHour() const override;
  std::string EnergyAllocationId() const override;

  // IProductionBufferSource
  std::vector<Core::ResourceAmount> GetBufferBaseProductionPerHour() const override;

 private:
  const std::vector<Core::ResourceAmount>& ProductionCache() const;
  const std::vector<Core::ResourceAmount>& ConsumptionCache() const;
  float SubUnitMultiplier() const;

  std::string uniqueId;
  const Core::BuildingDefinition* definition;
  int32_t level;
  Core::ConstructionState state;
  Core::Countdown constructionCountdown;
  std::vector<SubUnitInstance> subUnits;
  Core::GridCell slotPosition;
  bool flexibleResource = false;
  uint64_t revision = 0;
  // Rebuilt on demand after MarkDirty.
  mutable std::vector<Core::ResourceAmount> productionCache;
  mutable bool productionCacheValid = false;
  mutable std::vector<Core::ResourceAmount> consumptionCache;
  mutable bool consumptionCacheValid = false;
};

}  // namespace QuarnHalvane::Economy
