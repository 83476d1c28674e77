/*
 * Runs the bridge against a real session made from the shipped data, with scene buildings put
 * together by hand and time moved on frame by frame. A test first stocks models, places records
 * and lays out views, then calls Start(), because the bridge collects its views in its first
 * frame. Results are read from the active state of child objects, from the calls recorded by the
 * fake native model and HUD, and from the bridge's own refresh counter. Most waits rest on one
 * frame being a quarter of a second, so four frames make one energy period.
 */
#include "colony_scene/colony_presentation_bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colony_scene/building_power_presentation_193.h"
#include "colony_scene/colony_models.h"
#include "colony_scene/colony_native_presentation.h"
#include "colony_scene/colony_scene_test_support.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/colony_service_site.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/scene3d/box_collider.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::ColonyScene {
namespace {

using Engine::GameObject;

// A native model as the bridge drives it, recording what it was told.
class FakeNative final : public Engine::Component, public IColonyNativePresentation {
 public:
  void RefreshState() override { ++refreshes; }
  // Every call is kept, so tests can count the energy passes as well as read the latest state.
  void ApplyPresentationState(bool present, float level) override { applied.push_back({present, level}); }
  void StopTapAnimation() override { ++stops; }
  struct State {
    bool present;
    float level;
  };
  int refreshes = 0;
  int stops = 0;
  std::vector<State> applied;
};

// Ruin and construction models by path: only the stocked ones exist.
class ModelShelf {
 public:
  ModelShelf() {
    // The source is shared by all of ColonyModels and captures this shelf, so the destructor has
    // to reset it before the shelf is gone.
    ColonyModels::SetSource([this](std::string_view path) -> std::shared_ptr<const ColonyModel> {
      // Counted before the lookup, so misses count too and a zero proves that a model was never
      // asked for.
      ++asked[std::string(path)];
      return stocked.count(std::string(path)) ? std::make_shared<ColonyModel>() : nullptr;
    });
  }
  ~ModelShelf() { ColonyModels::ResetSource(); }
  void Stock(const std::string& path) { stocked[path] = true; }
  int Asked(const std::string& path) const {
    const auto found = asked.find(path);
    return found == asked.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, bool> stocked;
  std::map<std::string, int> asked;
};

// A new colony's session (its Command Centre built), a few scene buildings laid out by the
// test, the ground view's controller with the bridge, and the HUD as a fake.
class ColonyPresentationBridgeTest : public ::testing::Test {
 protected:
  ColonyPresentationBridgeTest() {
    Engine::Log::SetEchoToStderr(false);
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    // The HUD is only placed in the scene and not handed to the bridge, so the tests also cover
    // the bridge's own search for it.
    hud = GameObject::Create("Hud")->AddComponent<FakeOverlay>();
  }

