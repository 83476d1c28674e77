#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace Engine {

namespace Detail {
struct TaskStateBase {
  virtual ~TaskStateBase() = default;
  std::atomic<bool> finished{false};  // set by the worker
  bool done = false;                  // seen by the main thread, set when the pool is polled
  std::exception_ptr error;
};
template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};
}  // namespace Detail

// The main thread's view of a function running on a worker thread. It becomes done in the
// frame in which the runtime polls the pool after the function returned, so game code only
// ever sees completions between frames.
template <class T>
class Task {
 public:
  Task() = default;
  bool IsValid() const { return static_cast<bool>(state); }
  bool IsDone() const { return state && state->done; }
  // Done, and the function threw.
  bool Failed() const { return IsDone() && state->error; }
  std::exception_ptr Error() const { return IsDone() ? state->error : nullptr; }
  // The function's result; rethrows its exception. Reading it before IsDone is a wiring error.
  decltype(auto) Result() const {
    if (!IsDone()) throw std::logic_error("[Task] Result read before the task was done");
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return static_cast<T&>(*state->value);
  }

  // `co_await task` in a routine waits for the task and gives its result.
  struct Awaiter : RoutineWaitAwaiter {
    std::shared_ptr<Detail::TaskState<T>> task;
    decltype(auto) await_resume() const { return Task(task).Result(); }
  };
  Awaiter operator co_await() const {
    auto watched = state;
    return Awaiter{{RoutineWait{RoutineWait::Kind::Until, 0, [watched] { return !watched || watched->done; }}}, state};
  }

 private:
  friend class TaskPool;
  explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state(std::move(state)) {}
  std::shared_ptr<Detail::TaskState<T>> state;
};

// A pool of worker threads (started on first use). Functions run off the main thread and must
// not touch game objects; they hand results back through their Task or the main-thread queue.
// When the pool goes away, functions not yet started are dropped and running ones are awaited.
class TaskPool {
 public:
  // 0 threads: a small number chosen from the machine's cores.
  explicit TaskPool(int threadCount = 0);
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  template <class F>
  auto Run(F function) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto state = std::make_shared<Detail::TaskState<R>>();
    Enqueue(state, [state, function = std::move(function)]() mutable {
      if constexpr (std::is_void_v<R>)
        function();
      else
        state->value.emplace(function());
    });
    return Task<R>(state);
  }

  // Marks the tasks whose function has returned as done. Main thread, once per frame.
  void Poll();
  // Blocks until every queued function has run. For tests and shutdown, never in a frame.
  void WaitIdle();
  // Tasks started and not yet seen done by Poll.
  size_t PendingCount() const { return watched.size(); }

 private:
  struct Job {
    std::shared_ptr<Detail::TaskStateBase> state;
    std::function<void()> work;
  };
  void Enqueue(std::shared_ptr<Detail::TaskStateBase> state, std::function<void()> work);
  void WorkerLoop();

  int threadCount;
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Job> queue;
  int busy = 0;
  bool stopping = false;
  std::vector<std::shared_ptr<Detail::TaskStateBase>> watched;  // main thread only
};

}  // namespace Engine
