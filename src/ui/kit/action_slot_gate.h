#pragma once

#include <functional>

#include "engine/core/behaviour.h"

namespace Engine::UI {
class Button;
}

namespace QuarnHalvane::UI {

// Holds a control to the action slot it calls, so that what looks tappable does something:
// while the slot is empty the control is drawn faded, with its icon and caption, and ignores
// taps; from the frame its slot is filled it is drawn and answers as usual.
class ActionSlotGate final : public Engine::Behaviour {
 public:
  // How strongly a control with an empty slot is drawn.
  static constexpr float EmptyAlpha = 0.5f;

  // Puts the gate on the button (or re-aims the one there) and applies it at once.
  static ActionSlotGate& Bind(Engine::UI::Button& button, std::function<bool()> filled);

  bool Filled() const { return filled && filled(); }
  // Draws and enables the button as its slot stands now.
  void Apply();

 protected:
  void Update() override { Apply(); }

 private:
  std::function<bool()> filled;
};

}  // namespace QuarnHalvane::UI
