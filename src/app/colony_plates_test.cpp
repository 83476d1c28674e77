// The level plates over the colony scene as the app composes it, on a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_scenes.h"
#include "app/colony_scene_touch_test_support.h"
#include "colony_scene/colony_illustrated_building_187.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/unit_production_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/scene3d/space_math.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/sheet_page.h"
#include "testing/ui_driver.h"
#include "ui/colony_plates/colony_building_levels.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/chrome/prologue_coach.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/arena/arena_panel.h"

namespace QuarnHalvane::App {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Plates = UI::ColonyBuildingLevels::BuildingPlates;

// Whether a rectangle and a convex quadrilateral overlap: no axis of either separates them.
bool Meets(const Engine::Rect& rect, const std::array<Vector2, 4>& quad) {
  const std::array<Vector2, 4> box{Vector2{rect.XMin(), rect.YMin()}, Vector2{rect.XMax(), rect.YMin()},
                                   Vector2{rect.XMax(), rect.YMax()}, Vector2{rect.XMin(), rect.YMax()}};
  std::vector<Vector2> axes{{1, 0}, {0, 1}};
  for (size_t i = 0; i < quad.size(); ++i) {
    const Vector2 edge = quad[(i + 1) % quad.size()] - quad[i];
    axes.push_back({-edge.y, edge.x});
  }
  for (const Vector2 axis : axes) {
    const auto span = [axis](const std::array<Vector2, 4>& points) {
      float low = INFINITY, high = -INFINITY;
      for (const Vector2 p : points) {
        low = std::min(low, p.x * axis.x + p.y * axis.y);
        high = std::max(high, p.x * axis.x + p.y * axis.y);
      }
      return std::pair{low, high};
    };
    const auto [boxLow, boxHigh] = span(box);
    const auto [quadLow, quadHigh] = span(quad);
    if (boxHigh <= quadLow || quadHigh <= boxLow) return false;
  }
  return true;
}

// Whether a point lies inside a convex quadrilateral whose corners go round it in either order.
bool Inside(Vector2 point, const std::array<Vector2, 4>& quad) {
  int positive = 0, negative = 0;
  for (size_t i = 0; i < quad.size(); ++i) {
    const Vector2 a = quad[i];
    const Vector2 b = quad[(i + 1) % quad.size()];
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    (cross > 0 ? positive : negative) += 1;
  }
  return positive == 4 || negative == 4;
}

class ColonyPlatesScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { ColonySceneTouch::PrepareProcess(); }
  void TearDown() override { Engine::Settings::Shared().SetInt("quarn.ui.english", 0); }

