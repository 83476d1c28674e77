/*
 * Runs the building routing inside an offline HUD on shipped building data and checks which screen
 * a building or a building type ends on. Start brings up the HUD and its session, Join may then
 * fill the hooks of the other screens with recorders, and buildings are created straight through
 * the manager. The tests compare three things: the recorded calls, the title of the open sheet and
 * the rows on it. Start has to come first because the helpers reach through hud and session, and
 * each runtime is closed with End. Where a test loops over cases with a runtime of their own, the
 * fixture's calls and returnTo live on between cases and are reset by hand.
 */
#include "ui/screens/building/building_routing.h"
#include "ui/hud/hooks/hud_hooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/grid_cell.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/asset_pictures.h"
#include "ui/screens/building/building_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Economy::BuildingInstance;
using Engine::GameObject;

// Names by which Extras() tells an extra button from the other rows. An extra drawn under a name
// not listed here would be passed over in the comparisons.
constexpr const char* ExtraIds[] = {"BuildingDssa",        "BuildingArsenal", "BuildingEnergy", "BuildingProduction",
                                    "BuildingExploration", "BuildingFleets",  "BuildingDefense"};

// The HUD over the shipped colony (its Command Centre only). Join() fills every screen the
// routing leads to with a recorder; the screens reached by navigation open a sheet of their
// own name, so that their back can be followed.
class BuildingRoutingTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // The HUD gets just the rows of the building screens, so the hooks of the screens they lead to
  // stay empty until Join fills them. The cases that do not join rely on that.
  BuildingRoutingTest() : OfflineHud(BuildingScreens::Rows()) {}

  // Returns void because a fatal gtest assertion leaves its function with a plain return. Turkish
  // is the default language, which is why most expected titles are Turkish.
  void Start(Testing::FrameDriver& runtime, bool english = false) {
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
  }

  // Has to follow Start, since it writes into the hooks of the running HUD. The recorders append
  // to one list, so a test checks the order of the calls as well as their names.
  void Join() {
    HudHooks& hooks = hud->Context().Hooks();
    // The sheet is titled with the recorded name, so one string serves as expected call and
    // expected title. The name is captured as a pointer, which holds because the callers pass
    // string literals.
    const auto sheetOf = [this](const char* name) {
      return [this, name] {
        calls.push_back(name);
        hud->Sheets().OpenSheet(name);
      };
    };
    hooks.OpenShipyard = [this](const BuildingInstance* building) {
      calls.push_back("OpenShipyard " + building->UniqueId());
    };
    hooks.OpenResearch = [this] { calls.push_back("OpenResearch"); };
    // The suffix tells a call for a standing building from one for a type that is not placed,
    // where the building is null.
    hooks.OpenResourceFacility = [this](const Core::BuildingDefinition* definition, const BuildingInstance* building) {
      calls.push_back("OpenResourceFacility " + definition->id + (building ? " placed" : ""));
    };
    hooks.SetSelvinBuilding = [this](const std::string& id) { calls.push_back("SetSelvinBuilding " + id); };
    // Answers true; the Arena test then expects SetSelvinBuilding as the next call and no open
    // sheet.
    hooks.OpenServiceSite = [this](const std::string& id) {
      calls.push_back("OpenServiceSite " + id);
      return true;
    };
    hooks.OpenUnitOperations = [this](const BuildingInstance* building, int32_t tab) {
      calls.push_back("OpenUnitOperations " + building->UniqueId() + " " + std::to_string(tab));
    };
    // This recorder opens no sheet that could be navigated back from, so it keeps the return
    // action for the test to run by hand.
    hooks.ShowArsenal = [this](std::function<void()> back) {
      calls.push_back("ShowArsenal");
      returnTo = std::move(back);
    };
    hooks.OpenExploration = [this](std::function<void()> back) {
      calls.push_back("OpenExploration");
      returnTo = std::move(back);
    };
    hooks.OpenDssa = sheetOf("OpenDssa");
    hooks.OpenEnergy = sheetOf("OpenEnergy");
    hooks.OpenDefense = sheetOf("OpenDefense");
    hooks.OpenFleets = [this] { calls.push_back("OpenFleets"); };
    // The building is ignored: the tests need to know just that the hook ran, as it does for
    // FusionReactor and not for VoidReactor.
    hooks.DrawFusionOverdrive = [this](const BuildingInstance*) { calls.push_back("DrawFusionOverdrive"); };
  }

  // These accessors dereference the running session and HUD without a check, so they can be used
  // only once Start has succeeded.
  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  BuildingRouting& Routing() { return hud->Feature<BuildingRouting>(); }
  const Core::BuildingDefinition* Kind(const char* id) { return session->Database()->GetBuilding(id); }
  // Creates the building directly at the wanted level with the state Idle, so a test reaches level
  // 0 or level 11 without running a construction job.
  BuildingInstance& Place(const Core::BuildingDefinition* kind, int32_t level, Core::GridCell cell) {
    return Manager().Create(kind, cell, level, Core::ConstructionState::Idle);
  }
  // The default cell suits a test that places one building this way per runtime. Tests that place
  // several pass a different cell for each.
  BuildingInstance& Place(const char* id, int32_t level, Core::GridCell cell = {40, 40}) {
    return Place(Kind(id), level, cell);
  }

  // Null when no sheet content is open as well as when the sheet has no such row, so a null alone
  // does not tell which.
  GameObject* Row(const std::string& name) {
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    return rows ? rows->GetGameObject().FindChild(name) : nullptr;
  }
  Engine::UI::Button* RowButton(const std::string& name) {
    GameObject* row = Row(name);
    return row ? row->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // The extra buttons on the open sheet, in their order there.
  std::vector<std::string> Extras() {
    // The outer loop runs over the rows, so the result has the order of the sheet and not that of
    // ExtraIds, and an extra drawn twice is listed twice.
    std::vector<std::string> found;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    if (!rows) return found;
    for (size_t i = 0; i < rows->GetGameObject().ChildCount(); ++i)
      for (const char* id : ExtraIds)
        if (rows->GetGameObject().Child(i)->Name() == id) found.push_back(id);
    return found;
  }

  // Log of the recorders, cleared by a test before the action it wants to look at alone.
  std::vector<std::string> calls;
  // The last return action given to ShowArsenal or OpenExploration. It is bound to the HUD of its
  // case and must not be run after that HUD has ended.
  std::function<void()> returnTo;
};

