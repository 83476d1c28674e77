#pragma once

#include <functional>

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::UI {

// HudHooks: the screens the main menu leads to that other families build. The arena, account
// and mail panels take the action that returns to the menu; ShowAbout puts the about panel over
// the given sheet in the language asked for. A menu entry whose slot is empty is drawn disabled.
struct MenuHooks {
  std::function<void()> OpenCaptainHall;
  std::function<void()> OpenInventory;
  std::function<void()> DrawAlliance;
  std::function<void(std::function<void()> back)> OpenArena;
  std::function<void(std::function<void()> back)> OpenAccount;
  std::function<void(Engine::GameObject* parent, bool english)> ShowAbout;
};

}  // namespace QuarnHalvane::UI
