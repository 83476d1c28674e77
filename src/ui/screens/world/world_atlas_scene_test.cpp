/*
 * Checks the stage behind the frontier map from its arithmetic up to the finished picture. The
 * first tests take plain values: picture sizes, the camera's projection and its inverse, panning,
 * the ground grid and the fixed field of decorations. The later ones run a whole stage inside a
 * WorldAtlasGraphic and check that the view projects through it, that a picture is composed when
 * something changes and not otherwise, and that hiding or destroying the view stops and frees it.
 * Map positions are in cells with y up; in the stage's world, map y becomes −z.
 */
#include "ui/screens/world/world_atlas_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "testing/temp_dir.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;
using Decoration = WorldDecorationField::Decoration;

// NaN fails every ordered comparison, so a test for zoom <= 0 alone would let it through.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(WorldStagePictureTest, ThePictureKeepsTheViewsShapeNearItsTargetAndSmallViewsTheirOwnPixels) {
  struct Case {
    float width, height;
    WorldStagePicture::Size target;
  };
  // The width is sqrt(aspect) × 896 rounded to a multiple of 16, and the height follows from that
  // rounded width. For 2.8: 1499.3 / 16 = 93.7 gives 94 × 16 = 1504; then 1504 / 2.8 = 537.1 and
  // 537.1 / 16 = 33.6 give 34 × 16 = 544. Taking the height from the unrounded width would give
  // 528.
  const Case cases[] = {
      {1080, 1920, {672, 1200}},
      // Wider than 2.8 counts as 2.8.
      {3000, 1000, {1504, 544}},
      {900, 100, {1504, 544}},
      // sqrt(a × 896²) / 16 = 42.5 exactly: half to even gives 42, not 43.
      {1806.25f, 3136, {672, 1168}},
      // Tall and thin: aspect 0.35 at the least, then the 384 floor on the width.
      {100, 1000, {528, 1504}},
      // Under 1 unit high counts as 1: aspect 0.5.
      {0.5f, 0.25f, {640, 1280}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorldStagePicture::TargetSize(c.width, c.height), c.target) << c.width << " × " << c.height;

  // A phone's view is well under the target: composed at its own pixels, a pixel per texel.
  EXPECT_EQ(WorldStagePicture::Composed(390, 844, 1), (WorldStagePicture::Size{390, 844}));
  // The third argument is the number of pixels to a view unit: 390 × 1.2 = 468, and 844 × 1.2 =
  // 1012.8 rounds to 1013.
  EXPECT_EQ(WorldStagePicture::Composed(390, 844, 1.2f), (WorldStagePicture::Size{468, 1013}));
  // This view is larger than its target, so the target size is used.
  EXPECT_EQ(WorldStagePicture::Composed(1080, 1920, 1), (WorldStagePicture::Size{672, 1200}));
  // The height would round to 0; a picture keeps at least one row.
  EXPECT_EQ(WorldStagePicture::Composed(390, 0.2f, 1), (WorldStagePicture::Size{390, 1}));
}

