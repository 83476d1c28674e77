/*
 * Keeps the colony's buildings with their sub-units, decides which jobs may start, completes them
 * in time order and moves everything to and from saved rows. A Can… method names the first
 * obstacle; the matching TryStart… method asks it again, ticks production, fixes the duration,
 * pays and only then starts the countdown. Completion walks the due end times from the earliest
 * on: production is settled up to that moment, then the settle participants, then the jobs
 * complete and storage capacity is recomputed, so output before an end is earned at the old level.
 * The walk works from a collected list of due times, and the buildingChanges counter tells it when
 * a handler has made that list stale. Change events for completed jobs wait until the whole walk
 * is done.
 */
#include "economy/buildings/building_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/building_definition.h"
#include "core/colony_grid.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/buildings/command_center_requirements.h"
#include "economy/buildings/construction_prologue.h"
#include "economy/production/building_production.h"
#include "economy/production/modifier_service.h"
#include "economy/production/offline_report.h"
#include "economy/production/production_source.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/guid.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Economy {

using Core::BuildingDefinition;
using Core::BuildingLevelData;
using Core::ConstructionState;
using Core::Countdown;
using Core::GridCell;
using Core::ModifierTarget;
using Core::ResourceAmount;

namespace {

// The most an upgrade discount can take off.
constexpr double MaxUpgradeSaving = 0.10;
// The Command Centre level from which completions report to the session and end the route.
constexpr int32_t CommandCentreMilestoneLevel = 5;
// Sub-unit indices at or above this in a save or a server row are ignored: a corrupt index
// must not make the game allocate millions of sub-units.
constexpr int32_t MaxRestoredSubUnitIndex = 1024;

// A saved job longer than a countdown can measure would never complete: it ends at the limit.
void HoldLoadedJobsToTheLimit(BuildingInstance& building, const std::string& entry) {
  // Gives a shortened countdown only when the job is too long, and nothing otherwise, so that jobs
  // within the limit are neither rewritten nor reported. The start stays as saved; only the end
  // moves.
  auto held = [&](const Countdown& countdown, const std::string& what) -> std::optional<Countdown> {
    const int64_t end = JobEndWithinLimit(countdown.StartTimestamp(), countdown.EndTimestamp());
    if (end == countdown.EndTimestamp()) return std::nullopt;
    Engine::ReportRepair(entry + "has " + what + " of " + std::to_string(countdown.DurationSeconds()) +
                         " s, longer than a countdown can measure; it ends " +
                         std::to_string(BuildingManager::MaxJobSeconds) + " s after its start.");
    return Countdown(countdown.StartTimestamp(), end);
  };
  if (building.IsBusy()) {
    if (const std::optional<Countdown> countdown = held(building.ConstructionCountdown(), "a job"))
      building.RestoreState(building.State(), *countdown);
  }
  // The loop has no count to compare with: it stops when GetSubUnit returns null past the last
  // index.
  for (int32_t index = 0; SubUnitInstance* subUnit = building.GetSubUnit(index); ++index) {
    if (!subUnit->IsBusy()) continue;
    if (const std::optional<Countdown> countdown =
            held(subUnit->Countdown(), "a job of sub-unit " + std::to_string(index))) {
      subUnit->RestoreState(subUnit->State(), *countdown);
      // The building is told of changes made directly on a sub-unit, here as in CompleteAt and
      // RestoreSubUnits.
      building.MarkDirty();
    }
  }
}

}  // namespace

// The grid is the one dependency that may be null: CanBuild and LoadFromSnapshot then leave out
// their checks against it. The other pointers are tested before the first subscription, which
// already reads the production system. None of them is owned, and all must outlive this manager.
BuildingManager::BuildingManager(const Core::GameDatabase* database, Core::GameClock* clock,
                                 ResourceInventory* inventory, IBuildingProduction* productionSystem,
                                 const Core::ColonyGrid* grid)
    : database(database), clock(clock), inventory(inventory), productionSystem(productionSystem), grid(grid) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
  if (productionSystem == nullptr) throw Engine::ArgumentNullError("productionSystem");
  // A changed modifier can alter the storage multiplier, so capacity is recomputed at once instead
  // of at the next building change. The tokens are kept because both handlers capture this and
  // must be taken off again in the destructor.
  modifiersChangedToken = productionSystem->ModifierService().Changed().Subscribe([this] { RefreshStorageCapacity(); });
  // Lets production pull the settle participants along to the same moment whenever it reaches a
  // boundary of its own.
  boundaryToken = productionSystem->EconomyBoundaryReached().Subscribe(
      [this](int64_t timestamp) { SettleParticipants(timestamp); });
  // Counts each change event, so that a completion pass can tell that buildings or jobs changed
  // under it. The event belongs to this object, so no token is kept for it.
  buildingChanged.Subscribe([this](BuildingInstance&) { ++buildingChanges; });
}

// The production system is used here, so it must still exist when the manager is destroyed. The
// handlers go first, so that unregistering the buildings cannot call back into a manager that is
// being torn down.
BuildingManager::~BuildingManager() {
  productionSystem->ModifierService().Changed().Unsubscribe(modifiersChangedToken);
  productionSystem->EconomyBoundaryReached().Unsubscribe(boundaryToken);
  // Production must not keep reading buildings that are about to go.
  for (BuildingInstance* building : buildings) productionSystem->Unregister(building);
}

// ---------------------------------------------------------------------------------------------
// Registry

BuildingInstance* BuildingManager::Find(std::string_view uniqueId) const {
  if (uniqueId.empty()) return nullptr;
  auto found = byId.find(uniqueId);
  return found != byId.end() ? found->second : nullptr;
}

// Kinds are compared by the address of their definition, not by id, so the caller must pass the
// very object the buildings were made from. The result keeps the order in which the buildings were
// attached.
std::vector<BuildingInstance*> BuildingManager::FindAll(const BuildingDefinition* definition) const {
  std::vector<BuildingInstance*> result;
  if (definition == nullptr) return result;
  for (BuildingInstance* building : buildings)
    if (&building->Definition() == definition) result.push_back(building);
  return result;
}

