#pragma once

#include <functional>

namespace QuarnHalvane::UI {

// HudHooks: what the host runs every frame, unless the entry gate blocks.
struct FrameHooks {
  std::function<void()> TickReferral171;
  std::function<void()> TickTutorialTarget;
  std::function<void()> TickSelvinLessons;
};

}  // namespace QuarnHalvane::UI
