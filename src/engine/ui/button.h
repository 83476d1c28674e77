#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

// A selectable that raises OnClick when clicked while interactable.
class Button final : public Selectable, public IPointerClickHandler {
 public:
  // The click listeners (AddListener / RemoveAllListeners are Subscribe / Clear).
  Engine::Event<>& OnClick() { return onClick; }
  void AddListener(std::function<void()> listener) { onClick.Subscribe(std::move(listener)); }
  void RemoveAllListeners() { onClick.Clear(); }

  // Clicks from code, with the same rule as a pointer: nothing unless interactable.
  bool Press();

  void OnPointerClick(PointerEventData& data) override;

 private:
  Engine::Event<> onClick;
};

}  // namespace Engine::UI
