/*
 * Passes a behaviour's routines, timers and enabled state on to the runtime, with the behaviour
 * itself as owner. That owner is how stopping or cancelling reaches this behaviour's entries and
 * not another's with the same name.
 */
#include "engine/core/behaviour.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace Engine {

Behaviour::~Behaviour() {
  // A behaviour that was never registered has nothing to take out, and the runtime is not asked
  // for.
  if (registered) GetRuntime().Unregister(*this);
}

void Behaviour::SetEnabled(bool value) {
  // Setting the same value again does not trigger a refresh.
  if (enabled == value) return;
  enabled = value;
  GetRuntime().RefreshLive(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!GetGameObject().ActiveInHierarchy()) {
    Log::Error(fmt::format("[Behaviour] A routine of '{}' was not started because its object is inactive.", Name()),
               Name());
    return {};
  }
  return GetRuntime().routines.Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { GetRuntime().routines.Stop(this, handle); }

void Behaviour::StopAllRoutines() { GetRuntime().routines.StopAllOf(this); }

bool Behaviour::InvokeRepeating(std::string name, double firstDelaySeconds, double periodSeconds,
                                std::function<void()> action) {
  // The finite checks are needed because NaN compares false with everything and would pass the
  // range tests.
  if (!std::isfinite(periodSeconds) || periodSeconds <= 0 || !std::isfinite(firstDelaySeconds) ||
      firstDelaySeconds < 0 || !action) {
    Log::Error(fmt::format("[Behaviour] Timer '{}' of '{}' refused: first delay {} and period {} (the period must "
                           "be above 0, the delay 0 or more, and an action given).",
                           name, Name(), firstDelaySeconds, periodSeconds),
               Name());
    return false;
  }
  Runtime& runtime = GetRuntime();
  // The due time is absolute: at time 10 with a delay of 2 the timer is first due at 12.
  runtime.timers.AddRepeating(this, std::move(name), runtime.time.Time() + firstDelaySeconds, periodSeconds,
                              runtime.time.FrameCount(), std::move(action));
  return true;
}

void Behaviour::CancelInvoke(std::string_view name) { GetRuntime().timers.Cancel(this, name); }

void Behaviour::CancelInvoke() { GetRuntime().timers.CancelAll(this); }

bool Behaviour::IsInvoking(std::string_view name) const { return GetRuntime().timers.IsInvoking(this, name); }

void Behaviour::RunNextFrame(std::string key, std::function<void()> action) {
  // An empty action returns early, so one already waiting under the key stays.
  if (!action) return;
  Runtime& runtime = GetRuntime();
  runtime.timers.RunNextFrame(this, std::move(key), runtime.time.FrameCount(), std::move(action));
}

}  // namespace Engine
