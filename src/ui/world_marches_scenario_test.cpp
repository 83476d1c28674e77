#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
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
#include "ui/screens/world/world_atlas_symbols.h"
#include "ui/screens/world/world_march_arrows.h"
#include "ui/screens/world/world_march_presentation.h"
#include "ui/screens/world/world_march_queue.h"
#include "ui/screens/world/world_marker_relation_177.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Vector2;
using Marker = WorldAtlasGraphic::Marker;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

constexpr Vector2 Home{380, 620};
// The creature the player's fleet hunts.
constexpr Vector2 Prey{405, 596};
// The shared world's time when the map opened.
constexpr double Opened = 1'800'000'000;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// The whole HUD over a new colony of the shipped data, its world map turned to the frontier
// presentation as the stage's scenario opens it, and filled with a corner of the frontier:
// colonies of the player, an ally and a stranger, a fortress or two, creatures, resources,
// three marches of the player's (one coming home) and an attack on its way in.
class WorldMarchesScenarioTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  WorldMarchesScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}

  WorldAtlasGraphic* View() { return hud->Feature<LegacyWorldMap>().AtlasView(); }
  double Now() { return Opened + runtime.GetRuntime().Time().UnscaledTime() - start; }
  std::string L(const char* turkish, const char* english) { return GetParam() ? english : turkish; }

  MarkerRef Place(const char* kind, std::string name, Vector2 at, Color colour, std::string tag = "") {
    auto marker = std::make_shared<Marker>();
    marker->Kind = kind;
    marker->Name = std::move(name);
    marker->Tag = tag.empty() ? std::string(kind) + ":" + marker->Name : std::move(tag);
    marker->Position = at;
    marker->Color = colour;
    View()->Markers.push_back(marker);
    return marker;
  }
  MarkerRef March(std::string caption, Vector2 from, Vector2 to, double startedAgo, double endsIn, bool own,
                  const char* phase, std::string tag) {
    auto march = std::make_shared<WorldMarchPresentation>();
    march->From = from;
    march->To = to;
    march->StartsAt = Opened - startedAgo;
    march->MovesAt = march->StartsAt;
    march->EndsAt = Opened + endsIn;
    march->Phase = phase;
    march->Caption = caption;
    march->Own = own;
    march->ArtClass = WorldMarchPresentation::Guardian;
    march->Clock = [this] { return Now(); };
    const bool english = GetParam();
    march->Localize = [english](std::string_view turkish, std::string_view inEnglish) {
      return std::optional<std::string>(english ? inEnglish : turkish);
    };
    MarkerRef marker = Place("test-fleet", std::move(caption), to, {0.96f, 0.76f, 0.38f, 1}, std::move(tag));
    if (own) marker->Relation177 = WorldMarkerRelation177::Own;
    marker->March = march;
    return marker;
  }
  void Fill() {
    View()->Markers.clear();
    Place("test-player", L("Komutan", "Commander"), Home, {0.96f, 0.76f, 0.38f, 1})->Relation177 =
        WorldMarkerRelation177::Own;
    ally = Place("test-player", L("Müttefik Vega", "Ally Vega"), {352, 598}, {0.39f, 0.86f, 0.92f, 1});
    ally->Relation177 = WorldMarkerRelation177::Alliance;
    Place("bot", L("Yabancı Orion", "Stranger Orion"), {416, 664}, {0.80f, 0.85f, 0.88f, 1});
    Place("centre", L("Merkez", "Centre"), {500, 500}, {1, 0.76f, 0.36f, 1});
    Place("fortress", "Kale B4", {440, 650}, {0.85f, 0.68f, 0.38f, 1});
    Place("fortress", "Kale C3", {330, 560}, {0.85f, 0.68f, 0.38f, 1});
    Place("npc", "Sürüngen", Prey, {0.9f, 0.4f, 0.3f, 1});
    Place("npc", "Kabuklu", {395, 648}, {0.9f, 0.4f, 0.3f, 1});
    Place("resource", "Metal", {350, 660}, {0.7f, 0.8f, 0.9f, 1});
    Place("resource", "Ionex", {402, 606}, {0.7f, 0.8f, 0.9f, 1});
    hunt = March(L("Sürüngen avı", "Scuttler hunt"), Home, Prey, 60, 240, true, "outbound", "home-fleet:1");
    homeward = March(L("Metal yükü", "Metal haul"), {350, 660}, Home, 120, -5, true, "returning", "home-fleet:2");
    siege = March(L("Kale kuşatması", "Fortress siege"), Home, {440, 650}, 30, 1800, true, "outbound", "home-fleet:3");
    attack = March("<b>Korsan</b>", {320, 580}, Home, 40, 300, false, "outbound", "pvp:incoming:c42");
    View()->Highlighted = attack;
    View()->MarkMeshDirty();
  }

  WorldMarchArrows* Arrows() {
    Engine::GameObject* layer = View()->GetGameObject().FindChild("WorldMarchArrows");
    return layer ? layer->GetComponent<WorldMarchArrows>() : nullptr;
  }
  WorldAtlasSymbols* Symbols() {
    Engine::GameObject* layer = View()->GetGameObject().FindChild("WorldSymbols");
    return layer ? layer->GetComponent<WorldAtlasSymbols>() : nullptr;
  }
  // The marker's symbol as this frame shows it, or null.
  const WorldAtlasSymbols::Symbol* SymbolOf(const MarkerRef& marker) {
    const WorldAtlasSymbols* symbols = Symbols();
    for (int i = 0; symbols && i < symbols->VisibleCount(); ++i)
      if (symbols->Pool()[static_cast<size_t>(i)].Marker == marker) return &symbols->Pool()[static_cast<size_t>(i)];
    return nullptr;
  }
  Vector2 OnScreen(Vector2 local) { return View()->GetRectTransform()->LocalToScreenPoint(local); }
  WorldMarchQueue* Queue() {
    Engine::GameObject* layer = View()->GetGameObject().FindChild("WorldMarchQueue");
    return layer ? layer->GetComponent<WorldMarchQueue>() : nullptr;
  }
  // How far along the march's projected route its first chevron stands, −1 without one; its
  // chevrons are those of its colour.
  float FirstChevron(const MarkerRef& marker, Color colour) {
    ui.Frame();
    const std::vector<Engine::UI::UIVertex>& vertices = Arrows()->Mesh().vertices;
    const Vector2 a = View()->MapPoint(marker->March->From.x, marker->March->From.y);
    const Vector2 b = View()->MapPoint(marker->March->To.x, marker->March->To.y);
    const Vector2 u = (b - a) / std::sqrt(Dot(b - a, b - a));
    for (size_t i = 0; i + 8 <= vertices.size(); i += 8)
      if (vertices[i].color == colour) return Dot((vertices[i + 2].position + vertices[i + 3].position) / 2 - a, u);
    return -1;
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
  double start = 0;
  MarkerRef ally, hunt, homeward, siege, attack;
};

