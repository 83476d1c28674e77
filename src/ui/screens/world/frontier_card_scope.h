#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "ui/hud/host/sheet_scope.h"

namespace Engine {
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The life of one card of the frontier screen's target card. The frontier screen keeps one modal
// for all its cards and clears the card's rows for the next one; this scope rides on the card's
// first row and closes the moment that row leaves the screen (another card cleared the rows, the
// card was put away, the screen went), taking with it what the card pinned outside its rows.
class FrontierCardScope final : public Engine::Behaviour {
 public:
  // Opens the scope of the card whose first row is `anchor`.
  static SheetScope& Open(Engine::GameObject& anchor, Engine::GameObject& card, Engine::UI::RectTransform& rows);

  SheetScope* Scope() const { return scope.get(); }
  // An object the card placed outside its rows (a pinned footer), removed when the card closes.
  void Pin(Engine::GameObject& object);

 protected:
  void OnDisable() override;

 private:
  std::unique_ptr<SheetScope> scope;
  std::vector<Engine::Handle<Engine::GameObject>> pinned;
};

}  // namespace QuarnHalvane::UI
