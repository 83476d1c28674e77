/*
 * Checks how the atlas stage turns markers into models: key choice, loading and fallback,
 * refreshing and reuse, picking, decorations, routes, the selection ring and cosmetics. Most tests
 * share a fixture that puts a WorldAtlasGraphic on a phone-sized tree. They append markers to the
 * view, run a frame so that the stage takes them up, then read the stage's placed objects and
 * counters. Two clocks are in play: frames advance by the driver or by explicit steps, while
 * marches read the fixture's own time, which moves when a test assigns it. State set process-wide,
 * such as the assets root or the sprite loader, is put back at the end of the test that changed
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene3d/model_reader.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/rect_transform.h"
#include "testing/temp_dir.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/kit_resources.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_creature_motion.h"
#include "ui/screens/world/world_map_presentation.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_ship.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

// Every model key the stage may ask for.
const char* const AllKeys[] = {
    "Citadel",        "Fortress",    "Signal",          "Node",        "NodeArchive", "NodeSynthesis",
    "NodeExtraction", "NodeVector",  "NodeFabrication", "NodeBastion", "NodeSignal",  "Site",
    "HeavyCannon",    "Colony",      "PlayerColony205", "Fleet",       "MetalCamp",   "IonexCamp",
    "WaterCamp",      "CrystalCamp", "RockCluster",     "Ridge",       "PurpleGrove", "PurpleScrub",
    "Pool",           "Scuttler",    "Hornback",        "Grazer",      "Colossal",    "ColossalTortoise"};

// The marker's own key wins over its kind, with one exception that the table pins down: a bot
// keyed Colony is shown as PlayerColony205, while a bot keyed Fortress keeps its key.
TEST(WorldAtlasSceneRulesTest, ModelKeysComeFromTheMarkerThenItsKind) {
  struct Case {
    const char* kind;
    const char* key;
    const char* expected;
  };
  // An empty key leaves the choice to the kind. The gun row shows where a kind without a model of
  // its own ends up: at Colony.
  const Case cases[] = {
      {"centre", "", "Citadel"},
      {"fortress", "", "Fortress"},
      {"signal", "", "Signal"},
      {"node", "", "Node"},
      {"site", "", "Site"},
      {"test-fleet", "", "Fleet"},
      {"npc", "Grazer", "Grazer"},
      {"node", "NodeVector", "NodeVector"},
      {"gun", "", "Colony"},
      {"test-player", "", "PlayerColony205"},
      {"bot", "Colony", "PlayerColony205"},
      {"bot", "Fortress", "Fortress"},
  };
  for (const Case& c : cases) {
    WorldAtlasGraphic::Marker marker;
    marker.Kind = c.kind;
    marker.ModelKey = c.key;
    EXPECT_EQ(WorldAtlasScene::ModelKeyOf(marker), c.expected) << c.kind << " " << c.key;
  }
  for (const char* key : {"Scuttler", "Hornback", "Grazer", "Colossal", "ColossalTortoise"})
    EXPECT_TRUE(WorldAtlasScene::IsCreatureKey(key)) << key;
  // Colos is a beginning of Colossal and grazer differs from Grazer by case, so the match has to
  // be on the whole key and case-sensitive.
  for (const char* key : {"Fleet", "Colos", "grazer"}) EXPECT_FALSE(WorldAtlasScene::IsCreatureKey(key)) << key;
}

TEST(WorldAtlasSceneRulesTest, TheCreaturePhaseHashesTheTagsUnitsIn32Bits) {
  // ((17 × 31 + 97) × 31 + 98) × 31 + 99 = 602,801; mod 65536 = 12,977.
  EXPECT_NEAR(WorldAtlasScene::CreaturePhase("abc"), 12977 * 0.017, 1e-9);
  // With no units to fold in, the hash stays at its seed: 17 × 0.017 = 0.289.
  EXPECT_NEAR(WorldAtlasScene::CreaturePhase(""), 0.289, 1e-12);
  // A long tag wraps in 32 bits instead of growing: worked out in unsigned 32-bit steps.
  const std::string tag = "npc:creature:123456789:abcdefgh";
  // Unsigned arithmetic wraps by definition, where a signed overflow would be undefined behaviour.
  // The seed and the factor 31 have to match those in CreaturePhase.
  uint32_t h = 17;
  // The tag is plain ASCII, so one byte equals one 16-bit unit here; the cast keeps a char from
  // being widened with its sign.
  for (char c : tag) h = h * 31u + static_cast<unsigned char>(c);
  EXPECT_NEAR(WorldAtlasScene::CreaturePhase(tag), (h % 65536u) * 0.017, 1e-9);
  // "ş" is one 16-bit unit (0x015F), not its two UTF-8 bytes.
  EXPECT_NEAR(WorldAtlasScene::CreaturePhase("\xC5\x9F"), ((17u * 31u + 0x15Fu) % 65536u) * 0.017, 1e-9);
}

// The model's nose points along −z and map y runs along world −z, so a heading has to join the two
// signs. For (−3, 4) the length is 5 and the nose ends at (−0.6, 0, −0.8).
TEST(WorldAtlasSceneRulesTest, AHeadingTurnsTheModelsNoseOntoTheMapDirection) {
  // The directions have lengths other than 1 on purpose: the result must depend on the direction
  // alone.
  for (Vector2 d : {Vector2{1, 0}, Vector2{0, 1}, Vector2{-3, 4}, Vector2{0, -2}}) {
    const Engine::Vector3 nose = WorldAtlasScene::Heading(d).Rotate({0, 0, -1});
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    EXPECT_NEAR(nose.x, d.x / length, 1e-5f);
    EXPECT_NEAR(nose.y, 0, 1e-5f);
    EXPECT_NEAR(nose.z, -d.y / length, 1e-5f);
  }
}

// A frontier view on a phone screen, centred at (500, 500), with a clock for the marches.
class WorldStageModelsTest : public ::testing::Test {
 protected:
  // Scene() is null while the frontier presentation is off, so the flag is set and frames are run
  // before Stage() is first used. Zoom 22 on a 390-unit-wide view gives 22 × 390 / 1000 = 8.58
  // units a cell, about 23 cells to either side of the centre.
  WorldStageModelsTest() {
    rect = &ui.AddSized("WorldMap", {390, 844});
    view = rect->GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    driver.Frame();
    driver.Frame();
    view->Focus(500, 500, 22);
    driver.Frame();
  }
  WorldAtlasScene& Stage() { return *view->Scene(); }
  // Appends the marker and marks the view dirty; the test still has to run a frame before looking
  // for it on the stage. The returned pointer is shared with the view's list, so later edits reach
  // the view's marker, but once a frame has passed they need their own MarkMeshDirty.
  MarkerRef Add(std::string kind, Vector2 at, std::string key = {}, float size = 6) {
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = std::move(kind);
    marker->ModelKey = std::move(key);
    marker->Position = at;
    marker->WorldSize = size;
    marker->Name = marker->Kind;
    view->Markers.push_back(marker);
    view->MarkMeshDirty();
    return marker;
  }
  // Start and move times are equal, so a march with moves = 150 is still waiting while now is 100,
  // and one with moves = 90 is under way. The default art class of −1 has no painted ship.
  MarkerRef AddMarch(Vector2 from, Vector2 to, double moves, double ends, int32_t artClass = -1, bool own = false) {
    MarkerRef marker = Add("test-fleet", from);
    auto march = std::make_shared<WorldMarchPresentation>();
    march->From = from;
    march->To = to;
    march->StartsAt = moves;
    march->MovesAt = moves;
    march->EndsAt = ends;
    march->Phase = std::string(WorldMarchPresentation::Outbound);
    march->ArtClass = artClass;
    march->Own = own;
    // The clock reads now at each call, so one assignment to now moves every march of the fixture.
    // It captures the fixture, which therefore has to outlive any call to it.
    march->Clock = [this] { return now; };
    marker->March = march;
    return marker;
  }
  // Finds the entry by marker identity, not by name or position. Tests ask again after a frame
  // that refreshes the stage instead of keeping the pointer, because the placed objects may have
  // changed by then.
  const WorldAtlasScene::Placed* PlacedOf(const MarkerRef& marker) {
    for (const WorldAtlasScene::Placed& placed : Stage().PlacedObjects())
      if (placed.Marker == marker) return &placed;
    // Null means the marker has no object on the stage just now, for instance a march that has
    // left the view.
    return nullptr;
  }
  // The middle of the model's box on the view, in the coordinates that Hit takes. A marker without
  // bounds fails the expectation here, and the test goes on with the default rectangle.
  Vector2 Centre(const MarkerRef& marker) {
    Rect bounds;
    EXPECT_TRUE(Stage().TryGetModelBounds(*marker, bounds));
    return bounds.Center();
  }

  // The tree is declared before the driver because members are built in this order and the driver
  // takes the tree's frames.
  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform* rect = nullptr;
  WorldAtlasGraphic* view = nullptr;
  double now = 100;
};

TEST_F(WorldStageModelsTest, EveryGeneratedKeyLoadsAndEveryCreatureKeyAnimates) {
  // The capture starts after the fixture's frames, so the zero below speaks for the template loads
  // that follow.
  Engine::LogCapture log;
  for (const char* key : AllKeys) EXPECT_TRUE(Stage().HasTemplate(key)) << key;
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

  // Each creature walks with a full rig: legs, body, head and tail.
  std::vector<MarkerRef> creatures;
  // The step is added before each use, so the creatures stand at x = 494, 498, 502, 506 and 510:
  // apart from each other and well inside the view.
  float x = 490;
  for (const char* key : {"Scuttler", "Hornback", "Grazer", "Colossal", "ColossalTortoise"})
    creatures.push_back(Add("npc", {x += 4, 500}, key, 3));
  driver.Frame();
  EXPECT_EQ(Stage().AnimatedCreatureCount(), 5);
  for (const MarkerRef& creature : creatures) {
    const WorldAtlasScene::Placed* placed = PlacedOf(creature);
    ASSERT_NE(placed, nullptr) << creature->ModelKey;
    // A null Motion would mean a creature placed as a still model, and the next line dereferences
    // it.
    ASSERT_NE(placed->Motion, nullptr) << creature->ModelKey;
    EXPECT_TRUE(placed->Motion->HasArticulatedBody()) << creature->ModelKey;
  }
  // The player colony shows one of its two detail levels, by the zoom.
  MarkerRef home = Add("test-player", {480, 480});
  driver.Frame();
  const WorldAtlasScene::Placed* colony = PlacedOf(home);
  ASSERT_NE(colony, nullptr);
  EXPECT_EQ(colony->Key, "PlayerColony205");
  Engine::GameObject* fine = colony->Object->Find("PlayerColony/LOD0");
  Engine::GameObject* coarse = colony->Object->Find("PlayerColony/LOD1");
  // Both detail levels have to exist in the object at once; the zoom decides which of them is
  // active.
  ASSERT_TRUE(fine && coarse);
  EXPECT_FALSE(fine->ActiveSelf());
  EXPECT_TRUE(coarse->ActiveSelf()) << "zoom 22 is below full detail";
  // Zooms 22 and 28 lie on either side of the switch, and exactly one level is active at each.
  view->Focus(500, 500, 28);
  driver.Frame();
  // The new zoom causes a refresh, so the entry is looked up again before its object is read.
  colony = PlacedOf(home);
  ASSERT_NE(colony, nullptr);
  EXPECT_TRUE(colony->Object->Find("PlayerColony/LOD0")->ActiveSelf());
  EXPECT_FALSE(colony->Object->Find("PlayerColony/LOD1")->ActiveSelf());
}

TEST_F(WorldStageModelsTest, KeysWithAPathAndMissingModelsLoadNothingAndWarnOnce) {
  Engine::LogCapture log;
  // The decorations may already have looked up templates in the fixture's frames, so lookups are
  // counted from here rather than from zero.
  const int before = Stage().TemplateLookupCount();
  // Three keys could lead out of or across the models' directory and the fourth is a plain name
  // without a file. Each is asked for twice, so eight questions must cost four lookups and four
  // warnings.
  for (const char* key : {"../Citadel", "Models/Citadel", "..", "Nowhere"}) {
    EXPECT_FALSE(Stage().HasTemplate(key)) << key;
    EXPECT_FALSE(Stage().HasTemplate(key)) << key;
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[WorldAtlasScene]"), 4);
  EXPECT_EQ(Stage().TemplateLookupCount(), before + 4) << "an absence is remembered";

  // A marker whose model is missing is looked for once, however often the view refreshes.
  Add("npc", {500, 500}, "Nowhere");
  // Each new centre makes the view refresh, and the marker at (500, 500) stays in view throughout.
  for (float x : {501.0f, 502.0f, 503.0f}) {
    view->Focus(x, 500, 22);
    driver.Frame();
  }
  EXPECT_EQ(Stage().VisibleModelCount(), 0);
  // Nowhere was already recorded as absent by the loop above, so even the first of these refreshes
  // adds no lookup.
  EXPECT_EQ(Stage().TemplateLookupCount(), before + 4);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[WorldAtlasScene]"), 4);
}

// Stands outside the fixture because the assets root has to be swapped before the view and its
// stage exist.
TEST(WorldStageModelFilesTest, ABrokenModelIsRefusedWithOneWarningAndTheColonyFallsBack) {
  // The root is shared by the whole process. It is kept here, both to copy a good model from and
  // to be set again at the end.
  const std::filesystem::path previous = Engine::Assets::Root();
  Testing::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "World/Frontier177/Models");
  // Colony is the one valid model in the new root. PlayerColony205 gets no file of its own, which
  // is what forces its fallback.
  std::filesystem::copy_file(previous / "World/Frontier177/Models/Colony.qmodel",
                             assets.Path() / "World/Frontier177/Models/Colony.qmodel");
  std::ofstream(assets.Path() / "World/Frontier177/Models/Fortress.qmodel") << "quarn-model 1\npart A 3\n";
  // This part line is complete, but no geometry follows it: the file can be read and still yields
  // a model with nothing to draw.
  std::ofstream(assets.Path() / "World/Frontier177/Models/Signal.qmodel")
      << "quarn-model 1\npart A -1 0 0 0 0 0 0 1 1 1\n";
  Engine::Assets::SetRoot(assets.Path());
  {
    Engine::LogCapture log;
    Testing::UiTree ui{{390, 844}};
    Testing::UiDriver driver{ui.Frames()};
    auto* view = ui.AddSized("WorldMap", {390, 844}).GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    driver.Frame();
    driver.Frame();
    WorldAtlasScene& stage = *view->Scene();
    // The new root lacks the other assets too, so the first frames may log warnings of their own;
    // they are dropped before the counting starts.
    log.Clear();
    EXPECT_FALSE(stage.HasTemplate("Fortress"));
    EXPECT_FALSE(stage.HasTemplate("Fortress"));
    // Two questions, one warning: the failed read is remembered like a missing file.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "line 2"), 1);
    EXPECT_FALSE(stage.HasTemplate("Signal")) << "a model without faces is skipped";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no faces"), 1);
    // Without its own model the player colony stands as the plain colony.
    EXPECT_TRUE(stage.HasTemplate("PlayerColony205"));
    // One warning for Fortress and one for Signal; falling back to the plain colony adds none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
  }
  // Set back after the inner scope has ended, so the view is gone before the root changes, and
  // before the temporary directory is removed.
  Engine::Assets::SetRoot(previous);
}

TEST_F(WorldStageModelsTest, TheViewsChangesRefreshAndAStillViewReusesItsObjects) {
  Add("fortress", {500, 500});
  Add("npc", {505, 510}, "Grazer", 3);
  driver.Frame();
  WorldAtlasScene& stage = Stage();
  ASSERT_EQ(stage.VisibleModelCount(), 2);
  // Moved up after each trigger below, so every row is judged by its own difference.
  int refreshes = stage.FullRefreshCount();
  // The number of objects made so far. At the end it shows whether hidden models came back from a
  // pool or were built anew.
  const int created = stage.CreatedObjectCount();
  driver.Frame();
  driver.Frame();
  EXPECT_EQ(stage.FullRefreshCount(), refreshes) << "a still view";

  struct Trigger {
    const char* what;
    std::function<void()> change;
    bool refreshes;
  };
  // The rows build on each other: the zoom row repeats the centre of the row before, so that zoom
  // alone differs. Filter and OrbitDegrees are plain fields written without marking the view
  // dirty, so the stage has to notice them by comparing. The last row shows that it settles again
  // after a change.
  const Trigger triggers[] = {
      {"centre", [&] { view->Focus(500.5f, 500, 22); }, true},
      {"zoom", [&] { view->Focus(500.5f, 500, 22.01f); }, true},
      {"revision", [&] { view->MarkMeshDirty(); }, true},
      {"filter", [&] { view->Filter = "npc"; }, true},
      {"orbit", [&] { stage.OrbitDegrees = 10; }, true},
      {"nothing", [] {}, false},
  };
  for (const Trigger& trigger : triggers) {
    trigger.change();
    driver.Frame();
    EXPECT_EQ(stage.FullRefreshCount(), refreshes + (trigger.refreshes ? 1 : 0)) << trigger.what;
    refreshes = stage.FullRefreshCount();
  }
  EXPECT_EQ(stage.VisibleModelCount(), 1) << "the filter leaves the creature";
  // Back to the first view, which brings the fortress in again after the filter had hidden it.
  view->Filter = "all";
  stage.OrbitDegrees = 0;
  view->Focus(500, 500, 22);
  driver.Frame();
  EXPECT_EQ(stage.VisibleModelCount(), 2);
  EXPECT_EQ(stage.CreatedObjectCount(), created + 0) << "the pools gave every object back";
}

TEST_F(WorldStageModelsTest, AMarchLeavingOrEnteringTheViewIsCheckedWithinHalfASecond) {
  // 40 cells in 40 s along x: it leaves the view (about 23 cells each side) after some 30 s.
  MarkerRef march = AddMarch({500, 500}, {540, 500}, 100, 140, -1);
  // At now = 100 the march stands at its start, the middle of the view.
  driver.Frame();
  ASSERT_NE(PlacedOf(march), nullptr);
  EXPECT_EQ(PlacedOf(march)->Key, "Fleet") << "art class -1 has no painted ship: its model";
  // Still frames while it glides in view refresh nothing; it follows its march between them.
  int refreshes = Stage().FullRefreshCount();
  // The march's clock and the frames' time are separate: two seconds of frames pass while now
  // stays at 110. A quarter of the 40 s trip is done, so the march is 10 of its 40 cells along, at
  // x = 510.
  now = 110;
  for (int i = 0; i < 8; ++i) ui.Frames().Step(0.25);
  EXPECT_EQ(Stage().FullRefreshCount(), refreshes);
  const Engine::Vector3 at = Engine::SceneTransform::Ensure(*PlacedOf(march)->Object).Position();
  EXPECT_NEAR(at.x, march->March->Position().x, 1e-3f);
  EXPECT_NEAR(at.x, 510, 1e-3f);
  // Out of view: gone within half a second, by one refresh.
  now = 139;
  // At now = 139 the march is at x = 539, far past the 23 cells in view. The two steps add up to
  // 0.55 s, so a check made every half second falls due within them wherever its interval stood.
  ui.Frames().Step(0.1);
  ui.Frames().Step(0.45);
  EXPECT_EQ(PlacedOf(march), nullptr);
  EXPECT_EQ(Stage().FullRefreshCount(), refreshes + 1);
  // Turning the clock back puts the march at x = 501, so the same check has to find it entering as
  // well as leaving.
  now = 101;
  ui.Frames().Step(0.1);
  ui.Frames().Step(0.45);
  EXPECT_NE(PlacedOf(march), nullptr) << "back in view";
}

TEST_F(WorldStageModelsTest, AFleetWithAPaintedShipIsDrawnAsAShipFacingItsRoute) {
  // A made-up sprite stands in for the ship art, so the test needs no image files.
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->rect = {0, 0, 100, 60};
  sprite->textureSize = {100, 60};
  // The loader gives the same sprite for every name and shares its ownership, so the sprite lives
  // as long as the loader is set.
  KitResources::SetLoader([sprite](std::string_view) { return sprite; });
  MarkerRef ship = AddMarch({500, 500}, {510, 520}, 100, 200, WorldMarchPresentation::Warship);
  // From and To are the same point, so the route has no direction; normalising its zero length
  // would give NaN.
  MarkerRef still = AddMarch({495, 505}, {495, 505}, 100, 200, -1);
  driver.Frame();
  const WorldAtlasScene::Placed* placed = PlacedOf(ship);
  ASSERT_NE(placed, nullptr);
  // A painted ship is placed under a key of its own, which is none of the model keys above.
  EXPECT_EQ(placed->Key, "March119_2");
  ASSERT_NE(placed->Ship, nullptr);
  // The body is the single renderer of a ship, so whatever the stage does through Renderers
  // reaches the painted picture.
  ASSERT_EQ(placed->Renderers->size(), 1u);
  EXPECT_EQ((*placed->Renderers)[0], placed->Ship->Body());
  // A march whose ends meet keeps its heading: a finite, untouched turn.
  const Engine::Quaternion turn = Engine::SceneTransform::Ensure(*PlacedOf(still)->Object).LocalRotation();
  EXPECT_TRUE(std::isfinite(turn.w) && std::isfinite(turn.y));
  // The loader is static and would otherwise still answer in later tests.
  KitResources::SetLoader(nullptr);
}

TEST_F(WorldStageModelsTest, ATapPicksTheNearestModelAndNeverAFadedOne) {
  MarkerRef left = Add("fortress", {498, 500}, {}, 3);
  MarkerRef right = Add("fortress", {502, 500}, {}, 3);
  MarkerRef tiny = Add("fortress", {500, 520}, {}, 0.2f);
  driver.Frame();
  const Vector2 a = Centre(left), b = Centre(right), t = Centre(tiny);
  // The two stand 4 cells apart, about 34 units at 8.58 units a cell. Each box reaches at least
  // some 21 units from its centre, so the points tapped below lie in both.
  ASSERT_LT(b.x - a.x, 60) << "their tap boxes overlap";
  // At 0.4 of the gap the left centre is nearer and at 0.6 the right one, so distance settles the
  // tie, not the order in which the markers were added.
  EXPECT_EQ(Stage().Hit(a + Vector2{(b.x - a.x) * 0.4f, 0}), left);
  EXPECT_EQ(Stage().Hit(a + Vector2{(b.x - a.x) * 0.6f, 0}), right);
  // A tiny model is still hit 21 units from its centre, not 23.
  EXPECT_EQ(Stage().Hit(t + Vector2{0, -21.5f}), tiny);
  EXPECT_EQ(Stage().Hit(t + Vector2{-23, 0}), nullptr);
  // Nearest counts among the boxes that hold the point; a tap away from them all gives null, not
  // the closest model.
  EXPECT_EQ(Stage().Hit({-180, 400}), nullptr);
  // At zoom 13.2 the models are all but faded: no tap reaches them.
  view->Focus(500, 500, 13.2f);
  driver.Frame();
  // Guards the last expectation: the opacity must really be low while models are still placed, or
  // the null would only show that there was nothing to hit.
  ASSERT_LT(WorldMapPresentation::ModelOpacity(*left, 13.2f), 0.15f);
  ASSERT_GT(Stage().VisibleModelCount(), 0);
  EXPECT_EQ(Stage().Hit(Centre(left)), nullptr);
}

TEST_F(WorldStageModelsTest, DecorationsKeepClearOfMarkersButCoverSitesWithinTheirLimit) {
  WorldAtlasScene& stage = Stage();
  struct Case {
    float zoom;
    int limit;
  };
  // The limit depends on the zoom and rises from 40 to 96 somewhere between 10 and 14.
  for (const Case& c : {Case{10, 40}, Case{14, 96}, Case{22, 96}}) {
    view->Focus(500, 500, c.zoom);
    driver.Frame();
    EXPECT_LE(stage.VisibleDecorationCount(), c.limit) << c.zoom;
    EXPECT_GT(stage.VisibleDecorationCount(), 0) << c.zoom;
  }
  view->Focus(500, 500, 10);
  driver.Frame();
  // The loop above accepts any count up to the limit; this one shows that the limit is what stops
  // the placing.
  EXPECT_EQ(stage.VisibleDecorationCount(), 40) << "the field is dense enough to reach the limit";

  // A colony over the nearest decoration clears it; a site does not.
  view->Focus(500, 500, 22);
  driver.Frame();
  const WorldAtlasScene::Placed* first = nullptr;
  // Looks for a decoration, which has no marker, and passes over scrub and groves, so the spot is
  // that of a ridge, a rock cluster or a pool.
  for (const WorldAtlasScene::Placed& placed : stage.PlacedObjects())
    if (!placed.Marker && placed.Key != "PurpleScrub" && placed.Key != "PurpleGrove") {
      first = &placed;
      break;
    }
  ASSERT_NE(first, nullptr);
  // The position is copied out now because later frames refresh the placed objects. World z is
  // minus map y, hence the sign on the next line.
  const Engine::Vector3 spot3 = Engine::SceneTransform::Ensure(*first->Object).Position();
  const Vector2 spot{spot3.x, -spot3.z};
  // Counts the decorations closer than reach, in map cells, and reads the stage's list afresh at
  // each call.
  const auto decorationsNear = [&](float reach) {
    int count = 0;
    for (const WorldAtlasScene::Placed& placed : stage.PlacedObjects()) {
      if (placed.Marker) continue;
      const Engine::Vector3 p = Engine::SceneTransform::Ensure(*placed.Object).Position();
      count += std::hypot(p.x - spot.x, -p.z - spot.y) < reach ? 1 : 0;
    }
    return count;
  };
  // Without decorations here to begin with, the zero at the end would prove nothing.
  ASSERT_GT(decorationsNear(0.1f), 0);
  MarkerRef site = Add("site", spot);
  view->Filter = "site";
  driver.Frame();
  EXPECT_GT(decorationsNear(0.1f), 0) << "a site is no blocker";
  view->Filter = "all";
  MarkerRef colony = Add("bot", spot, "Colony", 6);
  driver.Frame();
  // The cleared radius grows with the marker: 0.8 × 6 + 1.2 = 6 cells for this colony.
  EXPECT_EQ(decorationsNear(0.8f * 6 + 1.2f), 0) << "none within reach of the colony";
}

TEST_F(WorldStageModelsTest, RoutesTakeTheirColoursAndAtMostThirtyTwoAreDrawn) {
  // It starts at 90 with now at 100, so it is already moving, as are the next two.
  MarkerRef own = AddMarch({490, 500}, {520, 480}, 90, 200, -1, true);
  MarkerRef incoming = AddMarch({500, 490}, {470, 520}, 90, 200);
  // The tag marks the march as hostile and gives it the red line; the returning phase below gives
  // amber, and the rest are blue.
  incoming->Tag = "pvp:incoming:7";
  MarkerRef back = AddMarch({505, 505}, {480, 470}, 90, 200);
  back->March->Phase = std::string(WorldMarchPresentation::Returning);
  MarkerRef other = AddMarch({495, 495}, {530, 530}, 150, 200);  // not moving yet: no wake
  driver.Frame();
  WorldAtlasScene& stage = Stage();
  ASSERT_EQ(stage.VisibleRouteCount(), 4);
  // Each route owns two neighbouring lines: 2 × route is its path and 2 × route + 1 its wake. So
  // lines[7] is the wake of route 3.
  const auto& lines = stage.RouteLines();
  const auto colour = [&](int route) { return lines[static_cast<size_t>(2 * route)]->GetColor(); };
  EXPECT_EQ(colour(0), (Engine::Color{0.22f, 0.83f, 1, 0.62f})) << "the own march first, brighter";
  EXPECT_EQ(colour(1), (Engine::Color{1, 0.26f, 0.19f, 0.32f}));
  EXPECT_EQ(colour(2), (Engine::Color{1, 0.71f, 0.25f, 0.32f}));
  EXPECT_EQ(colour(3), (Engine::Color{0.22f, 0.83f, 1, 0.32f}));
  // 33 points make 32 segments.
  EXPECT_EQ(lines[0]->Points().size(), 33u);
  EXPECT_FALSE(lines[1]->ForceHidden()) << "a moving march leaves a wake";
  EXPECT_TRUE(lines[7]->ForceHidden()) << "one waiting to leave does not";
  ASSERT_EQ(lines[1]->PointColors().size(), 2u);
  // The wake fades along its length, from clear at its first point to opaque at its last.
  EXPECT_EQ(lines[1]->PointColors()[0].a, 0);
  EXPECT_EQ(lines[1]->PointColors()[1].a, 1);

  // With the four above this makes 40 marches for 32 places, and 32 × 2 = 64 lines.
  for (int i = 0; i < 36; ++i) AddMarch({480.0f + i, 490}, {520, 510.0f + i}, 90, 200);
  driver.Frame();
  EXPECT_EQ(stage.VisibleRouteCount(), 32);
  EXPECT_EQ(lines.size(), 64u);
  view->Markers.clear();
  // The list was emptied directly, without Add, so the view has to be told.
  view->MarkMeshDirty();
  driver.Frame();
  EXPECT_EQ(stage.VisibleRouteCount(), 0);
  // Lines without a route are hidden rather than left showing an old path.
  for (const Engine::LineRenderer* line : lines) EXPECT_TRUE(line->ForceHidden());
}

TEST_F(WorldStageModelsTest, TheRingFollowsTheSelectionAndACreaturesWalk) {
  // The ring exists before anything is selected and is merely hidden, so the pointer serves for
  // the whole test.
  Engine::LineRenderer* ring = Stage().SelectionLine();
  ASSERT_NE(ring, nullptr);
  driver.Frame();
  EXPECT_TRUE(ring->ForceHidden()) << "nothing selected";
  MarkerRef creature = Add("npc", {500, 500}, "Grazer", 3);
  creature->Tag = "abc";
  view->Highlighted = creature;
  driver.Frame();
  ASSERT_FALSE(ring->ForceHidden());
  // 48 corners and the first one again to close the ring. The centre below averages the 48 alone,
  // since the repeated point would pull it to one side.
  ASSERT_EQ(ring->Points().size(), 49u);
  const auto ringCentre = [&] {
    Vector2 sum;
    for (size_t i = 0; i < 48; ++i) sum = sum + Vector2{ring->Points()[i].x, -ring->Points()[i].z};
    return sum * (1.0f / 48);
  };
  // A creature walks around, so the ring is compared with the place where it is shown, not with
  // the marker's Position.
  const Vector2 walked = Stage().DisplayPosition(*creature);
  EXPECT_NEAR(ringCentre().x, walked.x, 1e-3f);
  EXPECT_NEAR(ringCentre().y, walked.y, 1e-3f);
  const Engine::Vector3 first = ring->Points()[0], last = ring->Points()[48];
  EXPECT_NEAR(first.x, last.x, 1e-4f) << "the ring closes";
  EXPECT_NEAR(std::hypot(first.x - walked.x, -first.z - walked.y), 1.95f, 1e-3f) << "0.65 × size 3";
  // It walks; the ring, the view's marker point and the stage's display position go with it.
  for (int i = 0; i < 40; ++i) ui.Frames().Step(0.25);
  const Vector2 later = Stage().DisplayPosition(*creature);
  // Without real movement the comparisons below would hold for a ring that never follows.
  EXPECT_GT(std::hypot(later.x - walked.x, later.y - walked.y), 0.05f);
  EXPECT_NEAR(ringCentre().x, later.x, 1e-3f);
  EXPECT_EQ(view->MarkerPoint(*creature), Stage().Project(later));
  // Highlighted still points to the creature; the ring goes because its model is no longer shown.
  view->Filter = "fortress";
  driver.Frame();
  EXPECT_TRUE(ring->ForceHidden()) << "a selection the filter hides";
}

TEST_F(WorldStageModelsTest, MarkersWithoutANumberAreLeftOutWithOneLogLine) {
  Engine::LogCapture log;
  Add("fortress", {NAN, 500});
  MarkerRef huge = Add("fortress", {500, 500});
  // An infinite size is refused like a NaN position: the rule is that the numbers must be finite.
  huge->WorldSize = INFINITY;
  Add("fortress", {501, 500});
  // Three forced refreshes must not repeat the two warnings, one for each bad marker, and the good
  // fortress is placed all the same.
  for (int i = 0; i < 3; ++i) {
    view->MarkMeshDirty();
    driver.Frame();
  }
  EXPECT_EQ(Stage().VisibleModelCount(), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "not a number"), 2);
}

TEST_F(WorldStageModelsTest, TheColonyCosmeticsAreSetOnlyWhenAsked) {
  std::vector<std::pair<bool, bool>> calls;
  // Records each call of the hook: its flags are the centre and the trail that the marker asks
  // for.
  Stage().SetCosmetics = [&](Engine::GameObject&, bool centre, bool trail) { calls.emplace_back(centre, trail); };
  MarkerRef plain = Add("bot", {500, 500}, "Colony");
  driver.Frame();
  EXPECT_TRUE(calls.empty()) << "no cosmetics, nothing called";
  plain->CosmeticCentre = true;
  view->MarkMeshDirty();
  driver.Frame();
  // One refresh with a cosmetic asked for makes one call for the object.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls.back(), std::make_pair(true, false));
  // The same object, back from its pool, is cleared once its marker no longer asks.
  plain->CosmeticCentre = false;
  view->MarkMeshDirty();
  driver.Frame();
  // The call with both flags false is needed because a pooled object keeps what was put on it;
  // without it the next colony to use it would show the old cosmetic.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls.back(), std::make_pair(false, false));
}

}  // namespace
}  // namespace QuarnHalvane::UI
