#pragma once

#include <functional>

#include "engine/core/behaviour.h"

namespace QuarnHalvane::UI {

// Keeps one countdown of a mission list fresh without drawing the sheet again: attached to the
// row's text, it repaints the row four times a second of unscaled time (a paused game's time
// scale does not slow it) while the row's test holds, and switches itself off for good, until
// bound again, the first frame the test fails or is missing.
class MissionClock208 final : public Engine::Behaviour {
 public:
  static constexpr double Period = 0.25;

  // Repaints on the next frame, then every Period.
  void Bind(std::function<bool()> isCurrent, std::function<void()> repaint);
  bool Bound() const { return static_cast<bool>(paint); }

 protected:
  void Update() override;
  // A clock enabled again repaints at once.
  void OnDisable() override { nextPaint = 0; }

 private:
  void Stop();

  std::function<bool()> current;
  std::function<void()> paint;
  double nextPaint = 0;
};

}  // namespace QuarnHalvane::UI
