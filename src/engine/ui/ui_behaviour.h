#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace Engine::UI {

class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectTransform;

// Base of the UI's behaviours. It makes sure the object has a rect transform and, while awake,
// registers with it, so that layout finds an object's parts without searching its components:
// every layout element, controller and ignorer (texts and images included) derives from it.
// A layout part asks for a layout rebuild when it is enabled or disabled; a controller also
// has its layout rerun when its own rectangle changes size.
class UIBehaviour : public Behaviour {
 public:
  // The object's rect transform; null only before Awake or after it was destroyed.
  RectTransform* GetRectTransform() const;

  // The layout interfaces this behaviour implements (null when it does not), found when it
  // wakes.
  ILayoutElement* AsLayoutElement() const { return layoutElement; }
  ILayoutController* AsLayoutController() const { return layoutController; }
  ILayoutIgnorer* AsLayoutIgnorer() const { return layoutIgnorer; }
  bool IsLayoutGroup() const { return layoutGroup; }
  bool IsLayoutSelfController() const { return selfController; }
  // Takes part in layout now: live and not waiting to be destroyed.
  bool IsLayoutLive() const { return IsActiveAndEnabled() && !IsDestroyPending(); }

 protected:
  UIBehaviour() = default;
  ~UIBehaviour() override;

  // Derived classes that override these call them first.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Marks the object's layout for rebuild while this behaviour is live: for property setters.
  void SetLayoutDirty();
  // Setter helper: assigns and marks the layout for rebuild when the value changed.
  template <class T>
  void SetLayoutProperty(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetLayoutDirty();
  }

 private:
  void Unregister();
  void StopWatching();

  mutable Handle<RectTransform> rect;
  Handle<RectTransform> registeredWith;
  Handle<RectTransform> watched;
  ILayoutElement* layoutElement = nullptr;
  ILayoutController* layoutController = nullptr;
  ILayoutIgnorer* layoutIgnorer = nullptr;
  bool layoutGroup = false;
  bool selfController = false;
};

}  // namespace Engine::UI