  // The colony scene with its session on the fake clock; the player puts the guide's card away
  // unless told otherwise.
  void LoadColony(bool guideAway = true) {
    Engine::SceneManager& scenes = frames.GetRuntime().Scenes();
    RegisterScenesWithColony(scenes, [](Engine::Scene& scene) {
      QuarnHalvane::Session::GameSession::Create(QuarnHalvane::Session::GameScenes::Database(), true,
                                                 QuarnHalvane::Session::GameBootstrap::ProductionSaveKey());
      BuildColonyViews(scene);
    });
    ASSERT_TRUE(scenes.LoadSceneAsync(QuarnHalvane::Session::GameScenes::ColonyScene).ok);
    for (int i = 0; i < 40 && !(session && session->IsReady()); ++i) {
      touch.Frame();
      session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
    }
    ASSERT_TRUE(session && session->IsReady());
    touch.Frames(2);
    controller = Engine::FindFirstObjectByType<ColonyScene::GroundPilotController>();
    ASSERT_NE(controller, nullptr);
    levels = controller->GetComponent<UI::ColonyBuildingLevels>();
    ASSERT_NE(levels, nullptr) << "the app fills the bridge's hook with the plates";
    if (guideAway) touch.PutGuideAway(*controller);
  }
  Core::FakeTimeProvider& Clock() { return dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()); }
  Economy::BuildingInstance& Place(const std::string& id, int32_t level) {
    Economy::BuildingManager& manager = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
    return manager.Create(kind, *manager.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
  }
  // The type's first lane has units waiting; returns the type.
  std::string ReadyLane() {
    Economy::UnitProductionService& lanes = *session->UnitProduction();
    Core::ProductionLaneSaveData row;
    row.LaneId = lanes.Lanes()[0].LaneId();
    row.UnitId = "Unit_Raider";
    row.Quantity = 5;
    row.JobId = "job-ready";
    row.StartedAt = session->Clock()->Now() - 100;
    row.CompletesAt = session->Clock()->Now() - 1;
    row.ScheduledSeconds = 99;
    row.State = Core::ProductionLaneState::Collect;
    Core::UnitProductionSaveData saved;
    saved.Lanes.push_back(row);
    lanes.LoadFrom(session->Fleet(), &saved);
    return lanes.Lanes()[0].BuildingId();
  }
  void FocusOn(const std::string& id) {
    const Plates* record = levels->PlatesOf(id);
    ASSERT_NE(record, nullptr) << id;
    controller->FocusOn(Engine::SceneTransform::TransformPoint(&record->view->GetGameObject(), {}));
  }
  // Pans the view so that the ground point shows at that screen point.
  void ShowAt(Vector3 point, Vector2 screen) {
    controller->FocusOn(point);
    const Engine::Camera& camera = *controller->View();
    const auto ground = [&camera](Vector2 at) {
      const Engine::Ray ray = camera.ScreenPointToRay(at);
      return ray.At(Engine::RaycastPlane(ray, {0, 1, 0}, {0, 0, 0}).value_or(0));
    };
    const Vector2 middle = Engine::UI::Canvas::ScreenSize() * 0.5f;
    controller->FocusOn(point + ground(middle * 2 - screen) - ground(middle));
  }
  const Plates& Of(const std::string& id) { return *levels->PlatesOf(id); }
  // Every plate that shows stands clear of what the HUD floats over the colony (its shortcut
  // buttons, the guide's card and resume button), read off the HUD itself.
  void ExpectClearOfTheHud() {
    auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
    ASSERT_TRUE(hud && hud->Safe());
    std::vector<std::pair<std::string, Engine::Rect>> buttons;
    for (const char* name : {"DrawerTasks", "DrawerArrow", "Nav_1", "Events", "WeeklyEvents", "Offers", "MiniGames",
                             "HudMail", "Shop", "HudMenu", "TutorialGuide", "TutorialSelvin"}) {
      Engine::GameObject* button = hud->Safe()->GetGameObject().FindChild(name);
      ASSERT_NE(button, nullptr) << name;
      if (button->ActiveInHierarchy())
        buttons.emplace_back(name, Pixels(*button->GetComponent<Engine::UI::RectTransform>()));
    }
    ASSERT_FALSE(buttons.empty());
    int shown = 0;
    for (const Plates& record : levels->Plates())
      for (const Engine::UI::RectTransform* plate : {record.level, record.name, record.ready}) {
        if (!Shown(plate)) continue;
        ++shown;
        const Engine::Rect rect = Pixels(*plate);
        for (const auto& [name, button] : buttons)
          EXPECT_FALSE(rect.XMin() < button.XMax() && button.XMin() < rect.XMax() && rect.YMin() < button.YMax() &&
                       button.YMin() < rect.YMax())
              << plate->GetGameObject().Name() << " under " << name;
      }
    EXPECT_GT(shown, 0);
  }
  // The plates hold, as of their last refresh, exactly the HUD's shortcut areas and the coach's
  // card areas, in their own units about the canvas's centre (one a pixel on the phone's screen).
  void ExpectReservedAsTheHudStandsNow() {
    auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
    ASSERT_NE(hud, nullptr);
    std::vector<Engine::Rect> expected;
    for (const std::vector<Engine::Rect>& areas :
         {hud->Chrome().ShortcutAreas(), hud->Feature<UI::PrologueCoach>().CardAreas()})
      for (const Engine::Rect& area : areas) expected.emplace_back(area.x - 195, area.y - 422, area.width, area.height);
    EXPECT_EQ(levels->Reserved(), expected);
  }
  static Engine::Rect Pixels(const Engine::UI::RectTransform& rect) {
    const Engine::Rect own = rect.WorldRect();
    const float scale = rect.CanvasScaleFactor();
    return {own.x * scale, own.y * scale, own.width * scale, own.height * scale};
  }
  static bool Shown(const Engine::UI::RectTransform* plate) { return plate && plate->GetGameObject().ActiveSelf(); }
  // A building's footprint on the screen as the ground view's camera draws it: its four corners on
  // the ground, in order round it.
  std::array<Vector2, 4> Footprint(const ColonyScene::GroundPilotBuilding& view) const {
    const Vector3 middle = Engine::SceneTransform::TransformPoint(&view.GetGameObject(), {});
    const Vector2 half = view.FootprintSize() * 0.5f;
    std::array<Vector2, 4> corners;
    const Vector2 signs[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vector3 screen =
          controller->View()->WorldToScreenPoint({middle.x + signs[i].x * half.x, 0, middle.z + signs[i].y * half.y});
      corners[i] = {screen.x, screen.y};
    }
    return corners;
  }

  Testing::ScopedDataFolder data;
  Testing::FrameDriver frames;
  ColonySceneTouch touch{frames};
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyScene::GroundPilotController* controller = nullptr;
  UI::ColonyBuildingLevels* levels = nullptr;
};

