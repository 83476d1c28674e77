/*
 * Runs the repair of one damaged structure at a time, from quote to completion. Quote and TryStart
 * share Validate, which measures the missing health, and CostOf, which prices it. TryStart then
 * pays and stores the job with its amount and end time fixed. Settling first charges energy
 * shortages to the end time and, once that time is reached, adds the amount to the structure's
 * health through the defence service. The job and energySettledAt are the state behind all of
 * this, so time has to be settled before the energy situation changes.
 */
#include "defence/defense_repair_service.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/unit_definition.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_rules.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Defence {

using Core::DefenseRepairTarget;

DefenseRepairService::DefenseRepairService(const Core::GameDatabase* database,
                                           const Economy::BuildingManager* buildings, ColonyDefenseService* defense,
                                           Economy::ResourceInventory* inventory, Core::GameClock* clock)
    : database(database), buildings(buildings), defense(defense), inventory(inventory), clock(clock) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (defense == nullptr) throw Engine::ArgumentNullError("defense");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
}

// Reads 0 both without a job and for a job that is due but not yet settled.
int64_t DefenseRepairService::RemainingSeconds(int64_t now) const {
  return job ? std::max<int64_t>(0, Engine::SaturatingSub(job->CompletesAt, now)) : 0;
}

int32_t DefenseRepairService::DefenseControlLevel() const {
  // Looks the level up on each call, and 0 means not built. A running job is not affected by a
  // change, because its end time and energy were fixed at the start.
  return ColonyDefenseService::LevelOf(*buildings, DefenseControlBuildingId, 0);
}

double DefenseRepairService::SpeedMultiplier() const {
  return DefenseRepairRules::SpeedMultiplier(DefenseControlLevel());
}

const Core::UnitDefinition* DefenseRepairService::ReferenceUnit() const { return database->ReferenceWarship(); }

const Core::UnitTierData* DefenseRepairService::TierLine(int32_t tier) const {
  const Core::UnitDefinition* reference = ReferenceUnit();
  // Tiers below 1 are read as tier 1. Callers must handle null, the answer when there is no
  // reference warship.
  return reference != nullptr ? reference->GetTier(std::max(1, tier)) : nullptr;
}

double DefenseRepairService::TierHealth(int32_t tier) const {
  const Core::UnitTierData* line = TierLine(tier);
  return line != nullptr ? line->health : 0;
}

// The order of the checks decides which refusal the player sees: a missing Defense Control comes
// before a running repair, and both come before anything about the target. On each refusal missing
// stays 0 and tier stays 1. The tower index is ignored for the other two targets.
DefenseRepairResult DefenseRepairService::Validate(DefenseRepairTarget target, int32_t towerIndex, double& missing,
                                                   int32_t& tier) const {
  missing = 0;
  tier = 1;
  if (DefenseControlLevel() < 1) return DefenseRepairResult::DefenseControlRequired;
  if (IsRepairing()) return DefenseRepairResult::AlreadyRepairing;
  double current = 0;
  double maximum = 0;
  int32_t level = 0;
  switch (target) {
    case DefenseRepairTarget::Tower:
      if (!ColonyDefenseService::InRange(towerIndex)) return DefenseRepairResult::InvalidTarget;
      if (!defense->TowerIsBuilt(towerIndex)) return DefenseRepairResult::TargetNotBuilt;
      current = defense->TowerCurrentHealth(towerIndex);
      maximum = defense->TowerMaxHealth(towerIndex);
      level = defense->TowerLevel(towerIndex);
      break;
    case DefenseRepairTarget::Barrier:
      if (defense->BarrierLevel() < 1) return DefenseRepairResult::TargetNotBuilt;
      current = defense->BarrierCurrentHealth();
      maximum = defense->BarrierMaxHealth();
      level = defense->BarrierLevel();
      break;
    case DefenseRepairTarget::CommandCentre:
      current = defense->CommandCentreCurrentHealth();
      maximum = defense->CommandCentreMaxHealth();
      level = defense->CommandCentreLevel();
      break;
    default:
      return DefenseRepairResult::InvalidTarget;
  }
  const double gap = maximum - current;
  // The negated form also refuses a gap that is not a number.
  if (!(gap > 0)) return DefenseRepairResult::NothingToRepair;
  // The tier follows the level of the structure itself, not that of the Command Centre. It sets
  // both the health one hull stands for and the price of that hull.
  tier = defense->StructureReferenceTier(level);
  missing = gap;
  return DefenseRepairResult::Success;
}