TEST(WorldStageCameraTest, TheCentreProjectsToTheMiddleAndPickingUndoesTheProjection) {
  // The rectangle is centred on the origin, so its middle is (0, 0).
  const Rect rect{-195, -422, 390, 844};
  for (float orbit : {0.0f, 30.0f}) {
    for (float zoom : {6.0f, 14.0f, 30.0f}) {
      const Vector2 centre{431.5f, 612.25f};
      const auto camera = WorldStageCamera::Follow(rect, centre, zoom, orbit);
      // Follow answers with an optional, which has to be checked before the camera is used.
      ASSERT_TRUE(camera.has_value());
      const Vector2 middle = camera->Project(rect, centre);
      EXPECT_NEAR(middle.x, rect.Center().x, 1e-2f) << orbit << " " << zoom;
      EXPECT_NEAR(middle.y, rect.Center().y, 1e-2f) << orbit << " " << zoom;
      for (Vector2 p : {centre, Vector2{centre.x + 9.3f, centre.y - 14.1f}, Vector2{centre.x - 20, centre.y + 31}}) {
        // The last argument is the answer for a ray that misses the ground. (−1, −1) is far from
        // every point tried, so a miss would show. The round trip holds only if projecting and
        // picking agree on the ground's height at that point.
        const Vector2 back = camera->GroundPoint(rect, camera->Project(rect, p), {-1, -1});
        EXPECT_NEAR(back.x, p.x, 0.01f) << orbit << " " << zoom;
        EXPECT_NEAR(back.y, p.y, 0.01f) << orbit << " " << zoom;
      }
    }
  }
  // One cell east-west spans the view's map scale at orbit 0; north-south sin 52° of it.
  const auto level = WorldStageCamera::Follow(rect, {500, 500}, 10, 0);
  // At zoom 1 the map's 1000 cells fill the view's width, so zoom 10 on 390 units gives 3.9 units
  // a cell.
  const float scale = 10 * 390.0f / 1000;
  // At orbit 0 the ground's height shifts a point up or down on the view, not sideways, so the x
  // distance is free of the swell.
  EXPECT_NEAR(level->Project(rect, {501, 500}).x - level->Project(rect, {500, 500}).x, scale, 1e-3f);
}

TEST(WorldStageCameraTest, NoNumberZoomKeepsTheLastCameraAndARayAlongTheGroundPicksTheCentre) {
  const Rect rect{0, 0, 390, 844};
  // Zoom is divided by, so zero, negative, infinite and NaN values yield no camera, and the caller
  // can keep the one it has.
  for (float zoom : {NaN, 0.0f, -3.0f, std::numeric_limits<float>::infinity()})
    EXPECT_FALSE(WorldStageCamera::Follow(rect, {500, 500}, zoom, 0).has_value()) << zoom;
  // A camera looking level: its ray never meets the ground.
  WorldStageCamera level = *WorldStageCamera::Follow(rect, {500, 500}, 8, 0);
  level.rotation = Engine::Quaternion::Euler(0, 0, 0);
  // The fallback differs from both the tapped point and the followed centre, so getting it back
  // exactly shows that the ray was recognised as parallel to the ground.
  const Vector2 picked = level.GroundPoint(rect, {100, 100}, {321, 654});
  EXPECT_EQ(picked, (Vector2{321, 654}));
  // A view under a unit high divides by 1.
  const auto flat = WorldStageCamera::Follow({0, 0, 100, 0.25f}, {500, 500}, 10, 0);
  ASSERT_TRUE(flat.has_value());
  EXPECT_FLOAT_EQ(flat->aspect, 100);
  EXPECT_FLOAT_EQ(flat->orthographicSize, 50);
}

