#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"
#include "engine/render/surface.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/render_texture.h"
#include "engine/scene3d/scene_pass.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pixel_texture.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SpaceMathTest, EulerPitchesDownThenTurnsAboutTheVertical) {
  const Quaternion q = Quaternion::Euler(30, 45, 0);
  // Looking down at 30° towards +x +z.
  ExpectNear(q.Forward(), {0.6123724f, -0.5f, 0.6123724f});
  ExpectNear(q.Right(), {0.7071068f, 0, -0.7071068f});
  ExpectNear(q.Inverse().Rotate(q.Rotate({1, 2, 3})), {1, 2, 3});
}

TEST(SpaceMathTest, PlaneRaycastRefusesParallelRaysAndPlanesBehind) {
  const Ray down{{0, 10, 0}, {0, -1, 0}};
  ASSERT_TRUE(RaycastPlane(down, {0, 1, 0}, {5, 2, 5}));
  EXPECT_FLOAT_EQ(*RaycastPlane(down, {0, 1, 0}, {5, 2, 5}), 8);
  EXPECT_FALSE(RaycastPlane(down, {0, 1, 0}, {0, 12, 0}));                    // behind
  EXPECT_FALSE(RaycastPlane({{0, 10, 0}, {1, 0, 0}}, {0, 1, 0}, {0, 0, 0}));  // parallel
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { UI::Canvas::SetScreenSize({200, 100}); }
  GameObject* Object(const char* name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    SceneTransform::Ensure(*object).SetLocalPosition(position);
    return object;
  }
  // A camera looking along +z from z = -10, showing 20 × 10 units.
  Camera* MakeCamera() {
    GameObject* object = Object("Camera", {0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    return camera;
  }
  QuarnHalvane::Testing::FrameDriver driver;
};

TEST_F(SceneTest, TransformsNestAndInvert) {
  GameObject* parent = Object("Parent", {10, 0, 0});
  auto& parentTransform = *parent->GetComponent<SceneTransform>();
  parentTransform.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parentTransform.SetLocalScale({2, 2, 2});
  GameObject* plain = GameObject::Create("Group", parent);  // no transform: stands with its parent
  GameObject* child = Object("Child", {1, 0, 0}, plain);
  auto& transform = *child->GetComponent<SceneTransform>();
  // (1, 0, 0) scaled 2 and turned 90° about y is (0, 0, -2).
  ExpectNear(transform.Position(), {10, 0, -2});
  ExpectNear(transform.InverseTransformPoint(transform.TransformPoint({0.5f, 1, -3})), {0.5f, 1, -3});
  transform.SetPosition({0, 0, 0});
  ExpectNear(transform.Position(), {0, 0, 0});
  transform.SetRotation(Quaternion::Identity());
  ExpectNear(transform.Rotation().Forward(), {0, 0, 1});
}

TEST_F(SceneTest, CameraRaysAndScreenPointsAgree) {
  Camera* camera = MakeCamera();
  EXPECT_FLOAT_EQ(camera->Aspect(), 2);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {100, 50, 10});
  ExpectNear(camera->WorldToScreenPoint({10, 5, 3}), {200, 100, 13});
  const Ray ray = camera->ScreenPointToRay({150, 25});
  ExpectNear(ray.direction, {0, 0, 1});
  ExpectNear(ray.origin, {5, -2.5f, -10 + camera->NearClip()});
  // A turned camera with its own pixel rectangle.
  camera->GetGameObject().GetComponent<SceneTransform>()->SetLocalRotation(Quaternion::Euler(30, 45, 0));
  camera->SetPixelRect({20, 10, 100, 50});
  const Vector3 screen = camera->WorldToScreenPoint({3, -1, 2});
  const Ray back = camera->ScreenPointToRay({screen.x, screen.y});
  const Vector3 onRay = back.At(screen.z - camera->NearClip());
  ExpectNear(onRay, {3, -1, 2}, 1e-3f);
}

TEST_F(SceneTest, RaycastAllHitsEveryLiveBoxAndSkipsTriggersOnRequest) {
  auto box = [&](const char* name, float z) {
    auto* collider = Object(name, {0, 0, z})->AddComponent<BoxCollider>();
    collider->SetSize({2, 2, 2});
    return collider;
  };
  BoxCollider* near = box("Near", 0);
  BoxCollider* far = box("Far", 10);
  BoxCollider* trigger = box("Trigger", 5);
  trigger->SetTrigger(true);
  box("Disabled", 7)->SetEnabled(false);
  box("Aside", 0)->GetGameObject().GetComponent<SceneTransform>()->SetLocalPosition({5, 0, 0});
  const Ray ray{{0, 0, -10}, {0, 0, 1}};
  auto collect = [&](Physics::Triggers triggers, float distance) {
    std::vector<BoxCollider*> hit;
    for (const RaycastHit& h : Physics::RaycastAll(ray, distance, triggers)) hit.push_back(h.collider);
    return hit;
  };
  EXPECT_EQ(collect(Physics::Triggers::Skip, 100), (std::vector<BoxCollider*>{near, far}));
  EXPECT_EQ(collect(Physics::Triggers::Hit, 100), (std::vector<BoxCollider*>{near, far, trigger}));
  EXPECT_EQ(collect(Physics::Triggers::Skip, 9.5f), (std::vector<BoxCollider*>{near}));
  const std::vector<RaycastHit> hits = Physics::RaycastAll(ray, 100);
  EXPECT_FLOAT_EQ(hits.front().distance, 9);
  ExpectNear(hits.front().point, {0, 0, -1});
  // A scaled, turned box: a unit box scaled 4 wide along x is hit 1.5 units off centre.
  BoxCollider* wide = box("Wide", 30);
  auto* transform = wide->GetGameObject().GetComponent<SceneTransform>();
  transform->SetLocalScale({2, 1, 1});
  transform->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // the wide side now lies along z
  const std::vector<RaycastHit> side = Physics::RaycastAll({{0, 0, 20}, {0, 0, 1}}, 100);
  ASSERT_EQ(side.size(), 1u);
  EXPECT_NEAR(side.front().distance, 8, 1e-4f);
}

// A 2 × 2 opaque picture.
std::shared_ptr<Sprite> SolidSprite(Color32 colour) {
  UI::PixelTexture texture;
  texture.width = 2;
  texture.height = 2;
  for (int i = 0; i < 4; ++i) texture.rgba.insert(texture.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = UI::PixelTextures::Add(std::move(texture));
  sprite->textureSize = {2, 2};
  sprite->rect = {0, 0, 2, 2};
  sprite->pixelsPerUnit = 0.5f;  // 4 × 4 units
  return sprite;
}

TEST_F(SceneTest, FrustumPlanesKeepBoxesInsideOrPartlyInsideTheView) {
  Camera* camera = MakeCamera();  // x -10 .. 10, y -5 .. 5, z from -9.7 to 990
  std::array<Plane, 6> planes;
  camera->FrustumPlanes(planes);
  struct Case {
    Vector3 centre;
    bool kept;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},      // inside
      {{10.5f, 0, 0}, true},  // across the right edge
      {{0, -5.9f, 0}, true},  // across the bottom edge
      {{12, 0, 0}, false},    // beside the view
      {{0, 6.5f, 0}, false},  // above it
      {{0, 0, -12}, false},   // behind the camera
      {{0, 0, 992}, false},   // beyond the far plane
  };
  for (const Case& c : cases) EXPECT_EQ(TestPlanesBox(planes, {c.centre, {1, 1, 1}}), c.kept) << c.centre.x;
  // Turned, the planes turn with the camera: the view now looks along +x.
  camera->GetGameObject().GetComponent<SceneTransform>()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  camera->FrustumPlanes(planes);
  EXPECT_TRUE(TestPlanesBox(planes, {{20, 0, -10}, {1, 1, 1}}));
  EXPECT_FALSE(TestPlanesBox(planes, {{0, 0, 15}, {1, 1, 1}}));  // 25 to the side now
}

TEST_F(SceneTest, RenderersBoundWhatTheyDrawInSceneSpace) {
  GameObject* parent = Object("Parent", {10, 0, 0});
  parent->GetComponent<SceneTransform>()->SetLocalScale({2, 1, 1});
  auto* mesh = Object("Mesh", {1, 0, 0}, parent)->AddComponent<MeshRenderer>();
  EXPECT_FALSE(mesh->WorldBounds());  // nothing to draw yet
  auto quad = std::make_shared<SimpleMesh>();
  quad->AddQuad({-1, 0, -1}, {1, 0, -1}, {1, 3, 1}, {-1, 3, 1}, Color::White());
  mesh->SetMesh(quad);
  // The child stands at x 12 under the doubled parent, and its quad is 4 wide there.
  const std::optional<Bounds> box = mesh->WorldBounds();
  ASSERT_TRUE(box);
  ExpectNear(box->Min(), {10, 0, -1});
  ExpectNear(box->Max(), {14, 3, 1});
  auto* line = Object("Line", {0, 0, 0})->AddComponent<LineRenderer>();
  line->SetPoints({{-2, 0, 0}, {3, 1, 4}}, false);
  ExpectNear(line->WorldBounds()->center, {0.5f, 0.5f, 2});
  auto* picture = Object("Picture", {0, 0, 0})->AddComponent<SpriteRenderer>();
  picture->SetSprite(SolidSprite({255, 255, 255, 255}));  // 4 × 4 units about its centre
  ExpectNear(picture->WorldBounds()->extents, {2, 2, 0});
}

TEST_F(SceneTest, TheLightLevelShadesWhatARendererDrawsAndNoNumberIsDark) {
  MakeCamera();
  auto* renderer = Object("Mesh", {0, 0, 0})->AddComponent<MeshRenderer>();
  auto quad = std::make_shared<SimpleMesh>();
  quad->AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0.5f, 1, 0.8f});
  renderer->SetMesh(quad);
  auto drawnRed = [&] {
    Mesh mesh;
    renderer->AppendTriangles(*Camera::Main(), mesh);
    return mesh.vertices.at(0).color;
  };
  struct Case {
    float level;
    float stored;
  };
  const Case cases[] = {{1, 1}, {0.5f, 0.5f}, {0, 0}, {1.7f, 1}, {-2, 0}, {NAN, 0}};
  std::vector<float> reds;
  for (const Case& c : cases) {
    renderer->SetLightLevel(c.level);
    EXPECT_EQ(renderer->LightLevel(), c.stored) << c.level;
    reds.push_back(drawnRed().r);
    EXPECT_FLOAT_EQ(drawnRed().a, 0.8f) << "the light never changes how opaque it is";
  }
  EXPECT_FLOAT_EQ(reds[0], 1);
  EXPECT_LT(reds[1], reds[0]);
  EXPECT_LT(reds[2], reds[1]);
  EXPECT_GT(reds[2], 0) << "dark is a shade, not black";
}

