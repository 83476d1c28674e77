#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"

namespace Engine {
class Camera;
class GameObject;
class MeshRenderer;
struct SimpleMesh;
struct Sprite;
}  // namespace Engine

namespace QuarnHalvane::UI {

// The painted ship of a march on the frontier's 3D stage: the class's illustration on a flat
// hull, DisplayWidth cells wide, that always faces the camera and points along its route. The
// hull draws the illustration unlit; the stage fades it through the body's colour.
class WorldMarchShip final : public Engine::Behaviour {
 public:
  static constexpr float DisplayWidth = 5;
  static constexpr const char* HullName = "Painted hull";
  // The direction the ship art points to, in view units (y up).
  static constexpr Engine::Vector2 ArtDirection{0.8f, -0.6f};

  // Makes the hull for the illustration. Without one (missing art) there is no hull: the march
  // is then drawn by its model.
  void Initialize(std::shared_ptr<const Engine::Sprite> illustration);
  // Turns the hull to the camera, rolled about its view axis by the heading of the projected
  // route direction; nothing without a hull.
  void Face(const Engine::Camera& camera, Engine::Vector2 direction);
  // Signed degrees from ArtDirection to the direction (view units), counter-clockwise positive;
  // 0 for a direction too short to have one.
  static float Heading(Engine::Vector2 direction);

  Engine::MeshRenderer* Body() const;
  const std::shared_ptr<const Engine::Sprite>& Illustration() const { return illustration; }
  Engine::GameObject* Hull() const { return hull.Get(); }

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<const Engine::Sprite> illustration;
  Engine::Handle<Engine::GameObject> hull;
  Engine::Handle<Engine::MeshRenderer> body;
  std::shared_ptr<Engine::SimpleMesh> mesh;
};

}  // namespace QuarnHalvane::UI
