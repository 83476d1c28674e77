#include "ui/kit/action_slot_gate.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace QuarnHalvane::UI {

ActionSlotGate& ActionSlotGate::Bind(Engine::UI::Button& button, std::function<bool()> filled) {
  Engine::GameObject& object = button.GetGameObject();
  auto* gate = object.GetComponent<ActionSlotGate>();
  if (!gate) gate = object.AddComponent<ActionSlotGate>();
  gate->filled = std::move(filled);
  gate->Apply();
  return *gate;
}

void ActionSlotGate::Apply() {
  Engine::GameObject& object = GetGameObject();
  auto* button = object.GetComponent<Engine::UI::Button>();
  if (!button) return;
  const bool alive = Filled();
  if (button->Interactable() != alive) button->SetInteractable(alive);
  // The button's own tint reaches only its background, which the glass and floating shortcuts
  // leave clear: the group fades the icon and the caption as well.
  auto* group = object.GetComponent<Engine::UI::CanvasGroup>();
  if (!group && alive) return;
  if (!group) group = object.AddComponent<Engine::UI::CanvasGroup>();
  const float alpha = alive ? 1.0f : EmptyAlpha;
  if (group->Alpha() != alpha) group->SetAlpha(alpha);
}

}  // namespace QuarnHalvane::UI