TEST(WorldStageSpaceTest, PanningMovesTheGroundWithTheFingerAndTurnsWithTheOrbit) {
  // The view units of one cell, as at zoom 10 on a 390-unit-wide view.
  const float s = 3.9f;
  struct Case {
    Vector2 delta;
    float orbit;
    Vector2 expected;
  };
  // One cell of view distance is one cell of map along x. Along y the tilt shortens the ground by
  // sin 52°, about 0.788, so the same distance covers 1 / 0.788 = 1.269 cells. At orbit 90 the two
  // axes trade places.
  const Case cases[] = {
      {{s, 0}, 0, {1, 0}},
      {{0, s}, 0, {0, -1.269018f}},
      {{-2 * s, 0}, 0, {-2, 0}},
      // Turned by a quarter: east-west on the view runs along the map's y.
      {{s, 0}, 90, {0, 1}},
  };
  for (const Case& c : cases) {
    const Vector2 got = WorldStageSpace::PanDelta(c.delta, s, c.orbit);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.orbit;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.orbit;
  }
  // A drag by the pan's delta at orbit 30° brings the grabbed ground under the finger.
  const Rect rect{0, 0, 390, 844};
  const Vector2 centre{500, 500};
  const auto before = WorldStageCamera::Follow(rect, centre, 12, 30);
  const Vector2 grabbed = before->GroundPoint(rect, {150, 300}, centre);
  const Vector2 finger{170, 340};
  // The delta runs from the finger back to where the drag began, (−20, −40) here, because the
  // centre has to move against the finger for the ground to move with it. The scale is 12 × 390 /
  // 1000 = 4.68 units a cell.
  const Vector2 moved = centre + WorldStageSpace::PanDelta(Vector2{150, 300} - finger, 12 * 0.39f, 30);
  const auto after = WorldStageCamera::Follow(rect, moved, 12, 30);
  const Vector2 now = after->Project(rect, grabbed);
  // Only the swell's change of height under the centre moves it, a fraction of a unit.
  EXPECT_NEAR(now.x, finger.x, 0.6f);
  EXPECT_NEAR(now.y, finger.y, 0.6f);
  // Map y turns into world −z. The tolerance of 0 asks for the exact value.
  EXPECT_NEAR(WorldStageSpace::World({10, 20}, 2).z, -20, 0);
  EXPECT_LE(std::fabs(WorldStageSpace::GroundHeight(123.4f, 777.7f)), 1.2f);
}

TEST(WorldGroundGridTest, TheGroundReachesPastEveryEdgeInOneHundredSixtySteps) {
  const WorldGroundGrid grid = WorldGroundGrid::Create();
  // 160 steps need 161 vertices a side, 161 × 161 = 25,921, and 160 × 160 squares of two triangles
  // need 153,600 indices.
  ASSERT_EQ(grid.positions.size(), 25921u);
  ASSERT_EQ(grid.uvs.size(), 25921u);
  ASSERT_EQ(grid.indices.size(), 153600u);
  // A row is 161 vertices long, so vertex 161 lies one row on from vertex 0. The square's two
  // triangles share the edge from 1 to 161 and wind the same way.
  EXPECT_EQ((std::vector<uint32_t>(grid.indices.begin(), grid.indices.begin() + 6)),
            (std::vector<uint32_t>{0, 1, 161, 1, 162, 161}));
  // The far corner, 160 × 161 + 160. Its z is −1250 for map y 1250, while the first vertex has z
  // 250 for y −250.
  const size_t last = 25920;
  EXPECT_FLOAT_EQ(grid.positions[0].x, -250);
  EXPECT_FLOAT_EQ(grid.positions[0].z, 250);
  EXPECT_FLOAT_EQ(grid.positions[last].x, 1250);
  EXPECT_FLOAT_EQ(grid.positions[last].z, -1250);
  // Vertex (3, 2): x = 3 × 9.375 − 250, y = 2 × 9.375 − 250, a repeat every 125 cells.
  const size_t vertex = 2 * 161 + 3;
  EXPECT_FLOAT_EQ(grid.positions[vertex].x, -221.875f);
  EXPECT_FLOAT_EQ(grid.positions[vertex].y, WorldStageSpace::GroundHeight(-221.875f, -231.25f));
  EXPECT_FLOAT_EQ(grid.uvs[vertex].x, -221.875f / 125);
  // The texture coordinate follows map y, not world z, so its sign is not turned.
  EXPECT_FLOAT_EQ(grid.uvs[vertex].y, -231.25f / 125);
  // The highest index must be the last vertex: a larger one would read past the positions, a
  // smaller one would leave the far corner undrawn.
  uint32_t highest = 0;
  for (uint32_t index : grid.indices) highest = std::max(highest, index);
  EXPECT_EQ(highest, last);

  // A grid step of 8 pixels or more draws every vertex; under 8 every second; under 4 every fourth.
  const struct {
    float stepPixels;
    int step;
  } steps[] = {{20, 1}, {8, 1}, {7.9f, 2}, {4, 2}, {3.9f, 4}, {0.1f, 4}};
  // StepFor takes pixels a cell, so the table's pixels for a grid step are divided by the step's
  // length: 8 / 9.375 is about 0.853. The rows 8 and 4 sit on the limits and still count as the
  // finer side.
  for (const auto& c : steps)
    EXPECT_EQ(WorldGroundGrid::StepFor(c.stepPixels / WorldGroundGrid::Step), c.step) << c.stepPixels;
}