TEST_F(SceneTest, LocalToWorldMapsAsTheTransformsDoAndComparesWithinATolerance) {
  GameObject* parent = Object("Parent", {10, 0, 0});
  parent->GetComponent<SceneTransform>()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  GameObject* child = Object("Child", {1, 2, 3}, parent);
  child->GetComponent<SceneTransform>()->SetLocalScale({2, 2, 2});
  const AffineMatrix matrix = SceneTransform::LocalToWorld(child);
  const Vector3 local{0.5f, -1, 2};
  ExpectNear(matrix.MultiplyPoint(local), SceneTransform::TransformPoint(child, local));
  EXPECT_TRUE(SceneTransform::LocalToWorld(nullptr).ApproximatelyEquals(AffineMatrix{}));
  AffineMatrix nudged = matrix;
  nudged.columns[3].x += 5e-6f;  // a squared difference of 2.5e-11
  EXPECT_TRUE(matrix.ApproximatelyEquals(nudged));
  nudged.columns[3].x += 1e-4f;
  EXPECT_FALSE(matrix.ApproximatelyEquals(nudged));
}

TEST_F(SceneTest, PassDrawsVisibleRenderersBackToFrontThroughTheMainCamera) {
  MakeCamera();
  auto picture = [&](const char* name, Vector3 at, Color32 colour) {
    auto* renderer = Object(name, at)->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SolidSprite(colour));
    return renderer;
  };
  // Created near first, so only the depth order can put it on top.
  picture("Near", {0, 0, 0}, {255, 0, 0, 255});
  picture("Far", {1, 0, 5}, {0, 0, 255, 255});
  SpriteRenderer* hidden = picture("Hidden", {0, 0, -5}, {0, 255, 0, 255});
  hidden->SetForceHidden(true);
  SpriteRenderer* disabled = picture("Disabled", {0, 0, -6}, {255, 255, 0, 255});
  disabled->SetEnabled(false);
  auto* ground = Object("Ground", {0, 0, 20})->AddComponent<MeshRenderer>();
  auto mesh = std::make_shared<SimpleMesh>();
  mesh->AddQuad({-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, {1, 1, 1, 1});
  ground->SetMesh(mesh);
  ground->SetSortingOrder(-1);
  ground->SetColor({0.5f, 0.5f, 0.5f, 1});

  SurfaceCreateResult surface = Surface::Create(200, 100);
  ASSERT_TRUE(surface.ok);
  ScenePass pass(surface.surface->GetRenderer());
  surface.surface->GetRenderer().BeginFrame({0, 0, 0, 255});
  pass.Draw();
  surface.surface->GetRenderer().EndFrame();
  EXPECT_EQ(pass.LastStats().renderers, 3);
  // Screen y counts from the top here: the centre (100, 50) is the near picture's.
  EXPECT_EQ(surface.surface->PixelAt(100, 50), (Color32{255, 0, 0, 255}));
  // Right of the near picture the far one shows; outside both the ground.
  EXPECT_EQ(surface.surface->PixelAt(125, 50), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(surface.surface->PixelAt(5, 5), (Color32{128, 128, 128, 255}));
}

// A picture kept as its file is decoded when a renderer first draws some of it on the screen:
// one wholly beyond an edge asks for nothing until it comes into view. The files here do not
// decode, which each says once, when it is tried.
TEST_F(SceneTest, APictureWhollyOffTheScreenIsNotDecodedUntilItComesIntoView) {
  Log::SetEchoToStderr(false);
  MakeCamera();  // x -10 .. 10
  const FileReadResult file =
      FileSystem::ReadFile((Assets::BuildRoot() / "QuarnNavigationIcons" / "back.png").string());
  ASSERT_TRUE(file.ok) << file.error;
  const std::string cut = file.bytes.substr(0, file.bytes.find("IDAT") + 10);
  auto picture = [&](const char* name, Vector3 at) {
    UI::PixelTexture kept;
    kept.name = name;
    EXPECT_TRUE(PngSize(cut, kept.width, kept.height));
    kept.png = cut;
    auto sprite = std::make_shared<Sprite>();
    sprite->textureSize = {static_cast<float>(kept.width), static_cast<float>(kept.height)};
    sprite->rect = {0, 0, sprite->textureSize.x, sprite->textureSize.y};
    sprite->pixelsPerUnit = sprite->textureSize.x / 4;  // 4 units wide
    sprite->texture = UI::PixelTextures::Add(std::move(kept));
    auto* renderer = Object(name, at)->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    return renderer;
  };
  picture("astride", {-11, 0, 0});                            // x -13 .. -9
  SpriteRenderer* beyond = picture("beyond", {12.5f, 0, 0});  // x 10.5 .. 14.5, a few pixels past the edge

  SurfaceCreateResult surface = Surface::Create(200, 100);
  ASSERT_TRUE(surface.ok);
  ScenePass pass(surface.surface->GetRenderer());
  LogCapture log;
  for (int frame = 0; frame < 2; ++frame) pass.Draw();
  EXPECT_EQ(log.Count(LogLevel::Warning, "astride.png"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "beyond.png"), 0);
  beyond->GetComponent<SceneTransform>()->SetLocalPosition({11.5f, 0, 0});  // x 9.5 .. 13.5
  pass.Draw();
  EXPECT_EQ(log.Count(LogLevel::Warning, "beyond.png"), 1);
}

// The pictures of what shows are handed to the decoders ahead when the pass draws, before the
// picture is composed; one wholly beyond an edge is left waiting, frame after frame.
TEST_F(SceneTest, ThePicturesThatShowAreDecodedAheadAndOneOffTheScreenWaits) {
  MakeCamera();  // x -10 .. 10
  const FileReadResult file =
      FileSystem::ReadFile((Assets::BuildRoot() / "QuarnNavigationIcons" / "back.png").string());
  ASSERT_TRUE(file.ok) << file.error;
  auto picture = [&](const char* name, Vector3 at) {
    UI::PixelTexture kept;
    kept.name = name;
    EXPECT_TRUE(PngSize(file.bytes, kept.width, kept.height));
    kept.png = file.bytes;
    auto sprite = std::make_shared<Sprite>();
    sprite->textureSize = {static_cast<float>(kept.width), static_cast<float>(kept.height)};
    sprite->rect = {0, 0, sprite->textureSize.x, sprite->textureSize.y};
    sprite->pixelsPerUnit = sprite->textureSize.x / 4;  // 4 units wide
    sprite->texture = UI::PixelTextures::Add(std::move(kept));
    Object(name, at)->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    return sprite->texture;
  };
  const TextureId shown = picture("shown", {-2, 0, 0});
  const TextureId beyond = picture("beyond", {12.5f, 0, 0});  // a few pixels past the edge

  SurfaceCreateResult surface = Surface::Create(200, 100);
  ASSERT_TRUE(surface.ok);
  ScenePass pass(surface.surface->GetRenderer());
  ASSERT_TRUE(UI::PixelTextures::Waiting(shown));
  pass.Draw();
  EXPECT_FALSE(UI::PixelTextures::Waiting(shown));
  EXPECT_TRUE(UI::PixelTextures::Waiting(beyond));
  // Found, its pixels are those its file decodes to.
  const PngReadResult decoded = DecodePng(file.bytes, "back.png");
  ASSERT_TRUE(decoded.ok);
  EXPECT_TRUE(UI::PixelTextures::Find(shown)->rgba == decoded.image.rgba);
  pass.Draw();
  EXPECT_TRUE(UI::PixelTextures::Waiting(beyond));
  UI::PixelTextures::Remove(shown);
  UI::PixelTextures::Remove(beyond);
}

// A stage camera with a picture of its own: it draws only its layers, over its background, in
// painter's order, while the screen's pass keeps to the main camera and leaves that layer out.
TEST_F(SceneTest, ATargetCameraDrawsItsLayersIntoItsPictureAndIsNeverTheMain) {
  Camera* screen = MakeCamera();
  screen->SetCullingMask(~(1u << 28));
  Camera* stage = Object("StageCamera", {0, 0, -10})->AddComponent<Camera>();
  stage->SetOrthographicSize(5);
  stage->SetCullingMask(1u << 28);
  stage->SetBackgroundColor({0.7f, 0.7f, 0.68f, 1});
  auto texture = std::make_shared<RenderTexture>("Stage", 40, 20);
  stage->SetTargetTexture(texture);
  EXPECT_EQ(Camera::Main(), screen);
  EXPECT_EQ(stage->PixelRect().width, 40);
  EXPECT_NEAR(stage->Aspect(), 2, 1e-6);

  auto picture = [&](const char* name, Vector3 at, Color32 colour, int layer, int order) {
    auto* renderer = Object(name, at)->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SolidSprite(colour));
    renderer->SetLayer(layer);
    renderer->SetSortingOrder(order);
    return renderer;
  };
  // The near one in a lower order goes under; within an order the nearer is drawn last.
  picture("NearLow", {0, 0, 0}, {255, 0, 0, 255}, 28, 0);
  picture("FarHigh", {0.5f, 0, 5}, {0, 0, 255, 255}, 28, 1);
  picture("Colony", {-6, 0, 0}, {0, 255, 0, 255}, 0, 0);
  SpriteRenderer* clamped = picture("Clamped", {0, 0, 50}, {0, 0, 0, 0}, 99, 0);
  EXPECT_EQ(clamped->Layer(), 31);
  clamped->SetForceHidden(true);

  Camera* stranger = Object("Other", {0, 0, -10})->AddComponent<Camera>();
  EXPECT_FALSE(texture->Render(*stranger)) << "only its own camera draws into it";
  ASSERT_TRUE(texture->Render(*stage));
  EXPECT_EQ(texture->LastRenderers(), 2);
  const auto at = [&](int x, int row) {
    const uint8_t* p = texture->Pixels().data() + (static_cast<size_t>(row) * 40 + x) * 4;
    return Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(20, 10), (Color32{0, 0, 255, 255})) << "the higher order covers the nearer";
  EXPECT_EQ(at(1, 10), (Color32{179, 179, 173, 255})) << "the background where nothing is drawn";
  EXPECT_EQ(at(7, 10), (Color32{179, 179, 173, 255})) << "the colony's layer is not the stage's";

  SurfaceCreateResult surface = Surface::Create(200, 100);
  ASSERT_TRUE(surface.ok);
  ScenePass pass(surface.surface->GetRenderer());
  surface.surface->GetRenderer().BeginFrame({0, 0, 0, 255});
  pass.Draw();
  surface.surface->GetRenderer().EndFrame();
  EXPECT_EQ(pass.LastStats().renderers, 1) << "the screen shows only the colony's layer";
  EXPECT_EQ(surface.surface->PixelAt(40, 50), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(surface.surface->PixelAt(100, 50), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace Engine