// Empty when there is no tier line or nothing to repair.
std::vector<Core::ResourceAmount> DefenseRepairService::CostOf(double equivalentHulls, int32_t tier) const {
  std::vector<Core::ResourceAmount> cost;
  const Core::UnitTierData* line = TierLine(tier);
  if (line == nullptr || !(equivalentHulls > 0)) return cost;
  for (const Core::ResourceAmount& unit : line->cost) {
    if (!unit.IsValid() || !(unit.amount > 0)) continue;
    const double price = DefenseRepairRules::ResourceCost(equivalentHulls, unit.amount);
    // A price can round down to 0, for instance 0.001 hulls × 100 × 0.7 = 0.07, and such an entry
    // is dropped.
    if (price > 0) cost.push_back(unit.WithAmount(price));
  }
  return cost;
}

DefenseRepairResult DefenseRepairService::Quote(DefenseRepairTarget target, int32_t towerIndex,
                                                std::vector<Core::ResourceAmount>& cost, int64_t& seconds,
                                                double& repairAmount) const {
  // Cleared before the checks, so a refused quote leaves no figures from an earlier call behind.
  cost.clear();
  seconds = 0;
  repairAmount = 0;
  double missing = 0;
  int32_t tier = 1;
  const DefenseRepairResult result = Validate(target, towerIndex, missing, tier);
  if (result != DefenseRepairResult::Success) return result;
  repairAmount = missing;
  const double hulls = DefenseRepairRules::EquivalentHulls(missing, TierHealth(tier));
  cost = CostOf(hulls, tier);
  seconds = DefenseRepairRules::Seconds(hulls, defense->CommandCentreLevel(), DefenseControlLevel());
  return DefenseRepairResult::Success;
}

// Validates and prices anew instead of relying on an earlier quote, since health, levels and stock
// may have changed in between.
DefenseRepairResult DefenseRepairService::TryStart(DefenseRepairTarget target, int32_t towerIndex) {
  double missing = 0;
  int32_t tier = 1;
  const DefenseRepairResult result = Validate(target, towerIndex, missing, tier);
  if (result != DefenseRepairResult::Success) return result;
  const double hulls = DefenseRepairRules::EquivalentHulls(missing, TierHealth(tier));
  const std::vector<Core::ResourceAmount> cost = CostOf(hulls, tier);
  // The job is created after the payment has gone through, so a refusal here leaves the service as
  // it was.
  if (!inventory->CanAfford(cost) || !inventory->TrySpend(cost)) return DefenseRepairResult::NotEnoughResources;
  const int64_t now = clock->Now();
  Core::DefenseRepairSaveData started;
  started.Target = target;
  // Set to 0 for the barrier and the centre, so a stray index from the caller does not end up in
  // the save or the completion key.
  started.TowerIndex = target == DefenseRepairTarget::Tower ? towerIndex : 0;
  // The amount is fixed now. If a tower at 5'000 of 20'000 starts with 15'000 to repair and falls
  // to 2'000 meanwhile, it ends at 17'000.
  started.RepairAmountHealth = missing;
  started.StartedAt = now;
  started.CompletesAt = Engine::SaturatingAdd(
      now, DefenseRepairRules::Seconds(hulls, defense->CommandCentreLevel(), DefenseControlLevel()));
  started.Cost = Snapshot(cost);
  started.EnergyCommitment = Economy::EnergyCommitmentTables::ForDefenceRepair(DefenseControlLevel());
  job = std::move(started);
  // Energy is counted from the start of the job, so a shortage before it cannot delay it.
  energySettledAt = now;
  changed.Raise();
  return DefenseRepairResult::Success;
}

// Stores resource ids rather than pointers, so the entries can be saved.
std::vector<Core::DefenseRepairCostEntry> DefenseRepairService::Snapshot(
    const std::vector<Core::ResourceAmount>& cost) {
  std::vector<Core::DefenseRepairCostEntry> entries;
  for (const Core::ResourceAmount& amount : cost)
    if (amount.IsValid()) entries.push_back({amount.resource->id, amount.amount});
  return entries;
}

