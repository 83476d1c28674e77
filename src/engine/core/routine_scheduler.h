#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace Engine {

class Behaviour;
class FrameTime;
class RoutineScheduler;

namespace Detail {
struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  Behaviour* owner = nullptr;
  Routine::Coroutine top;        // the started routine; owns the whole chain of children
  std::coroutine_handle<> leaf;  // the innermost coroutine, resumed when the wait is over
  RoutineWait wait;
  int64_t waitFrame = 0;     // frame in which the wait began
  double waitUntilTime = 0;  // scaled or unscaled time at which a timed wait ends
  bool running = false;      // inside resume(): the frame must not be destroyed now
  bool stopRequested = false;
  bool finished = false;
};
}  // namespace Detail

// Runs the started routines of every behaviour: resumes them in the routine step of each frame
// when their wait is over, and destroys their coroutine frames when they end or are stopped.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time) : time(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. An invalid routine gives an empty handle.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  // Stops the routine if it belongs to the owner.
  void Stop(const Behaviour* owner, const RoutineHandle& handle);
  void StopAllOf(const Behaviour* owner);
  // Resumes every routine whose wait is over. Called once per frame.
  void Run();

  size_t RunningCount() const;
  const FrameTime& Time() const { return time; }

 private:
  void Resume(Detail::RoutineState& state);
  void Stop(Detail::RoutineState& state);
  void DestroyFrame(Detail::RoutineState& state);
  bool WaitIsOver(Detail::RoutineState& state);

  const FrameTime& time;
  std::vector<std::shared_ptr<Detail::RoutineState>> states;
};

}  // namespace Engine