// Each case runs in a fresh colony. Together they show that level counts too: SpaceShipyard and
// ResearchCenter reach their own screens once built, and at level 0 get the generic sheet even
// when joined, while MetalMine goes to its screen at level 0 as well.
TEST_F(BuildingRoutingTest, ABuildingGetsTheFirstScreenWhoseRuleHolds) {
  struct Case {
    const char* id;
    int32_t level;
    // Whether the screens the routing leads to have joined.
    bool joined;
    // An empty title means that any open sheet will do; "<no sheet>" means that none may be open.
    std::string title;
    std::vector<std::string> extras;
    // What the routing called, with "{id}" for the building's unique id.
    std::vector<std::string> calls;
  };
  // The shipyard and research cases expect SetSelvinBuilding after the screen's own call, while
  // the MetalMine cases expect the screen's call alone.
  const std::vector<Case> cases = {
      {"SpaceShipyard", 3, true, "<no sheet>", {}, {"OpenShipyard {id}", "SetSelvinBuilding SpaceShipyard"}},
      {"SpaceShipyard", 3, false, "Uzay Tersanesi · Lv3", {"BuildingProduction", "BuildingFleets"}, {}},
      // Under its first construction a building has no level to show.
      {"SpaceShipyard", 0, true, "Uzay Tersanesi", {"BuildingProduction", "BuildingFleets"}, {}},
      {"ResearchCenter", 2, true, "<no sheet>", {}, {"OpenResearch", "SetSelvinBuilding ResearchCenter"}},
      {"ResearchCenter", 0, true, "Araştırma Merkezi", {}, {}},
      {"ResearchCenter", 2, false, "Araştırma Merkezi · Lv2", {}, {}},
      {"MetalMine", 0, true, "<no sheet>", {}, {"OpenResourceFacility MetalMine placed"}},
      {"MetalMine", 4, true, "<no sheet>", {}, {"OpenResourceFacility MetalMine placed"}},
      {"MetalMine", 4, false, "Metal Madeni · Lv4", {}, {}},
      {"FusionReactor", 2, true, "Füzyon Reaktörü · Lv2", {"BuildingEnergy"}, {"DrawFusionOverdrive"}},
      {"VoidReactor", 2, true, "Void Reaktörü · Lv2", {"BuildingEnergy"}, {}},
      {"DeepSpaceSimulationArray", 1, true, "", {"BuildingDssa"}, {}},
      {"DeepSpaceSimulationArray", 0, true, "", {}, {}},
      {"OreProcessing", 0, true, "", {"BuildingArsenal"}, {}},
      {"DeepSpaceArray", 1, false, "", {"BuildingExploration"}, {}},
      {"DefenseControl", 1, true, "", {"BuildingDefense"}, {}},
      {"VoidBarrier", 1, true, "", {"BuildingDefense"}, {}},
      {"SentinelTower", 1, true, "", {"BuildingDefense"}, {}},
      {"RobotFoundry", 1, true, "", {"BuildingProduction"}, {}},
      {"CivilianShipyard", 1, true, "", {"BuildingProduction"}, {}},
      {"CommandCenter", 5, true, "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " level " + std::to_string(c.level) + (c.joined ? " joined" : " alone"));
    // Declared before the runtime, so it is destroyed after it, locals being destroyed in reverse
    // order.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    // The fixture is shared by all cases of the loop, so what the last case recorded has to go
    // first.
    calls.clear();
    if (c.joined) Join();
    // The colony already has its Command Centre, so the standing one is used; for that case the
    // level appears only in the trace.
    BuildingInstance& building =
        std::string(c.id) == "CommandCenter" ? *Manager().CommandCenterInstance() : Place(c.id, c.level);
    // Goes through the hook and not the feature, so the test also covers that the routing has put
    // itself behind ShowBuilding.
    hud->Context().Hooks().ShowBuilding(&building);
    std::vector<std::string> expected;
    for (std::string call : c.calls) {
      // Works on a copy of the expected call. In "OpenShipyard {id}" the mark is found at index 13
      // and its four characters give way to the unique id.
      if (const size_t at = call.find("{id}"); at != std::string::npos) call.replace(at, 4, building.UniqueId());
      expected.push_back(call);
    }
    EXPECT_EQ(calls, expected);
    if (!c.title.empty()) {
      EXPECT_EQ(Title(), c.title);
    } else {
      EXPECT_NE(Title(), "<no sheet>");
    }
    // The recorders that open sheets are reached by pressing an extra, which this test does not
    // do, so a sheet open here is the generic one.
    if (hud->Sheets().Modal()) {
      EXPECT_NE(Row("BuildingSummary"), nullptr) << "the generic sheet has its summary";
    }
    EXPECT_EQ(Extras(), c.extras);
    // One flag checks both sides: with the screens joined each extra can be pressed, without them
    // it is still drawn but disabled.
    for (const std::string& extra : c.extras) EXPECT_EQ(RowButton(extra)->IsInteractable(), c.joined) << extra;
    End(runtime);
  }
}

// Join is left out on purpose of the cases: SpaceShipyard at level 1 then falls to the generic
// sheet, where its extras are, and a disabled button carries its caption all the same.
TEST_F(BuildingRoutingTest, ExtraButtonsSpeakEnglishToo) {
  const struct {
    const char* id;
    const char* extra;
    const char* caption;
  } cases[] = {
      {"DeepSpaceSimulationArray", "BuildingDssa", "DSSA · PvE"},
      {"OreProcessing", "BuildingArsenal", "Arsenal · Ekipman"},
      {"VoidReactor", "BuildingEnergy", "Energy management"},
      {"RobotFoundry", "BuildingProduction", "Production / repair queues"},
      {"DeepSpaceArray", "BuildingExploration", "Exploration network"},
      {"SpaceShipyard", "BuildingFleets", "Manage fleets"},
      {"SentinelTower", "BuildingDefense", "Defense and repair"},
  };
  Testing::FrameDriver runtime;
  Start(runtime, true);
  Testing::UiDriver ui{runtime};
  // One colony holds all seven buildings, so x counts from 30 to 36 and no two share a cell.
  int32_t x = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    hud->Context().Hooks().ShowBuilding(&Place(c.id, 1, {x++, 50}));
    ASSERT_NE(Row(c.extra), nullptr);
    // The caption is taken as the last text in the row, so texts drawn before it do not matter.
    EXPECT_EQ(ui.TextsOf(*Row(c.extra)).back(), c.caption);
  }
  End(runtime);
}

