/*
 * Polls for Escape on each update and routes it to the help overlay or the back control.
 */
#include "ui/kit/escape_key_back.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "ui/kit/quarn_window_navigation.h"

namespace QuarnHalvane::UI {

void EscapeKeyBack::Update() {
  Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
  if (!events || !events->TakeKey(Engine::UI::KeyCode::Escape)) return;
  if (auto* help = GetComponent<QuarnWindowHelp>(); help && help->IsOpen()) {
    help->Dismiss();
    // One press closes one layer; without this return the window would go too.
    return;
  }
  Engine::GameObject* back = GetGameObject().Find(control);
  // A path that finds no button leaves the press without effect.
  if (auto* button = back ? back->GetComponent<Engine::UI::Button>() : nullptr) button->Press();
}

}  // namespace QuarnHalvane::UI
