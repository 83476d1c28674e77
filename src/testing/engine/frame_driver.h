#pragma once

#include "engine/core/runtime.h"

namespace QuarnHalvane::Testing {

// A real-time source that moves only when told to.
class FakeRealTimeSource final : public Engine::IRealTimeSource {
 public:
  double NowSeconds() const override { return now; }
  void Advance(double seconds) { now += seconds; }

 private:
  double now = 1000.0;
};

// An engine runtime on a fake clock: each Step advances the clock by the frame's delta and runs
// one frame, so scaled, unscaled and real time all move together and no test ever sleeps.
class FrameDriver {
 public:
  explicit FrameDriver(int workerThreads = 2) : runtime(&clock, workerThreads) {}

  Engine::Runtime& GetRuntime() { return runtime; }
  FakeRealTimeSource& Clock() { return clock; }

  void Step(double seconds = 0.25) {
    clock.Advance(seconds);
    runtime.Tick();
  }
  void StepFrames(int count, double seconds = 0.25) {
    for (int i = 0; i < count; ++i) Step(seconds);
  }

 private:
  FakeRealTimeSource clock;
  Engine::Runtime runtime;
};

}  // namespace QuarnHalvane::Testing
