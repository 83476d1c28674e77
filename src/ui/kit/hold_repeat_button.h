#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/event_interfaces.h"

namespace Engine::UI {
class Button;
}

namespace QuarnHalvane::UI {

// Press and hold to repeat a button's click, as quantity plus and minus buttons do: the first
// repeat after the initial delay, then one per interval, at most one per frame and never
// catching up. A short tap clicks once through the button's own click; a held press that
// repeated does not click again on release.
class HoldRepeatButton final : public Engine::Behaviour,
                               public Engine::UI::IPointerDownHandler,
                               public Engine::UI::IPointerUpHandler,
                               public Engine::UI::IPointerExitHandler {
 public:
  float InitialDelay() const { return initialDelay; }
  void SetInitialDelay(float seconds) { initialDelay = seconds; }
  float RepeatInterval() const { return repeatInterval; }
  void SetRepeatInterval(float seconds) { repeatInterval = seconds; }
  bool IsHolding() const { return heldPointer.has_value(); }

  // Releases the held pointer; with cancelClick its pending click will not fire.
  void Stop(bool cancelClick);

  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnPointerUp(Engine::UI::PointerEventData& data) override;
  void OnPointerExit(Engine::UI::PointerEventData& data) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  double Now() const;

  float initialDelay = 0.35f;
  float repeatInterval = 0.08f;
  Engine::Handle<Engine::UI::Button> button;
  std::optional<int> heldPointer;
  double nextRepeat = 0;
};

}  // namespace QuarnHalvane::UI