// Buildings still under their first construction count too, since they are attached when the job
// starts. CanBuild relies on this to hold the instance limit while jobs run.
int32_t BuildingManager::CountOf(const BuildingDefinition* definition) const {
  if (definition == nullptr) return 0;
  return static_cast<int32_t>(
      std::count_if(buildings.begin(), buildings.end(),
                    [definition](const BuildingInstance* b) { return &b->Definition() == definition; }));
}

Core::ColonyPlacedBuilding BuildingManager::PlacedBuildingAt(int32_t index) const {
  // A negative index becomes a huge unsigned one in the cast, so at() throws for it just as for an
  // index past the end.
  const BuildingInstance* building = buildings.at(static_cast<size_t>(index));
  return {&building->Definition(), building->SlotPosition(), building->Definition().Footprint()};
}

// Hands this object to the grid helper, which answers with an index into the building list, or a
// negative number when the cell is free.
BuildingInstance* BuildingManager::Occupant(GridCell cell) const {
  const int32_t index = Core::FindOccupant(this, cell);
  return index >= 0 ? buildings[static_cast<size_t>(index)] : nullptr;
}

// Takes the authored slots in their own order, so the same colony always offers the same next
// slot. An empty result means that no definition was given, that it has no slots or that each one
// is taken.
std::optional<GridCell> BuildingManager::NextFixedSlot(const BuildingDefinition* definition) const {
  if (definition == nullptr) return std::nullopt;
  for (const GridCell& slot : definition->FixedSlots())
    if (!IsSlotOccupied(slot)) return slot;
  return std::nullopt;
}

BuildingInstance* BuildingManager::CommandCenterInstance() const {
  const BuildingDefinition* commandCenter = database->CommandCenter();
  if (commandCenter == nullptr) return nullptr;
  for (BuildingInstance* building : buildings)
    if (&building->Definition() == commandCenter) return building;
  return nullptr;
}

// Without a Command Centre the level is 0, and PassesCommandCenterGate then refuses level 1 of
// every other kind. The same holds while the first one is being built, because it stands at level
// 0 until its job completes.
int32_t BuildingManager::CommandCenterLevel() const {
  const BuildingInstance* commandCenter = CommandCenterInstance();
  return commandCenter != nullptr ? commandCenter->Level() : 0;
}

bool BuildingManager::HasBuildingAtLevel(const BuildingDefinition* definition, int32_t requiredLevel) const {
  return std::any_of(buildings.begin(), buildings.end(), [&](const BuildingInstance* building) {
    return &building->Definition() == definition && building->Level() >= requiredLevel;
  });
}

// Falls back to the definition id itself when no such building stands, so the caller gets an id in
// either case. With several of a kind, the first attached one is used.
std::string BuildingManager::FlexibleConsumerId(std::string_view definitionId) const {
  for (const BuildingInstance* building : buildings)
    if (building->Definition().id == definitionId) return building->UniqueId();
  return std::string(definitionId);
}

std::string BuildingManager::NewUniqueId() { return Engine::Guid::NewGuid().ToString(); }

bool BuildingManager::IsFlexibleKind(const BuildingDefinition& definition) const {
  return flexibleResourceKind && flexibleResourceKind(definition.id);
}

// Buildings already attached are marked again here, and later ones get their mark in Attach, so
// the hook may be set before or after loading. An empty hook marks them all as not flexible.
void BuildingManager::SetFlexibleResourceKind(std::function<bool(const std::string&)> hook) {
  flexibleResourceKind = std::move(hook);
  for (BuildingInstance* building : buildings) building->SetFlexibleResource(IsFlexibleKind(building->Definition()));
}

// The one way into the registry. The owning list holds the object, while the building list and the
// id map only point at it, so the three must be changed together. Nothing is raised and capacity
// is not refreshed here: each caller does that when its own work is complete, as LoadFromSnapshot
// does once for a whole save.
BuildingInstance& BuildingManager::Attach(std::unique_ptr<BuildingInstance> building) {
  BuildingInstance* attached = building.get();
  // Set before registration, so production never sees the building without its mark.
  attached->SetFlexibleResource(IsFlexibleKind(attached->Definition()));
  owned.push_back(std::move(building));
  buildings.push_back(attached);
  // Loading refuses repeated ids and new ids are fresh, so the first holder keeps its id.
  byId.try_emplace(attached->UniqueId(), attached);
  productionSystem->Register(attached);
  return *attached;
}

// Places a building without asking any rule: no payment, builder, limit, slot or Command Centre
// level is checked. Player construction goes through TryStartConstruction instead. A level above 0
// can bring a storage bonus at once, hence the refresh before the event.
BuildingInstance& BuildingManager::Create(const BuildingDefinition* definition, GridCell cell, int32_t level,
                                          ConstructionState state) {
  if (definition == nullptr) throw Engine::ArgumentNullError("definition");
  BuildingInstance& building =
      Attach(std::make_unique<BuildingInstance>(NewUniqueId(), definition, cell, level, state));
  RefreshStorageCapacity();
  buildingChanged.Raise(building);
  return building;
}

bool BuildingManager::Remove(const BuildingInstance* building) {
  auto listed = std::find(buildings.begin(), buildings.end(), building);
  // Null and buildings this manager does not hold are refused before the tick, so a failed removal
  // changes nothing. The lookup compares addresses only and does not read the building.
  if (building == nullptr || listed == buildings.end()) return false;
  // What it earned so far is produced before its rates disappear.
  productionSystem->Tick();
  BuildingInstance* removed = *listed;
  productionSystem->Unregister(removed);
  buildings.erase(listed);
  auto mapped = byId.find(removed->UniqueId());
  // The map entry goes only if it points at this very building, since Attach leaves an id with its
  // first holder.
  if (mapped != byId.end() && mapped->second == removed) byId.erase(mapped);
  auto ownedEntry =
      std::find_if(owned.begin(), owned.end(), [removed](const auto& entry) { return entry.get() == removed; });
  // Ownership moves to a local so that handlers of the change event can still read the removed
  // building. It is destroyed when this method returns, and pointers to it are invalid from then
  // on.
  std::unique_ptr<BuildingInstance> keepAlive = std::move(*ownedEntry);
  owned.erase(ownedEntry);
  RefreshStorageCapacity();
  buildingChanged.Raise(*removed);
  return true;
}