// Presses each extra and follows the way back. A case with neither flag checks the call alone. The
// others return twice: once to the standing building and once after it has been removed.
TEST_F(BuildingRoutingTest, ExtraButtonsLeadToTheirScreensAndBackToTheSameBuilding) {
  struct Case {
    const char* id;
    const char* extra;
    std::string call;
    // Navigated screens open their own sheet and return by its back; the panels outside the
    // HUD close the sheet and keep the return action.
    bool navigated;
    bool panel;
  };
  const std::vector<Case> cases = {
      {"DeepSpaceSimulationArray", "BuildingDssa", "OpenDssa", true, false},
      {"OreProcessing", "BuildingArsenal", "ShowArsenal", false, true},
      {"FusionReactor", "BuildingEnergy", "OpenEnergy", true, false},
      {"RobotFoundry", "BuildingProduction", "OpenUnitOperations {id} 0", false, false},
      {"DeepSpaceArray", "BuildingExploration", "OpenExploration", false, true},
      {"SpaceShipyard", "BuildingFleets", "OpenFleets", false, false},
      {"DefenseControl", "BuildingDefense", "OpenDefense", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    Join();
    // A built shipyard has its own screen; its generic sheet shows while it is not built.
    BuildingInstance& building = Place(c.id, std::string(c.id) == "SpaceShipyard" ? 0 : 1);
    // Copied now because the building is removed further down, after which the reference must not
    // be used.
    const std::string uniqueId = building.UniqueId();
    Routing().ShowBuilding(&building);
    const std::string buildingTitle = Title();
    // Drawing the sheet can itself call a hook, as FusionReactor does with DrawFusionOverdrive,
    // and the check after the click expects exactly one call.
    calls.clear();
    Testing::UiDriver ui{runtime};
    ASSERT_NE(Row(c.extra), nullptr);
    ASSERT_TRUE(ui.Click(*Row(c.extra)));
    std::string call = c.call;
    if (const size_t at = call.find("{id}"); at != std::string::npos) call.replace(at, 4, uniqueId);
    EXPECT_EQ(calls, std::vector<std::string>{call});
    if (c.navigated) {
      EXPECT_EQ(Title(), c.call);
      hud->Sheets().BackSheet();
      EXPECT_EQ(Title(), buildingTitle);
    }
    if (c.panel) {
      // The sheet has to be gone while such a panel shows; running the return action then has to
      // bring back the same title.
      EXPECT_EQ(hud->Sheets().Modal(), nullptr);
      ASSERT_TRUE(returnTo);
      returnTo();
      EXPECT_EQ(Title(), buildingTitle);
    }
    // A return to a building the colony no longer has leaves the player on the colony view.
    if (c.navigated || c.panel) {
      // Opens the sheet afresh for the second round, so that the way back again leads to this
      // building.
      Routing().ShowBuilding(Manager().Find(uniqueId));
      ASSERT_NE(Row(c.extra), nullptr) << Title();
      ui.Click(*Row(c.extra));
      // Removed while the player is away from its sheet. The way back therefore has to look the id
      // up again, as a kept pointer would refer to a building that is gone.
      ASSERT_TRUE(Manager().Remove(uniqueId));
      if (c.navigated) hud->Sheets().BackSheet();
      if (c.panel) returnTo();
      EXPECT_EQ(hud->Sheets().Modal(), nullptr);
    }
    // Dropped so that the next case cannot pass its check on returnTo with an action from this
    // HUD.
    returnTo = nullptr;
    End(runtime);
  }
}

// Join is not called, so OpenExploration is empty both when the button is drawn and when it is
// pressed.
TEST_F(BuildingRoutingTest, ButtonsWithoutTheirScreenAreDisabledAndTheExplorationPressLeavesTheColonyView) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Routing().ShowBuilding(&Place("DeepSpaceArray", 1));
  ASSERT_NE(RowButton("BuildingExploration"), nullptr);
  EXPECT_FALSE(RowButton("BuildingExploration")->IsInteractable());
  // The press itself, as a button that was enabled a moment before.
  RowButton("BuildingExploration")->OnClick().Raise();
  // Raising the click directly gets past the disabled state. The sheet closes although no screen
  // takes over.
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  End(runtime);
}

