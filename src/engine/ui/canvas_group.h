#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// Fades and disables a whole subtree at once: its alpha multiplies the alpha of everything
// drawn below it, and it can make the subtree ignore pointers or stop being interactable.
class CanvasGroup final : public Behaviour {
 public:
  CanvasGroup();

  // Clamped to 0..1.
  float Alpha() const { return alpha; }
  void SetAlpha(float value);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
  // Whether the groups above this one are left out of its subtree's state.
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

  // The combined state of the enabled groups on the object and its ancestors, nearest first,
  // up to and including the first that ignores its parent groups: alphas multiply, the flags
  // must all be true.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Resolve(const GameObject& object);
  // The enabled groups on active objects, so that a walk of the hierarchy need not ask every
  // object for its components.
  static const std::vector<CanvasGroup*>& LiveGroups();

  ~CanvasGroup() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace Engine::UI
