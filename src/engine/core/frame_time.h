#pragma once

#include <cstdint>

namespace Engine {

// The runtime's clocks, as seen during a frame. Scaled time follows TimeScale (0 stops it);
// unscaled time is the sum of frame deltas; real time since start-up comes from the
// runtime's real-time source and is read at the start of each frame.
class FrameTime {
 public:
  double Time() const { return time; }
  double DeltaTime() const { return deltaTime; }
  double UnscaledTime() const { return unscaledTime; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime; }
  double RealtimeSinceStartup() const { return realtimeSinceStartup; }
  double TimeScale() const { return timeScale; }
  // Refuses (returns false, keeps the old scale) a negative or non-finite scale.
  bool SetTimeScale(double scale);
  // Number of the frame being run: 1 in the first frame, 0 before any.
  int64_t FrameCount() const { return frameCount; }

  // Starts the next frame. A negative or non-finite delta counts as 0.
  void BeginFrame(double unscaledDelta, double realtime);

 private:
  double time = 0;
  double deltaTime = 0;
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double realtimeSinceStartup = 0;
  double timeScale = 1;
  int64_t frameCount = 0;
};

}  // namespace Engine
