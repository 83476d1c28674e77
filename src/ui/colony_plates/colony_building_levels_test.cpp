#include "ui/colony_plates/colony_building_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_scene_layout.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/unit_production_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/settings/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Plates = ColonyBuildingLevels::BuildingPlates;

TEST(ColonyBuildingLevelsRules, CountdownsReadHoursMinutesAndSecondsAndConfirmOnceRunOut) {
  struct Case {
    int64_t remaining;
    bool english;
    const char* text;
  };
  const Case cases[] = {
      {3725, false, "01:02:05"},   {90000, true, "25:00:00"}, {59, false, "00:00:59"},
      {0, false, "Doğrulanıyor…"}, {0, true, "Confirming…"},  {-12, true, "Confirming…"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColonyBuildingLevels::CountdownText(c.remaining, c.english), c.text) << c.remaining;
}

TEST(ColonyBuildingLevelsRules, BadgesBarsAndPlateSizes) {
  EXPECT_EQ(ColonyBuildingLevels::LevelText(3, false), "3");
  EXPECT_EQ(ColonyBuildingLevels::LevelText(0, false), "");
  EXPECT_EQ(ColonyBuildingLevels::LevelText(4, true), "") << "a service site has no level to show";
  struct Fill {
    float progress, fill;
  };
  for (const Fill& c : {Fill{1, 0.99f}, Fill{0.5f, 0.5f}, Fill{-1, 0}, Fill{NAN, 0}})
    EXPECT_FLOAT_EQ(ColonyBuildingLevels::FillOf(c.progress), c.fill) << c.progress;
  struct Size {
    float title;
    bool busy;
    Vector2 size;
  };
  for (const Size& c : {Size{50, true, {112, 42}}, Size{130.2f, true, {147, 42}}, Size{50.5f, false, {67, 22}}})
    EXPECT_EQ(ColonyBuildingLevels::NamePlateSize(c.title, c.busy), c.size) << c.title;
}

TEST(ColonyBuildingLevelsRules, PlatesNeedThreeUnitsBetweenThem) {
  const std::vector<Engine::Rect> taken{{0, 0, 10, 10}};
  struct Case {
    Engine::Rect rect;
    bool free;
  };
  const Case cases[] = {
      {{13, 0, 10, 10}, true},                                  // exactly 3 to the right
      {{12.9f, 0, 10, 10}, false},  {{0, -13, 10, 10}, true},   // exactly 3 below
      {{0, -12.5f, 10, 10}, false}, {{-13, 13, 10, 10}, true},  // diagonally off
  };
  for (const Case& c : cases) EXPECT_EQ(ColonyBuildingLevels::IsFree(c.rect, taken), c.free) << c.rect.x << c.rect.y;
  EXPECT_TRUE(ColonyBuildingLevels::IsFree({0, 0, 10, 10}, {}));
}

// A new colony's session, a ground view of a few plots made by the test and the plates over them;
// every frame is a quarter second, so every frame refreshes the plates' content.
class ColonyBuildingLevelsTest : public ::testing::Test {
 protected:
  ColonyBuildingLevelsTest() {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  }

  void Build(const std::vector<std::string>& ids, const std::vector<std::string>& serviceSites = {}) {
    ColonyScene::ColonySceneLayout layout;
    for (const std::vector<std::string>* list : {&ids, &serviceSites})
      for (const std::string& id : *list) {
        ColonyScene::ColonySceneLayout::Building entry;
        entry.technicalId = id;
        entry.displayName = id + " · " + id;
        entry.serviceSite = list == &serviceSites;
        entry.footprint = {6, 6};
        entry.collider.size = {1, 1, 1};
        layout.buildings.push_back(entry);
      }
    controller = ColonyScene::ColonyGroundView::Build(layout);
    controller->FocusOn({0, 0, 0});
    levels = controller->GetGameObject().AddComponent<ColonyBuildingLevels>();
    Frame();
  }
  // Moves a plot to the ground under a screen point.
  void StandAt(const std::string& id, Vector2 screen) {
    const Engine::Ray ray = controller->View()->ScreenPointToRay(screen);
    const float along = *Engine::RaycastPlane(ray, {0, 1, 0}, {0, 0, 0});
    const Plates* record = levels->PlatesOf(id);
    ASSERT_NE(record, nullptr) << id;
    Engine::SceneTransform::Ensure(record->view->GetGameObject()).SetPosition(ray.At(along));
  }
  Economy::BuildingInstance& Place(const std::string& id, int32_t level) {
    Economy::BuildingManager& manager = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
    const int32_t row = 2 + static_cast<int32_t>(manager.GetAll().size());
    return manager.Create(kind, manager.NextFixedSlot(kind).value_or(Core::GridCell{row, 20}), level,
                          Core::ConstructionState::Idle);
  }
  void Busy(Economy::BuildingInstance& building, int64_t remaining) {
    const int64_t now = session->Clock()->Now();
    building.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 100, now + remaining));
  }
  // The first lane's units wait to be collected; returns its building's type.
  std::string ReadyLane() {
    Core::UnitProductionSaveData saved;
    Core::ProductionLaneSaveData row;
    row.LaneId = session->UnitProduction()->Lanes()[0].LaneId();
    row.UnitId = "Unit_Raider";
    row.Quantity = 5;
    row.JobId = "job-ready";
    row.StartedAt = session->Clock()->Now() - 100;
    row.CompletesAt = session->Clock()->Now() - 1;
    row.ScheduledSeconds = 99;
    row.State = Core::ProductionLaneState::Collect;
    saved.Lanes.push_back(row);
    session->UnitProduction()->LoadFrom(session->Fleet(), &saved);
    return session->UnitProduction()->Lanes()[0].BuildingId();
  }
  void Frame() { driver.Step(0.25); }
  const Plates& Of(const std::string& id) { return *levels->PlatesOf(id); }
  static bool Shown(const Engine::UI::RectTransform* plate) { return plate && plate->GetGameObject().ActiveSelf(); }

  Testing::ScopedDataFolder data;
  Testing::FrameDriver driver;
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyScene::GroundPilotController* controller = nullptr;
  ColonyBuildingLevels* levels = nullptr;
};

