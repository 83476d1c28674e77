#pragma once

#include <functional>

namespace QuarnHalvane::UI {

// HudHooks: what the host's build runs after the command chrome.
struct BuildHooks {
  std::function<void()> BuildTutorialCard;
  std::function<void()> BuildSelvinLessons;
};

}  // namespace QuarnHalvane::UI
