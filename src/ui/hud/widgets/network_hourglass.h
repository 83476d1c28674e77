#pragma once

#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// The small waiting sign: a plate with an hourglass whose sand runs down and which then turns
// over, every 1.8 s. Its owner ticks it each frame with whether it waits; the sign decides when
// to appear and how long to stay, so that short waits do not make it flicker.
class NetworkHourglass final : public Engine::UI::Graphic {
 public:
  static constexpr double ReadDelay = 0.35;
  static constexpr double MinimumDisplay = 0.45;
  static constexpr double Cycle = 1.8;

  // One frame; `immediate` shows a wait at once, else only after ReadDelay. `now` must always
  // come from the same clock.
  void Tick(bool waiting, bool immediate, double now);
  bool Visible() const { return Enabled(); }
  double Phase() const { return phase; }

 protected:
  void Awake() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  double waitingSince = -1;
  double shownSince = -1;
  double phase = 0;
};

}  // namespace QuarnHalvane::UI