TEST_F(ColonyBuildingLevelsTest, TheCanvasSitsUnderTheHudAndEveryPlateIsBuiltOnceHidden) {
  Build({"MetalMine", "CrystalMine"});
  StandAt("CrystalMine", {100, 420});
  StandAt("MetalMine", {280, 420});
  Frame();
  Engine::UI::Canvas* canvas = levels->PlateCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetGameObject().Name(), "BuildingLevelPlates");
  EXPECT_EQ(canvas->SortingOrder(), 10);
  auto* scaler = canvas->GetGameObject().GetComponent<Engine::UI::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->ReferenceResolution(), Vector2(390, 844));
  EXPECT_EQ(scaler->MatchWidthOrHeight(), 0.5f);
  ASSERT_EQ(levels->Plates().size(), 2u);
  EXPECT_EQ(levels->Plates()[0].view->TechnicalId(), "CrystalMine") << "records are sorted by id";
  for (const char* name : {"Level:MetalMine", "BuildingName:MetalMine", "ReadyProduction:MetalMine"})
    EXPECT_NE(canvas->GetGameObject().Find(name), nullptr) << name;
  // Nothing is built: no badge, but the names show.
  EXPECT_FALSE(Shown(Of("MetalMine").level));
  EXPECT_TRUE(Shown(Of("MetalMine").name));
  EXPECT_FALSE(Shown(Of("MetalMine").ready));
}

TEST_F(ColonyBuildingLevelsTest, TheBadgeShowsTheLowestBuiltLevelAndNeverOnAServiceSite) {
  Place("MetalMine", 5);
  Place("MetalMine", 3);
  Build({"MetalMine", "NoSuchKind · really"}, {"Warehouse"});
  EXPECT_EQ(Of("MetalMine").number->GetText(), "3");
  EXPECT_TRUE(Shown(Of("MetalMine").level));
  EXPECT_EQ(Of("Warehouse").number->GetText(), "");
  EXPECT_FALSE(Shown(Of("Warehouse").level));
  // A kind the game does not know is named by the first part of its display name.
  EXPECT_EQ(Of("NoSuchKind · really").title->GetText(), "NoSuchKind");
  EXPECT_FALSE(Shown(Of("NoSuchKind · really").level));
}

