#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/event_interfaces.h"

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::UI {

// Lets a captain's portrait be dragged from a card or position and dropped on another: a drag
// carries CaptainId and floats a ghost of the portrait under the pointer; a drop on an object with
// this component hands the carried id to its Receive.
class CaptainDragPortrait final : public Engine::Behaviour,
                                  public Engine::UI::IBeginDragHandler,
                                  public Engine::UI::IDragHandler,
                                  public Engine::UI::IEndDragHandler,
                                  public Engine::UI::IDropHandler {
 public:
  static constexpr float GhostWidth = 64;
  static constexpr float GhostHeight = 96;
  static constexpr float GhostAlpha = 0.85f;

  // The captain a drag from here carries; empty: nothing to drag.
  std::string CaptainId;
  // Takes the id a drop here carries; may be empty.
  std::function<void(const std::string& captainId)> Receive;

  // The floating portrait while a drag runs, else null.
  Engine::GameObject* Ghost() const { return ghost.Get(); }

  void OnBeginDrag(Engine::UI::PointerEventData& data) override;
  void OnDrag(Engine::UI::PointerEventData& data) override;
  void OnEndDrag(Engine::UI::PointerEventData& data) override;
  void OnDrop(Engine::UI::PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  void Follow(Engine::Vector2 screenPosition);
  void DropGhost();

  Engine::Handle<Engine::GameObject> ghost;
};

}  // namespace QuarnHalvane::UI
