// The level plates over the colony scene as the app composes it, on a fake clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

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
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/settings/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "ui/colony_plates/colony_building_levels.h"

namespace QuarnHalvane::App {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Plates = UI::ColonyBuildingLevels::BuildingPlates;

class ColonyPlatesScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { ColonySceneTouch::PrepareProcess(); }
  void TearDown() override { Engine::Settings::Shared().SetInt("quarn.ui.english", 0); }

  // The colony scene with its session on the fake clock; the player puts the guide's card away.
  void LoadColony() {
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
    touch.PutGuideAway(*controller);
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
  const Plates& Of(const std::string& id) { return *levels->PlatesOf(id); }
  static bool Shown(const Engine::UI::RectTransform* plate) { return plate && plate->GetGameObject().ActiveSelf(); }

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

  // Zoomed out, some header gives way to another; a tap on its building brings it back.
  controller->SetZoom(controller->MaximumCells());
  FocusOn("CommandCenter");
  touch.Frames(2);
  const Engine::Camera& camera = *controller->View();
  const Plates* crowded = nullptr;
  for (const Plates& record : levels->Plates()) {
    if (!record.view->GetGameObject().ActiveInHierarchy() || Shown(record.name) || Shown(record.ready)) continue;
    const Vector3 roof = camera.WorldToScreenPoint(record.roof);
    // In the free band, well clear of its edges and the HUD's side columns.
    if (roof.x > 90 && roof.x < 300 && roof.y > 200 && roof.y < 650) {
      crowded = &record;
      break;
    }
  }
  ASSERT_NE(crowded, nullptr) << "no header gave way at the widest zoom";
  const std::string id = crowded->view->TechnicalId();
  const auto* picture = crowded->view->GetComponent<ColonyScene::ColonyIllustratedBuilding187>();
  touch.Tap(picture && picture->IsIllustrationVisible() ? ColonySceneTouch::OnPicture(*controller, *picture)
                                                        : ColonySceneTouch::OnPlot(*controller, *crowded->view));
  touch.Frames(2);
  ASSERT_NE(controller->SelectedId(), nullptr);
  ASSERT_EQ(*controller->SelectedId(), id);
  EXPECT_TRUE(Shown(Of(id).name) || Shown(Of(id).ready)) << id;
}

TEST_F(ColonyPlatesScenarioTest, PicturesOfThePlatesInBothLanguages) {
  for (auto [english, name] : {std::pair{0, "colony_plates_tr.png"}, {1, "colony_plates_en.png"}}) {
    Engine::Settings::Shared().SetInt("quarn.ui.english", english);
    session = nullptr;
    LoadColony();
    const std::string lane = ReadyLane();
    Place(lane, 1);
    // The Command Centre goes up a level meanwhile.
    Economy::BuildingInstance* commandCentre = nullptr;
    for (Economy::BuildingInstance* building : session->Buildings()->GetAll())
      if (building->Definition().id == "CommandCenter") commandCentre = building;
    ASSERT_NE(commandCentre, nullptr);
    const int64_t now = session->Clock()->Now();
    commandCentre->RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 1200, now + 3725));
    // Between the Command Centre and the building whose units wait.
    const Vector3 centre = Engine::SceneTransform::TransformPoint(&Of("CommandCenter").view->GetGameObject(), {});
    const Vector3 waiting = Engine::SceneTransform::TransformPoint(&Of(lane).view->GetGameObject(), {});
    controller->FocusOn((centre + waiting) * 0.5f);
    touch.Frames(3);
    EXPECT_TRUE(Shown(Of(lane).ready)) << name;
    EXPECT_GT(ColonySceneTouch::SavePicture(name), 20) << name;
    EXPECT_EQ(Of("CommandCenter").remaining->GetText(), "01:02:05");
    EXPECT_TRUE(Shown(Of("CommandCenter").name)) << name;
    EXPECT_EQ(Of("CommandCenter").title->GetText(), english ? "Command Center" : "Komuta Merkezi");
  }
}

}  // namespace
}  // namespace QuarnHalvane::App