  // A scene building: its collider, foundation, outline and a model part.
  GroundPilotBuilding* View(const std::string& id, bool serviceSite = false) {
    GameObject* object = GameObject::Create(id);
    auto* view = object->AddComponent<GroundPilotBuilding>();
    view->Configure(id, id, 8, nullptr);
    if (serviceSite) object->AddComponent<Core::ColonyServiceSite>();
    object->AddComponent<Engine::BoxCollider>();
    GameObject::Create("Unbuilt foundation", object);
    GameObject::Create("Selection outline", object);
    // A name the bridge has no special rule for, so this child follows the default: shown only
    // when the type is built.
    GameObject::Create("Model", object);
    return view;
  }
  // The bridge on the controller's object, after the scene buildings; it first runs in the
  // next frame.
  void Start() {
    GameObject* root = GameObject::Create("Ground view");
    // Added before the bridge, whose Awake looks for the controller on its own object and
    // subscribes to its taps there.
    controller = root->AddComponent<GroundPilotController>();
    bridge = root->AddComponent<ColonyPresentationBridge>();
    bridge->GetHooks().CloseBuildingPanel = [this] { ++panelCloses; };
    // Both hooks must be in place before the first frame, since the bridge asks for the level
    // plates in its Start.
    bridge->GetHooks().EnsureLevelPlates = [this](GameObject& object) { platesOn.push_back(&object); };
    Frame();
  }
  // A quarter of a second, so four steps make one period of the energy timer.
  void Frame() { driver.Step(0.25); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  // Adds a record straight to the manager, without cost or waiting. The id must be known to the
  // database.
  Economy::BuildingInstance& Place(const char* id, int32_t level, Core::ConstructionState state) {
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
    // When the type has no free fixed slot, the cell comes from the number of buildings: with
    // three already there it is {20, 23}, so the next fallback lands elsewhere.
    const std::optional<Core::GridCell> slot = Manager().NextFixedSlot(kind);
    Economy::BuildingInstance& placed =
        Manager().Create(kind, slot.value_or(Core::GridCell{20, 20 + static_cast<int32_t>(Manager().GetAll().size())}),
                         level, Core::ConstructionState::Idle);
    // A job running for another hour.
    const int64_t now = session->Clock()->Now();
    // The countdown began a minute ago and has an hour left, so the job cannot finish during the
    // few seconds a test steps through.
    if (state != Core::ConstructionState::Idle) placed.RestoreState(state, Core::Countdown(now - 60, now + 3'600));
    return placed;
  }
  // False for a missing child as well as a hidden one; tests that need to know a child was never
  // made ask FindChild for null.
  static bool Shown(GroundPilotBuilding* view, const char* child) {
    GameObject* found = view->GetGameObject().FindChild(child);
    return found && found->ActiveSelf();
  }

  // These three members are set up before the constructor's body runs, so the data folder, the
  // frame driver and the model source are ready when the session and the HUD are created.
  Testing::ScopedDataFolder data;
  Testing::FrameDriver driver;
  ModelShelf shelf;
  QuarnHalvane::Session::GameSession* session = nullptr;
  FakeOverlay* hud = nullptr;
  GroundPilotController* controller = nullptr;
  ColonyPresentationBridge* bridge = nullptr;
  int panelCloses = 0;
  std::vector<GameObject*> platesOn;
};

// One scene holds all the cases, so a rule that leaked from one type to another would show up as
// well.
TEST_F(ColonyPresentationBridgeTest, EachSceneBuildingShowsWhatItsTypeRecordsSay) {
  struct Case {
    const char* name;
    const char* id;
    bool ruinModel;
    int built;     // finished, idle buildings of the type
    int building;  // buildings of the type under construction
    bool model, ruin, foundation, work;
  };
  // In the first row one finished and one unfinished mine give built = true, so the model shows
  // and the stocked ruin does not, while the unfinished one still brings up the construction work.
  const Case cases[] = {
      {"built and busy at once", "MetalMine", true, 1, 1, true, false, false, true},
      {"built and idle", "CrystalMine", true, 1, 0, true, false, false, false},
      {"not placed, with a ruin", "WaterFacility", true, 0, 0, false, true, false, false},
      {"not placed, without a ruin", "IonexExtractor", false, 0, 0, false, false, true, false},
      {"only under construction", "ResearchCenter", false, 0, 1, false, false, true, true},
      {"a kind the game does not know", "NoSuchKind", false, 0, 0, false, false, true, false},
  };
  std::vector<GroundPilotBuilding*> views;
  for (const Case& c : cases) {
    if (c.ruinModel) shelf.Stock(std::string("ColonyRuins196/") + c.id);
    // Stocked for every row, so where no work shows the reason lies in the records and not in a
    // missing model.
    shelf.Stock(std::string("ColonyConstruction196/") + c.id);
    for (int i = 0; i < c.built; ++i) Place(c.id, 1, Core::ConstructionState::Idle);
    for (int i = 0; i < c.building; ++i) Place(c.id, 0, Core::ConstructionState::UnderConstruction);
    views.push_back(View(c.id));
    // The outline belongs to the selection, which the bridge leaves alone.
    views.back()->GetGameObject().FindChild("Selection outline")->SetActive(false);
  }
  Start();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(views[i], "Model"), c.model);
    EXPECT_EQ(Shown(views[i], "Unbuilt ruins"), c.ruin);
    EXPECT_EQ(Shown(views[i], "Unbuilt foundation"), c.foundation);
    EXPECT_EQ(Shown(views[i], "Construction work196"), c.work);
    // The outline was switched off beforehand; under the default rule the built rows would have
    // switched it on again.
    EXPECT_FALSE(Shown(views[i], "Selection outline"));
  }
}

// A ruin's picture is decoded when its model loads; a built building never shows its ruin.
TEST_F(ColonyPresentationBridgeTest, OnlyBuildingsNotBuiltLoadTheirRuins) {
  // Both ruins are available, so a count of zero for the mine means the bridge did not ask.
  for (const char* id : {"MetalMine", "WaterFacility"}) shelf.Stock(std::string("ColonyRuins196/") + id);
  Place("MetalMine", 1, Core::ConstructionState::Idle);
  GroundPilotBuilding* built = View("MetalMine");
  GroundPilotBuilding* unbuilt = View("WaterFacility");
  Start();
  // A second pass makes sure that later refreshes do not load the ruin of a built type either.
  bridge->RefreshBuildings();
  EXPECT_EQ(shelf.Asked("ColonyRuins196/MetalMine"), 0);
  EXPECT_EQ(built->GetGameObject().FindChild("Unbuilt ruins"), nullptr);
  EXPECT_TRUE(Shown(built, "Model"));
  EXPECT_GE(shelf.Asked("ColonyRuins196/WaterFacility"), 1);
  EXPECT_TRUE(Shown(unbuilt, "Unbuilt ruins"));
  EXPECT_FALSE(Shown(unbuilt, "Unbuilt foundation"));
}

TEST_F(ColonyPresentationBridgeTest, ServiceSitesAreLeftAsAuthoredAndLitAsBuilt) {
  GroundPilotBuilding* site = View("Warehouse", true);
  // Hidden model, shown ruin and shown foundation: the ordinary rules would change at least one of
  // these, so any interference is noticed.
  site->GetGameObject().FindChild("Model")->SetActive(false);
  GameObject::Create("Unbuilt ruins", &site->GetGameObject());
  shelf.Stock("ColonyRuins196/Warehouse");
  shelf.Stock("ColonyConstruction196/Warehouse");
  auto* native = site->GetGameObject().AddComponent<FakeNative>();
  Start();
  EXPECT_FALSE(Shown(site, "Model"));
  EXPECT_TRUE(Shown(site, "Unbuilt ruins"));
  EXPECT_TRUE(Shown(site, "Unbuilt foundation"));
  EXPECT_EQ(site->GetGameObject().FindChild("Construction work196"), nullptr);
  EXPECT_GE(native->refreshes, 1);
  ASSERT_FALSE(native->applied.empty());
  // The site itself makes it present; the test places no record for it.
  EXPECT_TRUE(native->applied.back().present);
}

TEST_F(ColonyPresentationBridgeTest, TwoKindsNeverShowEvenWhenTheColonyHasThem) {
  GroundPilotBuilding* refinery = View("IonexRefinery");
  GroundPilotBuilding* fleet = View("FleetCommand");
  GroundPilotBuilding* other = View("CommandCenter");
  Start();
  EXPECT_FALSE(refinery->GetGameObject().ActiveSelf());
  EXPECT_FALSE(fleet->GetGameObject().ActiveSelf());
  // The control case: the new colony already has this one built, so it stays active and shows its
  // model.
  EXPECT_TRUE(other->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Shown(other, "Model"));
}

TEST_F(ColonyPresentationBridgeTest, TheBoxIsATriggerOnlyWhenABuiltModelHasCollidersOfItsOwn) {
  struct Case {
    const char* name;
    const char* id;
    bool built;
    bool modelCollider;
    bool colliderOnFoundation;
    bool trigger;
  };
  // The third row has colliders only on a hidden model, and the fourth has one on a foundation
  // that does show. The last therefore proves that active colliders alone are not enough and the
  // type must be built too.
  const Case cases[] = {
      {"built, model with colliders", "MetalMine", true, true, false, true},
      {"built, model without colliders", "CrystalMine", true, false, false, false},
      {"unbuilt, model with colliders", "WaterFacility", false, true, false, false},
      {"unbuilt, a collider on the shown foundation", "IonexExtractor", false, false, true, false},
  };
  std::vector<Engine::BoxCollider*> boxes;
  for (const Case& c : cases) {
    if (c.built) Place(c.id, 1, Core::ConstructionState::Idle);
    GroundPilotBuilding* view = View(c.id);
    Engine::BoxCollider* box = view->GetComponent<Engine::BoxCollider>();
    // Each box starts with the opposite of the expected value, so a bridge that left the flag
    // alone would fail every row.
    box->SetTrigger(!c.trigger);
    if (c.modelCollider) view->GetGameObject().FindChild("Model")->AddComponent<Engine::BoxCollider>();
    if (c.colliderOnFoundation)
      view->GetGameObject().FindChild("Unbuilt foundation")->AddComponent<Engine::BoxCollider>();
    boxes.push_back(box);
  }
  Start();
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(boxes[i]->IsTrigger(), cases[i].trigger) << cases[i].name;
}

TEST_F(ColonyPresentationBridgeTest, TenChangesInAFrameAreOneRefreshInTheNext) {
  GroundPilotBuilding* mine = View("MetalMine");
  Start();
  // The level plates join the bridge's object once, when it first runs.
  EXPECT_EQ(platesOn, std::vector<GameObject*>{&bridge->GetGameObject()});
  ASSERT_FALSE(Shown(mine, "Model"));
  // Taken after the first refresh, so only refreshes caused by the changes below are counted.
  const uint64_t before = bridge->RefreshesRun();
  Economy::BuildingInstance& placed = Place("MetalMine", 1, Core::ConstructionState::Idle);
  for (int i = 0; i < 10; ++i) Manager().BuildingChanged().Raise(placed);
  // Raising the event only schedules; neither the counter nor the scene moves until the next
  // frame.
  EXPECT_EQ(bridge->RefreshesRun(), before);
  EXPECT_FALSE(Shown(mine, "Model"));
  Frame();
  EXPECT_EQ(bridge->RefreshesRun(), before + 1);
  EXPECT_TRUE(Shown(mine, "Model"));
  // Two more frames show that nothing was left queued. The energy timer does not disturb the
  // count, as it relights the models without a building refresh.
  Frames(2);
  EXPECT_EQ(bridge->RefreshesRun(), before + 1);
  EXPECT_EQ(platesOn.size(), 1u);
}

TEST_F(ColonyPresentationBridgeTest, ADisabledBridgeDropsItsScheduledRefreshAndStopsTheModels) {
  GroundPilotBuilding* mine = View("MetalMine");
  auto* native = mine->GetGameObject().AddComponent<FakeNative>();
  Start();
  const uint64_t before = bridge->RefreshesRun();
  // Schedules a refresh for the next frame, which disabling the bridge must then make void.
  Manager().BuildingChanged().Raise(Place("MetalMine", 1, Core::ConstructionState::Idle));
  bridge->SetEnabled(false);
  EXPECT_EQ(native->stops, 1);
  const size_t applied = native->applied.size();
  // Two seconds, long enough for two energy ticks had the timer kept running.
  Frames(8);
  EXPECT_EQ(bridge->RefreshesRun(), before);
  EXPECT_EQ(native->applied.size(), applied);
  // Changes while disabled are not seen; on return the lights come back with the timer.
  Manager().BuildingChanged().Raise(*Manager().GetAll().back());
  bridge->SetEnabled(true);
  // One and a quarter seconds, just past the first tick of the restarted timer.
  Frames(5);
  EXPECT_EQ(bridge->RefreshesRun(), before);
  ASSERT_GT(native->applied.size(), applied);
  // The energy pass reads the records directly, so the mine counts as present although no building
  // refresh has run since it was placed.
  EXPECT_TRUE(native->applied.back().present);
}

TEST_F(ColonyPresentationBridgeTest, TheModelsAreLitOnceASecondFromTheirTypesState) {
  GroundPilotBuilding* centre = View("CommandCenter");
  GroundPilotBuilding* lab = View("ResearchCenter");
  auto* built = centre->GetGameObject().AddComponent<FakeNative>();
  auto* unbuilt = lab->GetGameObject().AddComponent<FakeNative>();
  Start();
  // The first refresh lights them at once, then the timer once a second (four frames).
  ASSERT_FALSE(built->applied.empty());
  EXPECT_TRUE(built->applied.back().present);
  ASSERT_FALSE(unbuilt->applied.empty());
  EXPECT_FALSE(unbuilt->applied.back().present);
  Frames(4);
  // Taken after a full second, so the lighting done at the start is not part of the count.
  const size_t settled = built->applied.size();
  Frames(8);
  // Eight frames are two seconds and so two ticks, wherever in the period the count began.
  EXPECT_EQ(built->applied.size(), settled + 2);
  EXPECT_FALSE(unbuilt->applied.back().present);
  // The three levels are exact as floats, so comparing them with == is sound.
  for (const FakeNative::State& state : built->applied)
    EXPECT_TRUE(state.level == 0 || state.level == 0.5f || state.level == 1) << state.level;
}

TEST_F(ColonyPresentationBridgeTest, ATapOpensTheTypesSheetOneFrameLaterUnlessTheHudIsBusy) {
  struct Case {
    const char* name;
    bool overlay;
    bool miniGame;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"free", false, false, {"MetalMine"}},
      {"a sheet is open", true, false, {}},
      {"a mini-game runs", false, true, {}},
  };
  View("MetalMine");
  Start();
  for (const Case& c : cases) {
    hud->opened.clear();
    hud->overlay = c.overlay;
    hud->miniGame = c.miniGame;
    controller->BuildingSelected.Raise(std::string("MetalMine"));
    // The sheet must not open inside the tap itself, only after the routine has waited a frame.
    EXPECT_TRUE(hud->opened.empty()) << c.name;
    Frame();
    EXPECT_EQ(hud->opened, c.opened) << c.name;
    // Further frames show that the sheet opens no second time and that a refused tap stays
    // refused.
    Frames(2);
    EXPECT_EQ(hud->opened, c.opened) << c.name;
  }
  // Tapping a building does not touch the older panel; only an empty selection closes it.
  EXPECT_EQ(panelCloses, 0);
}

TEST_F(ColonyPresentationBridgeTest, ATapOnNothingClosesTheOlderPanelAndLeavesTheHudAlone) {
  Start();
  controller->BuildingSelected.Raise(std::nullopt);
  Frames(2);
  // Exactly one call for one empty selection, made through the hook and not through the HUD.
  EXPECT_EQ(panelCloses, 1);
  EXPECT_TRUE(hud->opened.empty());
}

TEST_F(ColonyPresentationBridgeTest, ASheetThatThrowsIsLoggedAndTheFrameGoesOn) {
  View("MetalMine");
  Start();
  // Capturing starts after the first frame, so only messages from the tap onwards are counted.
  Engine::LogCapture log;
  hud->throws = true;
  controller->BuildingSelected.Raise(std::string("MetalMine"));
  Frame();
  // The call did reach the HUD and failed there; the guard turned the exception into a single
  // error in the log.
  EXPECT_EQ(hud->opened, std::vector<std::string>{"MetalMine"});
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "sheet failed"), 1);
}

