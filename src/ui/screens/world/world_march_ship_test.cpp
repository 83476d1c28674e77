/*
 * Checks the ship's heading as plain arithmetic, then the hull on a real march object: its quad,
 * its replacement, its absence without usable art, its turn to the camera and the release of its
 * mesh. The object tests share a fixture that creates a march with a ship on it, and each calls
 * Initialize itself. Destroyed objects go with a frame step, so a test steps the frame driver
 * before it counts replaced hulls or looks for a released mesh.
 */
#include "ui/screens/world/world_march_ship.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "testing/frame_driver.h"
#include "ui/screens/world/world_atlas_scene.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// The sprite's rect covers its whole texture, so the quad's uvs run from 0 to 1.
std::shared_ptr<Engine::Sprite> Picture(float width, float height, Engine::TextureId texture = 7) {
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = texture;
  sprite->textureSize = {width, height};
  sprite->rect = {0, 0, width, height};
  return sprite;
}

TEST(WorldMarchShipTest, HeadingIsTheSignedAngleFromTheArtsDirection) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector2 direction;
    float degrees;
  };
  // The size of each angle is the arc cosine of the dot product and its sign that of the cross
  // product: (0, 1) gives -0.6 and 0.8, so +126.87. For the opposite direction the cross product
  // is zero, which counts as positive: 180, not -180.
  const Case cases[] = {
      {{0.8f, -0.6f}, 0},     // the art's own direction
      {{8, -6}, 0},           // its length does not matter
      {{0, -1}, -53.1301f},   // straight down the screen
      {{1, 0}, 36.8699f},     // to the right: turned up from the art's direction
      {{0, 1}, 126.8699f},    // straight up
      {{-0.8f, 0.6f}, 180},   // the other way round
      {{-1, 0}, -143.1301f},  // to the left
      {{0.02f, 0.02f}, 0},    // too short to have a heading (|d|² ≤ 0.001)
      {{0, 0}, 0},           {{nan, 1}, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(WorldMarchShip::Heading(c.direction), c.degrees, 1e-3f) << c.direction.x << ", " << c.direction.y;
}

class WorldMarchShipObjectTest : public ::testing::Test {
 protected:
  WorldMarchShipObjectTest() {
    march = Engine::GameObject::Create("March119_3");
    // Away from the origin, so that the bounds checked later show the hull goes along with the
    // march.
    Engine::SceneTransform::Ensure(*march).SetPosition({120, 2500, -340});
    ship = march->AddComponent<WorldMarchShip>();
  }
  // Destroying the march takes its ship and hull along; the step lets that finish while the frame
  // driver still exists.
  ~WorldMarchShipObjectTest() override {
    Engine::Object::Destroy(march);
    frames.Step(0.02);
  }

  Testing::FrameDriver frames;
  Engine::GameObject* march = nullptr;
  WorldMarchShip* ship = nullptr;
};

TEST_F(WorldMarchShipObjectTest, TheHullIsTheIllustrationOnAQuadFiveCellsWide) {
  ship->Initialize(Picture(400, 300));
  Engine::GameObject* hull = ship->Hull();
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull->Name(), "Painted hull");
  EXPECT_EQ(hull->Parent(), march);
  Engine::MeshRenderer* body = ship->Body();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Layer(), WorldAtlasScene::Layer);
  EXPECT_EQ(body->LightLevel(), 1) << "drawn unlit";
  const Engine::SimpleMesh& mesh = *body->GetMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // 5 wide, 5 × 300 / 400 tall, centred, in the hull's own plane.
  const Vector3 corners[] = {{-2.5f, -1.875f, 0}, {-2.5f, 1.875f, 0}, {2.5f, 1.875f, 0}, {2.5f, -1.875f, 0}};
  const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(mesh.vertices[i].position, corners[i]) << i;
    EXPECT_EQ(mesh.vertices[i].uv, uvs[i]) << i;
  }
  EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(body->Texture(), 7u);
  const auto bounds = body->WorldBounds();
  ASSERT_TRUE(bounds.has_value());
  // The hull sits at the march's own origin, unturned, so the box is centred on x = 120 and
  // reaches 5 / 2 to each side.
  EXPECT_NEAR(bounds->center.x, 120, 1e-3f);
  EXPECT_NEAR(bounds->extents.x, 2.5f, 1e-3f);

  // A new illustration replaces the hull rather than stacking a second one.
  ship->Initialize(Picture(200, 400, 9));
  frames.Step(0.02);
  EXPECT_EQ(march->ChildCount(), 1u);
  ASSERT_NE(ship->Body(), nullptr);
  // Half of 5 * 400 / 200 is 5, so the taller art makes a taller quad of the same width.
  EXPECT_EQ(ship->Body()->GetMesh()->vertices[1].position, (Vector3{-2.5f, 5, 0}));
  EXPECT_EQ(ship->Body()->Texture(), 9u);
}