TEST_F(ColonyBuildingLevelsTest, ABusyTypeShowsItsBarAndCountdownOnAWiderTallerPlate) {
  Economy::BuildingInstance& mine = Place("MetalMine", 1);
  Build({"MetalMine"});
  EXPECT_EQ(Of("MetalMine").name->SizeDelta().y, 22);
  EXPECT_FALSE(Of("MetalMine").progress->GetGameObject().ActiveSelf());
  Busy(mine, 3725);
  Frame();
  const Plates& plates = Of("MetalMine");
  EXPECT_TRUE(plates.constructionBusy);
  EXPECT_TRUE(plates.progress->GetGameObject().ActiveSelf());
  EXPECT_EQ(plates.remaining->GetText(), "01:02:05");
  EXPECT_NEAR(plates.fill->AnchorMax().x, 100.0f / 3825, 1e-4f);
  EXPECT_GE(plates.name->SizeDelta().x, 112);
  EXPECT_EQ(plates.name->SizeDelta().y, 42);
  Engine::Settings::Shared().SetInt("quarn.ui.english", 1);
  Busy(mine, 0);
  Frame();
  EXPECT_EQ(plates.remaining->GetText(), "Confirming…");
  Engine::Settings::Shared().SetInt("quarn.ui.english", 0);
}