bool BuildingManager::Remove(std::string_view uniqueId) { return Remove(Find(uniqueId)); }

// ---------------------------------------------------------------------------------------------
// Construction rules

int32_t BuildingManager::BuildersInUse() const {
  // A building's own job and each busy sub-unit take one builder apiece: a building that is
  // upgrading while two of its sub-units are being built uses 3.
  int32_t inUse = 0;
  for (const BuildingInstance* building : buildings) {
    if (building->IsBusy()) ++inUse;
    for (const SubUnitInstance& subUnit : building->SubUnits())
      if (subUnit.IsBusy()) ++inUse;
  }
  return inUse;
}

bool BuildingManager::PassesCommandCenterGate(const BuildingDefinition& definition, int32_t targetLevel,
                                              const BuildingLevelData& record) const {
  // The Command Centre is exempt because it could never pass its own gate: at level 3 its next
  // level is 4, and 3 >= 4 fails.
  if (&definition == database->CommandCenter()) return true;
  // So no other building rises above the Command Centre.
  const int32_t commandCenterLevel = CommandCenterLevel();
  // The Command Centre must reach the highest of three numbers. For a target level of 2 with an
  // unlock level of 4 and a record that asks for 3, level 4 is needed.
  return commandCenterLevel >= targetLevel && commandCenterLevel >= definition.unlockCommandCenterLevel &&
         commandCenterLevel >= record.requiredCommandCenterLevel;
}

bool BuildingManager::PrerequisitesMet(const BuildingDefinition& definition) const {
  for (const Core::BuildingPrerequisite& prerequisite : definition.prerequisites) {
    // An invalid entry is passed over, so it cannot block the building for good. For a valid one,
    // a single building of the kind at the required level is enough.
    if (!prerequisite.IsValid()) continue;
    if (!HasBuildingAtLevel(prerequisite.building, prerequisite.RequiredLevel())) return false;
  }
  return true;
}

bool BuildingManager::CanPay(std::string_view buildingId, int32_t level, std::span<const ResourceAmount> cost) const {
  // Only asks. Funded leaves the route's allowance in place, while Pay uses it up, so this may be
  // called any number of times, for example by a screen that shows what can be built.
  return Funded(buildingId, PrologueWork::Building, level) || inventory->CanAfford(cost);
}

// The order of the checks decides which reason the caller sees, since only the first failure is
// returned. A kind at its limit reports that even when it is also too expensive, and a missing
// builder is named only when nothing else stands in the way.
BuildingActionResult BuildingManager::CanBuild(const BuildingDefinition* definition) const {
  const BuildingDefinition* known = nullptr;
  if (definition == nullptr || !database->TryGetBuilding(definition->id, known)) {
    return BuildingActionResult::UnknownDefinition;
  }
  if (!definition->enabledInCurrentPhase) return BuildingActionResult::DisabledInCurrentPhase;
  const BuildingLevelData* first = definition->GetLevel(1);
  if (first == nullptr) {
    Engine::Log::Error("[BuildingManager] '" + definition->id + "' has no authored levels and cannot be built.");
    return BuildingActionResult::UnknownDefinition;
  }
  int32_t limit = definition->GetMaxInstances(CommandCenterLevel());
  if (definition->showOnMap) {
    if (!definition->HasFixedSlots()) {
      Engine::Log::Error("[BuildingManager] '" + definition->id +
                         "' is drawn on the map but has no authored slot, so it has nowhere to stand. Run Tools > "
                         "Quarn Halvane > Validate Layout.");
      return BuildingActionResult::InvalidSlot;
    }
    // A map building needs a slot of its own, so the slots cap the level-based limit: a limit of 5
    // with 3 slots allows 3.
    limit = std::min(limit, definition->FixedSlotCount());
  }
  if (CountOf(definition) >= limit) return BuildingActionResult::InstanceLimitReached;
  if (definition->showOnMap) {
    const std::optional<GridCell> slot = NextFixedSlot(definition);
    // The count can be below the limit with no slot left, because a building of another kind may
    // stand on one.
    if (!slot) return BuildingActionResult::SlotOccupied;
    // The whole footprint must be buildable, not just the slot's own cell. Only the next free slot
    // is tested, which is the one TryStartConstruction will use.
    if (grid != nullptr && !grid->IsAreaBuildable(*slot, definition->Footprint())) {
      return BuildingActionResult::InvalidSlot;
    }
  }
  if (!PassesCommandCenterGate(*definition, 1, *first)) return BuildingActionResult::CommandCenterLevelTooLow;
  if (!PrerequisitesMet(*definition)) return BuildingActionResult::PrerequisiteNotMet;
  // A first construction pays the authored cost: the discount is for upgrades only.
  if (!CanPay(definition->id, 1, first->upgradeCost)) return BuildingActionResult::CannotAfford;
  if (!HasFreeBuilder()) return BuildingActionResult::NoFreeBuilder;
  return BuildingActionResult::Success;
}

BuildingInstance* BuildingManager::TryStartConstruction(const BuildingDefinition* definition) {
  if (CanBuild(definition) != BuildingActionResult::Success) return nullptr;
  // The slot can be read without a test because CanBuild has just found one for a kind shown on
  // the map. Kinds that are not shown share the off-map cell.
  const GridCell cell = definition->showOnMap ? *NextFixedSlot(definition) : Core::ColonyGrid::OffMap;
  // Resources spent now must not change output already earned.
  productionSystem->Tick();
  // Asked again because the tick lies between the first check and the payment. Past Pay there is
  // no way back, so each refusal must come before it.
  if (!HasFreeBuilder()) return nullptr;
  const BuildingLevelData& first = *definition->GetLevel(1);
  // Before paying, so that a route allowance about to be used still sets the time.
  const int64_t duration = JobDuration(definition->id, PrologueWork::Building, 1, first.constructionTimeSeconds);
  if (!Pay(definition->id, PrologueWork::Building, 1, first.upgradeCost)) return nullptr;
  auto building =
      std::make_unique<BuildingInstance>(NewUniqueId(), definition, cell, 0, ConstructionState::UnderConstruction);
  // The countdown is set before Attach, so production and the event handlers meet the building
  // with its job already running. It is at level 0 and rises to 1 when the job completes.
  building->StartConstruction(Countdown::StartingNow(clock, duration));
  BuildingInstance& attached = Attach(std::move(building));
  // Level 0 has no storage bonus, so capacity stays as it is.
  buildingChanged.Raise(attached);
  return &attached;
}

