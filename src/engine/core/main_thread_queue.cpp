/*
 * Posting appends under the mutex, while draining swaps the whole list out and runs it unlocked,
 * so an action can post again without deadlock.
 */
#include "engine/core/main_thread_queue.h"

#include "engine/core/guarded_call.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> action) {
  // Running an empty function would throw std::bad_function_call.
  if (!action) return;
  std::lock_guard lock(mutex);
  actions.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    batch.swap(actions);
  }
  static const std::string noSubject;
  for (auto& action : batch) GuardedCall("MainThreadQueue", "A main-thread action", noSubject, action);
}

size_t MainThreadQueue::PendingCount() const {
  std::lock_guard lock(mutex);
  return actions.size();
}

}  // namespace Engine