TEST_F(ColonyPlatesScenarioTest, AMineUpgradeShowsItsBarAndCountdownAndItsNewLevelWithinAQuarterSecond) {
  LoadColony();
  Economy::BuildingInstance& mine = Place("MetalMine", 1);
  FocusOn("MetalMine");
  const int64_t now = session->Clock()->Now();
  mine.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 100, now + 3725));
  touch.Frames(2);
  const Plates& plates = Of("MetalMine");
  EXPECT_TRUE(Shown(plates.name));
  EXPECT_TRUE(plates.progress->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(plates.remaining->GetText(), "01:02:05");
  EXPECT_EQ(plates.title->GetText(), "Metal Madeni");
  EXPECT_TRUE(Shown(plates.level));
  EXPECT_EQ(plates.number->GetText(), "1");

  Clock().Advance(3725);
  int steps = 0;
  for (; mine.Level() < 2 && steps < 200; ++steps) frames.Step(0.05);
  ASSERT_EQ(mine.Level(), 2);
  for (int i = 0; i < 5; ++i) frames.Step(0.05);
  EXPECT_EQ(plates.number->GetText(), "2");
  EXPECT_FALSE(plates.progress->GetGameObject().ActiveSelf());
  EXPECT_EQ(plates.name->SizeDelta().y, 22);
}

TEST_F(ColonyPlatesScenarioTest, AReadyLaneShowsItsCheckAndATappedBuildingKeepsItsHeader) {
  LoadColony();
  const std::string lane = ReadyLane();
  ASSERT_NE(levels->PlatesOf(lane), nullptr) << lane << " is not in the shipped scene";
  Place(lane, 1);
  FocusOn(lane);
  touch.Frames(2);
  EXPECT_TRUE(Of(lane).productionReady);
  EXPECT_TRUE(Shown(Of(lane).ready));

  // Zoomed out over each building in turn, no plate slides under the HUD's shortcut columns, and
  // somewhere some header gives way to another plate; a tap on its building brings it back.
  controller->SetZoom(controller->MaximumCells());
  const Engine::Camera& camera = *controller->View();
  std::string over, crowdedId;
  for (const Plates& focus : levels->Plates()) {
    FocusOn(focus.view->TechnicalId());
    touch.Frames(2);
    ExpectClearOfTheHud();
    for (const Plates& record : levels->Plates()) {
      if (!crowdedId.empty()) break;
      if (!record.view->GetGameObject().ActiveInHierarchy() || Shown(record.name) || Shown(record.ready)) continue;
      const Vector3 anchor = camera.WorldToScreenPoint(record.anchor);
      // Its header, alone, would stand in the free band, well clear of its edges and of the
      // HUD's side columns: another plate took its room.
      const Vector2 size = record.name->SizeDelta();
      const Engine::Rect header(anchor.x - size.x / 2 - 195, anchor.y - size.y / 2 - 422, size.x, size.y);
      if (anchor.x - size.x / 2 > 20 && anchor.x + size.x / 2 < 370 && anchor.y > 200 && anchor.y < 650 &&
          UI::ColonyBuildingLevels::IsFree(header, levels->Reserved())) {
        over = focus.view->TechnicalId();
        crowdedId = record.view->TechnicalId();
      }
    }
  }
  ASSERT_FALSE(crowdedId.empty()) << "no header gave way at the widest zoom";
  FocusOn(over);
  touch.Frames(2);
  const std::string& id = crowdedId;
  const Plates* crowded = &Of(id);
  const auto* picture = crowded->view->GetComponent<ColonyScene::ColonyIllustratedBuilding187>();
  touch.Tap(picture && picture->IsIllustrationVisible() ? ColonySceneTouch::OnPicture(*controller, *picture)
                                                        : ColonySceneTouch::OnPlot(*controller, *crowded->view));
  touch.Frames(2);
  ASSERT_NE(controller->SelectedId(), nullptr);
  ASSERT_EQ(*controller->SelectedId(), id);
  EXPECT_TRUE(Shown(Of(id).name) || Shown(Of(id).ready)) << id;
}

