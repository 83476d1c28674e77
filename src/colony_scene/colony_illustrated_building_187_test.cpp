/*
 * Checks how illustrated buildings are picked, seated and shown, using small pictures whose
 * results can be worked out by hand. The fixture sets up one orthographic camera, and the picking
 * tests place pictures square to it at chosen depths, then send screen points through TryPick. The
 * seating test leaves a picture where Configure puts it and compares its foot and width with the
 * footprint. The remaining tests switch the built answer, the component or the service site and
 * watch which renderers are hidden.
 */
#include "colony_scene/colony_illustrated_building_187.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "colony_scene/ground_pilot_building.h"
#include "core/colony_service_site.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::ColonyScene {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// The 4 × 4 picture every test uses: 4 mask cells, the lower-left one transparent.
constexpr int Mask = 2;
// Rows run from the bottom, so the cells are lower left, lower right, upper left and upper right,
// and only the first is transparent.
std::vector<uint8_t> HoleAtLowerLeft() { return {0, 1, 1, 1}; }

// At one pixel a unit the 4 × 4 rectangle measures 4 × 4 units at scale 1. No texture is set, as
// the tests hand the mask to Configure themselves.
std::shared_ptr<Engine::Sprite> PictureSprite() {
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->textureSize = {4, 4};
  sprite->rect = {0, 0, 4, 4};
  sprite->pixelsPerUnit = 1;
  return sprite;
}

// A camera straight along +z over a 256 × 128 screen showing 32 × 16 units, so that the
// picture's edges land on exact pixels: 8 pixels a unit, the origin at (128, 64).
class IllustratedBuildingTest : public ::testing::Test {
 protected:
  // An orthographic size of 8 is half the visible height, so 16 units fill 128 pixels, which gives
  // the 8 pixels a unit that Screen relies on. The camera stands at z = -20, so a smaller z in a
  // test means nearer to it.
  void SetUp() override {
    Engine::UI::Canvas::SetScreenSize({256, 128});
    Engine::GameObject* object = Engine::GameObject::Create("Camera");
    Engine::SceneTransform::Ensure(*object).SetLocalPosition({0, 0, -20});
    camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(8);
  }

  // A building whose picture stands square to the camera at depth z, centred on (x, 0).
  ColonyIllustratedBuilding187* Illustrated(const char* id, float x, float z, std::vector<uint8_t> mask,
                                            bool built = true) {
    Engine::GameObject* object = Engine::GameObject::Create(id);
    // Inactive until the end of the helper, so that the built query, the mask and the placement
    // are all there when the object is activated.
    object->SetActive(false);
    Engine::SceneTransform::Ensure(*object).SetLocalPosition({x, 0, z});
    object->AddComponent<GroundPilotBuilding>()->Configure(id, id, 4, nullptr);
    auto* illustrated = object->AddComponent<ColonyIllustratedBuilding187>();
    illustrated->SetBuiltQuery([built](const std::string&) { return built; });
    illustrated->Configure(PictureSprite(), {0, 0, 1, 1}, std::move(mask), Mask);
    // Configure has just seated the picture for the ground view's tilted camera. The rotation,
    // scale and position are overwritten afterwards to stand it square to this test's camera;
    // calling ConfigureLayout on it later would seat it again and lose them.
    auto& transform = *illustrated->Illustration()->GetGameObject().GetComponent<Engine::SceneTransform>();
    transform.SetRotation(Engine::Quaternion::Identity());
    transform.SetLocalScale({1, 1, 1});
    transform.SetPosition({x, 0, z});
    object->SetActive(true);
    return illustrated;
  }
  // The screen point of scene (x, y) on the camera's plane.
  static Vector2 Screen(float x, float y) { return {128 + x * 8, 64 + y * 8}; }
  const GroundPilotBuilding* Pick(Vector2 at) { return ColonyIllustratedBuilding187::TryPick(camera, at); }

  QuarnHalvane::Testing::FrameDriver driver;
  Engine::Camera* camera = nullptr;
};

