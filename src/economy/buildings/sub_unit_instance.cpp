/*
 * Runs one sub-unit's job: a start call sets state and countdown together, and completion or a
 * restore replaces both. Nothing advances by itself, so a caller has to poll
 * TryCompleteConstruction with the clock.
 */
#include "economy/buildings/sub_unit_instance.h"

#include <algorithm>
#include <limits>

namespace QuarnHalvane::Economy {

SubUnitInstance::SubUnitInstance(int32_t index, int32_t level, Core::ConstructionState state)
    : index(index), level(std::max(0, level)), state(state) {}

// Overwrites whatever was running without a check, so a caller that must keep a running job asks
// IsBusy first.
void SubUnitInstance::StartConstruction(const Core::Countdown& jobCountdown) {
  countdown = jobCountdown;
  state = Core::ConstructionState::UnderConstruction;
}

void SubUnitInstance::StartUpgrade(const Core::Countdown& jobCountdown) {
  countdown = jobCountdown;
  state = Core::ConstructionState::Upgrading;
}

bool SubUnitInstance::IsConstructionComplete(const Core::GameClock& clock) const {
  return state != Core::ConstructionState::Idle && countdown.IsComplete(clock);
}

bool SubUnitInstance::TryCompleteConstruction(const Core::GameClock& clock) {
  // Going Idle below makes the next call fail this check, so one job can't raise the level twice.
  if (!IsConstructionComplete(clock)) return false;
  // One level per job; a level restored at the top of the range stays there.
  if (level < std::numeric_limits<int32_t>::max()) ++level;
  state = Core::ConstructionState::Idle;
  countdown = Core::Countdown();
  return true;
}

bool SubUnitInstance::RescheduleJob(int64_t endTimestamp) {
  if (!IsBusy()) return false;
  // A job from 100 to 160 moved to 130 still starts at 100.
  countdown = Core::Countdown(countdown.StartTimestamp(), endTimestamp);
  return true;
}

void SubUnitInstance::RestoreLevel(int32_t newLevel) { level = std::max(0, newLevel); }

void SubUnitInstance::RestoreState(Core::ConstructionState newState, const Core::Countdown& newCountdown) {
  state = newState;
  countdown = newCountdown;
}

}  // namespace QuarnHalvane::Economy
