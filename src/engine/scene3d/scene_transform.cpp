/*
 * Maps points and rotations between an object's own space and scene space by climbing the parent
 * chain. A static call looks for the nearest object, starting with the one given, that has a
 * transform and hands over to it; the member version applies that one local step and calls the
 * static version again on the parent, until no object is left. The world setters use the same
 * climb to turn a scene value into a local one.
 */
#include "engine/scene3d/scene_transform.h"

#include "engine/core/game_object.h"

namespace Engine {

namespace {

// A scale of zero flattens an axis and cannot be undone, so that axis gives 0 instead of infinity
// or NaN: {4, 3, 5} by {2, 0, 1} is {2, 0, 5}.
Vector3 DivideSafely(Vector3 v, Vector3 scale) {
  const auto part = [](float value, float by) { return by != 0 ? value / by : 0.0f; };
  return {part(v.x, scale.x), part(v.y, scale.y), part(v.z, scale.z)};
}

}  // namespace

Vector3 SceneTransform::TransformPoint(const GameObject* object, Vector3 local) {
  for (; object; object = object->Parent())
    if (const auto* transform = object->GetComponent<SceneTransform>()) return transform->TransformPoint(local);
  return local;
}

Vector3 SceneTransform::InverseTransformPoint(const GameObject* object, Vector3 world) {
  for (; object; object = object->Parent())
    if (const auto* transform = object->GetComponent<SceneTransform>()) return transform->InverseTransformPoint(world);
  return world;
}

Quaternion SceneTransform::RotationOf(const GameObject* object) {
  for (; object; object = object->Parent())
    if (const auto* transform = object->GetComponent<SceneTransform>()) return transform->Rotation();
  return Quaternion::Identity();
}

AffineMatrix SceneTransform::LocalToWorld(const GameObject* object) {
  AffineMatrix matrix;
  const Vector3 origin = TransformPoint(object, {});
  // Taking the origin's image away leaves the axis direction and scale without the translation,
  // which column 3 alone carries.
  matrix.columns[0] = TransformPoint(object, {1, 0, 0}) - origin;
  matrix.columns[1] = TransformPoint(object, {0, 1, 0}) - origin;
  matrix.columns[2] = TransformPoint(object, {0, 0, 1}) - origin;
  matrix.columns[3] = origin;
  return matrix;
}

SceneTransform& SceneTransform::Ensure(GameObject& object) {
  if (auto* transform = object.GetComponent<SceneTransform>()) return *transform;
  return *object.AddComponent<SceneTransform>();
}

Vector3 SceneTransform::TransformPoint(Vector3 local) const {
  // Scale, rotation and translation apply in this order; InverseTransformPoint has to undo them in
  // reverse.
  const Vector3 inParent = localRotation.Rotate(Space::Scale(local, localScale)) + localPosition;
  return TransformPoint(GetGameObject().Parent(), inParent);
}

Vector3 SceneTransform::InverseTransformPoint(Vector3 world) const {
  // The parents are undone first, since localPosition, localRotation and localScale are expressed
  // in the parent's space.
  const Vector3 inParent = InverseTransformPoint(GetGameObject().Parent(), world);
  return DivideSafely(localRotation.Inverse().Rotate(inParent - localPosition), localScale);
}

Vector3 SceneTransform::Position() const { return TransformPoint(GetGameObject().Parent(), localPosition); }

Quaternion SceneTransform::Rotation() const { return RotationOf(GetGameObject().Parent()) * localRotation; }

void SceneTransform::SetPosition(Vector3 world) {
  localPosition = InverseTransformPoint(GetGameObject().Parent(), world);
}

void SceneTransform::SetRotation(Quaternion world) {
  // Rotation() is parent * local, so the parent's inverse must multiply from the left; the product
  // does not commute.
  localRotation = RotationOf(GetGameObject().Parent()).Inverse() * world;
}

}  // namespace Engine
