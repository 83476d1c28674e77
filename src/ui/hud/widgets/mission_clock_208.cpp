#include "ui/hud/widgets/mission_clock_208.h"

#include <utility>

#include "engine/core/runtime.h"

namespace QuarnHalvane::UI {

void MissionClock208::Bind(std::function<bool()> isCurrent, std::function<void()> repaint) {
  current = std::move(isCurrent);
  paint = std::move(repaint);
  nextPaint = 0;
  SetEnabled(true);
}

void MissionClock208::Stop() {
  current = nullptr;
  paint = nullptr;
  SetEnabled(false);
}

void MissionClock208::Update() {
  if (!paint) return;
  if (!current || !current()) {
    Stop();
    return;
  }
  const double now = GetRuntime().Time().UnscaledTime();
  if (now < nextPaint) return;
  nextPaint = now + Period;
  // The repaint may bind this clock anew; the running action must outlive that.
  const std::function<void()> step = paint;
  step();
}

}  // namespace QuarnHalvane::UI
