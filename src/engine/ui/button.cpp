/*
 * Sends pointer clicks and presses from code through one interactability check.
 */
#include "engine/ui/button.h"

namespace Engine::UI {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Raise();
  return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace Engine::UI
