// The solid shapes and their key-light shading: closed, outward-wound meshes; faces turned away
// from the camera left out and the rest drawn farthest first; a face towards the light brighter
// than one beside it; and a text drawn into a picture of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/key_light.h"
#include "engine/scene3d/lit_mesh_renderer.h"
#include "engine/scene3d/primitive_meshes.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/scene3d/space_math.h"
#include "engine/scene3d/text_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

struct Shape {
  const char* name;
  const std::shared_ptr<const SimpleMesh>& mesh;
  int triangles;
  float radius;  // no vertex lies farther from the centre
};

TEST(PrimitiveMeshesTest, EveryShapeIsClosedAndWoundOutwards) {
  const Shape shapes[] = {
      {"cube", PrimitiveMeshes::Cube(), 12, 0.8661f},
      {"cylinder", PrimitiveMeshes::Cylinder(), PrimitiveMeshes::CylinderSides * 4, 1.1181f},
      {"sphere", PrimitiveMeshes::Sphere(), PrimitiveMeshes::CylinderSides * (2 * PrimitiveMeshes::SphereRings - 2),
       0.5001f},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const SimpleMesh& mesh = *shape.mesh;
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_EQ(static_cast<int>(mesh.indices.size() / 3), shape.triangles);
    Bounds box{mesh.vertices.front().position, {}};
    for (const SimpleMesh::Vertex& v : mesh.vertices) {
      EXPECT_LE(Space::Length(v.position), shape.radius);
      box.Encapsulate(v.position);
    }
    // Centred on the origin.
    EXPECT_NEAR(box.center.x, 0, 1e-5f);
    EXPECT_NEAR(box.center.y, 0, 1e-5f);
    EXPECT_NEAR(box.center.z, 0, 1e-5f);
    Vector3 sum{};
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vector3 a = mesh.vertices[mesh.indices[t]].position;
      const Vector3 b = mesh.vertices[mesh.indices[t + 1]].position;
      const Vector3 c = mesh.vertices[mesh.indices[t + 2]].position;
      const Vector3 normal = Space::Cross(b - a, c - a);
      EXPECT_GT(Space::Dot(normal, (a + b + c) / 3.0f), 0) << "triangle " << t / 3 << " faces inwards";
      sum += normal;
    }
    // The area vectors of a closed surface cancel.
    EXPECT_NEAR(Space::Length(sum), 0, 1e-3f);
  }
  // The cylinder stands two units high.
  float low = 0, high = 0;
  for (const SimpleMesh::Vertex& v : PrimitiveMeshes::Cylinder()->vertices) {
    low = std::min(low, v.position.y);
    high = std::max(high, v.position.y);
  }
  EXPECT_FLOAT_EQ(low, -1);
  EXPECT_FLOAT_EQ(high, 1);
}

class LitMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { UI::Canvas::SetScreenSize({200, 200}); }
  // A camera looking along +z from z = -10 at a 10 × 10 view.
  Camera* MakeCamera() {
    GameObject* object = GameObject::Create("Camera");
    SceneTransform::Ensure(*object).SetLocalPosition({0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    return camera;
  }
  LitMeshRenderer* Cube(Vector3 at, Quaternion turn = Quaternion::Identity()) {
    GameObject* object = GameObject::Create("Cube");
    SceneTransform& transform = SceneTransform::Ensure(*object);
    transform.SetLocalPosition(at);
    transform.SetLocalRotation(turn);
    auto* renderer = object->AddComponent<LitMeshRenderer>();
    renderer->SetMesh(PrimitiveMeshes::Cube());
    renderer->SetColor({0.5f, 0.5f, 0.5f, 1});
    renderer->SetLayer(30);
    return renderer;
  }
  KeyLight* Light(Quaternion rotation, uint32_t mask = 1u << 30) {
    GameObject* object = GameObject::Create("Light");
    SceneTransform::Ensure(*object).SetLocalRotation(rotation);
    auto* light = object->AddComponent<KeyLight>();
    light->SetCullingMask(mask);
    return light;
  }
  QuarnHalvane::Testing::FrameDriver driver;
};

TEST_F(LitMeshTest, FacesTurnedAwayAreLeftOutAndTheNearerFaceIsDrawnOverTheFarther) {
  Camera* camera = MakeCamera();
  // Turned so that three faces show.
  LitMeshRenderer* cube = Cube({0, 0, 0}, Quaternion::Euler(30, 40, 0));
  // Facing the camera: its front face alone.
  LitMeshRenderer* square = Cube({3, 0, 0});
  driver.Step(0.05);
  Mesh turned;
  cube->AppendTriangles(*camera, turned);
  EXPECT_EQ(turned.indices.size(), 18u) << "three faces of two triangles";
  Mesh front;
  square->AppendTriangles(*camera, front);
  ASSERT_EQ(front.indices.size(), 6u);
  for (const Vertex& v : front.vertices) {
    // 20 pixels a unit, the view's centre at x 100: the face spans 2.5 to 3.5.
    EXPECT_NEAR(std::min(std::abs(v.position.x - 150), std::abs(v.position.x - 170)), 0, 0.01f);
  }

  // Two squares facing the camera in one mesh, the near one listed first: the far one is drawn
  // first, so the near one shows where they overlap.
  auto mesh = std::make_shared<SimpleMesh>();
  mesh->AddQuad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {1, 0, 0, 1});
  mesh->AddQuad({-2, -2, 2}, {-2, 2, 2}, {2, 2, 2}, {2, -2, 2}, {0, 0, 1, 1});
  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vector3 a = mesh->vertices[mesh->indices[t]].position, b = mesh->vertices[mesh->indices[t + 1]].position,
                  c = mesh->vertices[mesh->indices[t + 2]].position;
    ASSERT_LT(Space::Dot(Space::Cross(b - a, c - a), {0, 0, 1}), 0) << "both face the camera";
  }
  cube->GetGameObject().SetActive(false);
  square->SetMesh(mesh);
  square->SetColor(Color::White());
  Mesh layered;
  square->AppendTriangles(*camera, layered);
  ASSERT_EQ(layered.indices.size(), 12u);
  EXPECT_GT(layered.vertices[layered.indices.front()].color.b, 0) << "the far square first";
  EXPECT_GT(layered.vertices[layered.indices.back()].color.r, 0) << "the near square last";
}