// The guide's card, and once put away its resume button, take their room from the plates over
// every building, and the plates follow the card within a quarter second as it minimises, comes
// back and closes for good.
TEST_F(ColonyPlatesScenarioTest, TheGuidesCardAndItsResumeButtonKeepThePlatesOff) {
  LoadColony(false);
  UI::PrologueCoach& coach = Engine::FindFirstObjectByType<UI::ColonyHud>()->Feature<UI::PrologueCoach>();
  ASSERT_TRUE(coach.TutorialHome().Root && coach.TutorialHome().Root->GetGameObject().ActiveInHierarchy());
  controller->SetZoom(controller->MaximumCells());
  for (const Plates& focus : levels->Plates()) {
    FocusOn(focus.view->TechnicalId());
    touch.Frames(2);
    SCOPED_TRACE(focus.view->TechnicalId());
    ExpectClearOfTheHud();
  }
  ExpectReservedAsTheHudStandsNow();
  ASSERT_EQ(coach.CardAreas().size(), 1u);

  Testing::UiDriver ui{frames};
  const auto quarterSecondLater = [this] {
    for (int i = 0; i < 5; ++i) frames.Step(0.05);
  };
  ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLater")));
  quarterSecondLater();
  ExpectReservedAsTheHudStandsNow();
  ExpectClearOfTheHud();
  ASSERT_TRUE(ui.Click(coach.TutorialCard()->GetGameObject()));
  controller->SetZoom(controller->MaximumCells());
  quarterSecondLater();
  ExpectReservedAsTheHudStandsNow();
  ExpectClearOfTheHud();

  // The route handed over, the card goes and leaves its room to the plates.
  session->Prologue()->Finish(session->Clock()->Now());
  touch.Frames(2);
  ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLocate")));
  Engine::FindFirstObjectByType<UI::ColonyHud>()->Sheets().CloseSheet();
  quarterSecondLater();
  EXPECT_TRUE(coach.CardAreas().empty());
  ExpectReservedAsTheHudStandsNow();
}

TEST_F(ColonyPlatesScenarioTest, PicturesOfThePlatesInBothLanguages) {
  for (auto [english, name] : {std::pair{0, "colony_plates_tr.png"}, {1, "colony_plates_en.png"}}) {
    Engine::Settings::Shared().SetInt("quarn.ui.english", english);
    session = nullptr;
    LoadColony();
    const std::string lane = ReadyLane();
    Place(lane, 1);
    // The Ionex Extractor goes up a level meanwhile.
    Economy::BuildingInstance& extractor = Place("IonexExtractor", 1);
    const int64_t now = session->Clock()->Now();
    extractor.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 1200, now + 3725));
    // The waiting building a little right of the centre, so that its name and check stand clear
    // of the right shortcut column, with the extractor to its left.
    ShowAt(Engine::SceneTransform::TransformPoint(&Of(lane).view->GetGameObject(), {}), {235, 400});
    touch.Frames(3);
    EXPECT_TRUE(Shown(Of(lane).ready)) << name;
    EXPECT_TRUE(Shown(Of(lane).name)) << name;
    EXPECT_GT(ColonySceneTouch::SavePicture(name), 20) << name;
    EXPECT_EQ(Of("IonexExtractor").remaining->GetText(), "01:02:05");
    EXPECT_TRUE(Shown(Of("IonexExtractor").name)) << name;
    EXPECT_EQ(Of("IonexExtractor").title->GetText(), english ? "Ionex Extractor" : "Ionex Çıkarıcı");
    EXPECT_EQ(Of("CommandCenter").title->GetText(), english ? "Command Centre" : "Komuta Merkezi");
    ExpectClearOfTheHud();
  }
}