// Like CanBuild, returns the first obstacle in a fixed order and changes nothing.
BuildingActionResult BuildingManager::CanUpgrade(const BuildingInstance* building) const {
  // A building must be the one registered under its id. One that another manager holds, or a
  // second object with the same id, is refused.
  if (building == nullptr || Find(building->UniqueId()) != building) return BuildingActionResult::UnknownDefinition;
  // Sub-unit jobs do not hold the building itself back.
  if (building->IsBusy()) return BuildingActionResult::AlreadyBusy;
  const BuildingLevelData* next = building->NextLevelData();
  if (next == nullptr) return BuildingActionResult::MaxLevelReached;
  const BuildingDefinition& definition = building->Definition();
  const int32_t target = building->Level() + 1;
  if (!PassesCommandCenterGate(definition, target, *next)) return BuildingActionResult::CommandCenterLevelTooLow;
  if (&definition == database->CommandCenter()) {
    // The Command Centre passes the level gate freely, so its own growth is held back here by what
    // the rest of the colony has reached.
    std::span<const BuildingInstance* const> all(buildings.data(), buildings.size());
    if (!CommandCenterRequirements::Met(all, target)) return BuildingActionResult::PrerequisiteNotMet;
  }
  // Upgrades are checked at the discounted price, the same one TryStartUpgrade pays, whereas a
  // first construction is checked at the full authored cost.
  if (!CanPay(definition.id, target, UpgradeCost(next->upgradeCost))) return BuildingActionResult::CannotAfford;
  if (!HasFreeBuilder()) return BuildingActionResult::NoFreeBuilder;
  return BuildingActionResult::Success;
}

bool BuildingManager::TryStartUpgrade(BuildingInstance* building) {
  if (CanUpgrade(building) != BuildingActionResult::Success) return false;
  productionSystem->Tick();
  if (!HasFreeBuilder()) return false;
  // The level data and the target are read after the tick, so that duration, price and route step
  // all speak of the level that is about to start.
  const BuildingLevelData& next = *building->NextLevelData();
  const std::string& id = building->Definition().id;
  const int32_t target = building->Level() + 1;
  const int64_t duration = JobDuration(id, PrologueWork::Building, target, next.constructionTimeSeconds);
  if (!Pay(id, PrologueWork::Building, target, UpgradeCost(next.upgradeCost))) return false;
  // The building keeps working at its current level until the job completes.
  building->StartUpgrade(Countdown::StartingNow(clock, duration));
  buildingChanged.Raise(*building);
  return true;
}

// The price holds for the current moment only: the bonus is read at the clock's time, so it can
// differ between two calls. The sum is rounded to six decimals because a tiny floating-point
// excess could otherwise push a cost up by one in the rounding that follows. A bonus of 0.25 is
// cut to 0.10, so 100 becomes 90.
std::vector<ResourceAmount> BuildingManager::UpgradeCost(std::span<const ResourceAmount> costs) const {
  const double bonus =
      productionSystem->ModifierService().GetAdditive(ModifierTarget::BuildingCostSaving, clock->Now());
  return Discounted(costs, std::min(MaxUpgradeSaving, Engine::RoundHalfToEven(bonus, 6)));
}

// Amounts are rounded up, so a discount never makes a small cost free. With a saving of 0.10, a
// cost of 55 gives 49.5 and becomes 50, and a cost of 1 stays 1.
std::vector<ResourceAmount> BuildingManager::Discounted(std::span<const ResourceAmount> costs, double saving) {
  std::vector<ResourceAmount> discounted;
  discounted.reserve(costs.size());
  for (const ResourceAmount& cost : costs)
    discounted.push_back(cost.WithAmount(std::ceil((1.0 - saving) * cost.amount)));
  return discounted;
}

int64_t BuildingManager::BuildDuration(int64_t authoredSeconds) const {
  return productionSystem->ModifierService().ScaleDuration(authoredSeconds, ModifierTarget::ConstructionSpeed,
                                                           clock->Now());
}

int64_t BuildingManager::JobDuration(std::string_view buildingId, PrologueWork work, int32_t level,
                                     int64_t authoredSeconds) const {
  // The authored time is the starting point; a route step that covers this job replaces it, unless
  // its own time is negative, which means it sets none. The speed bonus comes next and the
  // countdown limit last, so the limit holds for whichever time was used.
  int64_t seconds = authoredSeconds;
  if (prologue != nullptr && prologue->Covers(buildingId, work, level)) {
    const int64_t fixed = prologue->SecondsFor(buildingId, work, level);
    if (fixed >= 0) seconds = fixed;
  }
  // The construction speed bonus shortens the route's fixed times too.
  return std::min(MaxJobSeconds, BuildDuration(seconds));
}

bool BuildingManager::Funded(std::string_view buildingId, PrologueWork work, int32_t level) const {
  return prologue != nullptr && prologue->Covers(buildingId, work, level);
}

// Tries the route's allowance first, and when that is used the inventory is not touched at all.
// False means that neither could pay, and the callers then start no job.
bool BuildingManager::Pay(std::string_view buildingId, PrologueWork work, int32_t level,
                          std::span<const ResourceAmount> cost) {
  if (prologue != nullptr && prologue->TryConsume(buildingId, work, level)) return true;
  return inventory->TrySpend(cost);
}

// ---------------------------------------------------------------------------------------------
// Settling and storage

