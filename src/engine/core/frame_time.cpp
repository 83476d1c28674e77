/*
 * Validates its inputs, then advances the scaled and unscaled clocks together by one frame.
 */
#include "engine/core/frame_time.h"

#include <cmath>

namespace Engine {

bool FrameTime::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0) return false;
  timeScale = scale;
  return true;
}

void FrameTime::BeginFrame(double unscaledDelta, double realtime) {
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
  ++frameCount;
  unscaledDeltaTime = unscaledDelta;
  deltaTime = unscaledDelta * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  // Real time never runs backwards: after 5.0, a reading of 4.9 leaves 5.0 in place.
  if (std::isfinite(realtime) && realtime > realtimeSinceStartup) realtimeSinceStartup = realtime;
}

}  // namespace Engine