// The left and bottom edges belong to the picture and the right and top ones do not. At y = 1, x =
// -2 is pixel 112 and hits, x = 2 is pixel 144 and misses, and x = 1.875 is pixel 143, the last
// column inside.
TEST_F(IllustratedBuildingTest, ThePictureIsPickedOnItsPaintedPixelsOnlyAndItsRightAndTopEdgesMiss) {
  const ColonyIllustratedBuilding187* picture = Illustrated("CommandCenter", 0, 0, HoleAtLowerLeft());
  const GroundPilotBuilding* building = picture->GetComponent<GroundPilotBuilding>();
  ASSERT_TRUE(picture->IsIllustrationVisible());
  // The picture spans x and y from -2 to 2; its lower-left quarter is transparent.
  struct Case {
    float x, y;
    bool hit;
  };
  // The point (0, -2) lies on the bottom edge at the middle, which counts as the lower right cell,
  // so it hits although the cell to its left is transparent.
  for (const Case& c :
       {Case{1, 1, true}, Case{-1, 1, true}, Case{1, -1, true}, Case{-1, -1, false}, Case{2, 1, false},
        Case{1, 2, false}, Case{0, -2, true}, Case{-2, 1, true}, Case{1.875f, 1.875f, true}, Case{3, 0, false}})
    EXPECT_EQ(Pick(Screen(c.x, c.y)), c.hit ? building : nullptr) << c.x << ", " << c.y;
}

// Seen from z = -20, Front is 20 units away and Back 25. At (1, 1) both are painted and the nearer
// wins; at (-1, -1) the ray meets Front's transparent cell and goes on to Back.
TEST_F(IllustratedBuildingTest, TheNearestPaintedPixelWinsAndATransparentOnePassesThrough) {
  const auto* front = Illustrated("Front", 0, 0, HoleAtLowerLeft())->GetComponent<GroundPilotBuilding>();
  const auto* back = Illustrated("Back", 0, 5, {1, 1, 1, 1})->GetComponent<GroundPilotBuilding>();
  EXPECT_EQ(Pick(Screen(1, 1)), front);
  EXPECT_EQ(Pick(Screen(-1, -1)), back);
  // A mask of the wrong length cannot be picked.
  Illustrated("Broken", 0, -3, {1, 1, 1});
  // Broken stands nearest of the three, at z = -3, but has three bytes where a 2 × 2 mask needs
  // four. It is neither picked nor does it block the picture behind it.
  EXPECT_EQ(Pick(Screen(1, 1)), front);
}

TEST_F(IllustratedBuildingTest, AVisiblePartInFrontCancelsThePickAndAPictureColliderNeverCounts) {
  const auto* picture = Illustrated("CommandCenter", 0, 0, {1, 1, 1, 1})->GetComponent<GroundPilotBuilding>();
  auto* ownCollider = picture->GetGameObject().AddComponent<Engine::BoxCollider>();
  // The box is larger than the 4 × 4 picture and reaches in front of it, so it would cancel the
  // pick below if an illustrated building's own collider counted as a solid part.
  ownCollider->SetSize({6, 6, 6});
  EXPECT_FALSE(ColonyIllustratedBuilding187::IsVisiblePhysicalHit(ownCollider));
  EXPECT_EQ(Pick(Screen(1, 1)), picture);

  // A 3D building between the camera and the picture.
  Engine::GameObject* wall = Engine::GameObject::Create("Wall");
  Engine::SceneTransform::Ensure(*wall).SetLocalPosition({0, 0, -8});
  wall->AddComponent<GroundPilotBuilding>()->Configure("VoidBarrier", "Void", 4, nullptr);
  auto* collider = wall->AddComponent<Engine::BoxCollider>();
  // One unit wide around the origin's axis, the wall covers x and y from -0.5 to 0.5. The ray at
  // (0.25, 0.25) therefore meets it before the picture, while the ray at (1, 1) passes it.
  collider->SetSize({1, 1, 1});
  // The collider counts as a visible part through this renderer: once the body is force hidden,
  // the same collider no longer blocks.
  auto* body = Engine::GameObject::Create("Body", wall)->AddComponent<Engine::MeshRenderer>();
  EXPECT_TRUE(ColonyIllustratedBuilding187::IsVisiblePhysicalHit(collider));
  EXPECT_EQ(Pick(Screen(0.25f, 0.25f)), nullptr);
  EXPECT_EQ(Pick(Screen(1, 1)), picture);  // beside the wall
  // Hidden, it lets the picture be picked.
  body->SetForceHidden(true);
  EXPECT_FALSE(ColonyIllustratedBuilding187::IsVisiblePhysicalHit(collider));
  EXPECT_EQ(Pick(Screen(0.25f, 0.25f)), picture);
  collider->SetEnabled(false);
  EXPECT_FALSE(ColonyIllustratedBuilding187::IsVisiblePhysicalHit(collider));
}

