#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/colony_building_source.h"
#include "core/construction_state.h"
#include "core/grid_cell.h"
#include "core/resource_amount.h"
#include "economy/buildings/building_action_result.h"
#include "economy/buildings/prologue_work.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
struct BuildingSaveData;
struct SubUnitSaveData;
class ColonyGrid;
class GameClock;
class GameDatabase;
struct BuildingDefinition;
struct BuildingLevelData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingInstance;
class IBuildingProduction;
class IConstructionPrologue;
class ISettleParticipant;
class OfflineReport;
class ResourceInventory;

// The colony's placed buildings: the registry with its queries and events, the construction
// rules (checks, builders, costs, durations) and the jobs they start. Every building it holds
// is registered with production as a source. Main thread only.
class BuildingManager final : public Core::IColonyBuildingSource {
 public:
  // The longest job: a countdown measures at most the clock's 30-day ceiling.
  static constexpr int64_t MaxJobSeconds = 2'592'000;

  // Throws Engine::ArgumentNullError naming the first null one of database, clock, inventory and
  // productionSystem. Without a grid, ground is not checked. None is owned; all must outlive
  // the manager.
  BuildingManager(const Core::GameDatabase* database, Core::GameClock* clock, ResourceInventory* inventory,
                  IBuildingProduction* productionSystem, const Core::ColonyGrid* grid);
  ~BuildingManager() override;
  BuildingManager(const BuildingManager&) = delete;
  BuildingManager& operator=(const BuildingManager&) = delete;

  // Registry, in creation or load order.
  const std::vector<BuildingInstance*>& GetAll() const { return buildings; }
  int32_t Count() const { return static_cast<int32_t>(buildings.size()); }
  // Null for an empty or unknown id.
  BuildingInstance* Find(std::string_view uniqueId) const;
  std::vector<BuildingInstance*> FindAll(const Core::BuildingDefinition* definition) const;
  // Any state, level 0 included.
  int32_t CountOf(const Core::BuildingDefinition* definition) const;
  // The first building drawn on the map whose footprint covers the cell, or null.
  BuildingInstance* Occupant(Core::GridCell cell) const;
  bool IsSlotOccupied(Core::GridCell cell) const { return Occupant(cell) != nullptr; }
  // The first authored slot of the kind whose own cell has no occupant.
  std::optional<Core::GridCell> NextFixedSlot(const Core::BuildingDefinition* definition) const;
  BuildingInstance* CommandCenterInstance() const;
  int32_t CommandCenterLevel() const;
  bool HasBuildingAtLevel(const Core::BuildingDefinition* definition, int32_t requiredLevel) const;
  // The unique id of the first building of the kind in list order; the kind's id itself when the
  // colony has none (the energy grid names flexible consumers so).
  std::string FlexibleConsumerId(std::string_view definitionId) const;

  // Places a building as it is (the session seeds a new colony's Command Centre with it).
  // Throws Engine::ArgumentNullError for a null definition.
  BuildingInstance& Create(const Core::BuildingDefinition* definition, Core::GridCell cell, int32_t level,
                           Core::ConstructionState state);
  // False for a building this manager does not hold. The building is destroyed once
  // BuildingChanged has been raised with it.
  bool Remove(const BuildingInstance* building);
  bool Remove(std::string_view uniqueId);

  // Construction rules. The checks explain a disabled button; the actions run them again.
  BuildingActionResult CanBuild(const Core::BuildingDefinition* definition) const;
  // The new building, or null when the construction did not start (nothing changed then).
  BuildingInstance* TryStartConstruction(const Core::BuildingDefinition* definition);
  BuildingActionResult CanUpgrade(const BuildingInstance* building) const;
  bool TryStartUpgrade(BuildingInstance* building);

  // Sub-units, overdrive and speed-ups (building_manager_jobs.cpp). The checks explain a
  // disabled button and the actions run them again; a refused action changes nothing.
  BuildingActionResult CanAddSubUnit(const BuildingInstance* building) const;
  bool TryAddSubUnit(BuildingInstance* building);
  BuildingActionResult CanUpgradeSubUnit(const BuildingInstance* building, int32_t index) const;
  bool TryUpgradeSubUnit(BuildingInstance* building, int32_t index);
  BuildingActionResult CanActivateOverdrive(const BuildingInstance* building) const;
  // Starting again while one runs restarts the full duration from now and costs again.
  bool TryActivateOverdrive(BuildingInstance* building);
  int64_t OverdriveRemainingSeconds(const BuildingInstance* building) const;
  // Move the end of the job named by its target level and countdown start earlier by seconds,
  // never before now; a job brought to now completes at once. False, changing nothing, for a
  // job that has since completed or been replaced, or seconds below 1.
  bool TrySpeedUp(std::string_view instanceId, int32_t targetLevel, int64_t startedAt, int64_t seconds);
  bool TrySpeedUpSubUnit(std::string_view instanceId, int32_t index, int32_t targetLevel, int64_t startedAt,
                         int64_t seconds);

