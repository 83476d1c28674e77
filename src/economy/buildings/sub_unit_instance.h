#pragma once

#include <cstdint>

#include "core/construction_state.h"
#include "core/countdown.h"

namespace QuarnHalvane::Core {
class GameClock;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

// One sub-unit of a building (a well, a production area) with its own level and job.
// Level 0 means not built yet.
class SubUnitInstance {
 public:
  // A level below 0 becomes 0.
  SubUnitInstance(int32_t index, int32_t level, Core::ConstructionState state);

  int32_t Index() const { return index; }
  int32_t Level() const { return level; }
  Core::ConstructionState State() const { return state; }
  const Core::Countdown& Countdown() const { return countdown; }
  bool IsBuilt() const { return level > 0; }
  bool IsBusy() const { return state != Core::ConstructionState::Idle; }

  // Jobs. A first construction (adding) runs as UnderConstruction, a level rise as Upgrading.
  void StartConstruction(const Core::Countdown& jobCountdown);
  void StartUpgrade(const Core::Countdown& jobCountdown);
  // A job runs and its countdown is complete at the clock's time.
  bool IsConstructionComplete(const Core::GameClock& clock) const;
  // When the job is complete: level + 1, Idle, countdown (0, 0), and true; otherwise false.
  bool TryCompleteConstruction(const Core::GameClock& clock);
  // A speed-up or a change of build speed: the running job ends at `endTimestamp` (never before
  // its start), keeping its start and its state. False, and nothing changes, without a running job.
  bool RescheduleJob(int64_t endTimestamp);

  // Loading and the server's copy replace these directly; a level below 0 becomes 0.
  void RestoreLevel(int32_t newLevel);
  void RestoreState(Core::ConstructionState newState, const Core::Countdown& newCountdown);

 private:
  int32_t index;
  int32_t level;
  Core::ConstructionState state;
  Core::Countdown countdown;
};

}  // namespace QuarnHalvane::Economy
