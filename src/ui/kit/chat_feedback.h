#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace Engine::UI {
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Copies a text supplied by a function into a label every frame (the chat panel's error line).
// Without a label it does nothing; without a source it clears the label.
class ChatFeedback final : public Engine::Behaviour {
 public:
  std::function<std::string()> Read;
  Engine::Handle<Engine::UI::Text> Label;

 protected:
  void Update() override;
};

}  // namespace QuarnHalvane::UI
