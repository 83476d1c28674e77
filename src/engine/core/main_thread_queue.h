#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

// Actions handed to the main thread from any thread; the runtime runs them at the end of each
// frame, in the order posted. Actions posted while the queue drains run in the next frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  // Runs what was posted so far. Main thread only.
  void Drain();
  size_t PendingCount() const;

 private:
  mutable std::mutex mutex;
  std::vector<std::function<void()>> actions;
};

}  // namespace Engine
