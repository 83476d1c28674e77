/*
 * Lists the running jobs that can be sped up: buildings, their sub-units, research, production
 * lanes and settlement queues. Available checks its sources, ticks production and then lets each
 * helper append to one list. Every job carries two callbacks, one for the time left and one to
 * apply seconds, which find the job again by copied keys instead of holding on to the object. The
 * callbacks do hold raw pointers to the managers and the clock, so those must outlive the returned
 * jobs.
 */
#include "arena/arena_speedups.h"

#include <algorithm>
#include <string_view>

#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/research_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/production/building_production.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {

using Economy::ArenaSpeedupJob;
using Economy::BuildingInstance;
using Economy::SpeedupKind;
using Economy::SubUnitInstance;

namespace {

void ListBuildings(const ArenaSpeedupSources& sources, std::vector<ArenaSpeedupJob>& jobs) {
  Economy::BuildingManager* manager = sources.buildings;
  Core::GameClock* clock = sources.clock;
  for (const BuildingInstance* building : manager->GetAll()) {
    if (!building->IsBusy()) continue;
    const std::string id = building->UniqueId();
    const int32_t target = building->Level() + 1;
    // The start time is part of the job's identity: an upgrade stopped and begun again has the
    // same target level but another start, and must not be taken for the listed job.
    const int64_t start = building->ConstructionCountdown().StartTimestamp();
    ArenaSpeedupJob job;
    job.Id = Economy::BuildingJobKey(*building);
    job.Label = building->Definition().displayName + " Lv" + std::to_string(int64_t{target});
    job.Subject = building->Definition().id;
    job.TargetLevel = target;
    job.Kind = SpeedupKind::Construction;
    // Looked up when asked: the building may be gone or its job replaced by then.
    job.RemainingSeconds = [manager, clock, id, target, start]() -> int64_t {
      const BuildingInstance* now = manager->Find(id);
      // A building listed at level 3 has target 4. Once it reaches level 4 this reads 0, even if
      // an upgrade to 5 is already running, because level plus 1 is then 5.
      if (now == nullptr || !now->IsBusy() || now->Level() + 1 != target ||
          now->ConstructionCountdown().StartTimestamp() != start)
        return 0;
      return std::max<int64_t>(0, now->ConstructionCountdown().RemainingSeconds(*clock));
    };
    // Target and start go along with the id so that the manager can tell the listed job from a
    // later one on the same building.
    job.Apply = [manager, id, target, start](int64_t seconds) {
      return manager->TrySpeedUp(id, target, start, seconds);
    };
    jobs.push_back(std::move(job));
  }
}

// Works like the building list, one level down. The building's own busy state is not asked, so a
// sub-unit's job is listed whether or not its building is upgrading, and one building can add
// several jobs.
void ListSubUnits(const ArenaSpeedupSources& sources, std::vector<ArenaSpeedupJob>& jobs) {
  Economy::BuildingManager* manager = sources.buildings;
  Core::GameClock* clock = sources.clock;
  for (const BuildingInstance* building : manager->GetAll()) {
    for (const SubUnitInstance& subUnit : building->SubUnits()) {
      if (!subUnit.IsBusy()) continue;
      const std::string id = building->UniqueId();
      const int32_t index = subUnit.Index();
      const int32_t target = subUnit.Level() + 1;
      const int64_t start = subUnit.Countdown().StartTimestamp();
      ArenaSpeedupJob job;
      job.Id = Economy::SubUnitJobKey(*building, subUnit);
      job.Label = building->Definition().displayName + " / " + std::to_string(int64_t{index} + 1) + " Lv" +
                  std::to_string(int64_t{target});
      job.Subject = building->Definition().id;
      job.TargetLevel = target;
      // Shown numbers count from 1 while lookups use the index: index 0 appears as 1 here and in
      // the label, but the callbacks pass 0.
      job.SubUnitNumber = index + 1;
      job.Kind = SpeedupKind::Construction;
      job.RemainingSeconds = [manager, clock, id, index, target, start]() -> int64_t {
        const BuildingInstance* now = manager->Find(id);
        // The building may be gone, so it is checked before the sub-unit is asked for; either one
        // missing reads as no time left.
        const SubUnitInstance* unit = now != nullptr ? now->GetSubUnit(index) : nullptr;
        if (unit == nullptr || !unit->IsBusy() || unit->Level() + 1 != target ||
            unit->Countdown().StartTimestamp() != start)
          return 0;
        return std::max<int64_t>(0, unit->Countdown().RemainingSeconds(*clock));
      };
      job.Apply = [manager, id, index, target, start](int64_t seconds) {
        return manager->TrySpeedUpSubUnit(id, index, target, start, seconds);
      };
      jobs.push_back(std::move(job));
    }
  }
}

// Research is an optional source; without a manager it adds nothing to the list.
void ListResearch(const ArenaSpeedupSources& sources, std::vector<ArenaSpeedupJob>& jobs) {
  Economy::ResearchManager* research = sources.research;
  if (research == nullptr) return;
  Core::GameClock* clock = sources.clock;
  for (const Economy::ResearchJob& active : research->Jobs()) {
    if (!active.Active()) continue;
    // Read only after the Active check, as in the callback below, since this follows the job's
    // Research pointer.
    const std::string id = active.Research->id;
    const int32_t target = active.TargetLevel;
    const int64_t start = active.Countdown.StartTimestamp();
    ArenaSpeedupJob job;
    job.Id = active.Id();
    job.Label = "Araştırma: " + id;
    job.Subject = id;
    job.TargetLevel = target;
    job.Kind = SpeedupKind::Research;
    job.RemainingSeconds = [research, clock, id, target, start]() -> int64_t {
      // Searches the current jobs each time instead of keeping a reference to one, so a finished
      // or replaced research simply finds no match and gives 0.
      for (const Economy::ResearchJob& now : research->Jobs()) {
        if (now.Active() && now.Research->id == id && now.TargetLevel == target &&
            now.Countdown.StartTimestamp() == start)
          return std::max<int64_t>(0, now.Countdown.RemainingSeconds(*clock));
      }
      return 0;
    };
    job.Apply = [research, id, target, start](int64_t seconds) {
      return research->TrySpeedUp(id, target, start, seconds);
    };
    jobs.push_back(std::move(job));
  }
}

// A lane's job is recognised by lane id and job id together. The lane outlives its jobs, so the
// lane id alone would match whatever it works on next. No target level is set for these jobs.
void ListLanes(const ArenaSpeedupSources& sources, std::vector<ArenaSpeedupJob>& jobs) {
  Economy::UnitProductionService* units = sources.units;
  if (units == nullptr) return;
  Core::GameClock* clock = sources.clock;
  Economy::IBuildingProduction* production = sources.production;
  for (const Economy::ProductionLane& lane : units->Lanes()) {
    if (!lane.IsActive()) continue;
    const std::string laneId = lane.LaneId();
    const std::string jobId = lane.JobId();
    ArenaSpeedupJob job;
    job.Id = "lane:" + laneId + ":" + jobId;
    job.Label = "Üretim/onarım: " + laneId;
    job.Subject = laneId;
    job.Kind = lane.Kind() == Core::ProductionLaneKind::Repair ? SpeedupKind::Repair : SpeedupKind::Production;
    job.RemainingSeconds = [units, clock, laneId, jobId]() -> int64_t {
      const Economy::ProductionLane* now = units->FindLane(laneId);
      if (now == nullptr || !now->IsActive() || now->JobId() != jobId) return 0;
      return std::max<int64_t>(0, now->RemainingSeconds(clock->Now()));
    };
    // Production is ticked again before the seconds are applied, as Available does before listing,
    // because time may have passed since then. The pointer is used without a check here: Available
    // has already refused a null one.
    job.Apply = [units, production, laneId, jobId](int64_t seconds) {
      production->Tick();
      return units->TrySpeedUp(laneId, jobId, seconds);
    };
    jobs.push_back(std::move(job));
  }
}

void ListSettlements(const ArenaSpeedupSources& sources, std::vector<ArenaSpeedupJob>& jobs) {
  ISpeedupSettlements* settlements = sources.settlements;
  if (settlements == nullptr) return;
  Core::GameClock* clock = sources.clock;
  // Settling comes before reading, so the list reflects the queues as of now and not as of the
  // last time they were settled.
  settlements->SettleUpTo(clock->Now());
  for (const SpeedupSettlement& settlement : settlements->Settlements()) {
    // A settlement with nothing queued has no job to offer, and a packed one is left out even with
    // a queue. Past this line QueuedKind holds a value, which the label and subject below rely on.
    if (!settlement.QueuedKind || settlement.IsPacked) continue;
    const std::string settlementId = settlement.SettlementId;
    const std::string jobId = settlement.QueueJobId;
    ArenaSpeedupJob job;
    job.Id = "settlement:" + jobId;
    job.Label = "Sömürge: " + *settlement.QueuedKind;
    job.Subject = *settlement.QueuedKind;
    job.Kind = SpeedupKind::Construction;
    job.RemainingSeconds = [settlements, clock, settlementId, jobId]() -> int64_t {
      for (const SpeedupSettlement& now : settlements->Settlements()) {
        if (now.SettlementId == settlementId && now.QueueJobId == jobId && now.QueuedKind)
          return std::max<int64_t>(0, now.QueueCompletesAt - clock->Now());
      }
      return 0;
    };
    job.Apply = [settlements, clock, settlementId, jobId](int64_t seconds) {
      // The clock is read once, so settling and speeding up work with the same moment. With two
      // readings the queue could be settled to one second and shortened from another.
      const int64_t now = clock->Now();
      settlements->SettleUpTo(now);
      return settlements->TrySpeedUp(settlementId, jobId, now, seconds);
    };
    jobs.push_back(std::move(job));
  }
}

}  // namespace

// Clock, production and buildings are required and checked before anything is ticked, so a refused
// call changes nothing. Research, units and settlements may be null, and their helpers then add no
// jobs. The result keeps the order of the calls below, buildings first and settlements last.
std::vector<ArenaSpeedupJob> ArenaSpeedups::Available(const ArenaSpeedupSources& sources) {
  if (sources.clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (sources.production == nullptr) throw Engine::ArgumentNullError("production");
  if (sources.buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  sources.production->Tick();
  std::vector<ArenaSpeedupJob> jobs;
  ListBuildings(sources, jobs);
  ListSubUnits(sources, jobs);
  ListResearch(sources, jobs);
  ListLanes(sources, jobs);
  ListSettlements(sources, jobs);
  return jobs;
}

}  // namespace QuarnHalvane::Arena