// Follows the order of the rules for a type id: a service site first, then the one placed
// building, then the construction sheet.
TEST_F(BuildingRoutingTest, ABuildingTypeOpensItsSiteItsOneBuildingOrItsConstruction) {
  // A kind of the test's own whose id is a service site's, placed in the colony; it outlives
  // the session that holds it.
  Core::BuildingDefinition arena;
  Testing::FrameDriver runtime;
  Start(runtime);
  Join();
  // Everything but the id is VoidReactor's, so a different outcome for the two comes from the id.
  arena = *Kind("VoidReactor");
  arena.id = "Arena";
  Place(&arena, 3, {60, 60});

  Routing().OpenBuildingType("Arena");
  // An Arena stands in the colony at level 3, yet its sheet does not open: the service site rule
  // comes before the one for a single building.
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenServiceSite Arena", "SetSelvinBuilding Arena"}));
  EXPECT_EQ(Title(), "<no sheet>");

  hud->Context().Hooks().OpenServiceSite = nullptr;
  calls.clear();
  Routing().OpenBuildingType("Arena");
  // Without the hook SetSelvinBuilding is not called either, and the standing building is still
  // not shown instead.
  EXPECT_EQ(calls, std::vector<std::string>{});
  EXPECT_EQ(Title(), "<no sheet>") << "without its screen a site leaves the player on the colony view";

  // No VoidReactor is placed yet, so the construction sheet opens, its title without a level.
  Routing().OpenBuildingType("VoidReactor");
  EXPECT_EQ(Title(), "Void Reaktörü");
  // The dock is named after what it builds, from the "Construct:" and the type id that the
  // construction screen passes.
  ASSERT_NE(hud->Sheets().Modal()->FindChild("ActionDock:Construct:VoidReactor"), nullptr);

  // With exactly one of the kind placed, the same call skips both construction and list and shows
  // that building.
  Place("VoidReactor", 4);
  Routing().OpenBuildingType("VoidReactor");
  EXPECT_EQ(Title(), "Void Reaktörü · Lv4");

  // An id without a definition ends on the sheet that the construction screen shows for a null
  // definition.
  Routing().OpenBuildingType("NoSuchKind");
  EXPECT_EQ(Title(), "İnşa alanı");
  End(runtime);
}