TEST(WorldDecorationFieldTest, TheFieldIsTheSameEveryRunAndFiledByBlock) {
  const std::vector<Decoration> once = WorldDecorationField::Create();
  const std::vector<Decoration> again = WorldDecorationField::Create();
  // Each of the 4 quarters has 320 points with 4 satellites each, 1600 in all, which makes 6400;
  // the 12 pools come last.
  ASSERT_EQ(once.size(), 6412u);
  ASSERT_EQ(again.size(), once.size());
  std::map<std::string, int> models;
  for (size_t i = 0; i < once.size(); ++i) {
    // Compared exactly, not within a tolerance: the field has to come out the same at each
    // creation.
    EXPECT_EQ(once[i].Position, again[i].Position) << i;
    EXPECT_EQ(once[i].Rotation, again[i].Rotation) << i;
    ++models[once[i].Model];
  }
  // A ridge for every ninth of 320 points a quarter.
  EXPECT_EQ(models,
            (std::map<std::string, int>{
                {"Pool", 12}, {"PurpleGrove", 1280}, {"PurpleScrub", 3840}, {"Ridge", 144}, {"RockCluster", 1136}}));
  // The first point of the first quarter in its jittered cell; its satellites close around it.
  const Decoration& first = once[0];
  EXPECT_EQ(first.Model, "Ridge");
  EXPECT_FLOAT_EQ(first.Size, 5.2f);
  // Both axes keep a margin of 8, and the point stays off its cell's edges: x between 11.63 and
  // 34.62, y between 10.904 and 29.296.
  EXPECT_GE(first.Position.x, 0.12f * 30.25f + 8);
  EXPECT_LE(first.Position.x, 0.88f * 30.25f + 8);
  EXPECT_GE(first.Position.y, 0.12f * 24.2f + 8);
  EXPECT_LE(first.Position.y, 0.88f * 24.2f + 8);
  // The satellites stand 1.9 to 4.5 cells away and turn by 93° from one to the next: 0, 93, 186
  // and 279 on top of the point's own rotation.
  for (int k = 1; k <= 4; ++k) {
    const float distance = std::hypot(once[k].Position.x - first.Position.x, once[k].Position.y - first.Position.y);
    EXPECT_GE(distance, 1.9f - 1e-3f);
    EXPECT_LE(distance, 4.5f + 1e-3f);
    EXPECT_FLOAT_EQ(once[k].Rotation, first.Rotation + 93.0f * static_cast<float>(k - 1));
  }
  // The first satellite is a grove and the other three are scrub, which gives the 1280 and 3840
  // counted above.
  EXPECT_EQ(once[1].Model, "PurpleGrove");
  EXPECT_GE(once[2].Size, 1.1f);
  EXPECT_LE(once[2].Size, 1.55f);
  // The second quarter is the first turned about the centre: the same cell, at (1000 − y, x).
  const Decoration& turned = once[1600];
  EXPECT_GE(turned.Position.x, 1000 - (0.88f * 24.2f + 8));
  EXPECT_LE(turned.Position.y, 0.88f * 30.25f + 8);
  // The pools, each quarter turned.
  EXPECT_EQ(once[6400].Position, (Vector2{80, 60}));
  // Three pools to a quarter, so index 6403 is the first pool after one turn: (80, 60) becomes
  // (1000 − 60, 80) = (940, 80).
  EXPECT_EQ(once[6403].Position, (Vector2{940, 80}));
  EXPECT_FLOAT_EQ(once[6403].Rotation, 90);
  EXPECT_EQ(once[6411].Position, (Vector2{490, 660}));

  const WorldDecorationField field;
  size_t filed = 0;
  // The map's 1000 cells fill blocks 0 to 31 of 32 cells each. The loop goes two blocks further on
  // either side, so a decoration filed past the edge would be counted and checked too. A block
  // with nothing in it may answer null.
  for (int row = -2; row <= 33; ++row)
    for (int column = -2; column <= 33; ++column)
      if (const std::vector<int>* block = field.BlockAt(column, row))
        for (int index : *block) {
          ++filed;
          const Vector2 p = field.All()[static_cast<size_t>(index)].Position;
          EXPECT_EQ(static_cast<int>(std::floor(p.x / 32)), column);
          EXPECT_EQ(static_cast<int>(std::floor(p.y / 32)), row);
        }
  EXPECT_EQ(filed, 6412u);
}