void BuildingManager::AddSettleParticipant(ISettleParticipant* participant) {
  // Null is ignored, and a second registration too, since the participant would otherwise be
  // settled twice for each moment. Only the pointer is kept, so a participant must stay alive for
  // as long as settlements can happen.
  if (participant == nullptr) return;
  if (std::find(settleParticipants.begin(), settleParticipants.end(), participant) != settleParticipants.end()) return;
  settleParticipants.push_back(participant);
}

void BuildingManager::SettleParticipants(int64_t timestamp) {
  // Raised before any participant moves, so listeners still see the state from before this
  // settlement.
  beforeSettlement.Raise(timestamp);
  // A copy: a participant may register another while it settles.
  const std::vector<ISettleParticipant*> participants = settleParticipants;
  // A participant that was registered during this loop is first settled at the next settlement.
  for (ISettleParticipant* participant : participants) participant->SettleUpTo(timestamp);
}

// Rebuilds capacity from the whole list of buildings instead of adding a difference, so calling it
// too often does no harm. The bonuses are simply strung together, and one resource may appear in
// several entries.
void BuildingManager::RefreshStorageCapacity() {
  std::vector<ResourceAmount> bonuses;
  for (const BuildingInstance* building : buildings) {
    const std::vector<ResourceAmount>& bonus = building->StorageBonus();
    bonuses.insert(bonuses.end(), bonus.begin(), bonus.end());
  }
  const float multiplier =
      productionSystem->ModifierService().GetMultiplier(ModifierTarget::StorageCapacity, clock->Now());
  inventory->RecalculateCapacity(bonuses, multiplier);
}

// ---------------------------------------------------------------------------------------------
// Completion and time away

BuildingManager::DueTimes BuildingManager::CollectDueTimes(int64_t limit) const {
  DueTimes due;
  // Notes the counter as it stands now; PassDueTime compares it later to see whether this list
  // still holds.
  due.changesSeen = buildingChanges;
  // A job is due only if it is running, complete by the clock and ending no later than the limit.
  // Jobs that end together each add their time, so the same number can appear more than once. The
  // loops that use the queue need the earliest end on top.
  auto consider = [&](Core::ConstructionState state, const Countdown& countdown) {
    if (state == ConstructionState::Idle || !countdown.IsComplete(*clock) || countdown.EndTimestamp() > limit) return;
    due.times.push(countdown.EndTimestamp());
  };
  for (const BuildingInstance* building : buildings) {
    consider(building->State(), building->ConstructionCountdown());
    for (const SubUnitInstance& subUnit : building->SubUnits()) consider(subUnit.State(), subUnit.Countdown());
  }
  return due;
}

void BuildingManager::PassDueTime(DueTimes& due, int64_t completion, int64_t limit) const {
  // CompleteAt raises no building change itself, so a different counter means that a handler
  // changed something: it may have added, removed or rescheduled jobs. The list is then collected
  // anew. Jobs already completed are idle by now and do not come back.
  if (due.changesSeen != buildingChanges) {
    due = CollectDueTimes(limit);
    return;
  }
  // Every due job ending then has completed; the rest stay due.
  while (!due.times.empty() && due.times.top() == completion) due.times.pop();
}

void BuildingManager::CompleteAt(int64_t timestamp, std::vector<BuildingInstance*>& completed) {
  // By index: a handler may add buildings while the jobs complete.
  for (size_t i = 0; i < buildings.size(); ++i) {
    BuildingInstance* building = buildings[i];
    bool any = false;
    // Only jobs that end at exactly this moment are completed. One that ended later is also
    // complete by the clock, but it must wait until production has been settled up to its own end.
    if (building->IsBusy() && building->ConstructionCountdown().EndTimestamp() == timestamp) {
      // The job key is built while the job is still running, because completion changes the
      // building it is read from.
      const std::string key = BuildingJobKey(*building);
      if (building->TryCompleteConstruction(*clock)) {
        any = true;
        constructionCompleted.Raise(key, timestamp);
      }
    }
    bool anySubUnit = false;
    // Sub-units are checked whether or not the building had a job of its own, as the two kinds of
    // job run independently.
    for (int32_t index = 0; SubUnitInstance* subUnit = building->GetSubUnit(index); ++index) {
      if (!subUnit->IsBusy() || subUnit->Countdown().EndTimestamp() != timestamp) continue;
      const std::string key = SubUnitJobKey(*building, *subUnit);
      const int64_t end = subUnit->Countdown().EndTimestamp();
      if (!subUnit->TryCompleteConstruction(*clock)) continue;
      anySubUnit = true;
      constructionCompleted.Raise(key, end);
    }
    // Once after the loop is enough, however many sub-units were completed.
    if (anySubUnit) building->MarkDirty();
    // Listed once for each moment, so a building whose own job ends at 100 and whose sub-unit ends
    // at 200 appears twice, and RaiseChanged raises two events for it.
    if (any || anySubUnit) completed.push_back(building);
  }
  // Raised once per moment, after all jobs that end then, so listeners see the colony with each of
  // them complete.
  completionBoundaryReached.Raise(timestamp);
}

void BuildingManager::RaiseChanged(const std::vector<BuildingInstance*>& changed) {
  for (BuildingInstance* building : changed) buildingChanged.Raise(*building);
}

