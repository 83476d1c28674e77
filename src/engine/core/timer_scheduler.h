#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Behaviour;

// The repeating timers and next-frame actions of every behaviour (see Behaviour for the rules
// game code sees). Owners tell the scheduler when they go away (Forget).
class TimerScheduler {
 public:
  void AddRepeating(Behaviour* owner, std::string name, double dueTime, double period, int64_t frame,
                    std::function<void()> action);
  void Cancel(const Behaviour* owner, std::string_view name);
  void CancelAll(const Behaviour* owner);
  bool IsInvoking(const Behaviour* owner, std::string_view name) const;
  void RunNextFrame(Behaviour* owner, std::string key, int64_t frame, std::function<void()> action);
  // Drops everything of the owner.
  void Forget(const Behaviour* owner);

  // Fires the due timers and the next-frame actions asked for in earlier frames.
  void Run(double now, int64_t frame);

  size_t TimerCount() const;

 private:
  struct Timer {
    Behaviour* owner;
    std::string name;
    double due;
    double period;
    int64_t startFrame;
    uint64_t sequence;
    std::function<void()> action;
    bool cancelled = false;
  };
  struct NextFrameAction {
    Behaviour* owner;
    std::string key;
    int64_t frame;
    std::function<void()> action;
  };
  static bool CanRun(const Behaviour& owner, bool needsActiveObject);
  void Compact();

  std::vector<Timer> timers;
  std::vector<NextFrameAction> nextFrame;
  uint64_t nextSequence = 1;
  bool running = false;
};

}  // namespace Engine