// Each plate stands on its own building as the camera pans and zooms: it meets the building's
// footprint as the same camera projects it, and under the name's middle a tap meets that
// building's art or bare ground, never a neighbour's.
TEST_F(ColonyPlatesScenarioTest, EveryPlateStandsOnItsOwnBuildingAtEveryPanAndZoom) {
  LoadColony();
  const std::string lane = ReadyLane();
  Place(lane, 1);
  Economy::BuildingInstance& extractor = Place("IonexExtractor", 1);
  const int64_t now = session->Clock()->Now();
  extractor.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 1200, now + 3725));
  struct View {
    std::string focus;
    float cells;
  };
  const View views[] = {{"CommandCenter", 2},  {"CommandCenter", 4.2f}, {"CrystalMine", 3},      {lane, 4.2f},
                        {"VoidReactor", 2.6f}, {"SentinelTower", 4.2f}, {"IonexExtractor", 3.5f}};
  for (const View& view : views) {
    SCOPED_TRACE(view.focus + " at " + std::to_string(view.cells));
    controller->SetZoom(view.cells);
    FocusOn(view.focus);
    touch.Frames(2);
    int shown = 0;
    for (const Plates& record : levels->Plates()) {
      const std::array<Vector2, 4> footprint = Footprint(*record.view);
      for (const Engine::UI::RectTransform* plate : {record.name, record.level, record.ready}) {
        if (!Shown(plate)) continue;
        ++shown;
        EXPECT_TRUE(Meets(Pixels(*plate), footprint)) << plate->GetGameObject().Name();
      }
      if (!Shown(record.name)) continue;
      const Vector2 middle = Pixels(*record.name).Center();
      EXPECT_TRUE(Inside(middle, footprint)) << record.view->TechnicalId();
      const ColonyScene::GroundPilotBuilding* under = controller->PickAt(middle);
      EXPECT_TRUE(!under || under == record.view.Get())
          << record.view->TechnicalId() << "'s name stands on " << under->TechnicalId();
    }
    EXPECT_GE(shown, 3);
  }
  EXPECT_TRUE(Shown(Of(lane).ready));
  EXPECT_TRUE(Shown(Of("IonexExtractor").name));
}

// A new colony in English: a tap on the plate of every building that stands (the Command Centre
// and the service sites) selects that building, and the sheet that opens is its own.
TEST_F(ColonyPlatesScenarioTest, ATapOnEachStandingBuildingsPlateOpensThatBuildingsSheet) {
  Engine::Settings::Shared().SetInt("quarn.ui.english", 1);
  LoadColony();
  auto* hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
  ASSERT_NE(hud, nullptr);
  Testing::UiDriver ui{frames};
  std::vector<std::string> tapped;
  for (const Plates& record : levels->Plates()) {
    const auto* picture = record.view->GetComponent<ColonyScene::ColonyIllustratedBuilding187>();
    if (!picture || !picture->IsIllustrationVisible()) continue;
    const std::string id = record.view->TechnicalId();
    SCOPED_TRACE(id);
    FocusOn(id);
    touch.Frames(2);
    ASSERT_TRUE(Shown(record.name));
    ASSERT_FALSE(hud->HasOverlay());
    const Vector2 at = ui.ScreenRect(record.name->GetGameObject()).Center();
    ui.FingerDown(0, at);
    ui.FingerUp(0, at);
    touch.Frames(2);
    ASSERT_NE(controller->SelectedId(), nullptr);
    EXPECT_EQ(*controller->SelectedId(), id);
    // The arena opens its own window beside the HUD; the hall has no screen of its own yet and
    // opens nothing.
    auto* arena = Engine::FindFirstObjectByType<UI::ArenaPanel>();
    const bool arenaShown = arena && arena->Shown();
    EXPECT_EQ(arenaShown, id == "Arena");
    if (arenaShown) arena->CloseWindow();
    const std::string title = Testing::SheetPage(hud->Sheets()).Title();
    const std::string& name = record.title->GetText();
    if (id == "CommandCenter") {
      EXPECT_EQ(title, name + " · Lv1");
    } else if (hud->HasOverlay()) {
      EXPECT_EQ(title, name);
    }
    tapped.push_back(id);
    hud->Sheets().CloseSheet();
    touch.Frame();
  }
  EXPECT_EQ(tapped, (std::vector<std::string>{"Arena", "CaptainHall", "CommandCenter", "LogisticsCenter", "Shelter",
                                              "Warehouse"}));
}

}  // namespace
}  // namespace QuarnHalvane::App
