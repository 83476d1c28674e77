/*
 * Moves a lane through its states: Begin makes it active, MarkComplete lets it wait for
 * collection, Clear empties it. The lane has no clock of its own; callers pass the time in.
 * Speed-ups and delays move completesAt alone, while scheduledSeconds keeps the planned length.
 * Restore and ToSnapshot carry the job from and to a save record.
 */
#include "economy/units/production_lane.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/crypto/guid.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Economy {

using Core::ProductionLaneKind;
using Core::ProductionLaneState;

namespace {

const char* KindName(ProductionLaneKind kind) { return kind == ProductionLaneKind::Repair ? "Repair" : "Production"; }

double FlooredAtZero(double value) { return std::isfinite(value) && value > 0 ? value : 0.0; }

}  // namespace

// Building "b1", group "g" and kind Repair give "b1:g:Repair". The names in the initialisers mean
// the parameters, so laneId can be built first although the other members are not set yet.
ProductionLane::ProductionLane(std::string_view buildingId, std::string_view group, ProductionLaneKind kind)
    : laneId(fmt::format("{0}:{1}:{2}", buildingId, group, KindName(kind))),
      kind(kind),
      buildingId(buildingId),
      group(group) {}

// Only a server lane becomes ready by the clock; a local one waits for MarkComplete. A stalled or
// paused lane is held back even when its end has passed.
bool ProductionLane::IsReadyForCollection(int64_t now) const {
  if (AwaitsCollection()) return true;
  return IsActive() && serverOwned && !energyStalled && !playerPaused && now >= completesAt;
}

int64_t ProductionLane::RemainingSeconds(int64_t now) const {
  return IsActive() ? std::max<int64_t>(0, Engine::SaturatingSub(completesAt, now)) : 0;
}

// Leaves the energy commitment, batch capacity, curve and server flag as they are; those have
// their own setters.
void ProductionLane::Begin(std::string_view unit, int32_t jobTier, int32_t jobQuantity, int64_t start, int64_t end) {
  unitId = std::string(unit);
  tier = jobTier;
  quantity = jobQuantity;
  startedAt = start;
  completesAt = end;
  jobId = Engine::Guid::NewGuid().ToString();
  // From 100 to 160 gives 60; an end at or before the start gives 1, so the length is never 0.
  scheduledSeconds = std::max<int64_t>(1, Engine::SaturatingSub(completesAt, startedAt));
  state = ProductionLaneState::Active;
  energyStalled = false;
  playerPaused = false;
}

// At 100 with an end of 160, 90 seconds would give 70 and is held at 100.
void ProductionLane::SpeedUp(int64_t now, int64_t seconds) {
  completesAt = std::max(now, Engine::SaturatingSub(completesAt, seconds));
}

void ProductionLane::Clear() {
  state = ProductionLaneState::Empty;
  unitId.clear();
  tier = 1;
  quantity = 0;
  startedAt = 0;
  jobId.clear();
  completesAt = 0;
  scheduledSeconds = 0;
  productionCurve208 = 0;
  nominalSeconds208 = 0;
  batchCapacity = 0;
  energyCommitment = 0;
  energyStalled = false;
  playerPaused = false;
  serverOwned = false;
}

void ProductionLane::Restore(const Core::ProductionLaneSaveData& record) {
  serverOwned = record.ServerOwned;
  unitId = record.UnitId.value_or(std::string());
  tier = record.Tier;
  quantity = record.Quantity;
  startedAt = record.StartedAt;
  completesAt = record.CompletesAt;
  productionCurve208 = record.ProductionCurve208;
  nominalSeconds208 = std::isfinite(record.NominalSeconds208) ? record.NominalSeconds208 : 0.0;
  state = record.State;
  batchCapacity = std::max(0, record.BatchCapacity);
  energyStalled = record.EnergyStalled;
  playerPaused = record.PlayerPaused;
  energyCommitment = FlooredAtZero(record.EnergyCommitment);
  // A busy lane whose record has no job id gets one built from the lane id and start time, so
  // restoring the same record again gives the same id. State and startedAt must be set before
  // this.
  if (record.JobId && !record.JobId->empty())
    jobId = *record.JobId;
  else if (state != ProductionLaneState::Empty)
    jobId = "legacy:" + laneId + ":" + std::to_string(startedAt);
  else
    jobId.clear();
  scheduledSeconds = record.ScheduledSeconds >= 1 ? record.ScheduledSeconds
                                                  : std::max<int64_t>(1, Engine::SaturatingSub(completesAt, startedAt));
}

// Empty ids are left unset in the record, and the group is written only as part of the lane id.
Core::ProductionLaneSaveData ProductionLane::ToSnapshot() const {
  Core::ProductionLaneSaveData row;
  row.LaneId = laneId;
  row.ServerOwned = serverOwned;
  row.Kind = kind;
  row.BuildingId = buildingId;
  if (!unitId.empty()) row.UnitId = unitId;
  row.Tier = tier;
  row.Quantity = quantity;
  row.StartedAt = startedAt;
  if (!jobId.empty()) row.JobId = jobId;
  row.CompletesAt = completesAt;
  row.ScheduledSeconds = scheduledSeconds;
  row.ProductionCurve208 = productionCurve208;
  row.NominalSeconds208 = nominalSeconds208;
  row.State = state;
  row.BatchCapacity = batchCapacity;
  row.EnergyCommitment = energyCommitment;
  row.EnergyStalled = energyStalled;
  row.PlayerPaused = playerPaused;
  return row;
}

void ProductionLane::DeferBy(int64_t seconds) {
  if (IsActive() && seconds > 0) completesAt = Engine::SaturatingAdd(completesAt, seconds);
}

void ProductionLane::CommitEnergy(double energy, int32_t batch) {
  energyCommitment = FlooredAtZero(energy);
  batchCapacity = std::max(0, batch);
}

void ProductionLane::SetCurve208(double nominal) {
  nominalSeconds208 = std::isfinite(nominal) ? nominal : 0.0;
  productionCurve208 = 1;
}

}  // namespace QuarnHalvane::Economy
