/*
 * Ties a card's scope and pinned objects to its anchor row: Open reuses the component already on
 * that row or adds one, Pin collects objects by handle, and OnDisable ends the scope before it
 * destroys the pinned objects that still exist.
 */
#include "ui/screens/world/frontier_card_scope.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace QuarnHalvane::UI {

SheetScope& FrontierCardScope::Open(Engine::GameObject& anchor, Engine::GameObject& card,
                                    Engine::UI::RectTransform& rows) {
  FrontierCardScope* life = anchor.GetComponent<FrontierCardScope>();
  if (!life) life = anchor.AddComponent<FrontierCardScope>();
  // On a second Open the new scope is built before the old one is destroyed.
  life->scope = std::make_unique<SheetScope>(card, rows);
  return *life->scope;
}

void FrontierCardScope::Pin(Engine::GameObject& object) { pinned.emplace_back(&object); }

void FrontierCardScope::OnDisable() {
  scope.reset();
  for (Engine::Handle<Engine::GameObject>& handle : pinned) {
    if (Engine::GameObject* object = handle.Get()) {
      object->SetActive(false);
      Engine::Object::Destroy(object);
    }
  }
  pinned.clear();
}

}  // namespace QuarnHalvane::UI