  // Costs and durations of jobs. The discount applies to upgrades of buildings and sub-units,
  // never to a first construction or to adding a sub-unit.
  std::vector<Core::ResourceAmount> UpgradeCost(std::span<const Core::ResourceAmount> costs) const;
  // Each amount at (1 - saving), rounded up to whole units; the saving is already rounded. The
  // research quote shares the rule.
  static std::vector<Core::ResourceAmount> Discounted(std::span<const Core::ResourceAmount> costs, double saving);
  int64_t BuildDuration(int64_t authoredSeconds) const;
  // Never above MaxJobSeconds: a longer countdown would never report complete.
  int64_t JobDuration(std::string_view buildingId, PrologueWork work, int32_t level, int64_t authoredSeconds) const;
  // Whether the opening route pays for the job; nothing is consumed.
  bool Funded(std::string_view buildingId, PrologueWork work, int32_t level) const;
  // The route's allowance first, else the resources all or nothing.
  bool Pay(std::string_view buildingId, PrologueWork work, int32_t level, std::span<const Core::ResourceAmount> cost);

  // Builders: one per running job, a building's own and each sub-unit's.
  int32_t BuilderCapacity() const { return secondBuilderOwned ? 2 : 1; }
  int32_t BuildersInUse() const;
  bool HasFreeBuilder() const { return BuildersInUse() < BuilderCapacity(); }

  // Completion. Every due job completes in time order, with production and the participants
  // first brought up to its end so that the new level counts from exactly then. Both stand
  // still while the server owns the colony economy.
  // The buildings that completed a job, once per completion time; empty when none did.
  std::vector<BuildingInstance*> CompleteFinishedConstructions();
  // Credits the time since production last ran: production for at most the offline cap, and
  // every job that ended meanwhile completes. CompleteFinishedConstructions settles a span longer
  // than the cap (a device clock jump, a long stall) the same way, so that no path credits more.
  OfflineReport ReconcileOfflineProgress();
  // The building's own job or one of its sub-unit jobs has a complete countdown.
  bool HasAnythingDue(const BuildingInstance* building) const;

  // Moves the end of every running job, the buildings' own and the sub-units', to the new
  // construction speed at timestamp: what remains after it takes previous / next as long,
  // rounded up to whole seconds and never past MaxJobSeconds from the job's start. Jobs ending
  // by then, equal speeds and speeds of 0 or below change nothing. Only a change of the population's roles does this;
  // other speed bonuses count for jobs started afterwards.
  void RescaleRemainingConstruction(int64_t timestamp, double previous, double next);

  // Saved form: one row per building in list order.
  std::vector<Core::BuildingSaveData> ToSnapshot() const;
  // Replaces every building (the previous ones are destroyed); rows that cannot be restored are
  // logged and skipped, and so is a row repeating an earlier row's unique id (the first wins).
  void LoadFromSnapshot(std::span<const Core::BuildingSaveData> rows);
  // The server's rows over the local buildings; local buildings the rows do not name stay. A
  // row that cannot become a building, or repeats the id of an earlier row, is skipped with a
  // warning and the rest still apply.
  void ApplyServerSnapshot(std::span<const Core::BuildingSaveData> rows);

  // Settling.
  void AddSettleParticipant(ISettleParticipant* participant);
  // Raises BeforeSettlement, then settles every participant in registration order.
  void SettleParticipants(int64_t timestamp);
  // Capacity from every building's storage bonus and the storage modifier now.
  void RefreshStorageCapacity();