TEST(WorldDecorationFieldTest, NearbyReadsTheWidenedFootprintBlockRowsFirstWithItsEdgesHalfOpen) {
  const WorldDecorationField field;
  // One footprint inside the map, one wholly off it, where nothing may be visited, and one that
  // reaches past the east edge.
  for (const Rect footprint : {Rect{400, 300, 90, 140}, Rect{-300, -300, 200, 200}, Rect{950, 20, 300, 60}}) {
    std::vector<const Decoration*> seen;
    field.Nearby(footprint, [&](const Decoration& d) {
      seen.push_back(&d);
      return true;
    });
    // A plain count over the whole field, with the same 16-cell widening and half-open edges, is
    // the measure for the lookup by blocks.
    size_t inside = 0;
    for (const Decoration& d : field.All())
      if (d.Position.x >= footprint.XMin() - 16 && d.Position.x < footprint.XMax() + 16 &&
          d.Position.y >= footprint.YMin() - 16 && d.Position.y < footprint.YMax() + 16)
        ++inside;
    EXPECT_EQ(seen.size(), inside);
    for (size_t i = 1; i < seen.size(); ++i) {
      // The pair puts the row before the column, so comparing pairs compares the reading order.
      // Within one block the order is left open.
      const auto block = [](const Decoration* d) {
        return std::pair{std::floor(d->Position.y / 32), std::floor(d->Position.x / 32)};
      };
      EXPECT_LE(block(seen[i - 1]), block(seen[i])) << "rows outer, columns inner";
    }
  }
  // The edges: the widened minimum is in, the widened maximum out.
  const Decoration& one = field.All()[100];
  // Compared by address, so Nearby has to hand out the very elements of All().
  const auto count = [&](Rect footprint) {
    int found = 0;
    field.Nearby(footprint, [&](const Decoration& d) {
      found += &d == &one;
      return true;
    });
    return found;
  };
  // Widened by 16, this footprint's lower edges fall exactly on the decoration.
  EXPECT_EQ(count(Rect::MinMaxRect(one.Position.x + 16, one.Position.y + 16, one.Position.x + 40, one.Position.y + 40)),
            1);
  // Here the widened maximum x falls exactly on the decoration, while its y is well inside, so x
  // alone decides.
  EXPECT_EQ(count(Rect::MinMaxRect(one.Position.x - 40, one.Position.y - 40, one.Position.x - 16, one.Position.y + 5)),
            0);
  // A visit that answers false stops the reading.
  int visits = 0;
  // The third visit answers 3 < 3, which is false, so a fourth must not follow.
  field.Nearby({0, 0, 1000, 1000}, [&](const Decoration&) { return ++visits < 3; });
  EXPECT_EQ(visits, 3);
}

