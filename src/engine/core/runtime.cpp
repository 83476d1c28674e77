/*
 * Runs the frame loop and keeps track of the current runtime. Tick measures the real time since
 * the last Tick and passes it to Step, which calls the frame's phases in a fixed order. Behaviours
 * enter through the start queue; later passes call a snapshot of the registered ones, each inside
 * GuardedCall, so a throw in one does not keep the others from their turn.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guarded_call.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/task_pool.h"

namespace Engine {

namespace {
Runtime* current = nullptr;
}  // namespace

Runtime::Runtime(const IRealTimeSource* realTime, int workerThreads)
    : realTime(realTime ? realTime : &steadyClock),
      mainThread(std::make_unique<MainThreadQueue>()),
      tasks(std::make_unique<TaskPool>(workerThreads)),
      routines(time),
      scenes(*this) {
  // The parameter hides the member and may be null, hence this->.
  startRealTime = this->realTime->NowSeconds();
  lastTickRealTime = startRealTime;
  previousCurrent = current;
  current = this;
}

Runtime::~Runtime() {
  // The objects go while this runtime is still current and its schedulers still exist, because
  // their teardown may use both.
  scenes.pending.clear();
  scenes.DestroyAllScenes();
  if (current == this) current = previousCurrent;
}

Runtime& Runtime::Current() {
  if (!current) throw std::logic_error("[Runtime] No engine runtime exists yet.");
  return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

void Runtime::Tick() {
  const double now = realTime->NowSeconds();
  const double delta = now - lastTickRealTime;
  lastTickRealTime = now;
  Step(delta);
}

void Runtime::Step(double unscaledDeltaSeconds) {
  time.BeginFrame(unscaledDeltaSeconds, realTime->NowSeconds() - startRealTime);
  // A load frees objects at once, so it must come before any pass takes raw pointers.
  scenes.ProcessLoad();
  RunStarts();
  ForEachLive("Update", true, [](Behaviour& behaviour) { behaviour.Update(); });
  // Completions and timers come before routines, so a routine waiting on a flag they set goes on
  // in the same frame.
  tasks->Poll();
  timers.Run(time.Time(), time.FrameCount());
  routines.Run();
  ForEachLive("LateUpdate", true, [](Behaviour& behaviour) { behaviour.LateUpdate(); });
  DestroyQueued();
  mainThread->Drain();
}

void Runtime::RunStarts() {
  // A behaviour added by another's Start starts in the same step; the bound stops a chain that never ends.
  for (int round = 0; round < 16 && !startQueue.empty(); ++round) {
    std::vector<Handle<Behaviour>> batch = std::move(startQueue);
    // A moved-from vector has no guaranteed content; clearing it makes it ready for behaviours
    // queued by the Start calls below.
    startQueue.clear();
    std::stable_sort(batch.begin(), batch.end(), [](const Handle<Behaviour>& a, const Handle<Behaviour>& b) {
      const Behaviour* x = a.Get();
      const Behaviour* y = b.Get();
      // Handles to freed behaviours sort last. Two of them compare as equal, which keeps the
      // ordering valid for the sort.
      if (!x || !y) return x && !y;
      return x->executionOrder != y->executionOrder ? x->executionOrder < y->executionOrder : x->sequence < y->sequence;
    });
    for (auto& handle : batch) {
      Behaviour* behaviour = handle.Get();
      if (!behaviour) continue;
      behaviour->startQueued = false;
      if (behaviour->started || !behaviour->live || behaviour->IsDestroyPendingInHierarchy()) continue;
      // Set before the call, so a Start that throws is not repeated and the behaviour still gets
      // its updates.
      behaviour->started = true;
      const std::string& name = behaviour->Name();
      GuardedCall("Runtime", "Start", name, [&] { behaviour->Start(); });
    }
  }
}

template <class F>
bool Runtime::ForEachLive(const char* what, bool startedOnly, F&& call) {
  // Behaviours added during the pass wait for their Start; none is freed before the frame's end.
  std::vector<Behaviour*> snapshot;
  snapshot.reserve(behaviours.size() - vacated);
  for (const Registered& slot : behaviours)
    if (slot.behaviour) snapshot.push_back(slot.behaviour);
  bool clean = true;
  for (Behaviour* behaviour : snapshot) {
    // Tested at each turn, not when the snapshot is taken: an earlier call in this pass may have
    // disabled or destroyed this behaviour.
    if (!behaviour->live || (startedOnly && !behaviour->started) || behaviour->IsDestroyPendingInHierarchy()) continue;
    const std::string& name = behaviour->Name();
    if (!GuardedCall("Runtime", what, name, [&] { call(*behaviour); })) clean = false;
  }
  return clean;
}

void Runtime::BroadcastApplicationPause(bool paused) {
  ForEachLive("OnApplicationPause", false, [paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void Runtime::BroadcastApplicationFocus(bool focused) {
  ForEachLive("OnApplicationFocus", false, [focused](Behaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
}

bool Runtime::BroadcastApplicationQuit() {
  return ForEachLive("OnApplicationQuit", false, [](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

}  // namespace Engine
