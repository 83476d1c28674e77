/*
 * Fires repeating timers and one-time next-frame actions for behaviours, while allowing those
 * actions to add or cancel entries. Run first collects what is due and then checks each entry
 * again just before calling it. Meanwhile the running flag makes cancelling a matter of marking
 * timers, and Compact removes them after the pass.
 */
#include "engine/core/timer_scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"

namespace Engine {

void TimerScheduler::AddRepeating(Behaviour* owner, std::string name, double dueTime, double period, int64_t frame,
                                  std::function<void()> action) {
  // The sequence number identifies a timer even when the vector moves it, and it breaks ties
  // between equal due times.
  timers.push_back(Timer{owner, std::move(name), dueTime, period, frame, nextSequence++, std::move(action)});
}

void TimerScheduler::Cancel(const Behaviour* owner, std::string_view name) {
  // Marks and does not erase, since the call may come from a timer's action while Run is working
  // through the list.
  for (auto& timer : timers)
    if (timer.owner == owner && timer.name == name) timer.cancelled = true;
  Compact();
}

void TimerScheduler::CancelAll(const Behaviour* owner) {
  for (auto& timer : timers)
    if (timer.owner == owner) timer.cancelled = true;
  Compact();
}

bool TimerScheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
  return std::any_of(timers.begin(), timers.end(), [&](const Timer& timer) {
    return !timer.cancelled && timer.owner == owner && timer.name == name;
  });
}

void TimerScheduler::RunNextFrame(Behaviour* owner, std::string key, int64_t frame, std::function<void()> action) {
  for (auto& entry : nextFrame) {
    // A repeated request in the same frame swaps in the new action but keeps the place of the
    // first one.
    if (entry.owner == owner && entry.key == key && entry.frame == frame) {
      entry.action = std::move(action);
      return;
    }
  }
  nextFrame.push_back(NextFrameAction{owner, std::move(key), frame, std::move(action)});
}

void TimerScheduler::Forget(const Behaviour* owner) {
  CancelAll(owner);
  for (auto& entry : nextFrame)
    if (entry.owner == owner) entry.owner = nullptr;
  if (!running) std::erase_if(nextFrame, [](const NextFrameAction& entry) { return !entry.owner; });
}

// Timers pass true and pause while their object is inactive; next-frame actions pass false and run
// regardless. Neither runs once destruction is pending.
bool TimerScheduler::CanRun(const Behaviour& owner, bool needsActiveObject) {
  if (owner.IsDestroyPendingInHierarchy()) return false;
  return !needsActiveObject || owner.GetGameObject().ActiveInHierarchy();
}

void TimerScheduler::Run(double now, int64_t frame) {
  running = true;
  // Timers due now, earliest first; the list may grow while they run.
  std::vector<std::pair<double, uint64_t>> due;
  // The startFrame test keeps a timer from firing in the frame that added it, even with no delay.
  for (auto& timer : timers)
    if (!timer.cancelled && timer.startFrame < frame && timer.due <= now) due.emplace_back(timer.due, timer.sequence);
  // Pairs sort by due time, then by sequence, so timers due at the same moment fire in the order
  // they were added.
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    const uint64_t sequence = entry.second;
    auto it =
        std::find_if(timers.begin(), timers.end(), [&](const Timer& timer) { return timer.sequence == sequence; });
    // Skipping an inactive owner leaves due as it was, so the timer fires in the first pass after
    // reactivation.
    if (it == timers.end() || it->cancelled || !CanRun(*it->owner, true)) continue;
    // Next due time on the timer's own phase, skipping periods a long frame missed.
    double missed = std::floor((now - it->due) / it->period);
    // With due 1, period 1 and now 3.5, two periods were missed and due becomes 4. This happens
    // before the call, because the action may add timers and invalidate the iterator.
    it->due += (missed + 1) * it->period;
    auto action = it->action;  // the timer may be cancelled (and its action freed) while it runs
    Behaviour* owner = it->owner;
    GuardedCall("TimerScheduler", "Timer '" + it->name + "'", owner->Name(), action);
  }

  // Next-frame actions asked for before this frame, in the order first asked.
  std::vector<NextFrameAction> batch;
  std::vector<NextFrameAction> later;
  for (auto& entry : nextFrame) (entry.frame < frame ? batch : later).push_back(std::move(entry));
  // Put back before the batch runs, so requests made by its actions land in nextFrame and wait for
  // a later frame.
  nextFrame = std::move(later);
  for (auto& entry : batch) {
    if (!entry.owner || !CanRun(*entry.owner, false)) continue;
    GuardedCall("TimerScheduler", "Next-frame action '" + entry.key + "'", entry.owner->Name(), entry.action);
  }
  // Must come before Compact, which does nothing while the flag is set.
  running = false;
  Compact();
}

void TimerScheduler::Compact() {
  if (running) return;
  std::erase_if(timers, [](const Timer& timer) { return timer.cancelled; });
  std::erase_if(nextFrame, [](const NextFrameAction& entry) { return !entry.owner; });
}

size_t TimerScheduler::TimerCount() const {
  return static_cast<size_t>(std::count_if(timers.begin(), timers.end(), [](const Timer& t) { return !t.cancelled; }));
}

}  // namespace Engine