TEST_F(LitMeshTest, AFaceTowardsTheLightTakesItAndOneTurnedAwayKeepsTheAmbientShare) {
  LitMeshRenderer* cube = Cube({0, 0, 0});
  driver.Step(0.05);
  const Vector3 towardsCamera{0, 0, -1};
  const Vector3 side{1, 0, 0};
  // No light on its layer: ambient plus half.
  EXPECT_NEAR(cube->FaceColor(towardsCamera, Color::White()).r, 0.5f * (LitMeshRenderer::Ambient + 0.5f), 1e-5f);

  // A light shining along +z meets the faces turned towards −z head on.
  KeyLight* light = Light(Quaternion::Identity());
  light->SetIntensity(1.65f);
  light->SetLightColor({0.77f, 0.88f, 1, 1});
  driver.Step(0.05);
  const Color lit = cube->FaceColor(towardsCamera, Color::White());
  EXPECT_NEAR(lit.r, 0.5f * (LitMeshRenderer::Ambient + 0.77f * 1.65f), 1e-5f);
  EXPECT_NEAR(lit.b, 0.5f * (LitMeshRenderer::Ambient + 1.65f), 1e-5f);
  EXPECT_NEAR(cube->FaceColor(side, Color::White()).r, 0.5f * LitMeshRenderer::Ambient, 1e-5f);
  EXPECT_NEAR(cube->FaceColor({0, 0, 1}, Color::White()).g, 0.5f * LitMeshRenderer::Ambient, 1e-5f);
  // Emission is added on top, and nothing goes past full.
  cube->SetEmission({0.2f, 0, 0, 0});
  EXPECT_NEAR(cube->FaceColor(side, Color::White()).r, 0.5f * LitMeshRenderer::Ambient + 0.2f, 1e-5f);
  cube->SetColor({1, 1, 1, 1});
  EXPECT_FLOAT_EQ(cube->FaceColor(towardsCamera, Color::White()).b, 1);

  // A light for other layers leaves it unlit.
  light->SetCullingMask(1u << 3);
  cube->SetEmission({0, 0, 0, 0});
  EXPECT_NEAR(cube->FaceColor(towardsCamera, Color::White()).r, LitMeshRenderer::Ambient + 0.5f, 1e-5f);
}

TEST(TextTextureTest, ATextIsInkedCentredAndEachLineAddsHeight) {
  const std::shared_ptr<Font>& font = UI::Text::DefaultFont();
  ASSERT_NE(font, nullptr);
  const UI::PixelTexture one = TextTexture::Draw(*font, "+5", 64, Color::White(), "Gate");
  const UI::PixelTexture two = TextTexture::Draw(*font, "ATEŞ\n+50%", 64, Color::White(), "Gate");
  EXPECT_EQ(one.name, "Gate");
  ASSERT_GT(one.width, 20);
  EXPECT_GT(two.height, one.height * 3 / 2);
  EXPECT_EQ(one.rgba.size(), static_cast<size_t>(one.width) * one.height * 4);
  // Ink in the middle column band, none in the margin, and as much left of the centre as right.
  int left = 0, right = 0, margin = 0;
  for (int y = 0; y < one.height; ++y)
    for (int x = 0; x < one.width; ++x) {
      const uint8_t alpha = one.rgba[(static_cast<size_t>(y) * one.width + x) * 4 + 3];
      if (alpha == 0) continue;
      if (x < 2 || y < 2 || x >= one.width - 2 || y >= one.height - 2) ++margin;
      (x < one.width / 2 ? left : right) += 1;
    }
  EXPECT_GT(left + right, 100);
  EXPECT_EQ(margin, 0);
  EXPECT_NEAR(static_cast<double>(left) / (left + right), 0.5, 0.2);
}

}  // namespace
}  // namespace Engine
