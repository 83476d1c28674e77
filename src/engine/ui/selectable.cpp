/*
 * Turns pointer, selection and interactable flags into one visual state and tints the target
 * graphic to match. The event handlers only record their flag and call EvaluateAndTransition,
 * which does nothing while the state stays the same. Clearing stateApplied forces the next
 * evaluation through, which is needed when the look changes but the state does not.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

void Selectable::SetInteractable(bool value) {
  if (interactable == value) return;
  interactable = value;
  // Gives up the selection only if this object still holds it, so another widget's selection is
  // left alone.
  if (!interactable && hasSelection)
    if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelected() == &GetGameObject())
      events->SetSelectedGameObject(nullptr);
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::Resolve(GetGameObject()).interactable;
}

void Selectable::SetTransition(Transition value) {
  transition = value;
  // The state is probably the same as before, so without this the new transition would not be
  // drawn.
  stateApplied = false;
  EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& value) {
  colors = value;
  stateApplied = false;
  EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* value) {
  targetGraphic = value;
  stateApplied = false;
  EvaluateAndTransition(true);
}

// The order of the tests is the priority: a pressed widget that is also selected shows Pressed,
// and one that is not interactable shows Disabled whatever else holds.
SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown) return SelectionState::Pressed;
  if (hasSelection) return SelectionState::Selected;
  if (pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  const SelectionState next = ComputeState();
  if (stateApplied && next == state) return;
  state = next;
  stateApplied = true;
  // The state is recorded even while the widget is not live, but nothing is drawn; OnEnable clears
  // stateApplied and applies the tint then.
  if (IsActiveAndEnabled()) DoStateTransition(next, instant);
}

void Selectable::DoStateTransition(SelectionState newState, bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  Color tint = colors.normalColor;
  switch (newState) {
    case SelectionState::Normal:
      tint = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
  }
  // An instant change is a fade of zero length, so both kinds take the same path.
  graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnEnable() {
  UIBehaviour::OnEnable();
  stateApplied = false;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  UIBehaviour::OnDisable();
  // The flags are dropped so that the widget does not come back looking hovered, pressed or
  // selected.
  pointerInside = false;
  pointerDown = false;
  hasSelection = false;
  // Leaves the graphic untinted while the widget is off.
  if (transition == Transition::ColorTint)
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetRendererColor(Color::White());
  stateApplied = false;
}

// Canvas groups say nothing when they change, so the state is checked each frame.
void Selectable::Update() { EvaluateAndTransition(false); }

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable())
    if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&GetGameObject());
  // Recorded even when not interactable, so a widget enabled while the pointer is held down shows
  // Pressed at its next evaluation.
  pointerDown = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
  hasSelection = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
  hasSelection = false;
  EvaluateAndTransition(false);
}

}  // namespace Engine::UI
