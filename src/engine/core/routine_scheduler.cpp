/*
 * Keeps the started routines in a list and resumes each one once its wait is over. A coroutine
 * that waits records the wait and itself as the leaf in the shared state, and Run later tests that
 * wait and resumes the leaf. Stopping destroys the coroutine frame at once, or after it next
 * suspends if it is executing. Finished states stay in the list until the end of Run, so walks by
 * index stay valid.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"

namespace Engine {

bool RoutineHandle::IsRunning() const {
  auto locked = state.lock();
  // A stop request counts as stopped at once, even though the frame lives until the routine
  // suspends.
  return locked && !locked->finished && !locked->stopRequested;
}

namespace Detail {
void SuspendRoutine(Routine::Coroutine coroutine, RoutineWait wait) {
  RoutineState* state = coroutine.promise().state;
  const FrameTime& time = state->scheduler->Time();
  // The leaf is the innermost waiting coroutine, possibly a child several awaits deep. Resuming it
  // directly continues there, and its parents follow as each child finishes.
  state->leaf = coroutine;
  state->waitFrame = time.FrameCount();
  if (!std::isfinite(wait.seconds)) wait.seconds = 0;  // a NaN wait would never end
  switch (wait.kind) {
    case RoutineWait::Kind::ScaledSeconds:
      // With Time() at 2.0, a wait of 0.25 ends in the first later frame whose time reaches 2.25.
      state->waitUntilTime = time.Time() + wait.seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      state->waitUntilTime = time.UnscaledTime() + wait.seconds;
      break;
    default:
      state->waitUntilTime = 0;
      break;
  }
  state->wait = std::move(wait);
}
}  // namespace Detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& state : states)
    if (!state->finished) DestroyFrame(*state);
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.IsValid()) return {};
  auto state = std::make_shared<Detail::RoutineState>();
  state->scheduler = this;
  state->owner = owner;
  state->top = routine.Release();
  // Children copy this pointer when awaited, so a wait at any depth reaches the same state.
  state->top.promise().state = state.get();
  state->leaf = state->top;
  // Listed before the first resume, so a StopAllOf made by the routine's own first steps finds it.
  states.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::Resume(Detail::RoutineState& state) {
  // Destroying a coroutine while it executes is undefined behaviour, so Stop checks this flag and
  // leaves a request that is honoured below.
  state.running = true;
  state.leaf.resume();
  state.running = false;
  // Tests the top coroutine rather than the leaf, because a finished child hands control to its
  // parent and does not end the routine.
  if (state.top.done()) {
    if (auto error = state.top.promise().exception) {
      std::string owner = state.owner ? state.owner->Name() : std::string();
      LogEscapedException("RoutineScheduler", "A routine", owner, error);
    }
    DestroyFrame(state);
  } else if (state.stopRequested) {
    DestroyFrame(state);
  }
}

void RoutineScheduler::DestroyFrame(Detail::RoutineState& state) {
  // Set before the frame is destroyed, so a Stop called from a destructor inside the frame returns
  // early.
  state.finished = true;
  state.leaf = {};
  // Destroying the started routine's frame destroys the awaited children it holds.
  if (state.top) std::exchange(state.top, {}).destroy();
}

void RoutineScheduler::Stop(Detail::RoutineState& state) {
  if (state.finished) return;
  if (state.running)
    state.stopRequested = true;
  else
    DestroyFrame(state);
}

void RoutineScheduler::Stop(const Behaviour* owner, const RoutineHandle& handle) {
  // A handle to another owner's routine, or to one already gone, is ignored.
  if (auto state = handle.state.lock(); state && state->owner == owner) Stop(*state);
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
  // Stopping runs cleanups, which may start or stop other routines: walk by index.
  for (size_t i = 0; i < states.size(); ++i) {
    // The copied pointer keeps the state alive if a cleanup changes the list.
    auto state = states[i];
    if (state->owner == owner) Stop(*state);
  }
}

bool RoutineScheduler::WaitIsOver(Detail::RoutineState& state) {
  const int64_t frame = time.FrameCount();
  switch (state.wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return frame > state.waitFrame;
    case RoutineWait::Kind::ScaledSeconds:
      return frame > state.waitFrame && time.Time() >= state.waitUntilTime;
    case RoutineWait::Kind::RealSeconds:
      return frame > state.waitFrame && time.UnscaledTime() >= state.waitUntilTime;
    case RoutineWait::Kind::Until: {
      static const std::string noOwner;
      bool over = false;
      if (!GuardedCall("RoutineScheduler", "The wait condition of a routine",
                       state.owner ? state.owner->Name() : noOwner, [&] { over = state.wait.condition(); })) {
        // A condition that throws ends the routine, since it would otherwise be checked again in
        // every frame.
        Stop(state);
        return false;
      }
      return over;
    }
  }
  return false;
}

void RoutineScheduler::Run() {
  const size_t count = states.size();  // routines started while running have already run this frame
  for (size_t i = 0; i < count; ++i) {
    auto state = states[i];
    if (state->finished || state->running) continue;
    // Routines of an owner about to be destroyed stay parked; the destroy itself stops them.
    if (state->owner && state->owner->IsDestroyPendingInHierarchy()) continue;
    if (WaitIsOver(*state)) Resume(*state);
  }
  std::erase_if(states, [](const std::shared_ptr<Detail::RoutineState>& state) { return state->finished; });
}

size_t RoutineScheduler::RunningCount() const {
  // Finished states can linger until the next Run, so the list size would count too many.
  return static_cast<size_t>(std::count_if(states.begin(), states.end(), [](auto& s) { return !s->finished; }));
}

}  // namespace Engine
