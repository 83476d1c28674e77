#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

namespace Detail {
struct RoutineState;
}

// The return type of a resumable routine: a C++20 coroutine that the runtime resumes between
// frames. A routine is started by Behaviour::StartRoutine (it then runs at once up to its
// first wait) or awaited from another routine (`co_await Child();`), which runs the child at
// once; when the child finishes without waiting, the awaiting routine goes on in the same frame.
// An exception thrown in a child reaches the routine that awaits it.
//
//   Engine::Routine FadeOut() {
//     co_await Engine::WaitSeconds(0.25);
//     co_await Engine::WaitUntil([this] { return ready; });
//   }
class Routine {
 public:
  struct promise_type;
  using Coroutine = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      coroutine = std::exchange(other.coroutine, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool IsValid() const { return static_cast<bool>(coroutine); }

  // Awaiting a routine runs it as a child of the awaiting routine.
  struct ChildAwaiter {
    Coroutine child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Coroutine parent) noexcept;
    void await_resume() const;
  };
  ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{coroutine}; }
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{coroutine}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(Coroutine coroutine) : coroutine(coroutine) {}
  void Reset() {
    if (coroutine) std::exchange(coroutine, {}).destroy();
  }
  Coroutine Release() { return std::exchange(coroutine, {}); }

  Coroutine coroutine;
};

struct Routine::promise_type {
  Detail::RoutineState* state = nullptr;  // the started routine this frame belongs to
  std::coroutine_handle<> continuation;   // the awaiting parent, none for a started routine
  std::exception_ptr exception;

  Routine get_return_object() noexcept { return Routine(Coroutine::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Coroutine self) noexcept {
      auto next = self.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

inline std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Coroutine parent) noexcept {
  child.promise().continuation = parent;
  child.promise().state = parent.promise().state;
  return child;
}

inline void Routine::ChildAwaiter::await_resume() const {
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

// What a routine waits for between frames.
struct RoutineWait {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> condition;
};

namespace Detail {
// Records the wait on the started routine the coroutine belongs to.
void SuspendRoutine(Routine::Coroutine coroutine, RoutineWait wait);
}  // namespace Detail

// Awaitable that parks the routine until the runtime's routine step of a later frame.
struct RoutineWaitAwaiter {
  RoutineWait wait;
  bool await_ready() const { return wait.kind == RoutineWait::Kind::Until && wait.condition(); }
  void await_suspend(Routine::Coroutine coroutine) { Detail::SuspendRoutine(coroutine, std::move(wait)); }
  void await_resume() const noexcept {}
};

// Resume in the next frame.
inline RoutineWaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Resume once this much scaled time has passed (at least one frame later).
inline RoutineWaitAwaiter WaitSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::ScaledSeconds, seconds, {}}};
}
// Resume once this much unscaled time has passed, whatever the time scale (at least one frame later).
inline RoutineWaitAwaiter WaitRealSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
// Go on at once when the condition holds, else check it in every frame's routine step.
inline RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

// Names a started routine from outside, to stop it or ask whether it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<Detail::RoutineState> state) : state(std::move(state)) {}
  std::weak_ptr<Detail::RoutineState> state;
};

}  // namespace Engine