TEST_F(IllustratedBuildingTest, TheLayoutFillIsKeptWithinItsRange) {
  ColonyIllustratedBuilding187* picture = Illustrated("CommandCenter", 0, 0, {1, 1, 1, 1});
  // Values beyond either end are moved to the nearest bound, 1.5 to 0.9 and 0.1 to 0.3, while 0.6
  // and the bound 0.9 itself stay as given.
  for (auto [fill, kept] : {std::pair{1.5f, 0.9f}, {0.1f, 0.3f}, {0.6f, 0.6f}, {0.9f, 0.9f}}) {
    picture->ConfigureLayout(fill);
    EXPECT_FLOAT_EQ(picture->FootprintFill(), kept) << fill;
  }
}

TEST_F(IllustratedBuildingTest, SeatingPutsThePaintedFootOnTheFootprintsNearEdge) {
  Engine::GameObject* object = Engine::GameObject::Create("Building");
  Engine::SceneTransform::Ensure(*object).SetLocalPosition({8, 0, -4});
  object->AddComponent<GroundPilotBuilding>()->Configure("MetalMine", "Metal", 8, nullptr);
  auto* picture = object->AddComponent<ColonyIllustratedBuilding187>();
  picture->SetBuiltQuery([](const std::string&) { return true; });
  // Called before there is a picture: the fill is kept and used when Configure seats the picture.
  picture->ConfigureLayout(0.9f);
  // The painted part spans u from 0.25 to 0.75 and v from 0.125 to 0.875, so the foot and the
  // width below must be measured on it and not on the sprite's own edges.
  picture->Configure(PictureSprite(), {0.25f, 0.125f, 0.5f, 0.75f}, {1, 1, 1, 1}, Mask);
  // The camera looks along (1, 0, 1); the near edge of an 8 × 8 footprint at 0.9 fill lies
  // 8 × 0.7071 × 0.9 back from the centre.
  const float back = 8 * 0.70710677f * 0.9f;
  // With back at about 5.09, each axis moves by 5.09 × 0.7071 = 3.6, so the foot is expected at
  // (4.4, 0.045, -7.6).
  const Vector3 foot = picture->FootPosition();
  EXPECT_NEAR(foot.x, 8 - back * 0.70710677f, 1e-3f);
  EXPECT_NEAR(foot.y, 0.045f, 1e-3f);
  EXPECT_NEAR(foot.z, -4 - back * 0.70710677f, 1e-3f);
  // The painted width spans 0.9 of the footprint's width as the camera sees it (8√2).
  const Vector3 left = picture->PicturePoint(0.25f, 0.125f);
  // The painted half of the sprite is 2 units wide unscaled and must span about 10.18, so seating
  // scales the picture by about 5.09.
  const Vector3 right = picture->PicturePoint(0.75f, 0.125f);
  EXPECT_NEAR(Engine::Space::Length(right - left), 8 * 1.4142135f * 0.9f, 1e-3f);
  EXPECT_GT(picture->LabelPosition().y, foot.y);
}