std::vector<BuildingInstance*> BuildingManager::CompleteFinishedConstructions() {
  std::vector<BuildingInstance*> completed;
  // With a remote colony nothing is completed here; its state arrives through ApplyServerSnapshot.
  if (IsRemote()) return completed;
  const int64_t now = clock->Now();
  const int64_t since = clock->ElapsedSince(productionSystem->LastProductionTimestamp());
  // The larger of the two spans is used, so a very small offline cap does not turn ordinary ticks
  // into time away. As long as that span is not negative, the elapsed time is above zero in
  // CatchUp, and the two methods cannot call each other in a circle.
  if (since > std::max(productionSystem->OfflineCapSeconds(), ProductionSystem::MinimumTickSpanSeconds)) {
    // A device clock jump or a long stall reached the tick before the offline catch-up: it is
    // settled as time away, so that it credits no more production than time away does.
    Engine::Log::Warning("[BuildingManager] " + std::to_string(since) +
                         "s passed since the last production. Settling it as time away.");
    CatchUp(completed);
  } else {
    DueTimes due = CollectDueTimes(now);
    // With nothing due there is no tick and no settlement, so calling this often costs just one
    // look through the jobs.
    if (due.times.empty()) return completed;
    while (!due.times.empty()) {
      const int64_t completion = due.times.top();
      // The order matters: production up to the end must use the old level, and the stretch after
      // it needs the new level and the new capacity. With jobs ending at 100 and 160 and the time
      // now 200, output is settled to 100, then to 160 with the first job complete, and the tick
      // below covers the last 40 seconds.
      productionSystem->SettleUpTo(completion);
      SettleParticipants(completion);
      CompleteAt(completion, completed);
      RefreshStorageCapacity();
      PassDueTime(due, completion, now);
    }
    productionSystem->Tick();
    SettleParticipants(now);
  }
  if (completed.empty()) return completed;
  RefreshStorageCapacity();
  // Raised after every due job has completed, so a handler sees the final state of the pass and
  // not a colony halfway through it.
  RaiseChanged(completed);
  // Tests the level, not the moment it is reached: each later pass that completes something calls
  // the hook again, so the hook must bear repeated calls. The route is finished only while it is
  // still active.
  if (CommandCenterLevel() >= CommandCentreMilestoneLevel) {
    if (commandCentreFiveReached) commandCentreFiveReached(now);
    if (prologue != nullptr && prologue->IsActive()) prologue->Finish(now);
  }
  return completed;
}

// Settles the time since the last production when the player returns, and raises the change events
// that CatchUp leaves to its caller. The report is taken before those events, so what handlers do
// is not part of it.
OfflineReport BuildingManager::ReconcileOfflineProgress() {
  if (IsRemote()) return OfflineReport::Empty();
  std::vector<BuildingInstance*> completed;
  const OfflineReport report = CatchUp(completed);
  RaiseChanged(completed);
  return report;
}

// Time away falls into two parts: a credited window from the last production up to the offline
// cap, and the rest, in which jobs complete but earn nothing. With a start of 1000, 10000 s away
// and a cap of 7200, the window ends at 8200. A job ending at 3000 splits the production there,
// while one ending at 9000 completes after the window without output.
OfflineReport BuildingManager::CatchUp(std::vector<BuildingInstance*>& completed) {
  const int64_t from = productionSystem->LastProductionTimestamp();
  const int64_t elapsed = clock->ElapsedSince(from);
  if (elapsed <= 0) {
    // It raises BuildingChanged for what it completes; the caller's list stays empty.
    CompleteFinishedConstructions();
    return OfflineReport::Empty();
  }
  const int64_t cap = std::min(elapsed, productionSystem->OfflineCapSeconds());
  // Now rather than from + elapsed: past a span the clock's 30-day ceiling shortened, the
  // rest must not be credited again by the next tick.
  const int64_t end = std::max(clock->Now(), from + elapsed);
  ResourceTotals granted;
  ResourceTotals wasted;
  int64_t credited = 0;
  // Production comes in several reports, one for each stretch between completions, and the caller
  // gets them as one. The credited seconds are also needed to know how much of the cap is left.
  auto collect = [&](const OfflineReport& report) {
    granted.Merge(report.Granted());
    wasted.Merge(report.Wasted());
    credited += report.CreditedSeconds();
  };
  // Completions inside the credited window: each new level produces from its own end.
  DueTimes pending = CollectDueTimes(end);
  // A job that ends exactly at the edge of the window still belongs to it.
  while (!pending.times.empty() && pending.times.top() <= from + cap) {
    const int64_t completion = pending.times.top();
    collect(productionSystem->SettleUpTo(completion));
    SettleParticipants(completion);
    CompleteAt(completion, completed);
    RefreshStorageCapacity();
    PassDueTime(pending, completion, end);
  }
  // Covers the rest of the window with the levels reached by then. With a cap of 7200 and 2000 s
  // already credited, 5200 s remain.
  collect(productionSystem->ApplyOfflineProgress(cap - credited));
  // Later jobs still complete, without production for their time.
  while (!pending.times.empty()) {
    const int64_t completion = pending.times.top();
    // Participants are still settled up to each completion, so they follow the full time away even
    // where production does not.
    SettleParticipants(completion);
    CompleteAt(completion, completed);
    RefreshStorageCapacity();
    PassDueTime(pending, completion, end);
  }
  SettleParticipants(end);
  // The report carries both the full time away and the credited part, so the time lost to the cap
  // can be told from the two.
  return OfflineReport(elapsed, credited, granted, wasted);
}

// Only looks, and completes nothing. The clock alone decides, so a job counts as due as soon as
// its countdown has run out, even before a pass has completed it.
bool BuildingManager::HasAnythingDue(const BuildingInstance* building) const {
  if (building == nullptr) return false;
  if (building->IsConstructionComplete(*clock)) return true;
  return std::any_of(building->SubUnits().begin(), building->SubUnits().end(),
                     [this](const SubUnitInstance& subUnit) { return subUnit.IsConstructionComplete(*clock); });
}