TEST_F(ColonyPresentationBridgeTest, ATapWithoutAHudOrAfterTheBridgeIsGoneOpensNothing) {
  View("MetalMine");
  Start();
  Engine::LogCapture log;
  Engine::Object::Destroy(&hud->GetGameObject());
  // Lets the destruction take effect, so the bridge's search at the next tap finds no HUD.
  Frame();
  controller->BuildingSelected.Raise(std::string("MetalMine"));
  Frames(2);
  // Gone: neither the controller's taps nor the manager's changes reach it.
  Engine::Object::Destroy(bridge);
  Frame();
  controller->BuildingSelected.Raise(std::nullopt);
  Manager().BuildingChanged().Raise(*Manager().GetAll().front());
  Frames(2);
  EXPECT_EQ(panelCloses, 0);
  // No errors means the bridge left early by its own checks, not that a guard caught a failure.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(ColonyPresentationBridgeTest, AReactorIsLitByItsFuelNotByItsDraw) {
  Economy::BuildingInstance& reactor = Place("FusionReactor", 1, Core::ConstructionState::Idle);
  Economy::ResourceInventory& inventory = *session->Inventory();
  ASSERT_NE(reactor.CurrentLevelData(), nullptr);
  const std::vector<Core::ResourceAmount>& fuel = reactor.CurrentLevelData()->energyFuelPerHour;
  // With no fuel listed both loops below would do nothing, and the two levels would prove nothing
  // about fuel.
  ASSERT_FALSE(fuel.empty());
  // Asks for the level directly, without the bridge, and distributes anew on each call because the
  // stock changes in between. The list of jobs is empty.
  const auto light = [&] {
    const std::vector<const Economy::BuildingInstance*> reactors{&reactor};
    const Economy::EnergyDistributionResult distribution = session->EnergyGrid()->Distribute();
    return BuildingPowerPresentation193::Resolve(session->EnergyGrid(), &distribution, &reactors, {}, false);
  };
  // Spends all that is held of each fuel, so the reactor is left with none and its level must be
  // 0.
  for (const Core::ResourceAmount& amount : fuel) {
    const std::vector<Core::ResourceAmount> all{{amount.resource, inventory.Get(amount.resource)}};
    ASSERT_TRUE(inventory.TrySpend(all));
  }
  EXPECT_EQ(light(), 0);
  for (const Core::ResourceAmount& amount : fuel) inventory.Add(amount.resource, 10'000);
  EXPECT_EQ(light(), 1);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