// Follows one building through built, not built, built again and disabled, checking that each
// renderer returns to the state it had before the picture took over.
TEST_F(IllustratedBuildingTest, ATypeNotBuiltHidesThePictureAndGivesTheReplacedRenderersBack) {
  Engine::GameObject* object = Engine::GameObject::Create("Plot");
  object->SetActive(false);
  Engine::SceneTransform::Ensure(*object);
  object->AddComponent<GroundPilotBuilding>()->Configure("RobotFoundry", "Robot", 8, nullptr);
  auto* body = Engine::GameObject::Create("Body", object)->AddComponent<Engine::MeshRenderer>();
  auto* antenna = Engine::GameObject::Create("Antenna", object)->AddComponent<Engine::MeshRenderer>();
  // Hidden before Configure records the renderers, so that giving them back must leave this one
  // hidden while the body reappears.
  antenna->SetForceHidden(true);
  Engine::GameObject* ruins = Engine::GameObject::Create("Unbuilt ruins", object);
  auto* rubble = Engine::GameObject::Create("Rubble", ruins)->AddComponent<Engine::MeshRenderer>();
  auto* outline = Engine::GameObject::Create("Selection outline", object)->AddComponent<Engine::LineRenderer>();
  bool built = true;
  auto* picture = object->AddComponent<ColonyIllustratedBuilding187>();
  // The flag is captured by reference, so changing it below alters the answer at the next refresh.
  // The id compared is the first argument of the building's Configure, not the second.
  picture->SetBuiltQuery([&built](const std::string& id) { return built && id == "RobotFoundry"; });
  picture->Configure(PictureSprite(), {0, 0, 1, 1}, {1, 1, 1, 1}, Mask);
  // The mesh under the ruins and the line renderer of the outline are left out, so the picture
  // never hides them.
  EXPECT_EQ(picture->ReplacedRenderers(), (std::vector<Engine::SceneRenderer*>{body, antenna}));
  object->SetActive(true);

  EXPECT_TRUE(picture->IsIllustrationVisible());
  EXPECT_TRUE(body->ForceHidden());
  EXPECT_TRUE(antenna->ForceHidden());
  EXPECT_FALSE(rubble->ForceHidden());
  EXPECT_FALSE(outline->ForceHidden());

  built = false;
  picture->RefreshState();
  EXPECT_FALSE(picture->IsIllustrationVisible());
  EXPECT_FALSE(body->ForceHidden());
  EXPECT_TRUE(antenna->ForceHidden());  // its own flag, as recorded

  // Refreshed four times a second on its own.
  built = true;
  // Two frames of 0.2 s make 0.4 s, past the 0.25 s between refreshes, so LateUpdate has to notice
  // the change without a call to RefreshState.
  driver.StepFrames(2, 0.2);
  EXPECT_TRUE(picture->IsIllustrationVisible());

  // Disabled, it gives the renderers back and leaves the picking.
  picture->SetEnabled(false);
  // The type still counts as built here, so it is the disabling that gives the body back.
  EXPECT_FALSE(body->ForceHidden());
  EXPECT_FALSE(ColonyIllustratedBuilding187::IsIllustrated(object->GetComponent<GroundPilotBuilding>()));
  EXPECT_TRUE(ColonyIllustratedBuilding187::Active().empty());
}

// No built query is set, so the default one applies, and the fixture creates no session to answer
// it. The Arena, which carries a ColonyServiceSite, is shown all the same, while the MetalMine
// stays hidden.
TEST_F(IllustratedBuildingTest, AServiceSiteIsAlwaysShownAndWithoutASessionABuildingIsNot) {
  for (bool site : {true, false}) {
    Engine::GameObject* object = Engine::GameObject::Create(site ? "Arena" : "MetalMine");
    object->SetActive(false);
    Engine::SceneTransform::Ensure(*object);
    object->AddComponent<GroundPilotBuilding>()->Configure(object->Name(), object->Name(), 8, nullptr);
    if (site) object->AddComponent<Core::ColonyServiceSite>();
    auto* picture = object->AddComponent<ColonyIllustratedBuilding187>();
    picture->Configure(PictureSprite(), {0, 0, 1, 1}, {1, 1, 1, 1}, Mask);
    object->SetActive(true);
    EXPECT_EQ(picture->IsIllustrationVisible(), site);
  }
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