// The cells are chosen to expose number formatting: 1200 and 2500 would gain a separator under a
// grouping culture, and -4 checks the sign.
TEST_F(BuildingRoutingTest, SeveralOfAKindAreListedWithSlotsInTheInvariantCulture) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Turkish");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, english);
    BuildingInstance& first = Place("VoidReactor", 2, {1200, 3});
    BuildingInstance& second = Place("VoidReactor", 11, {-4, 2500});
    // A building of another kind, which the list must leave out to have two rows.
    Place("MetalMine", 1, {5, 5});
    hud->Context().Hooks().OpenBuildingType("VoidReactor");
    const std::string name = english ? "Void Reactor" : "Void Reaktörü";
    EXPECT_EQ(Title(), name);
    Testing::UiDriver ui{runtime};
    Engine::UI::RectTransform& rows = *hud->Sheets().Content();
    ASSERT_EQ(rows.GetGameObject().ChildCount(), 2u) << "one row per building of the kind";
    // Rows carry the unique id of their building, which keeps two of the same type apart.
    EXPECT_EQ(rows.GetGameObject().Child(0)->Name(), first.UniqueId());
    EXPECT_EQ(rows.GetGameObject().Child(1)->Name(), second.UniqueId());
    EXPECT_EQ(ui.TextsOf(*Row(first.UniqueId())).back(), name + " · Lv2 · (1200, 3)");
    EXPECT_EQ(ui.TextsOf(*Row(second.UniqueId())).back(), name + " · Lv11 · (-4, 2500)");

    // A row of a sheet that is no longer open does nothing.
    Engine::UI::Button* stale = RowButton(second.UniqueId());
    hud->Context().Hooks().OpenBuildings();
    stale->OnClick().Raise();
    // Had the old row still acted, the title would now be that of the level 11 building.
    EXPECT_EQ(Title(), english ? "Buildings" : "Binalar");

    // The list was replaced by the buildings sheet, so it is opened again to press a live row.
    hud->Context().Hooks().OpenBuildingType("VoidReactor");
    ASSERT_TRUE(ui.Click(*Row(second.UniqueId())));
    EXPECT_EQ(Title(), name + " · Lv11");
    End(runtime);
  }
}