// The start time separates successive repairs of the same structure. A repair of tower index 2
// started at 1'800'000'000 gives defence:Tower:2:1800000000.
std::string DefenseRepairService::CompletionKey(const Core::DefenseRepairSaveData& finished) {
  const char* name = finished.Target == DefenseRepairTarget::Tower     ? "Tower"
                     : finished.Target == DefenseRepairTarget::Barrier ? "Barrier"
                                                                       : "CommandCentre";
  return "defence:" + std::string(name) + ":" + std::to_string(finished.TowerIndex) + ":" +
         std::to_string(finished.StartedAt);
}

// ---------------------------------------------------------------------------------------------
// Energy.

double DefenseRepairService::CommittedEnergy() const { return job ? std::max(0.0, job->EnergyCommitment) : 0; }

// A job without a positive commitment is not listed and, as SettleEnergyUpTo shows, cannot stall.
void DefenseRepairService::AppendEnergyJobs(std::vector<Economy::EnergyConsumer>& jobs) const {
  if (job && job->EnergyCommitment > 0)
    jobs.emplace_back(EnergyJobId, Economy::EnergyCutOrder::DefenceRepair, job->EnergyCommitment, job->StartedAt);
}

std::vector<Economy::EnergyConsumer> DefenseRepairService::EnergyJobs() const {
  std::vector<Economy::EnergyConsumer> jobs;
  AppendEnergyJobs(jobs);
  return jobs;
}

// The hook and the grid exclude each other: attaching one drops the other. Counting restarts now,
// so the time before is not judged by the new source. The same holds for the overload below.
void DefenseRepairService::AttachEnergy(EnergyHook hook) {
  distribution = std::move(hook);
  grid = nullptr;
  energySettledAt = clock->Now();
}

void DefenseRepairService::AttachEnergy(Economy::EnergyGrid* energyGrid) {
  distribution = nullptr;
  grid = energyGrid;
  energySettledAt = clock->Now();
}

// Needs a job and an attached source, since it reads both without checking. SettleEnergyUpTo makes
// sure of that before calling.
bool DefenseRepairService::Covered() const {
  if (grid == nullptr) return distribution().Covers(EnergyJobId, job->EnergyCommitment);
  // In a batch the grid answers from the distribution it keeps while nothing changed, so a settle
  // at every boundary of a long absence does not distribute anew each time.
  grid->BeginQueries();
  const bool covered = grid->Covers(EnergyJobId, job->EnergyCommitment);
  grid->EndQueries();
  return covered;
}

// Moves the end of the job back by the time it had no energy. With an end at 1'000, energy settled
// to 400 and a call for 500, an uncovered job now ends at 1'100. The whole span is judged by the
// coverage found at this call, so callers must settle at each point where coverage changes.
void DefenseRepairService::SettleEnergyUpTo(int64_t timestamp) {
  if ((grid == nullptr && !distribution) || timestamp <= energySettledAt) return;
  const int64_t span = Engine::SaturatingSub(timestamp, energySettledAt);
  // Advanced even when no job needs energy, so that idle time is not charged later.
  energySettledAt = timestamp;
  if (!job || !(job->EnergyCommitment > 0)) return;
  const bool covered = Covered();
  if (!covered) job->CompletesAt = Engine::SaturatingAdd(job->CompletesAt, span);
  // The two are equal exactly when the flag is out of date: stalled though covered, or not stalled
  // though uncovered. The event is raised on that switch, not each time the end moves.
  if (job->EnergyStalled == covered) {
    job->EnergyStalled = !covered;
    changed.Raise();
  }
}

// ---------------------------------------------------------------------------------------------
// Completion.

void DefenseRepairService::Settle() { SettleUpTo(clock->Now()); }

void DefenseRepairService::SettleUpTo(int64_t timestamp) {
  // While another authority runs the colony, nothing completes here and the job is kept as it is.
  if (remoteAuthority && remoteAuthority()) {
    // The server's time is not the grid's to judge: once the colony is local again, only what
    // follows counts towards a stall.
    energySettledAt = std::max(energySettledAt, timestamp);
    return;
  }
  // Has to come before the test for completion, because a shortage may move the end past the
  // timestamp. A job due at 500 that was uncovered since 400 then ends at 600 and stays.
  SettleEnergyUpTo(timestamp);
  if (!job || timestamp < job->CompletesAt) return;
  // Works on a copy, so the record stays whole whatever happens to the job meanwhile. The job is
  // still held while the health is added and repairCompleted is raised. It is cleared before
  // changed, so those listeners find the service idle.
  const Core::DefenseRepairSaveData finished = *job;
  Apply(finished);
  // Reports the time the repair was due, not the time of the settle, which may be much later.
  repairCompleted.Raise(CompletionKey(finished), finished.CompletesAt);
  job.reset();
  changed.Raise();
}

