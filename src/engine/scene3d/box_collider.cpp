/*
 * Keeps a list of the colliders that are enabled and answers ray casts against it. Enabling and
 * disabling a collider maintain the list; a scene-wide cast walks it, passes over colliders that
 * are being destroyed or are unwanted triggers, and asks each remaining box for its entry
 * distance. That distance is then turned back into a scene point on the ray.
 */
#include "engine/scene3d/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/scene3d/scene_transform.h"

namespace Engine {

namespace {

// Built on first call, so it does not depend on the order in which globals are set up. The
// pointers do not own their colliders.
std::vector<BoxCollider*>& LiveList() {
  static std::vector<BoxCollider*> live;
  return live;
}

}  // namespace

const std::vector<BoxCollider*>& BoxCollider::Live() { return LiveList(); }
void BoxCollider::OnEnable() { LiveList().push_back(this); }
void BoxCollider::OnDisable() { std::erase(LiveList(), this); }

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
  // In the box's own space the ray stays a line with the same parameter, so the slab test there
  // gives the scene distance for a unit direction.
  const GameObject* object = &GetGameObject();
  const Vector3 origin = SceneTransform::InverseTransformPoint(object, ray.origin);
  // Taken as the difference of two points, so the object's translation cancels while its rotation
  // and scale stay. It must not be normalised: under a scale of 2 a unit direction becomes 0.5
  // long here, and that keeps the parameter in scene units.
  const Vector3 direction = SceneTransform::InverseTransformPoint(object, ray.origin + ray.direction) - origin;
  const Vector3 min = center - size * 0.5f;
  const Vector3 max = center + size * 0.5f;
  // Starting at 0 makes a ray from inside report 0, and a box wholly behind the origin fail
  // because leave turns negative.
  float enter = 0;
  float leave = maxDistance;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {min.x, min.y, min.z};
  const float hi[3] = {max.x, max.y, max.z};
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of faces: the divisions below would give infinity or NaN, so only the
    // origin's place between them counts.
    if (std::fabs(d[axis]) < Space::ApproximateZero) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
      continue;
    }
    float t0 = (lo[axis] - o[axis]) / d[axis];
    float t1 = (hi[axis] - o[axis]) / d[axis];
    // A ray running towards the negative side meets the high face first. For a unit box at the
    // origin, a ray from z = -10 along +z gets 9.5 and 10.5, and 9.5 is returned.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, Triggers triggers) {
  std::vector<RaycastHit> hits;
  // Written as a negation so that a NaN distance is refused too.
  if (!(maxDistance > 0) || !Space::IsFinite(ray.origin) || !Space::IsFinite(ray.direction)) return hits;
  for (BoxCollider* collider : BoxCollider::Live()) {
    if (collider->IsDestroyPendingInHierarchy()) continue;
    if (collider->IsTrigger() && triggers == Triggers::Skip) continue;
    if (const std::optional<float> distance = collider->Raycast(ray, maxDistance))
      hits.push_back({collider, *distance, ray.At(*distance)});
  }
  return hits;
}

}  // namespace Engine