// The stage on a frontier view in the middle of a phone screen.
class WorldAtlasSceneTest : public ::testing::Test {
 protected:
  // The stage is made for the frontier presentation, so that is switched on before the frames that
  // make it ready.
  WorldAtlasSceneTest() {
    rect = &ui.AddSized("WorldMap", {390, 844});
    view = rect->GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    driver.Frame();
    driver.Frame();
  }
  // Null while the classic presentation is on, so the tests assert the pointer before they use it.
  WorldAtlasScene* Stage() { return view->Scene(); }

  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform* rect = nullptr;
  WorldAtlasGraphic* view = nullptr;
};

TEST_F(WorldAtlasSceneTest, TheStageIsTheFirstLayerAndGivesTheViewItsProjectionOnceReady) {
  WorldAtlasScene* stage = Stage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(&stage->GetGameObject(), view->GetGameObject().Child(0));
  EXPECT_EQ(stage->View(), view);
  ASSERT_TRUE(stage->Ready());
  Engine::GameObject* root = stage->Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), WorldAtlasScene::RootName);
  EXPECT_NE(root->FindChild(WorldAtlasScene::CameraName), nullptr);
  EXPECT_NE(root->FindChild("PlanetSurface"), nullptr);
  // The stage's camera renders its own picture and must not be taken for the scene's main camera.
  EXPECT_EQ(Engine::Camera::Main() == root->FindChild(WorldAtlasScene::CameraName)->GetComponent<Engine::Camera>(),
            false);
  EXPECT_EQ(stage->RenderTargetSize(), (WorldStagePicture::Size{390, 844}));
  const auto* display = stage->GetGameObject().GetComponent<Engine::UI::RawImage>();
  ASSERT_NE(display, nullptr);
  // The picture covers the view; as a raycast target it would take the touches meant for the view.
  EXPECT_FALSE(display->RaycastTarget());
  EXPECT_EQ(display->Texture(), stage->Picture());
  // Without markers only the decorations stand on the ground.
  EXPECT_EQ(stage->VisibleModelCount() + stage->AnimatedCreatureCount() + stage->VisibleRouteCount(), 0);
  EXPECT_GT(stage->VisibleDecorationCount(), 0);

  // No frame runs between Focus and MapPoint, so the projection has to follow the new focus at
  // once.
  view->Focus(380, 620, 9);
  const Vector2 centre = view->MapPoint(380, 620);
  EXPECT_NEAR(centre.x, rect->Rect().Center().x, 0.01f);
  EXPECT_NEAR(centre.y, rect->Rect().Center().y, 0.01f);
  for (Vector2 p : {Vector2{390, 600}, Vector2{371, 640}}) {
    // Exactly equal: the view passes on the stage's answer.
    EXPECT_EQ(view->MapPoint(p.x, p.y), stage->Project(p));
    const Vector2 back = view->GroundPoint(view->MapPoint(p.x, p.y));
    EXPECT_NEAR(back.x, p.x, 0.01f);
    EXPECT_NEAR(back.y, p.y, 0.01f);
  }
  // The stage's projection differs from the flat one by the swell alone.
  const float flatY = rect->Rect().Center().y + (620 - 640) * WorldAtlasGraphic::FrontierPitch * view->MapScale();
  // Height shows on the view by cos 52°, about 0.62, so the slack stands for a height difference
  // of 1.3 cells, some 2.8 units at this scale.
  EXPECT_NEAR(view->MapPoint(371, 640).y, flatY, 1.3f * 0.62f * view->MapScale());
}

