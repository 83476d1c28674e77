#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace Engine::UI {

class RectTransform;

// Base of the UI's behaviours: makes sure the object has a rect transform, and for layout
// parts, asks for a layout rebuild when they are enabled or disabled.
class UIBehaviour : public Behaviour {
 public:
  // The object's rect transform; null only before Awake or after it was destroyed.
  RectTransform* GetRectTransform() const;

 protected:
  enum class LayoutRole {
    None,        // not part of layout (canvases, groups of alpha)
    Element,     // feeds sizes to a layout (layout elements)
    Controller,  // sets rectangles (layout groups, fitters): reruns when its own size changes
  };
  explicit UIBehaviour(LayoutRole role = LayoutRole::None) : role(role) {}

  // Derived classes that override these call them first.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Marks the object's layout for rebuild while this behaviour is live: for property setters.
  void SetLayoutDirty();

 private:
  void StopWatching();

  mutable Handle<RectTransform> rect;
  Handle<RectTransform> watched;
  LayoutRole role;
};

}  // namespace Engine::UI
