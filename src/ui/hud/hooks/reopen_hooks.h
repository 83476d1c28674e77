#pragma once

#include <functional>

#include "engine/json/json_value.h"

namespace QuarnHalvane::UI {

// HudHooks: reopening a screen after the scene was reloaded.
struct ReopenHooks {
  std::function<void()> ShowWorldMap;
  std::function<void(const Engine::Json::Value& rewards)> OpenChestResults;
  std::function<void()> OpenSharedDssaResult;
  std::function<void()> OpenDssa;
};

}  // namespace QuarnHalvane::UI
