#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_atlas_scene.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;

// The whole HUD over a new colony of the shipped data; its world map turned to the frontier
// presentation, as the frontier screen will show it, so that the 3D stage lies under the view.
class WorldStageScenarioTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  WorldStageScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}

  WorldAtlasGraphic* View() { return hud->Feature<LegacyWorldMap>().AtlasView(); }
  Vector2 OnScreen(Vector2 local) { return View()->GetRectTransform()->LocalToScreenPoint(local); }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_P(WorldStageScenarioTest, TheGroundUnderAMarkerStaysUnderItWhileTheMapIsDragged) {
  const bool english = GetParam();
  ASSERT_TRUE(StartHud(runtime, english));
  Engine::GameObject* world = ui.FindByName("Nav_3");
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(ui.Click(*world));
  WorldAtlasGraphic* view = View();
  ASSERT_NE(view, nullptr);
  view->SetFrontierPresentation(true);
  ui.Frame();
  ui.Frame();
  WorldAtlasScene* stage = view->Scene();
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(stage->Ready());

  WorldAtlasGraphic::MarkerRef home;
  for (const WorldAtlasGraphic::MarkerRef& marker : view->Markers)
    if (marker->Kind == "home") home = marker;
  ASSERT_NE(home, nullptr);
  view->Focus(home->Position.x, home->Position.y, 9);
  ui.Frame();
  // The picture is made at the view's own pixels, one texel a pixel.
  const Engine::Rect shown = ui.ScreenRect(view->GetGameObject());
  EXPECT_EQ(stage->RenderTargetSize().width, static_cast<int>(std::lround(shown.width)));
  EXPECT_EQ(stage->RenderTargetSize().height, static_cast<int>(std::lround(shown.height)));

  const auto expectOnItsGround = [&](const char* when) {
    const Vector2 drawn = view->MarkerPoint(*home);
    const Vector2 under = view->GroundPoint(drawn);
    EXPECT_NEAR(under.x, home->Position.x, 0.01f) << when;
    EXPECT_NEAR(under.y, home->Position.y, 0.01f) << when;
  };
  expectOnItsGround("opened");
  const Vector2 from = OnScreen(view->MarkerPoint(*home));
  // Towards the middle of the world, so that its edge does not hold the map.
  const Vector2 moved{home->Position.x < 500 ? -50.0f : 50.0f, home->Position.y < 500 ? 40.0f : -40.0f};
  ui.FingerDrag(0, from, from + moved, 6);
  expectOnItsGround("dragged");
  const Vector2 now = OnScreen(view->MarkerPoint(*home));
  // The finger carries the marker with its ground, swell and all.
  EXPECT_NEAR(now.x, from.x + moved.x, 0.1f);
  EXPECT_NEAR(now.y, from.y + moved.y, 0.1f);

  // The stage is what the view shows: daylit regolith, not the classic map's dark ground.
  runtime.Step(0.05);
  const Engine::Image frame = ui.RenderPixels();
  // Screen rects count y up from the bottom, picture rows from the top.
  const Engine::Color32 ground = frame.At(static_cast<int>(shown.x + shown.width * 0.3f),
                                          frame.height - 1 - static_cast<int>(shown.y + shown.height * 0.3f));
  EXPECT_GT(ground.r, 90);
  EXPECT_LT(std::abs(ground.r - ground.b), 40) << "a grey ground";
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(english ? "world_stage_en.png" : "world_stage_tr.png").string()).ok);

  // Far out over the corner of the inner regions, where their outlines meet.
  view->Focus(300, 310, 6);
  runtime.Step(0.05);
  ASSERT_TRUE(
      ui.RenderPng(Testing::ArtifactPath(english ? "world_stage_far_en.png" : "world_stage_far_tr.png").string()).ok);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WorldStageScenarioTest, ::testing::Bool());

}  // namespace
}  // namespace QuarnHalvane::UI