TEST_F(ColonyBuildingLevelsTest, CrowdedHeadersGoToTheSelectionThenToTheBusyOnes) {
  Economy::BuildingInstance& metal = Place("MetalMine", 1);
  Economy::BuildingInstance& crystal = Place("CrystalMine", 1);
  Build({"MetalMine", "CrystalMine"});
  StandAt("CrystalMine", {160, 420});
  StandAt("MetalMine", {215, 420});
  struct Case {
    const char* name;
    bool metalBusy, crystalBusy;
    bool selectMetal;
    bool metalShown, crystalShown;
  };
  const Case cases[] = {
      {"both idle: the first by id", false, false, false, false, true},
      {"the later one busy", true, false, false, true, false},
      {"the earlier one busy", false, true, false, false, true},
      {"the selection over a busy one", false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    metal.RestoreState(Core::ConstructionState::Idle, {});
    crystal.RestoreState(Core::ConstructionState::Idle, {});
    if (c.metalBusy) Busy(metal, 600);
    if (c.crystalBusy) Busy(crystal, 600);
    // On the mine's plot, clear of the cutter's plate.
    if (c.selectMetal) controller->SelectAt({222, 420 + 10});
    Frame();
    ASSERT_EQ(controller->SelectedId() != nullptr, c.selectMetal);
    EXPECT_EQ(Shown(Of("MetalMine").name), c.metalShown);
    EXPECT_EQ(Shown(Of("CrystalMine").name), c.crystalShown);
    if (c.selectMetal) controller->SelectAt({5, 150});  // nothing there: the selection clears
  }
}

TEST_F(ColonyBuildingLevelsTest, NothingReachesIntoTheHudsBandsAndAReadyCheckStandsAloneWhenThePairDoesNotFit) {
  const std::string lane = ReadyLane();
  Place(lane, 1);
  Place("MetalMine", 1);
  Build({lane, "MetalMine"});
  // The top band starts at 717.4: a name plate centred on its plot reaches 11 higher, the pair 42.
  struct Case {
    float plotY;
    bool name, check;
  };
  const Case cases[] = {{600, true, true}, {690, false, true}, {710, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plotY);
    StandAt(lane, {130, c.plotY});
    Frame();
    EXPECT_TRUE(Of(lane).productionReady);
    EXPECT_EQ(Shown(Of(lane).name), c.name);
    EXPECT_EQ(Shown(Of(lane).ready), c.check);
  }
  // An idle name plate whose top would pass 85 % of the height is hidden, and one near the foot
  // of the screen too.
  for (const Case& c : {Case{700, true, false}, Case{710, false, false}, Case{120, false, false}}) {
    SCOPED_TRACE(c.plotY);
    StandAt("MetalMine", {260, c.plotY});
    Frame();
    EXPECT_EQ(Shown(Of("MetalMine").name), c.name);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

// A plate's rectangle in screen pixels.
Engine::Rect Pixels(const Engine::UI::RectTransform& plate) {
  const Engine::Rect own = plate.WorldRect();
  const float scale = plate.CanvasScaleFactor();
  return {own.x * scale, own.y * scale, own.width * scale, own.height * scale};
}

// The areas are given in pixels and the plates measure in canvas units: on a screen of two pixels
// a unit, a plate keeps 3 units (6 pixels) from a reserved area as from another plate.
TEST_F(ColonyBuildingLevelsTest, PlatesKeepClearOfTheAreasTheHudReserves) {
  Engine::UI::Canvas::SetScreenSize({780, 1688});
  Place("MetalMine", 1);
  Build({"MetalMine"});
  StandAt("MetalMine", {390, 844});
  Frame();
  const Plates& mine = Of("MetalMine");
  ASSERT_TRUE(Shown(mine.name));
  ASSERT_EQ(mine.name->CanvasScaleFactor(), 2);
  const Engine::Rect plate = Pixels(*mine.name);
  const Engine::Rect badge = Pixels(*mine.level);
  std::vector<Engine::Rect> areas;
  levels->SetReservedAreas(
      [&areas](std::vector<Engine::Rect>& out) { out.insert(out.end(), areas.begin(), areas.end()); });
  // A column left of the plate, reaching as far as the given right edge, over the whole height.
  const auto column = [](float right) { return Engine::Rect::MinMaxRect(right - 100, 0, right, 1688); };
  struct Case {
    const char* what;
    std::vector<Engine::Rect> areas;
    bool name;
  };
  const Case cases[] = {
      {"nothing reserved", {}, true},
      {"the plate inside an area down to its foot",
       {Engine::Rect::MinMaxRect(plate.XMin() - 20, plate.YMin(), plate.XMax() + 20, plate.YMax() + 20)},
       false},
      {"a column over its left part", {column(plate.XMin() + 10)}, false},
      {"a column touching its left edge", {column(plate.XMin())}, false},
      {"a column 2 units off", {column(plate.XMin() - 4)}, false},
      {"a column 3 units off", {column(plate.XMin() - 6)}, true},
      {"a column far off, and one above", {column(40), Engine::Rect(0, plate.YMax() + 6, 780, 50)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    areas = c.areas;
    Frame();
    EXPECT_EQ(Shown(mine.name), c.name);
    EXPECT_TRUE(Shown(mine.level)) << "the badge below stands clear of every area";
    EXPECT_EQ(Pixels(*mine.level), badge);
  }
  // A reader that throws is logged; the frame goes on with nothing reserved.
  Engine::LogCapture log;
  levels->SetReservedAreas([](std::vector<Engine::Rect>& out) {
    out.push_back({0, 0, 780, 1688});
    throw std::runtime_error("no HUD");
  });
  Frame();
  EXPECT_TRUE(Shown(mine.name));
  EXPECT_TRUE(levels->Reserved().empty());
  Engine::UI::Canvas::SetScreenSize({390, 844});
}

// The pair of a ready building's name and check meets an area above it: the check stands alone
// where the name would have.
TEST_F(ColonyBuildingLevelsTest, AReadyCheckStandsAloneWhenTheAreaAboveTakesThePairsRoom) {
  const std::string lane = ReadyLane();
  Place(lane, 1);
  Build({lane});
  StandAt(lane, {195, 420});
  Frame();
  const Plates& plates = Of(lane);
  ASSERT_TRUE(Shown(plates.name));
  ASSERT_TRUE(Shown(plates.ready));
  const Engine::Rect name = Pixels(*plates.name);
  const Engine::Rect check = Pixels(*plates.ready);
  ASSERT_GT(check.YMin(), name.YMax());
  levels->SetReservedAreas([check](std::vector<Engine::Rect>& out) {
    out.push_back(Engine::Rect::MinMaxRect(0, check.YMin() + 4, 390, 844));
  });
  Frame();
  EXPECT_FALSE(Shown(plates.name));
  ASSERT_TRUE(Shown(plates.ready));
  EXPECT_EQ(Pixels(*plates.ready).YMin(), name.YMin()) << "the check hangs where the name did";
}

// Without a session nothing is placed: the plates stay as the last frame left them, wherever
// the building goes.
TEST_F(ColonyBuildingLevelsTest, WithoutASessionThePlatesKeepTheirLastState) {
  Place("MetalMine", 2);
  Build({"MetalMine"});
  StandAt("MetalMine", {195, 420});
  Frame();
  const Plates& mine = Of("MetalMine");
  ASSERT_TRUE(Shown(mine.name));
  ASSERT_TRUE(Shown(mine.level));
  const Vector2 at = mine.name->AnchoredPosition();
  Engine::GameObject::Destroy(&session->GetGameObject());
  session = nullptr;
  Frame();
  StandAt("MetalMine", {195, 200});
  Frame();
  EXPECT_TRUE(Shown(mine.name));
  EXPECT_TRUE(Shown(mine.level));
  EXPECT_EQ(mine.number->GetText(), "2");
  EXPECT_EQ(mine.name->AnchoredPosition(), at);
}

// The ground view's caption names the selection just over the HUD's bottom bar: a plate keeps
// clear of its text, and makes way in the frame the text changes.
TEST_F(ColonyBuildingLevelsTest, PlatesKeepClearOfTheCaptionsText) {
  Build({"MetalMine"}, {"Arena"});
  StandAt("Arena", {195, 600});
  Frame();
  Engine::UI::Text* caption = controller->Caption();
  ASSERT_NE(caption, nullptr);
  const std::string hint = caption->GetText();
  const Vector2 arena{195, 600};
  const Vector2 bareGround{40, 300};
  // The caption's line reaches from 126 to 150 units over the screen's foot; the hint crosses
  // nearly all of it, the arena's name only its middle.
  struct Case {
    const char* what;
    bool arenaSelected;
    Vector2 plot;
    bool shown;
  };
  const Case cases[] = {
      {"the hint over the plate", false, {195, 140}, false},
      {"the hint over the plate's side", false, {320, 140}, false},
      {"the plate just above the hint", false, {195, 168}, true},
      {"a short name over the plate", true, {195, 140}, false},
      {"a short name beside the plate", true, {320, 140}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controller->SelectAt(c.arenaSelected ? arena : bareGround);
    ASSERT_EQ(controller->SelectedId() != nullptr, c.arenaSelected);
    StandAt("MetalMine", c.plot);
    Frame();
    EXPECT_EQ(Shown(Of("MetalMine").name), c.shown);
  }
  // The hint coming back takes the room beside the name at once.
  controller->SelectAt(bareGround);
  ASSERT_EQ(caption->GetText(), hint);
  driver.Step(0.02);
  EXPECT_FALSE(Shown(Of("MetalMine").name));
  // A caption that is not shown takes no room.
  caption->GetGameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(Shown(Of("MetalMine").name));
  EXPECT_FALSE(levels->CaptionArea().has_value());
}

// The plates take no touches, so a drag over them pans the view; a tap on one selects its
// building even where another building stands in front of it.
TEST_F(ColonyBuildingLevelsTest, ATapOnAPlateSelectsItsBuildingOverWhatStandsInFrontOfIt) {
  ColonyScene::ColonySceneLayout layout;
  for (const char* id : {"MetalMine", "CrystalMine"}) {
    ColonyScene::ColonySceneLayout::Building entry;
    entry.technicalId = id;
    entry.displayName = id;
    entry.footprint = {6, 6};
    entry.collider.size = {1, 1, 1};
    layout.buildings.push_back(entry);
  }
  // The mine's tower rises over the whole of the cutter's plot, which stands behind it.
  layout.buildings[0].collider = {{0, 20, 0}, {7, 40, 7}};
  controller = ColonyScene::ColonyGroundView::Build(layout);
  controller->FocusOn({0, 0, 0});
  levels = controller->GetGameObject().AddComponent<ColonyBuildingLevels>();
  Frame();
  StandAt("MetalMine", {195, 300});
  StandAt("CrystalMine", {195, 420});
  Frame();
  const Plates& cutter = Of("CrystalMine");
  ASSERT_TRUE(Shown(cutter.name));
  const Vector2 name = Pixels(*cutter.name).Center();
  ASSERT_EQ(controller->PickAt(name), Of("MetalMine").view.Get()) << "the tower stands over the cutter's name";
  EXPECT_EQ(levels->BuildingAt(name), cutter.view.Get());
  controller->SelectAt(name);
  ASSERT_NE(controller->SelectedId(), nullptr);
  EXPECT_EQ(*controller->SelectedId(), "CrystalMine");
  // Beside the plates the tower takes the tap; off every plate nothing claims it.
  const Vector2 beside{name.x, name.y + 40};
  EXPECT_EQ(levels->BuildingAt(beside), nullptr);
  controller->SelectAt(beside);
  ASSERT_NE(controller->SelectedId(), nullptr);
  EXPECT_EQ(*controller->SelectedId(), "MetalMine");
  // Gone with the plates, the claim no longer answers.
  Engine::Object::Destroy(levels);
  Frame();
  controller->SelectAt(name);
  ASSERT_NE(controller->SelectedId(), nullptr);
  EXPECT_EQ(*controller->SelectedId(), "MetalMine");
}

}  // namespace
}  // namespace QuarnHalvane::UI
