#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/unit_production_save_data.h"

namespace QuarnHalvane::Economy {

// One lane of unit production or repair: one job at a time, paid up front, whose end slides while
// it is paused or not powered. A finished job waits on the lane until it is collected.
class ProductionLane {
 public:
  // The id is "<building>:<group>:<Production|Repair>".
  ProductionLane(std::string_view buildingId, std::string_view group, Core::ProductionLaneKind kind);

  // Fixed.
  const std::string& LaneId() const { return laneId; }
  Core::ProductionLaneKind Kind() const { return kind; }
  const std::string& BuildingId() const { return buildingId; }
  const std::string& Group() const { return group; }
  // The job.
  Core::ProductionLaneState State() const { return state; }
  const std::string& UnitId() const { return unitId; }
  int32_t Tier() const { return tier; }
  int32_t Quantity() const { return quantity; }
  int64_t StartedAt() const { return startedAt; }
  const std::string& JobId() const { return jobId; }
  int64_t CompletesAt() const { return completesAt; }
  int64_t ScheduledSeconds() const { return scheduledSeconds; }
  int32_t ProductionCurve208() const { return productionCurve208; }
  double NominalSeconds208() const { return nominalSeconds208; }
  int32_t BatchCapacity() const { return batchCapacity; }
  double EnergyCommitment() const { return energyCommitment; }
  bool EnergyStalled() const { return energyStalled; }
  bool PlayerPaused() const { return playerPaused; }
  bool ServerOwned() const { return serverOwned; }

  // Derived.
  double EnergyRequest() const { return IsActive() && !playerPaused ? energyCommitment : 0.0; }
  bool IsRunning() const { return IsActive() && !energyStalled && !playerPaused; }
  bool IsEmpty() const { return state == Core::ProductionLaneState::Empty; }
  bool IsActive() const { return state == Core::ProductionLaneState::Active; }
  bool AwaitsCollection() const { return state == Core::ProductionLaneState::Collect; }
  // A server lane whose end has passed is shown as ready.
  bool IsReadyForCollection(int64_t now) const;
  int64_t RemainingSeconds(int64_t now) const;

  // Starts a job with a new job id; clears stall and pause.
  void Begin(std::string_view unit, int32_t jobTier, int32_t jobQuantity, int64_t start, int64_t end);
  // The end moves earlier by the seconds, not before now.
  void SpeedUp(int64_t now, int64_t seconds);
  void Clear();
  // Copies a saved or server record onto the lane; the lane's own id, kind, producer and group stay.
  void Restore(const Core::ProductionLaneSaveData& record);
  Core::ProductionLaneSaveData ToSnapshot() const;
  void MarkComplete() { state = Core::ProductionLaneState::Collect; }
  // Moves the end of an active lane later when seconds > 0.
  void DeferBy(int64_t seconds);
  // Both floored at 0; a commitment that is not a number reads 0.
  void CommitEnergy(double energy, int32_t batch);
  void SetCurve208(double nominal);
  void SetEnergyStalled(bool stalled) { energyStalled = stalled; }
  void SetPlayerPaused(bool paused) { playerPaused = paused; }
  void SetServerOwned(bool owned) { serverOwned = owned; }

 private:
  std::string laneId;
  Core::ProductionLaneKind kind;
  std::string buildingId;
  std::string group;
  Core::ProductionLaneState state = Core::ProductionLaneState::Empty;
  std::string unitId;
  int32_t tier = 1;
  int32_t quantity = 0;
  int64_t startedAt = 0;
  std::string jobId;
  int64_t completesAt = 0;
  int64_t scheduledSeconds = 0;
  int32_t productionCurve208 = 0;
  double nominalSeconds208 = 0;
  int32_t batchCapacity = 0;
  double energyCommitment = 0;
  bool energyStalled = false;
  bool playerPaused = false;
  bool serverOwned = false;
};

}  // namespace QuarnHalvane::Economy
