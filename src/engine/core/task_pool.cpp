/*
 * Runs functions on worker threads and reports their end in two steps: the worker sets finished,
 * and Poll later turns that into done on the main thread. The mutex guards the queue, busy and
 * stopping.
 */
#include "engine/core/task_pool.h"

#include <algorithm>

namespace Engine {

TaskPool::TaskPool(int threadCount) : threadCount(threadCount) {
  if (this->threadCount <= 0) {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, so the clamp matters: 0 cores give 2 threads, 6 give 3
    // and 16 give 4.
    this->threadCount = std::clamp(cores / 2, 2, 4);
  }
}

TaskPool::~TaskPool() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
    queue.clear();
  }
  wake.notify_all();
  for (auto& thread : threads) thread.join();
}

void TaskPool::Enqueue(std::shared_ptr<Detail::TaskStateBase> state, std::function<void()> work) {
  {
    std::lock_guard lock(mutex);
    if (threads.empty())
      for (int i = 0; i < threadCount; ++i) threads.emplace_back([this] { WorkerLoop(); });
    queue.push_back(Job{state, std::move(work)});
  }
  watched.push_back(std::move(state));
  wake.notify_one();
}

void TaskPool::WorkerLoop() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (queue.empty()) return;  // stopping
    Job job = std::move(queue.front());
    queue.pop_front();
    ++busy;
    lock.unlock();
    try {
      job.work();
    } catch (...) {
      job.state->error = std::current_exception();
    }
    // Pairs with the acquire load in Poll, which makes the value or error written before it
    // visible to the main thread.
    job.state->finished.store(true, std::memory_order_release);
    // Releases the captured objects outside the lock and before busy drops, so WaitIdle also waits
    // for their destructors.
    job = {};
    lock.lock();
    --busy;
    if (queue.empty() && busy == 0) idle.notify_all();
  }
}

void TaskPool::Poll() {
  std::erase_if(watched, [](const std::shared_ptr<Detail::TaskStateBase>& state) {
    if (!state->finished.load(std::memory_order_acquire)) return false;
    state->done = true;
    return true;
  });
}

void TaskPool::WaitIdle() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return queue.empty() && busy == 0; });
}

}  // namespace Engine