void DefenseRepairService::Apply(const Core::DefenseRepairSaveData& finished) {
  // A saved amount below 0 (or not a number) must not damage what was paid to be repaired.
  const double amount = finished.RepairAmountHealth > 0 ? finished.RepairAmountHealth : 0;
  // A job restored onto buildings that no longer hold its structure has nothing to add to; a
  // health set on an unbuilt structure would leave it at 0 once it is built again.
  const auto nothingThere = [&finished](const std::string& what) {
    Engine::Log::Warning("[DefenseRepair] The repair started at " + std::to_string(finished.StartedAt) + " ends on " +
                         what + "; nothing is repaired.");
  };
  switch (finished.Target) {
    case DefenseRepairTarget::Tower:
      if (!ColonyDefenseService::InRange(finished.TowerIndex)) {
        nothingThere("tower " + std::to_string(finished.TowerIndex) + ", which no colony has");
      } else if (!defense->TowerIsBuilt(finished.TowerIndex)) {
        nothingThere("tower " + std::to_string(finished.TowerIndex) + ", which is not built");
      } else {
        // Added to the health at completion, not to that at the start. The setter limits the sum
        // to the current maximum.
        defense->SetTowerHealth(finished.TowerIndex, defense->TowerCurrentHealth(finished.TowerIndex) + amount);
      }
      break;
    case DefenseRepairTarget::Barrier:
      if (!defense->BarrierIsBuilt()) {
        nothingThere("the barrier, which is not built");
      } else {
        defense->SetBarrierHealth(defense->BarrierCurrentHealth() + amount);
      }
      break;
    case DefenseRepairTarget::CommandCentre:
      defense->SetCommandCentreHealth(defense->CommandCentreCurrentHealth() + amount);
      break;
    default:
      nothingThere("no structure");
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Persistence.

void DefenseRepairService::LoadFrom(const std::optional<Core::DefenseRepairSaveData>& record) {
  // The level is read here for the fallback commitment, so the buildings have to be loaded before
  // this. A job already due is not completed here but by the next settle.
  job = Core::RestoredDefenseRepair(record, Economy::EnergyCommitmentTables::ForDefenceRepair(DefenseControlLevel()));
  // A negative saved commitment means the record had none. The replacement is reported, as it
  // changes what the job draws.
  if (job && record->EnergyCommitment < 0)
    Engine::ReportRepair(fmt::format(
        "[DefenseRepair] The saved repair has no energy commitment; it takes {0}, the Defense Control level's now.",
        job->EnergyCommitment));
  energySettledAt = clock->Now();
  changed.Raise();
}

// Drops a running job without applying it or refunding its cost.
void DefenseRepairService::StartNew() {
  job.reset();
  energySettledAt = clock->Now();
  changed.Raise();
}

// ---------------------------------------------------------------------------------------------
// The colony action.

namespace {

// The action arrives as a plain number. Anything outside 1 to 3 becomes None, which Validate does
// not accept as a target.
DefenseRepairTarget TargetOf(int32_t target) {
  return target >= 1 && target <= 3 ? static_cast<DefenseRepairTarget>(target) : DefenseRepairTarget::None;
}

}  // namespace

// The refusal reason is dropped, so an empty list can mean refused as well as free of charge.
std::vector<Core::ResourceAmount> DefenseRepairService::Quote(int32_t target, int32_t tower) const {
  std::vector<Core::ResourceAmount> cost;
  int64_t seconds = 0;
  double amount = 0;
  Quote(TargetOf(target), tower, cost, seconds, amount);
  return cost;
}

// Reduces the result to yes or no. A caller that needs the reason has to use the overload taking a
// DefenseRepairTarget.
bool DefenseRepairService::TryStart(int32_t target, int32_t tower) {
  return TryStart(TargetOf(target), tower) == DefenseRepairResult::Success;
}

}  // namespace QuarnHalvane::Defence