TEST_P(WorldMarchesScenarioTest, MarchesGlideWithCrawlingChevronsAndTheQueueTakesThePlayerToThem) {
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
  ASSERT_NE(view->Scene(), nullptr);
  ASSERT_TRUE(view->Scene()->Ready());
  start = runtime.GetRuntime().Time().UnscaledTime();
  Fill();
  view->Focus(385, 618, 12);
  ui.Frame();
  ASSERT_NE(Arrows(), nullptr);
  ASSERT_NE(Queue(), nullptr);

  // A fleet glides: the hunt is a fifth of the way out and moves on with the clock.
  const Vector2 before = hunt->PresentedPosition();
  EXPECT_NEAR(before.x, Home.x + (Prey.x - Home.x) * 0.2f, 0.05f);
  runtime.StepFrames(20, 0.05);
  const Vector2 after = hunt->PresentedPosition();
  EXPECT_NEAR(after.x - before.x, (Prey.x - Home.x) / 300.0f, 0.01f) << "one second further out";

  // The own routes and the highlighted attack carry chevrons, each in its colour; the working
  // (not yet arrived) hunt's crawl forward at 9 units a second.
  const float first = FirstChevron(hunt, WorldMarchArrows::Onward);
  ASSERT_GE(first, 0);
  const double then = runtime.GetRuntime().Time().UnscaledTime();
  EXPECT_GE(FirstChevron(homeward, WorldMarchArrows::Homeward), 0);
  EXPECT_GE(FirstChevron(attack, WorldMarchArrows::Incoming), 0);
  for (int i = 0; i < 4; ++i) ui.Frame();
  const float later = FirstChevron(hunt, WorldMarchArrows::Onward);
  const double crawled = 9 * (runtime.GetRuntime().Time().UnscaledTime() - then);
  EXPECT_NEAR(std::fmod(later - first + 36, 18.0f), std::fmod(crawled, 18.0), 0.02) << later << " " << first;

  // Two buttons: the fleet at home's door first, reading its arrival, then the sooner done.
  ASSERT_EQ(Queue()->Rows().size(), 2u);
  EXPECT_EQ(Queue()->Rows()[0].Marker, homeward);
  EXPECT_EQ(Queue()->Rows()[0].Time->GetText(), english ? "Confirming arrival" : "Varış doğrulanıyor");
  EXPECT_EQ(Queue()->Rows()[1].Marker, hunt);
  EXPECT_EQ(Queue()->Rows()[1].Caption->GetText(), english ? "Scuttler hunt" : "Sürüngen avı");
  EXPECT_EQ(hunt->March->Remaining(), 239) << "a second and a bit after the map opened";
  EXPECT_EQ(Queue()->Rows()[1].Time->GetText(), "3m 59s");
  ASSERT_TRUE(
      ui.RenderPng(Testing::ArtifactPath(english ? "world_marches_en.png" : "world_marches_tr.png").string()).ok);

  // A tap on the hunt's button looks at it close up and highlights it.
  Engine::GameObject* row = ui.FindByName("WorldJourney_1");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(ui.Click(*row));
  EXPECT_EQ(view->Highlighted, hunt);
  EXPECT_GE(view->Zoom(), 22);
  EXPECT_NEAR(view->Centre().x, hunt->PresentedPosition().x, 0.05f);
  EXPECT_NEAR(view->Centre().y, hunt->PresentedPosition().y, 0.05f);
  ui.Frame();
  EXPECT_GE(FirstChevron(hunt, WorldMarchArrows::Onward), 0) << "its route still carries chevrons up close";
  EXPECT_LT(FirstChevron(attack, WorldMarchArrows::Incoming), 0) << "the attack is no longer highlighted";

  // Far off, a tap on a symbol selects its marker: the symbols are asked before the stage.
  view->Focus(372, 612, 12);
  ui.Frame();
  const WorldAtlasSymbols::Symbol* allied = SymbolOf(ally);
  ASSERT_NE(allied, nullptr);
  const Vector2 tap = OnScreen(allied->Point);
  ui.FingerDown(0, tap);
  ui.FingerUp(0, tap);
  EXPECT_EQ(view->Highlighted, ally);

  // From zoom 13 to 15 the symbols fade into the models: whole, half, gone.
  struct Fade {
    float zoom;
    std::optional<float> alpha;  // none: no symbol
  };
  for (const Fade fade : {Fade{13, 1.0f}, Fade{14, 0.5f}, Fade{15, std::nullopt}}) {
    view->Focus(372, 612, fade.zoom);
    ui.Frame();
    const WorldAtlasSymbols::Symbol* shown = SymbolOf(ally);
    if (!fade.alpha) {
      EXPECT_EQ(shown, nullptr) << fade.zoom;
      continue;
    }
    ASSERT_NE(shown, nullptr) << fade.zoom;
    EXPECT_NEAR(shown->Alpha, *fade.alpha, 1e-3f) << fade.zoom;
    EXPECT_NEAR(shown->Fade->Alpha(), *fade.alpha, 1e-3f) << fade.zoom;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WorldMarchesScenarioTest, ::testing::Bool());

}  // namespace
}  // namespace QuarnHalvane::UI