void BuildingManager::RescaleRemainingConstruction(int64_t timestamp, double previous, double next) {
  // An unchanged speed has nothing to move. The tests are written as "not greater than 0" so that
  // NaN is turned away as well as zero and negative speeds.
  if (previous == next || !(previous > 0) || !(next > 0)) return;
  // The end of the remaining time at the new speed, or nothing when the job ends by then. The
  // product comes first: dividing the speeds first rounds differently.
  auto rescaled = [timestamp, previous, next](const Countdown& countdown) -> std::optional<int64_t> {
    // A job that has ended by then keeps its end, since completion settles production up to that
    // very time.
    if (timestamp >= countdown.EndTimestamp()) return std::nullopt;
    // Only the time still left is stretched or shortened; what has passed stays. With 100 s left,
    // going from speed 1 to 1.25 leaves 80 s, and going from 1 to 3 gives 33.3, rounded up to 34,
    // so a job never ends too early.
    const double remaining = std::ceil(static_cast<double>(countdown.EndTimestamp() - timestamp) * previous / next);
    const double end = static_cast<double>(timestamp) + remaining;
    // Converting a double that does not fit into int64_t is undefined in C++, so a huge end is
    // held at the largest value before the cast. The job limit, measured from the start, is
    // applied after it.
    const int64_t newEnd = end >= static_cast<double>(std::numeric_limits<int64_t>::max())
                               ? std::numeric_limits<int64_t>::max()
                               : static_cast<int64_t>(end);
    return JobEndWithinLimit(countdown.StartTimestamp(), newEnd);
  };
  // No change event is raised for moved jobs; only the counter moves, and only if at least one job
  // did.
  bool any = false;
  for (BuildingInstance* building : buildings) {
    if (building->IsBusy()) {
      if (const std::optional<int64_t> end = rescaled(building->ConstructionCountdown())) {
        building->RescheduleJob(*end);
        any = true;
      }
    }
    for (int32_t index = 0; SubUnitInstance* subUnit = building->GetSubUnit(index); ++index) {
      if (!subUnit->IsBusy()) continue;
      if (const std::optional<int64_t> end = rescaled(subUnit->Countdown())) {
        subUnit->RescheduleJob(*end);
        any = true;
      }
    }
  }
  // Due times collected before, as by a completion pass that is running now, are stale.
  if (any) ++buildingChanges;
}

// ---------------------------------------------------------------------------------------------
// Saved form and the server's copy