TEST_F(WorldMarchShipObjectTest, WithoutAnIllustrationThereIsNoHullAndFacingDoesNothing) {
  for (const std::shared_ptr<Engine::Sprite>& art : {std::shared_ptr<Engine::Sprite>(), Picture(0, 0)}) {
    ship->Initialize(art);
    EXPECT_EQ(ship->Hull(), nullptr);
    EXPECT_EQ(ship->Body(), nullptr);
  }
  Engine::GameObject* eye = Engine::GameObject::Create("Eye");
  const Engine::Camera& camera = *eye->AddComponent<Engine::Camera>();
  ship->Face(camera, {1, 0});
  EXPECT_EQ(march->ChildCount(), 0u);
  Engine::Object::Destroy(eye);
}

// The painting faces the camera and its bow points along the route as the camera draws it.
TEST_F(WorldMarchShipObjectTest, FacingTurnsTheBowAlongTheProjectedRoute) {
  ship->Initialize(Picture(400, 300));
  Engine::GameObject* eye = Engine::GameObject::Create("Eye");
  Engine::SceneTransform::Ensure(*eye).SetPosition({0, 3000, 200});
  Engine::SceneTransform::Ensure(*eye).SetRotation(Engine::Quaternion::Euler(52, 30, 0));
  auto* camera = eye->AddComponent<Engine::Camera>();
  camera->SetPixelRect({0, 0, 400, 400});
  camera->SetOrthographicSize(40);
  // Down, right, a route of length 5, which must turn the hull as its unit vector would, and the
  // art's own direction, which needs no roll.
  for (Vector2 route : {Vector2{0, -1}, Vector2{1, 0}, Vector2{-3, 4}, Vector2{0.8f, -0.6f}}) {
    ship->Face(*camera, route);
    const Engine::SceneTransform& hull = Engine::SceneTransform::Ensure(*ship->Hull());
    const Vector3 middle = camera->WorldToScreenPoint(hull.TransformPoint({0, 0, 0}));
    // This local point is ArtDirection, where the painted bow points, so its way on the screen
    // from the hull's middle must match the route.
    const Vector3 bow = camera->WorldToScreenPoint(hull.TransformPoint({0.8f, -0.6f, 0}));
    const Vector2 drawn{bow.x - middle.x, bow.y - middle.y};
    const float length = std::sqrt(route.x * route.x + route.y * route.y);
    const float drawnLength = std::sqrt(drawn.x * drawn.x + drawn.y * drawn.y);
    ASSERT_GT(drawnLength, 0);
    EXPECT_NEAR(drawn.x / drawnLength, route.x / length, 1e-3f) << route.x << ", " << route.y;
    EXPECT_NEAR(drawn.y / drawnLength, route.y / length, 1e-3f) << route.x << ", " << route.y;
    // Square to the view: the hull's face normal is the camera's view axis.
    const Vector3 normal = hull.Rotation().Forward();
    const Vector3 view = camera->Forward();
    EXPECT_NEAR(normal.x * view.x + normal.y * view.y + normal.z * view.z, 1, 1e-4f);
  }
  Engine::Object::Destroy(eye);
}

TEST_F(WorldMarchShipObjectTest, DestroyingTheShipLetsGoOfItsMesh) {
  ship->Initialize(Picture(400, 300));
  // A weak pointer watches the mesh without keeping it alive. Only the ship component is
  // destroyed, so the hull and its renderer stay on the march; the mesh can expire only because
  // OnDestroy takes it from that renderer too.
  const std::weak_ptr<const Engine::SimpleMesh> mesh = ship->Body()->GetMesh();
  Engine::Object::Destroy(ship);
  frames.Step(0.02);
  EXPECT_TRUE(mesh.expired());
}

}  // namespace
}  // namespace QuarnHalvane::UI
