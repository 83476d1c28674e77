/*
 * Groups the callback slots a HUD redraw goes through, so that it reaches the chat, link, tutorial
 * and drawer features without including their headers.
 */
#pragma once

#include <functional>
#include <string>

namespace QuarnHalvane::UI {

// HudHooks: what RefreshNow runs, in its order.
struct RefreshHooks {
  std::function<void()> TickChat;
  std::function<void()> TickColonyLink;
  std::function<std::string()> ChatPreview;
  std::function<void()> RenderChat;
  std::function<void()> RefreshTutorialCard;
  std::function<void()> RefreshFrontierChrome;
  std::function<void()> RefreshPvpStatus;
  std::function<void()> RefreshDrawer;
};

}  // namespace QuarnHalvane::UI
