/*
 * Turns a held pointer into repeated raises of a button's click event. Pointer down records the
 * pointer and the first due time, and Update raises the click when it is due. Release, exit, an
 * unusable button, disabling, lost focus or a pause ends the hold; nextRepeat has meaning only
 * while heldPointer is set.
 */
#include "ui/kit/hold_repeat_button.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace QuarnHalvane::UI {

namespace {
bool Usable(const Engine::UI::Button* button) {
  return button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
}
}  // namespace

void HoldRepeatButton::Awake() { button = GetComponent<Engine::UI::Button>(); }

double HoldRepeatButton::Now() const { return GetRuntime().Time().UnscaledTime(); }

void HoldRepeatButton::Stop(bool cancelClick) {
  if (!heldPointer) return;
  if (cancelClick)
    if (Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current()) events->CancelClick(*heldPointer);
  heldPointer.reset();
}

void HoldRepeatButton::OnPointerDown(Engine::UI::PointerEventData& data) {
  // A second pointer is ignored during a hold, so its release or exit does not match heldPointer
  // and cannot end it.
  if (!IsActiveAndEnabled() || heldPointer || !Usable(button.Get())) return;
  heldPointer = data.pointerId;
  nextRepeat = Now() + initialDelay;
}

void HoldRepeatButton::OnPointerUp(Engine::UI::PointerEventData& data) {
  // The release keeps its click: a short tap clicks once through the button itself.
  if (heldPointer == data.pointerId) heldPointer.reset();
}

void HoldRepeatButton::OnPointerExit(Engine::UI::PointerEventData& data) {
  if (heldPointer == data.pointerId) Stop(true);
}

void HoldRepeatButton::Update() {
  if (!heldPointer) return;
  Engine::UI::Button* target = button.Get();
  // Checked on every held frame, since the button can become unusable without a pointer event.
  if (!Usable(target)) {
    Stop(true);
    return;
  }
  const double now = Now();
  if (now < nextRepeat) return;
  // This press has repeated, so its release must not add one more click.
  if (Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current()) events->CancelClick(*heldPointer);
  // Counted from now, not from the missed due time, so a frame of 1 s gives one repeat. It is set
  // before the raise, whose listeners may stop the hold.
  nextRepeat = now + repeatInterval;
  target->OnClick().Raise();
}

void HoldRepeatButton::OnDisable() { Stop(true); }

void HoldRepeatButton::OnApplicationFocus(bool focused) {
  if (!focused) Stop(true);
}

void HoldRepeatButton::OnApplicationPause(bool paused) {
  if (paused) Stop(true);
}

}  // namespace QuarnHalvane::UI
