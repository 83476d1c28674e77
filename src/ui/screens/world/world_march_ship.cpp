/*
 * Puts a march's illustration on a flat quad and keeps the quad square to the camera. Initialize
 * builds the quad as a child object, replacing an earlier one; Face then turns it by the angle
 * Heading gives. The ship and the hull's renderer share the mesh, so both references are dropped
 * when the ship is destroyed.
 */
#include "ui/screens/world/world_march_ship.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "ui/screens/world/world_atlas_scene.h"

namespace QuarnHalvane::UI {

using Engine::Vector2;
using Engine::Vector3;

void WorldMarchShip::Initialize(std::shared_ptr<const Engine::Sprite> art) {
  illustration = std::move(art);
  if (Engine::GameObject* old = hull.Get()) Engine::Object::Destroy(old);
  hull = nullptr;
  body = nullptr;
  mesh.reset();
  // Written as negations so that a NaN size is turned away too; the width divides further down.
  if (!illustration || !(illustration->rect.width > 0) || !(illustration->rect.height > 0)) return;

  // The hull shares the march object's render layer, the stage's unless the object has its own.
  int layer = WorldAtlasScene::Layer;
  if (const auto* own = GetGameObject().GetComponent<Engine::SceneRenderer>()) layer = own->Layer();

  Engine::GameObject* child = Engine::GameObject::Create(HullName, &GetGameObject());
  Engine::SceneTransform::Ensure(*child);
  const float half = DisplayWidth / 2;
  const float rise = DisplayWidth * illustration->rect.height / illustration->rect.width / 2;
  // The sprite's own part of its texture; the whole texture for a plain illustration.
  const Engine::Rect uv = illustration->OuterUv();
  auto quad = std::make_shared<Engine::SimpleMesh>();
  quad->vertices = {{{-half, -rise, 0}, Engine::Color::White(), {uv.XMin(), uv.YMin()}},
                    {{-half, rise, 0}, Engine::Color::White(), {uv.XMin(), uv.YMax()}},
                    {{half, rise, 0}, Engine::Color::White(), {uv.XMax(), uv.YMax()}},
                    {{half, -rise, 0}, Engine::Color::White(), {uv.XMax(), uv.YMin()}}};
  quad->indices = {0, 1, 2, 2, 3, 0};
  quad->texture = illustration->texture;
  mesh = quad;

  auto* renderer = child->AddComponent<Engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetLayer(layer);
  renderer->SetLightLevel(1);  // the painting is shown as painted, whatever the daylight
  hull = child;
  body = renderer;
}

float WorldMarchShip::Heading(Vector2 d) {
  const float squared = d.x * d.x + d.y * d.y;
  if (!(squared > 0.001f)) return 0;  // also a direction that is not a number
  const float length = std::sqrt(squared);
  // ArtDirection has length 1, so only d's length divides. Rounding can push the quotient just
  // past 1, where acos would give NaN; hence the clamp.
  const float cosine = std::clamp((ArtDirection.x * d.x + ArtDirection.y * d.y) / length, -1.0f, 1.0f);
  const float degrees = std::acos(cosine) * 180 / std::numbers::pi_v<float>;
  if (!std::isfinite(degrees)) return 0;
  // The cross product gives the side: for (1, 0) it is 0.6, so +36.87; for (0, -1) it is -0.8, so
  // -53.13.
  return -ArtDirection.y * d.x + ArtDirection.x * d.y < 0 ? -degrees : degrees;
}

void WorldMarchShip::Face(const Engine::Camera& camera, Vector2 direction) {
  Engine::GameObject* child = hull.Get();
  if (!child) return;
  const Engine::Quaternion roll = Engine::Quaternion::AngleAxis(Heading(direction), {0, 0, 1});
  // The roll acts first, in the hull's own plane, and the camera's rotation after it; the other
  // order would roll about the world's z axis.
  Engine::SceneTransform::Ensure(*child).SetRotation(camera.Rotation() * roll);
}

Engine::MeshRenderer* WorldMarchShip::Body() const { return body.Get(); }

void WorldMarchShip::OnDestroy() {
  // The hull is a child of the march object and can outlive this component, so its renderer must
  // give up the mesh as well.
  if (Engine::MeshRenderer* renderer = body.Get()) renderer->SetMesh(nullptr);
  mesh.reset();
}

}  // namespace QuarnHalvane::UI