  // Hooks the session sets.
  bool SecondBuilderOwned() const { return secondBuilderOwned; }
  void SetSecondBuilderOwned(bool owned) { secondBuilderOwned = owned; }
  IConstructionPrologue* Prologue() const { return prologue; }
  void SetPrologue(IConstructionPrologue* support) { prologue = support; }
  // True while the server owns the colony economy; empty answers false.
  const std::function<bool()>& RemoteAuthority() const { return remoteAuthority; }
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }
  // Called after completions while the Command Centre stands at level 5 or more.
  const std::function<void(int64_t)>& CommandCentreFiveReached() const { return commandCentreFiveReached; }
  void SetCommandCentreFiveReached(std::function<void(int64_t)> hook) { commandCentreFiveReached = std::move(hook); }
  // Which kinds are flexible resource buildings (their energy share is the player's); empty
  // means none. Setting it updates every building.
  void SetFlexibleResourceKind(std::function<bool(const std::string& definitionId)> hook);

  // Events.
  Engine::Event<BuildingInstance&>& BuildingChanged() { return buildingChanged; }
  Engine::Event<int64_t>& CompletionBoundaryReached() { return completionBoundaryReached; }
  Engine::Event<int64_t>& BeforeSettlement() { return beforeSettlement; }
  Engine::Event<const std::string&, int64_t>& ConstructionCompleted() { return constructionCompleted; }

  // IColonyBuildingSource
  int32_t PlacedBuildingCount() const override { return Count(); }
  Core::ColonyPlacedBuilding PlacedBuildingAt(int32_t index) const override;

 private:
  bool IsRemote() const { return remoteAuthority && remoteAuthority(); }
  // The fourth and later sub-units need the kind's sub-unit research in place.
  bool SubUnitResearchMet(const BuildingInstance& building) const;
  // Settles production and completes what is due before a speed-up reads the job.
  void SettleForSpeedUp();
  bool PassesCommandCenterGate(const Core::BuildingDefinition& definition, int32_t targetLevel,
                               const Core::BuildingLevelData& record) const;
  bool PrerequisitesMet(const Core::BuildingDefinition& definition) const;
  bool CanPay(std::string_view buildingId, int32_t level, std::span<const Core::ResourceAmount> cost) const;
  // The ends of the running jobs whose countdown is complete now and whose end is at or before the
  // limit, earliest on top; collected once per pass. Completing the earliest time only takes it
  // off, unless a handler changed buildings through the manager meanwhile (BuildingChanged was
  // raised: a job may have started or gone; or running jobs were rescaled), which collects them
  // again.
  struct DueTimes {
    std::priority_queue<int64_t, std::vector<int64_t>, std::greater<>> times;
    uint64_t changesSeen = 0;
  };
  DueTimes CollectDueTimes(int64_t limit) const;
  // After the jobs ending at the completion time completed.
  void PassDueTime(DueTimes& due, int64_t completion, int64_t limit) const;
  // Completes the jobs ending exactly at the time; appends the buildings that completed one.
  void CompleteAt(int64_t timestamp, std::vector<BuildingInstance*>& completed);
  // The offline catch-up without the change events; appends the buildings that completed a job.
  OfflineReport CatchUp(std::vector<BuildingInstance*>& completed);
  void RaiseChanged(const std::vector<BuildingInstance*>& changed);
  void RestoreSubUnits(BuildingInstance& building, const std::optional<std::vector<Core::SubUnitSaveData>>& rows) const;
  void DetachAll();
  // Appends, maps and registers a building with production.
  BuildingInstance& Attach(std::unique_ptr<BuildingInstance> building);
  bool IsFlexibleKind(const Core::BuildingDefinition& definition) const;
  static std::string NewUniqueId();

  const Core::GameDatabase* database;
  Core::GameClock* clock;
  ResourceInventory* inventory;
  IBuildingProduction* productionSystem;
  const Core::ColonyGrid* grid;
  std::vector<std::unique_ptr<BuildingInstance>> owned;
  std::vector<BuildingInstance*> buildings;
  std::map<std::string, BuildingInstance*, std::less<>> byId;
  std::vector<ISettleParticipant*> settleParticipants;
  std::function<bool()> remoteAuthority;
  bool secondBuilderOwned = false;
  IConstructionPrologue* prologue = nullptr;
  std::function<void(int64_t)> commandCentreFiveReached;
  std::function<bool(const std::string&)> flexibleResourceKind;
  Engine::Event<BuildingInstance&> buildingChanged;
  Engine::Event<int64_t> completionBoundaryReached;
  Engine::Event<int64_t> beforeSettlement;
  Engine::Event<const std::string&, int64_t> constructionCompleted;
  uint64_t modifiersChangedToken = 0;
  uint64_t boundaryToken = 0;
  // How often BuildingChanged was raised or jobs were rescaled; due times collected before a
  // change are stale.
  uint64_t buildingChanges = 0;
};

}  // namespace QuarnHalvane::Economy