// The reactors are placed with a mine between them, so a list that merely joined neighbours would
// show four cards and not three.
TEST_F(BuildingRoutingTest, TheBuildingsListGroupsByTypeInFirstAppearanceAndNavigatesBack) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Turkish");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, english);
    Place("VoidReactor", 3, {30, 30});
    Place("MetalMine", 2, {31, 30});
    Place("VoidReactor", 7, {32, 30});
    hud->Context().Hooks().OpenBuildings();
    EXPECT_EQ(Title(), english ? "Buildings" : "Binalar");
    Engine::UI::RectTransform& rows = *hud->Sheets().Content();
    std::vector<std::string> cards;
    for (size_t i = 0; i < rows.GetGameObject().ChildCount(); ++i)
      cards.push_back(rows.GetGameObject().Child(i)->Name());
    // The Command Centre leads because it stood in the colony before the others were placed; the
    // second reactor adds no card.
    EXPECT_EQ(cards, (std::vector<std::string>{"CommandCenter", "VoidReactor", "MetalMine"}));
    const auto detail = [&](const char* card) {
      return Row(card)->FindChild("Detail")->GetComponent<Engine::UI::Text>()->GetText();
    };
    // Two reactors at levels 3 and 7 give one card with level 7 and the count 2. The single mine
    // shows its level without a count.
    EXPECT_EQ(detail("VoidReactor"), english ? "Level 7 · 2 sites" : "Seviye 7 · 2 yapı");
    EXPECT_EQ(detail("MetalMine"), english ? "Level 2" : "Seviye 2");

    Testing::UiDriver ui{runtime};
    // The type has two buildings, so its card leads to the list of the kind and not straight to a
    // building.
    ASSERT_TRUE(ui.Click(*Row("VoidReactor")));
    EXPECT_EQ(Title(), english ? "Void Reactor" : "Void Reaktörü");
    hud->Sheets().BackSheet();
    EXPECT_EQ(Title(), english ? "Buildings" : "Binalar");
    End(runtime);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
