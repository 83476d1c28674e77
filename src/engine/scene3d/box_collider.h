#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene3d/space_math.h"

namespace Engine {

// A box in its object's local space (centre and size), hit by Physics ray casts while it is
// live (enabled, on an active object). A trigger is passed over by casts that skip triggers.
class BoxCollider final : public Behaviour {
 public:
  Vector3 Center() const { return center; }
  Vector3 Size() const { return size; }
  void SetCenter(Vector3 value) { center = value; }
  void SetSize(Vector3 value) { size = value; }
  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool value) { trigger = value; }

  // Distance along the ray to where it enters the box (0 when it starts inside), or none.
  std::optional<float> Raycast(const Ray& ray, float maxDistance) const;

  static const std::vector<BoxCollider*>& Live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 center;
  Vector3 size{1, 1, 1};
  bool trigger = false;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  float distance = 0;
  Vector3 point;
};

class Physics {
 public:
  enum class Triggers { Skip, Hit };
  // Every live collider the ray meets within maxDistance, in no particular order.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, Triggers triggers = Triggers::Skip);
};

}  // namespace Engine
