#pragma once

#include "engine/core/component.h"
#include "engine/scene3d/space_math.h"

namespace Engine {

class GameObject;

// Where an object stands in scene space, relative to its parent object: a position, a rotation
// and a scale per axis. An object without one stands where its parent stands, so a plain
// grouping object does not move its children. World values are worked out from the parents at
// every call: scenes of the ground view are shallow and small.
class SceneTransform final : public Component {
 public:
  Vector3 LocalPosition() const { return localPosition; }
  Quaternion LocalRotation() const { return localRotation; }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalPosition(Vector3 value) { localPosition = value; }
  void SetLocalRotation(Quaternion value) { localRotation = value; }
  void SetLocalScale(Vector3 value) { localScale = value; }

  // In scene space; the setters keep the parent and change the local values.
  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  Vector3 Forward() const { return Rotation().Forward(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // The same for any object, with or without a transform of its own (null: scene space).
  static Vector3 TransformPoint(const GameObject* object, Vector3 local);
  static Vector3 InverseTransformPoint(const GameObject* object, Vector3 world);
  static Quaternion RotationOf(const GameObject* object);
  // The object's local-to-scene map (identity for null or an object with no transform above).
  static AffineMatrix LocalToWorld(const GameObject* object);
  // The object's transform, added when it has none.
  static SceneTransform& Ensure(GameObject& object);

 private:
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale{1, 1, 1};
};

}  // namespace Engine
