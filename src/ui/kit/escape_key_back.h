#pragma once

#include <string>
#include <utility>

#include "engine/core/behaviour.h"

namespace QuarnHalvane::UI {

// On the desktop, Escape does what the window's back control does: the window's open help overlay
// is dismissed first, as its own back does; otherwise the control is pressed, which does nothing
// while it is disabled. A key a focused text field took is that field's.
class EscapeKeyBack final : public Engine::Behaviour {
 public:
  // The control's path under the window: its header's "Header/Back" unless set (a window with a
  // close control only names that).
  const std::string& Control() const { return control; }
  void SetControl(std::string path) { control = std::move(path); }

 protected:
  void Update() override;

 private:
  std::string control = "Header/Back";
};

}  // namespace QuarnHalvane::UI