TEST_F(WorldAtlasSceneTest, AStillViewComposesNothingAndAChangeComposesOnce) {
  WorldAtlasScene* stage = Stage();
  ASSERT_NE(stage, nullptr);
  view->Focus(500, 500, 8);
  driver.Frame();
  // Counted after a frame at the new focus, so the composition for that change is already
  // included.
  const uint64_t before = stage->Compositions();
  const Engine::TextureId picture = stage->Picture();
  driver.Frame();
  driver.Frame();
  EXPECT_EQ(stage->Compositions(), before) << "nothing moved";
  EXPECT_EQ(stage->Picture(), picture);
  view->Focus(510, 500, 8);
  driver.Frame();
  EXPECT_EQ(stage->Compositions(), before + 1);
  // A composition gives the picture a new id, and the old texture has to be released with it, or
  // each pan would leave one behind.
  EXPECT_NE(stage->Picture(), picture);
  EXPECT_EQ(Engine::UI::PixelTextures::Find(picture), nullptr) << "the old picture is freed";
  // Zooming past the outlines' limit changes what is drawn.
  view->Focus(510, 500, 20);
  driver.Frame();
  EXPECT_EQ(stage->Compositions(), before + 2);
}

TEST_F(WorldAtlasSceneTest, TheClassicPresentationHidesTheStageAndLeavingTakesItAway) {
  WorldAtlasScene* stage = Stage();
  ASSERT_NE(stage, nullptr);
  Engine::GameObject* root = stage->Root();
  ASSERT_TRUE(root->ActiveSelf());
  view->SetFrontierPresentation(false);
  driver.Frame();
  // The view hides the stage from its callers, but the object lives on, which is why stage and
  // root can still be used below.
  EXPECT_EQ(view->Scene(), nullptr);
  EXPECT_FALSE(root->ActiveSelf()) << "a disabled stage stops its camera";
  view->SetFrontierPresentation(true);
  driver.Frame();
  EXPECT_TRUE(root->ActiveSelf());
  // The id is read before the destruction, after which the stage can no longer be asked.
  const Engine::TextureId picture = stage->Picture();
  Engine::Object::Destroy(&view->GetGameObject());
  driver.Frame();
  EXPECT_EQ(Engine::UI::PixelTextures::Find(picture), nullptr);
  bool left = false;
  // The live renderers are listed for the whole process, so one on layer 28, the stage's layer,
  // would mean that something outlived the view.
  for (const Engine::SceneRenderer* renderer : Engine::SceneRenderer::Live()) left |= renderer->Layer() == 28;
  EXPECT_FALSE(left) << "the stage's renderers went with it";
}

TEST(WorldAtlasSceneGroundTest, AMissingTextureDrawsTheDaylitColoursWithOneWarning) {
  const std::filesystem::path previous = Engine::Assets::Root();
  Testing::TempDir empty;
  // Set before the view exists, so that the stage already looks for its texture in the empty
  // directory.
  Engine::Assets::SetRoot(empty.Path());
  Engine::LogCapture log;
  {
    Testing::UiTree ui{{390, 844}};
    Testing::UiDriver driver{ui.Frames()};
    auto* view = ui.AddSized("WorldMap", {390, 844}).GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    for (int i = 0; i < 4; ++i) driver.Frame();
    // A further change of view after four frames: the picture is composed again, but the warning
    // still counts once.
    view->Focus(420, 300, 10);
    driver.Frame();
    WorldAtlasScene* stage = view->Scene();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[WorldAtlasScene] The ground texture"), 1);
    const Engine::UI::PixelTexture* picture = Engine::UI::PixelTextures::Find(stage->Picture());
    ASSERT_NE(picture, nullptr);
    // The middle of the picture: plain ground in the daylight, neither clear nor the sky.
    const uint8_t* middle = picture->rgba.data() + (static_cast<size_t>(422) * 390 + 195) * 4;
    // The bytes run red, green, blue, alpha, so index 0 is red and 2 is blue; an alpha of 255
    // means that ground was really drawn there.
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[0], middle[2]) << "warm daylight";
    EXPECT_EQ(middle[3], 255);
  }
  // Restored once the tree is gone and before the empty directory is removed, so that later tests
  // find the real assets.
  Engine::Assets::SetRoot(previous);
}

}  // namespace
}  // namespace QuarnHalvane::UI
