#include "engine/core/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {
namespace {

int MachineWidth() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // A few threads take most of the gain on a frame's loops and leave the machine's other
  // cores to the game's workers and to other programs.
  return std::clamp(cores / 2, 1, 4);
}

thread_local bool insideWork = false;

class Pool {
 public:
  ~Pool() { Stop(); }

  int Width() const { return width.load(std::memory_order_relaxed); }

  void SetWidth(int next) {
    std::lock_guard dispatching(dispatch);
    Stop();
    width.store(next <= 0 ? MachineWidth() : std::clamp(next, 1, 16), std::memory_order_relaxed);
  }

  void Run(int count, ParallelBody body, void* context) {
    std::unique_lock dispatching(dispatch, std::try_to_lock);
    const int helpers = std::min(Width(), count) - 1;
    if (!dispatching.owns_lock() || insideWork || helpers <= 0) {
      RunSerially(count, body, context);
      return;
    }
    if (threads.empty())
      for (int i = 0; i < Width() - 1; ++i) threads.emplace_back([this] { HelperLoop(); });
    {
      std::lock_guard lock(mutex);
      job = Job{body, context, count};
      next.store(0, std::memory_order_relaxed);
      error = nullptr;
      ++generation;
      wanted = helpers;
    }
    wake.notify_all();
    Take();
    // Every index has run, or been dropped after a failure, once every helper that joined has
    // left; one that has not joined by then never will.
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return joined == 0; });
    wanted = 0;
    if (error) std::rethrow_exception(std::exchange(error, nullptr));
  }

 private:
  struct Job {
    ParallelBody body = nullptr;
    void* context = nullptr;
    int count = 0;
  };

  static void RunSerially(int count, ParallelBody body, void* context) {
    for (int i = 0; i < count; ++i) body(context, i);
  }

  // Runs indices until none is left; the caller and the helpers alike.
  void Take() {
    insideWork = true;
    for (;;) {
      const int index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= job.count) break;
      try {
        job.body(job.context, index);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
        next.store(job.count, std::memory_order_relaxed);
      }
    }
    insideWork = false;
  }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& thread : threads) thread.join();
    threads.clear();
    std::lock_guard lock(mutex);
    stopping = false;
  }

  void HelperLoop() {
    unsigned seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || (generation != seen && wanted > 0); });
      if (stopping) return;
      seen = generation;
      --wanted;
      ++joined;
      lock.unlock();
      Take();
      lock.lock();
      if (--joined == 0) finished.notify_all();
    }
  }

  std::mutex dispatch;  // one call at a time uses the helpers
  std::atomic<int> width{MachineWidth()};
  std::vector<std::thread> threads;

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  Job job;
  std::atomic<int> next{0};
  int wanted = 0;  // helpers still to join the current call
  int joined = 0;  // helpers inside the current call
  unsigned generation = 0;
  bool stopping = false;
  std::exception_ptr error;
};

Pool& Shared() {
  static Pool pool;
  return pool;
}

}  // namespace

void ParallelForRaw(int count, ParallelBody body, void* context) {
  if (count <= 0) return;
  Shared().Run(count, body, context);
}

int ParallelWidth() { return Shared().Width(); }

void SetParallelWidth(int width) { Shared().SetWidth(width); }

}  // namespace Engine
