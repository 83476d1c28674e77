/*
 * Checks the 3D stage under the world map in both languages, by geometry, by pixels and by
 * pictures written as artifacts. Each test starts the HUD, opens the map, turns on the frontier
 * presentation and lets frames run before it asks for the stage. One test then drags the shipped
 * map and compares where a marker is drawn with the ground under that point. The other replaces
 * the markers with its own set and checks models, routes, picking, the selection ring and the room
 * left for captions. Points from the view and the stage are local to the view and go through
 * OnScreen before a finger uses them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene3d/scene_renderer.h"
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
#include "ui/screens/world/world_atlas_labels.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_queue.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;

// The whole HUD over a new colony of the shipped data; its world map turned to the frontier
// presentation, as the frontier screen will show it, so that the 3D stage lies under the view.
class WorldStageScenarioTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  WorldStageScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}

  WorldAtlasGraphic* View() { return hud->Feature<LegacyWorldMap>().AtlasView(); }
  // Finger input takes screen points, while marker points and model bounds are local to the view.
  Vector2 OnScreen(Vector2 local) { return View()->GetRectTransform()->LocalToScreenPoint(local); }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_P(WorldStageScenarioTest, TheGroundUnderAMarkerStaysUnderItWhileTheMapIsDragged) {
  // True runs in English, false in Turkish.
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
  // Asked for only after frames have run with the presentation on; the assertions then require a
  // stage that is ready to draw.
  WorldAtlasScene* stage = view->Scene();
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(stage->Ready());

  WorldAtlasGraphic::MarkerRef home;
  for (const WorldAtlasGraphic::MarkerRef& marker : view->Markers)
    if (marker->Kind == "home") home = marker;
  // Stays null if the map has no home marker, and everything below reads through it.
  ASSERT_NE(home, nullptr);
  view->Focus(home->Position.x, home->Position.y, 9);
  ui.Frame();
  // The picture is made at the view's own pixels, one texel a pixel.
  const Engine::Rect shown = ui.ScreenRect(view->GetGameObject());
  // The view's size is fractional and the target's is whole, so the nearest pixel is expected: a
  // width of 1079.6 asks for 1080.
  EXPECT_EQ(stage->RenderTargetSize().width, static_cast<int>(std::lround(shown.width)));
  EXPECT_EQ(stage->RenderTargetSize().height, static_cast<int>(std::lround(shown.height)));

  // Goes there and back: MarkerPoint turns the marker's map position into a point in the view, and
  // GroundPoint turns that point into a map position again. The two must cancel out to within 0.01
  // map units. Both are computed anew at each call, so the same check serves before and after the
  // drag.
  const auto expectOnItsGround = [&](const char* when) {
    const Vector2 drawn = view->MarkerPoint(*home);
    const Vector2 under = view->GroundPoint(drawn);
    EXPECT_NEAR(under.x, home->Position.x, 0.01f) << when;
    EXPECT_NEAR(under.y, home->Position.y, 0.01f) << when;
  };
  expectOnItsGround("opened");
  // Taken before the drag, as both the finger's start and the base for the expected end.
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
  // The red floor rules out a dark ground, and the small gap between red and blue a strongly
  // tinted one: red 150 with blue 120 passes.
  EXPECT_GT(ground.r, 90);
  EXPECT_LT(std::abs(ground.r - ground.b), 40) << "a grey ground";
  // The language is part of the file name, so the two runs do not overwrite each other's pictures.
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(english ? "world_stage_en.png" : "world_stage_tr.png").string()).ok);

  // Far out over the corner of the inner regions, where their outlines meet.
  view->Focus(300, 310, 6);
  runtime.Step(0.05);
  ASSERT_TRUE(
      ui.RenderPng(Testing::ArtifactPath(english ? "world_stage_far_en.png" : "world_stage_far_tr.png").string()).ok);
}

// Every kind of marker and three marches about the home colony, close up.
TEST_P(WorldStageScenarioTest, CloseUpEveryMarkerStandsAsAModelATapPicksACreatureAndCaptionsFit) {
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
  ASSERT_TRUE(stage && stage->Ready());

  // Only the fixture: the shipped world's markers would crowd the picture.
  view->Markers.clear();
  const Vector2 home{500, 500};
  // The offset is counted from home in map units. The returned pointer shares the marker with the
  // view's list, so fields set on it afterwards reach the map as well.
  const auto add = [&](const char* kind, Vector2 offset, const char* key, const char* name, int level, float size) {
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = kind;
    marker->ModelKey = key;
    marker->Name = name;
    marker->Level = level;
    marker->Position = home + offset;
    marker->WorldSize = size;
    view->Markers.push_back(marker);
    return marker;
  };
  auto own = add("test-player", {0, 0}, "", "Home", 6, 7);
  own->Relation177 = WorldMarkerRelation177::Own;
  own->PlayerName205 = english ? "Commander" : "Komutan";
  own->AllianceName205 = "Nova";
  add("centre", {-14, -26}, "", english ? "Core" : "Merkez", 0, 8);
  add("fortress", {14, -24}, "", english ? "Fortress" : "Kale", 0, 7);
  add("signal", {-15, 12}, "", english ? "Signal tower" : "Sinyal kulesi", 0, 5);
  add("node", {15, 10}, "NodeVector", english ? "Vector node" : "Vektör düğümü", 0, 5);
  add("gun", {0, -14}, "HeavyCannon", english ? "Cannon" : "Top", 0, 5);
  add("resource", {-14, 30}, "MetalCamp", english ? "Metal" : "Metal", 3, 5);
  add("resource", {14, 30}, "WaterCamp", english ? "Water" : "Su", 2, 5);
  auto other = add("bot", {0, 22}, "Colony", "Rival", 4, 6);
  other->PlayerName205 = "Baran";
  auto grazer = add("npc", {-22, -6}, "Grazer", english ? "Grazer" : "Otlayan", 2, 3.5f);
  grazer->Tag = "npc:grazer:1";
  add("npc", {22, -6}, "Hornback", english ? "Hornback" : "Boynuzsırt", 3, 3.5f);
  // The marches read this value as their time, and stepping the runtime does not change it. From
  // 900 to 1200, the time 1000 is a third of the way. The clock lambda refers to this variable, so
  // it has to outlive the frames that draw the marches.
  double now = 1000;
  const auto march = [&](Vector2 from, Vector2 to, bool ownMarch, const char* phase) {
    // add puts home back on, so it is taken off here: a start at (480, 470) becomes (-20, -30) and
    // ends up at (480, 470) again.
    auto marker = add("test-fleet", from - home, "", english ? "Fleet" : "Filo", 0, 2);
    auto presentation = std::make_shared<WorldMarchPresentation>();
    presentation->From = from;
    presentation->To = to;
    presentation->StartsAt = 900;
    presentation->MovesAt = 900;
    presentation->EndsAt = 1200;
    presentation->Phase = phase;
    presentation->Own = ownMarch;
    presentation->ArtClass = WorldMarchPresentation::NoShip;
    presentation->Clock = [&now] { return now; };
    marker->March = presentation;
    return marker;
  };
  march(home, home + Vector2{20, -40}, true, std::string(WorldMarchPresentation::Outbound).c_str());
  march(home + Vector2{-20, -30}, home + Vector2{10, 40}, false,
        std::string(WorldMarchPresentation::Returning).c_str());
  march(home + Vector2{20, 35}, home + Vector2{-18, -10}, false, std::string(WorldMarchPresentation::Outbound).c_str());
  view->Focus(home.x, home.y + 8, 22);
  runtime.Step(0.05);
  runtime.Step(0.05);

  // Zoom 22: every marker stands as its model, the marches glide with routes.
  EXPECT_EQ(stage->VisibleModelCount(), static_cast<int>(view->Markers.size()));
  EXPECT_EQ(stage->AnimatedCreatureCount(), 2);
  EXPECT_EQ(stage->VisibleRouteCount(), 3);
  ASSERT_TRUE(
      ui.RenderPng(Testing::ArtifactPath(english ? "world_stage_models_en.png" : "world_stage_models_tr.png").string())
          .ok);

  // A tap on the creature's model selects it; the ring follows its walk.
  Engine::Rect bounds;
  // Fetched right before the tap, because the creature walks and its bounds move with it.
  ASSERT_TRUE(stage->TryGetModelBounds(*grazer, bounds));
  // Asks the stage directly before the finger does, so a failure tells picking apart from the
  // handling of input.
  ASSERT_EQ(stage->Hit(bounds.Center()), grazer) << "its model answers the tap test";
  const Vector2 tap = OnScreen(bounds.Center());
  ui.FingerDown(0, tap);
  ui.FingerUp(0, tap);
  ASSERT_EQ(view->Highlighted, grazer);
  const Engine::LineRenderer* ring = stage->SelectionLine();
  ASSERT_FALSE(ring->ForceHidden());
  // The mean of the ring's 48 points is its centre. The stage's z runs against the map's y, hence
  // the minus: a point with x 503 and z -496 counts as (503, 496).
  const auto ringCentre = [&] {
    Vector2 sum;
    for (size_t i = 0; i < 48; ++i) sum = sum + Vector2{ring->Points()[i].x, -ring->Points()[i].z};
    return sum * (1.0f / 48);
  };
  const Vector2 before = ringCentre();
  // Six seconds in twelve steps give the creature time to leave its place.
  for (int i = 0; i < 12; ++i) runtime.Step(0.5);
  const Vector2 after = ringCentre();
  // The ring is held to the place where the creature is displayed, not to the marker's own
  // Position.
  const Vector2 walked = stage->DisplayPosition(*grazer);
  EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 0.05f) << "it walked";
  EXPECT_NEAR(after.x, walked.x, 1e-3f);
  EXPECT_NEAR(after.y, walked.y, 1e-3f);

  // The captions fit: inside the view, none over another, none over the own colony's model or
  // a chip of the march queue.
  Engine::GameObject* layer = view->GetGameObject().FindChild("WorldLabels");
  ASSERT_NE(layer, nullptr);
  const WorldAtlasLabels* labels = layer->GetComponent<WorldAtlasLabels>();
  ASSERT_NE(labels, nullptr);
  // Without a minimum, the loop below would pass with no captions at all.
  ASSERT_GE(labels->VisibleCount(), 3);
  const Engine::Rect viewRect = view->GetRectTransform()->Rect();
  Engine::Rect ownModel;
  ASSERT_TRUE(stage->TryGetModelBounds(*own, ownModel));
  Engine::GameObject* queueLayer = view->GetGameObject().FindChild("WorldMarchQueue");
  ASSERT_NE(queueLayer, nullptr);
  std::vector<Engine::Rect> chips;
  // The view's transform is handed over so that the chips come in the same space as the captions
  // and can be compared with them.
  queueLayer->GetComponent<WorldMarchQueue>()->ShownRects(*view->GetRectTransform(), chips);
  // Of the three marches, only the first was added as the player's own.
  EXPECT_EQ(chips.size(), 1u) << "the one own march";
  // The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x 10
  // and one starting there are apart.
  const auto overlap = [](const Engine::Rect& a, const Engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
  };
  // Only the first VisibleCount entries of the pool are looked at.
  for (int i = 0; i < labels->VisibleCount(); ++i) {
    const Engine::Rect a = labels->Pool()[static_cast<size_t>(i)].Shown;
    EXPECT_GE(a.XMin(), viewRect.XMin());
    EXPECT_LE(a.XMax(), viewRect.XMax());
    EXPECT_FALSE(overlap(a, ownModel)) << i;
    for (const Engine::Rect& chip : chips) EXPECT_FALSE(overlap(a, chip)) << i;
    // Starting after i compares each pair once and keeps a caption from being tested against
    // itself.
    for (int j = i + 1; j < labels->VisibleCount(); ++j)
      EXPECT_FALSE(overlap(a, labels->Pool()[static_cast<size_t>(j)].Shown)) << i << " " << j;
  }
  ASSERT_TRUE(
      ui.RenderPng(Testing::ArtifactPath(english ? "world_stage_labels_en.png" : "world_stage_labels_tr.png").string())
          .ok);
}

// Bool yields false and then true, so the two tests make four cases.
INSTANTIATE_TEST_SUITE_P(BothLanguages, WorldStageScenarioTest, ::testing::Bool());

}  // namespace
}  // namespace QuarnHalvane::UI
