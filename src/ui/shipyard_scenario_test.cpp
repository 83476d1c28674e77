#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/unit_production_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/screens/shipyard/shipyard_screens.h"

namespace QuarnHalvane::UI {
namespace {

constexpr const char* Raider = "Unit_Raider";

// The whole HUD over a real session of the shipped data on the fake clock, with a built Space
// Shipyard and the power it draws.
class ShipyardScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ShipyardScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}

  void Begin(bool english) {
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
  }
  Economy::BuildingInstance& Build(const char* id, int32_t level) {
    Economy::BuildingManager& buildings = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
    return buildings.Create(kind, *buildings.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
  }
  const Core::ResourceDefinition* Resource(const char* id) { return session->Database()->GetResource(id); }
  // Exactly what `count` ships of the tier cost, on an empty stock.
  void StockFor(const char* unit, int32_t tier, int32_t count) {
    Economy::ResourceInventory& inventory = *session->Inventory();
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      ASSERT_TRUE(inventory.TrySpend(std::vector<Core::ResourceAmount>{{Resource(id), inventory.Get(Resource(id))}}));
    for (const Core::ResourceAmount& cost : session->UnitProduction()->ProductionCost(unit, tier, count))
      inventory.ForceAdd(cost.resource, cost.amount);
  }
  const Economy::ProductionLane& Lane(const char* unit) {
    return *session->UnitProduction()->LaneFor(unit, Core::ProductionLaneKind::Production);
  }
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }
  bool Click(const std::string& name) {
    Engine::GameObject* object = ui.FindByName(name);
    return object && ui.IsInteractable(*object) && ui.Click(*object);
  }
  std::string TextOf(const std::string& name) {
    Engine::GameObject* object = ui.FindByName(name);
    if (!object) return "<none>";
    const std::vector<std::string> texts = ui.TextsOf(*object);
    return texts.empty() ? "<no text>" : texts.back();
  }
  void Picture(const std::string& name) {
    runtime.StepFrames(3, 0.3);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok) << name;
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

// The player taps the built shipyard, orders raiders at the count the stock pays, waits for
// them on the fake clock, collects them from the class card, and finds them after a reload.
TEST_F(ShipyardScenarioTest, RaidersOrderedAtTheAffordableCountAreCollectedFromTheCardAndKeptAcrossAReload) {
  Begin(false);
  Build("SpaceShipyard", 3);
  Build("FusionReactor", 3);
  const int32_t capacity = session->UnitProduction()->ProductionCapacity(Raider);
  ASSERT_GT(capacity, 5);
  StockFor(Raider, 1, 5);
  hud->Context().Hooks().OpenBuildingType("SpaceShipyard");
  runtime.Step(0.02);
  ASSERT_EQ(Title(), "Uzay Tersanesi");
  ASSERT_TRUE(Click("ShipClass:Unit_Raider"));
  ASSERT_EQ(Title(), hud->Units().UnitTitle(Raider));
  EXPECT_EQ(TextOf("ShipAffordable"), "ADET SEÇ · 5");
  ASSERT_TRUE(Click("ShipAffordable"));
  EXPECT_EQ(TextOf("ShipQuantity"), hud->Units().UnitLabel(Raider, 1) + " ×5");
  ASSERT_TRUE(Click("ShipStart"));
  ASSERT_TRUE(Lane(Raider).IsActive());
  EXPECT_EQ(Lane(Raider).Quantity(), 5);
  ASSERT_NE(ui.FindByName("ShipProductionStatus"), nullptr);
  EXPECT_EQ(session->Inventory()->Get(Resource("Metal")), 0) << "paid exactly once";

  // The reactor burns its fuel while the batch runs.
  for (const char* fuel : {"Water", "EnergyCrystal", "Ionex", "Metal"})
    session->Inventory()->ForceAdd(Resource(fuel), 50'000);
  // The session ticks on the fake clock until the batch is done.
  Advance(Lane(Raider).RemainingSeconds(session->Clock()->Now()) + 2);
  runtime.StepFrames(5, 0.3);
  ASSERT_TRUE(Lane(Raider).AwaitsCollection()) << "energy stalled: " << Lane(Raider).EnergyStalled();
  EXPECT_EQ(TextOf("ShipRemaining"), "Üretim tamamlandı");
  hud->Sheets().BackSheet();
  runtime.Step(0.02);
  ASSERT_EQ(Title(), "Uzay Tersanesi");
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(TextOf("ShipClass:Unit_Raider"), "TESLİM AL · ×5");
  const int32_t before = session->UnitProduction()->ReadyOf(Raider, 1);
  ASSERT_TRUE(Click("ShipClass:Unit_Raider"));
  runtime.StepFrames(2, 0.05);
  EXPECT_EQ(session->UnitProduction()->ReadyOf(Raider, 1), before + 5);
  EXPECT_TRUE(Lane(Raider).IsEmpty());
  EXPECT_EQ(Title(), "Uzay Tersanesi");
  // A second tap on the card opens the page: the batch is collected once.
  ASSERT_TRUE(Click("ShipClass:Unit_Raider"));
  EXPECT_EQ(session->UnitProduction()->ReadyOf(Raider, 1), before + 5);

  End(runtime);
  Engine::Object::Destroy(&session->GetGameObject());
  runtime.Step(0.05);
  Begin(false);
  EXPECT_EQ(session->UnitProduction()->ReadyOf(Raider, 1), before + 5);
  EXPECT_TRUE(Lane(Raider).IsEmpty());
  End(runtime);
}

// The lanes sheet's production tab of the Space Shipyard is the shipyard's own sheet, whose
// repair button leads back to the lanes sheet on its repair tab.
TEST_F(ShipyardScenarioTest, TheLanesSheetHandsTheProductionTabToTheShipyard) {
  Begin(true);
  Economy::BuildingInstance& yard = Build("SpaceShipyard", 2);
  hud->Context().HooksOf<BuildingRouteHooks>().OpenUnitOperations(&yard, 0);
  runtime.Step(0.02);
  EXPECT_EQ(Title(), "Space Shipyard");
  ASSERT_NE(ui.FindByName("ShipClass:Unit_Raider"), nullptr);
  hud->Feature<ShipyardScreens>().OpenShipyard(&yard);
  runtime.Step(0.02);
  Engine::GameObject* repair = ui.FindByName("ShipyardRepair");
  ASSERT_NE(repair, nullptr);
  // Below the cards it lies under the pinned upgrade dock until scrolled to: pressed as it is.
  ASSERT_TRUE(repair->GetComponent<Engine::UI::Button>()->Press());
  runtime.Step(0.02);
  EXPECT_EQ(Title(), "Space Shipyard");
  EXPECT_NE(ui.FindByName("ActionDock:SpaceShipyard:Guardian:Repair"), nullptr) << "the repair tab of the lanes";
  End(runtime);
}

// Back leads where the player came from: the fleets hub opened from the shipyard returns to the
// shipyard, found again by its id, and the shipyard then to the colony.
TEST_F(ShipyardScenarioTest, TheFleetsHubOpenedFromTheShipyardGoesBackToIt) {
  Begin(true);
  Build("SpaceShipyard", 2);
  hud->Context().Hooks().OpenBuildingType("SpaceShipyard");
  runtime.Step(0.02);
  ASSERT_EQ(Title(), "Space Shipyard");
  Engine::GameObject* fleets = ui.FindByName("ShipyardFleets");
  ASSERT_NE(fleets, nullptr);
  // Below the cards it lies under the pinned upgrade dock until scrolled to: pressed as it is.
  ASSERT_TRUE(fleets->GetComponent<Engine::UI::Button>()->Press());
  runtime.Step(0.02);
  ASSERT_EQ(Title(), "Fleets");
  hud->Sheets().BackSheet();
  runtime.Step(0.02);
  EXPECT_EQ(Title(), "Space Shipyard");
  EXPECT_NE(ui.FindByName("ShipClass:Unit_Raider"), nullptr);
  hud->Sheets().BackSheet();
  EXPECT_EQ(Title(), "<no sheet>");
  End(runtime);
}

TEST_F(ShipyardScenarioTest, TheShipyardScreensDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string language = english ? "_en" : "_tr";
    SCOPED_TRACE(language);
    Begin(english);
    Economy::BuildingInstance& yard = Build("SpaceShipyard", 4);
    Build("FusionReactor", 3);
    StockFor(Raider, 1, 7);
    // The raider runs, the guardian waits to be collected, the warship is idle.
    Core::UnitProductionSaveData saved;
    const int64_t now = session->Clock()->Now();
    for (const char* unit : {"Unit_Raider", "Unit_Guardian"}) {
      Core::ProductionLaneSaveData row;
      row.LaneId = Lane(unit).LaneId();
      row.UnitId = unit;
      row.Tier = 2;
      row.Quantity = 12;
      row.JobId = std::string("job-") + unit;
      row.StartedAt = now - 1200;
      row.CompletesAt = std::string(unit) == Raider ? now + 2400 : now - 5;
      row.ScheduledSeconds = 3600;
      row.State = std::string(unit) == Raider ? Core::ProductionLaneState::Active : Core::ProductionLaneState::Collect;
      saved.Lanes.push_back(row);
    }
    session->UnitProduction()->LoadFrom(session->Fleet(), &saved);
    for (const char* fuel : {"Water", "EnergyCrystal"}) session->Inventory()->ForceAdd(Resource(fuel), 50'000);
    ShipyardScreens& screens = hud->Feature<ShipyardScreens>();
    screens.OpenShipyard(&yard);
    runtime.Step(0.02);
    // The opening coach minimised, so that the sheet shows whole.
    if (Click("TutorialLater")) screens.OpenShipyard(&yard);
    Picture("shipyard" + language);
    screens.OpenWarship(&yard, "Unit_Warship");
    Picture("warship" + language);
    screens.OpenWarship(&yard, Raider);
    Picture("ship_job" + language);
    End(runtime);
    Engine::Object::Destroy(&session->GetGameObject());
    runtime.Step(0.05);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
