#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/real_time_source.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/timer_scheduler.h"

namespace Engine {

class MainThreadQueue;  // engine/core/main_thread_queue.h
class TaskPool;         // engine/core/task_pool.h

// The frame loop: owns the scenes, the clocks, timers, routines, worker tasks and the
// main-thread queue, and calls the behaviours. One frame (Step) runs, in this order:
//   1. time: the frame's deltas;
//   2. scene loads: at most one pending load is carried out (old objects destroyed, the new
//      scene built, its objects woken in execution order);
//   3. Start of every behaviour that became live since the last start step;
//   4. Update of every started live behaviour, in execution order;
//   5. worker-task completions, then timers and next-frame actions, then routines;
//   6. LateUpdate;
//   7. the destroys asked for during the frame;
//   8. the actions posted to the main-thread queue.
// Game callbacks that throw are logged as errors and the frame goes on.
class Runtime {
 public:
  // Without a real-time source the machine's steady clock is used. The source must outlive
  // the runtime. 0 worker threads: chosen from the machine's cores.
  explicit Runtime(const IRealTimeSource* realTime = nullptr, int workerThreads = 0);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The most recently created runtime still alive; static helpers such as GameObject::Create
  // use it. Throws std::logic_error when there is none (a wiring fault).
  static Runtime& Current();
  static bool HasCurrent();

  SceneManager& Scenes() { return scenes; }
  const FrameTime& Time() const { return time; }
  FrameTime& Time() { return time; }
  TaskPool& Tasks() { return *tasks; }
  // Thread-safe: other threads post callbacks here.
  MainThreadQueue& MainThread() { return *mainThread; }

  // Runs one frame whose unscaled delta is the real time since the previous Tick.
  void Tick();
  // Runs one frame with the given unscaled delta.
  void Step(double unscaledDeltaSeconds);

  // App life-cycle calls, sent to every live behaviour in execution order.
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);
  // False when a quit call threw (it is logged): the app may not have saved, and says so.
  bool BroadcastApplicationQuit();

  // Counts for tests and diagnostics.
  size_t BehaviourCount() const { return behaviours.size() - vacated; }
  size_t RoutineCount() const { return routines.RunningCount(); }

 private:
  friend class Behaviour;
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class SceneManager;
  friend class Object;

  // Life cycle (object_lifecycle.cpp).
  GameObject* NewObject(Scene& scene, GameObject* parent, std::string name);
  void AttachComponent(GameObject& object, std::unique_ptr<Component> component, int executionOrder);
  // Recomputes activity under the given roots and sends Awake/OnEnable/OnDisable for what changed.
  void UpdateActivation(const std::vector<GameObject*>& roots);
  static void Recompute(GameObject& object, bool parentActive, std::vector<GameObject*>& woke,
                        std::vector<GameObject*>& slept);
  static void CollectComponents(GameObject& object, std::vector<Component*>& out);
  void RefreshLive(Behaviour& behaviour);
  void QueueDestroy(Object& object);
  void DestroyQueued();
  // Frees at once, after OnDisable and OnDestroy.
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Unregister(Behaviour& behaviour);
  // Structural notices to the object's components (see Component::OnParentChanged).
  static void NotifyParentChanged(GameObject& object);
  static void NotifyChildrenChanged(GameObject* object);
  static std::vector<Component*> OwnComponents(GameObject& object);

  void RunStarts();
  // Returns whether every call returned without throwing.
  template <class F>
  bool ForEachLive(const char* what, bool startedOnly, F&& call);

  const IRealTimeSource* realTime;
  SteadyRealTimeSource steadyClock;
  double startRealTime = 0;
  double lastTickRealTime = 0;
  Runtime* previousCurrent = nullptr;

  FrameTime time;
  std::unique_ptr<MainThreadQueue> mainThread;
  std::unique_ptr<TaskPool> tasks;  // after the queue: workers may post to it until joined
  TimerScheduler timers;
  RoutineScheduler routines;
  // Behaviours in execution order, then registration order. A freed behaviour leaves its slot
  // empty with its key kept, so that freeing a whole sheet finds each slot by a binary search
  // instead of shifting the list once per behaviour; the list closes up once many are empty.
  struct Registered {
    int executionOrder;
    uint64_t sequence;
    Behaviour* behaviour;
  };
  std::vector<Registered> behaviours;
  size_t vacated = 0;
  void CloseUpVacated();
  uint64_t nextSequence = 1;
  std::vector<Handle<Behaviour>> startQueue;
  std::vector<Handle<Object>> destroyQueue;
  bool shuttingDown = false;
  SceneManager scenes;  // last: its objects go before the schedulers they use
};

// Shorthands on the current runtime's scenes.
template <class T>
T* FindFirstObjectByType(bool includeInactive = false) {
  return Runtime::Current().Scenes().FindFirstObjectByType<T>(includeInactive);
}
inline void DontDestroyOnLoad(GameObject* object) { Runtime::Current().Scenes().DontDestroyOnLoad(object); }

}  // namespace Engine