std::vector<Core::BuildingSaveData> BuildingManager::ToSnapshot() const {
  // Rows follow the order of the building list. That order matters on loading, where the first of
  // two clashing entries is kept.
  std::vector<Core::BuildingSaveData> rows;
  rows.reserve(buildings.size());
  for (const BuildingInstance* building : buildings) {
    Core::BuildingSaveData row;
    row.UniqueId = building->UniqueId();
    row.DefinitionId = building->Definition().id;
    row.Level = building->Level();
    row.SlotPosition = building->SlotPosition();
    row.State = building->State();
    // The times are written for idle buildings too, and the saved state tells whether they
    // describe a running job.
    row.ConstructionStartTimestamp = building->ConstructionCountdown().StartTimestamp();
    row.ConstructionEndTimestamp = building->ConstructionCountdown().EndTimestamp();
    std::vector<Core::SubUnitSaveData> subUnits;
    for (const SubUnitInstance& subUnit : building->SubUnits()) {
      subUnits.push_back({subUnit.Index(), subUnit.Level(), subUnit.State(), subUnit.Countdown().StartTimestamp(),
                          subUnit.Countdown().EndTimestamp()});
    }
    row.SetSubUnits(std::move(subUnits));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Replaces all sub-units of the building with those in the rows, so pointers to the earlier ones
// must not be kept. It serves both the save and the server's copy. Missing rows and an empty list
// mean the same: no sub-units.
void BuildingManager::RestoreSubUnits(BuildingInstance& building,
                                      const std::optional<std::vector<Core::SubUnitSaveData>>& rows) const {
  building.ClearSubUnits();
  if (!rows || rows->empty() || !building.UsesSubUnits()) return;
  auto usable = [&building](const Core::SubUnitSaveData& row) {
    if (row.Index < MaxRestoredSubUnitIndex) return true;
    Engine::ReportRepair("[BuildingManager] Building '" + building.UniqueId() + "' has a sub-unit with index " +
                         std::to_string(row.Index) + ", which is out of range. Ignored.");
    return false;
  };
  // Starts at -1, so that when no row is usable the loop below adds nothing. Rows with the indices
  // 0 and 3 give four sub-units, of which 1 and 2 stay unbuilt.
  int32_t highest = -1;
  for (const Core::SubUnitSaveData& row : *rows)
    if (usable(row)) highest = std::max(highest, row.Index);
  // Missing indices become unbuilt, idle sub-units.
  for (int32_t index = 0; index <= highest; ++index) building.AddSubUnit();
  for (const Core::SubUnitSaveData& row : *rows) {
    // The range is tested directly here because the lambda would report each bad row a second
    // time.
    SubUnitInstance* subUnit = row.Index < MaxRestoredSubUnitIndex ? building.GetSubUnit(row.Index) : nullptr;
    if (subUnit == nullptr) continue;
    // When two rows share an index, the later one overwrites the earlier.
    subUnit->RestoreLevel(row.Level);
    subUnit->RestoreState(row.State, Countdown(row.ConstructionStartTimestamp, row.ConstructionEndTimestamp));
  }
  building.MarkDirty();
}

// Production lets go of the buildings first, since clearing the owning list destroys them. No
// events are raised, and every pointer to a building that was handed out before is invalid
// afterwards.
void BuildingManager::DetachAll() {
  for (BuildingInstance* building : buildings) productionSystem->Unregister(building);
  buildings.clear();
  byId.clear();
  owned.clear();
}

void BuildingManager::LoadFromSnapshot(std::span<const Core::BuildingSaveData> rows) {
  // Loading replaces the colony and does not merge with it. The buildings go before the first row
  // is read, so ids and cells of the old colony cannot clash with those in the save.
  DetachAll();
  for (size_t i = 0; i < rows.size(); ++i) {
    const Core::BuildingSaveData& row = rows[i];
    if (row.DefinitionId.empty() || row.UniqueId.empty()) {
      Engine::ReportRepair("[BuildingManager] Save entry " + std::to_string(i) +
                           " is missing its identity and was skipped. "
                           "This usually means the file was written by a different save format.");
      continue;
    }
    const BuildingDefinition* definition = database->GetBuilding(row.DefinitionId);
    if (definition == nullptr) {
      Engine::ReportRepair("[BuildingManager] Save holds building '" + row.DefinitionId + "' (id " + row.UniqueId +
                           "), which is not in the GameDatabase. Skipped.");
      continue;
    }
    // Two buildings under one id would make every lookup, job key and server row ambiguous.
    if (Find(row.UniqueId) != nullptr) {
      Engine::ReportRepair("[BuildingManager] Save entry " + std::to_string(i) + " repeats the id '" + row.UniqueId +
                           "' (building '" + row.DefinitionId + "'). Kept the first, skipped this one.");
      continue;
    }
    // Values no game writes are kept to what the game can hold, and each is said once.
    const std::string entry = "[BuildingManager] Save entry " + std::to_string(i) + " (building '" + row.DefinitionId +
                              "', id '" + row.UniqueId + "') ";
    int32_t level = row.Level;
    if (level < 0) {
      Engine::ReportRepair(entry + "has level " + std::to_string(level) + "; raised to 0.");
      level = 0;
    } else if (definition->MaxLevel() >= 1 && level > definition->MaxLevel()) {
      Engine::ReportRepair(entry + "has level " + std::to_string(level) + ", above the kind's highest level " +
                           std::to_string(definition->MaxLevel()) + "; lowered to it.");
      level = definition->MaxLevel();
    }
    // Kinds that are not drawn on the map share one off-map cell, so testing them for grid bounds
    // or overlap would wrongly throw them out.
    if (definition->showOnMap && grid != nullptr) {
      const GridCell at = row.SlotPosition;
      const std::string where = "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
      auto onGrid = [this](GridCell cell) { return grid->Contains(cell); };
      if (!Core::EveryFootprintCell(at, definition->Footprint(), onGrid)) {
        Engine::ReportRepair(entry + "stands at " + where + ", off the colony grid. Skipped.");
        continue;
      }
      const BuildingInstance* under = nullptr;
      // Used as a search: the callback returns false at the first occupied cell, which ends the
      // walk and leaves the occupant in under. Only rows already loaded can be found, so the
      // earlier row keeps the place.
      Core::EveryFootprintCell(at, definition->Footprint(), [&](GridCell cell) {
        under = Occupant(cell);
        return under == nullptr;
      });
      if (under != nullptr) {
        Engine::ReportRepair(entry + "stands at " + where + " on building '" + under->UniqueId() +
                             "', which came first. Skipped.");
        continue;
      }
    }
    // The building is restored and corrected on its own and attached last, so production and the
    // lookups never see the raw saved values.
    auto building = std::make_unique<BuildingInstance>(row.UniqueId, definition, row.SlotPosition, level, row.State);
    // Jobs that ended while the game was closed stay running: the next completion pass ends them.
    building->RestoreState(row.State, Countdown(row.ConstructionStartTimestamp, row.ConstructionEndTimestamp));
    RestoreSubUnits(*building, row.SubUnits);
    // Must follow RestoreSubUnits, because the jobs of the sub-units are held to the limit as
    // well.
    HoldLoadedJobsToTheLimit(*building, entry);
    Attach(std::move(building));
  }
  // Said, not changed: a limit may have been lowered since the buildings were built.
  std::set<const BuildingDefinition*> counted;
  // Done after all rows because the limit depends on the Command Centre's level, and its row may
  // come after the buildings it governs.
  for (const BuildingInstance* building : buildings) {
    const BuildingDefinition* definition = &building->Definition();
    // Each kind is looked at once, so ten buildings over the limit give one warning and not ten.
    if (!counted.insert(definition).second) continue;
    const int32_t count = CountOf(definition);
    const int32_t limit = definition->GetMaxInstances(CommandCenterLevel());
    if (count > limit)
      Engine::Log::Warning("[BuildingManager] The save holds " + std::to_string(count) + " buildings of '" +
                           definition->id + "', more than the " + std::to_string(limit) +
                           " its limit allows at this Command Centre level. All are kept.");
  }
  if (database->CommandCenter() != nullptr && CommandCenterInstance() == nullptr)
    Engine::Log::Warning("[BuildingManager] The save holds no Command Centre ('" + database->CommandCenter()->id +
                         "'); the colony has none.");
  // Capacity is set before the events go out, so handlers that read storage find the loaded
  // colony's limits.
  RefreshStorageCapacity();
  // A copy: handlers may change the list.
  RaiseChanged(std::vector<BuildingInstance*>(buildings));
}

// Merges the rows into the present colony, unlike LoadFromSnapshot: a known id is updated in place
// and an unknown one is added, while buildings without a row stay as they are. Pointers to updated
// buildings therefore remain valid.
void BuildingManager::ApplyServerSnapshot(std::span<const Core::BuildingSaveData> rows) {
  std::set<std::string, std::less<>> applied;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Core::BuildingSaveData& row = rows[i];
    // A second row for the same building would silently overwrite the first one.
    if (!row.UniqueId.empty() && !applied.insert(row.UniqueId).second) {
      Engine::Log::Warning("[BuildingManager] Server row " + std::to_string(i) + " repeats the id '" + row.UniqueId +
                           "' (building '" + row.DefinitionId + "'). Kept the first, skipped this one.");
      continue;
    }
    // An empty id finds nothing, so such a row goes on to the check below and is skipped there
    // with a warning.
    BuildingInstance* building = Find(row.UniqueId);
    if (building == nullptr) {
      const BuildingDefinition* definition = database->GetBuilding(row.DefinitionId);
      // Skipped like a bad save row, so that the rest of the server's colony still applies.
      if (row.UniqueId.empty() || definition == nullptr) {
        Engine::Log::Warning("[BuildingManager] Server row " + std::to_string(i) + " (building '" + row.DefinitionId +
                             "', id '" + row.UniqueId + "') cannot become a building. Skipped.");
        continue;
      }
      building =
          &Attach(std::make_unique<BuildingInstance>(row.UniqueId, definition, row.SlotPosition, row.Level, row.State));
    }
    // Runs for new buildings as well as known ones, since the constructor takes the level and
    // state but not the job's times.
    building->ApplyServerState(row);
    RestoreSubUnits(*building, row.SubUnits);
    buildingChanged.Raise(*building);
  }
  // Once for all rows, after their events, so capacity follows from the complete set of new
  // levels.
  RefreshStorageCapacity();
}

}  // namespace QuarnHalvane::Economy
