/*
 * Checks the fleet count as a pure function, then drives the mission block through a running HUD.
 * A fixture test starts a colony, opens a target's card through the map, presses buttons by name,
 * and compares the session's services with the texts on the card. Start has to come before the
 * other helpers, because it builds the HUD and opens the map they read. Offline, a press changes
 * the slot straight away; with a configured server, the prepare only sends a command, and the test
 * supplies the answer itself. The last suite renders the map and cards to picture files in both
 * languages.
 */
#include "ui/screens/world/world_missions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/cargo_capacity_rules.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/world_gathering.h"
#include "session/game_session.h"
#include "session/wiring/world_gathering_wiring.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_screens.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// Both go in as capacities and tonnages, where converting such a value straight to int32_t would
// be undefined behaviour.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

TEST(WorldFleetCountTest, TheCountIsBoundByTheReadyShipsTheMarchCapacityAndTheNode) {
  struct Case {
    const char* what;
    int32_t ready;
    double capacity;
    double tonnage;
    std::optional<int32_t> remaining;
    double haulerCapacity;
    // Empty means the hull cannot be counted at all, which is different from the floor of 1.
    std::optional<int32_t> count;
  };
  // Capacity: 450 / 100 is 4.5 and truncates to 4. Node: 1,000 / 300 is 3.33 and rounds up to 4,
  // while 900 / 300 stays at 3. The node rows have 50 ships ready and room for 10,000 / 5 = 2,000,
  // so only the node can be the bound there. An infinite tonnage has to give no count, although
  // 100 over infinity is 0 and the floor of 1 could turn that into a ship.
  const Case cases[] = {
      {"the ready ships", 3, 1000, 10, std::nullopt, 0, 3},
      {"the capacity, truncated", 20, 450, 100, std::nullopt, 0, 4},
      {"1,000 left at 300 a ship", 50, 10000, 5, 1000, 300, 4},
      {"exactly three loads", 50, 10000, 5, 900, 300, 3},
      {"an emptied node still sends one", 50, 10000, 5, 0, 300, 1},
      {"a capacity of nothing still sends one", 7, 0, 5, std::nullopt, 0, 1},
      {"a hauler carrying nothing counts as 1", 50, 10000, 5, 6, 0, 6},
      {"a tonnage of 0: the ready ships alone", 9, 10, 0, std::nullopt, 0, 9},
      {"an unbounded capacity", 9, Infinity, 5, std::nullopt, 0, 9},
      {"a capacity that is not a number", 9, NaN, 5, std::nullopt, 0, 1},
      {"a tonnage that is not a number", 9, 100, NaN, std::nullopt, 0, std::nullopt},
      {"an unbounded tonnage", 9, 100, Infinity, std::nullopt, 0, std::nullopt},
  };
  // All rows share one assertion, so the row's text is what tells a failing case from the others.
  for (const Case& c : cases)
    EXPECT_EQ(WorldFleetCount::Of(c.ready, c.capacity, c.tonnage, c.remaining, c.haulerCapacity), c.count) << c.what;
}

// The HUD with the world family over a new colony, ready ships in its reserve and the local map
// open on the card of a creature or a node.
class WorldMissionsTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  WorldMissionsTest() : OfflineHud(WorldScreens::Rows()) {}

  // The ASSERT macros return from this helper only. The failure is recorded, but the calling test
  // carries on after Start.
  void Start(bool english = true, bool configured = false,
             std::shared_ptr<const Core::GameDatabase> database = nullptr) {
    ASSERT_TRUE(StartHud(runtime, english, configured, std::move(database)));
    Core::FleetSaveData& fleet = *session->Fleet();
    // The fields are unit, tier and ready count. The Guardian and the Warship tie at tier 2, so a
    // hunt also has to settle the tie. The Hauler's tier 3 is higher than both, so a hunt that
    // ranked by tier alone would wrongly take it.
    fleet.Inventory.push_back({std::string("Unit_Raider"), 1, 5});
    fleet.Inventory.push_back({std::string("Unit_Guardian"), 2, 3});
    fleet.Inventory.push_back({std::string("Unit_Warship"), 2, 4});
    fleet.Inventory.push_back({std::string("Unit_Hauler"), 3, 20});
    hud->Context().HooksOf<ReopenHooks>().ShowWorldMap();
    runtime.Step(0.05);
    // Find walks this view's markers without a null check of its own.
    ASSERT_NE(Map().AtlasView(), nullptr);
  }
  LegacyWorldMap& Map() { return hud->Feature<LegacyWorldMap>(); }
  Fleets::WorldGathering& Gathering() { return *Session::WorldGatheringOf(*session); }
  const Core::FleetSlotSaveData& Slot(int32_t index = 0) { return *session->Fleets()->Slot(index); }
  // Kind and id must both match; the result is null when the atlas shows no such marker.
  WorldAtlasGraphic::MarkerRef Find(const char* kind, int32_t id) {
    for (const auto& marker : Map().AtlasView()->Markers)
      if (marker->Kind == kind && marker->Id == id) return marker;
    return nullptr;
  }
  // The nearest creature shown, and the node of a resource nearest to it.
  const World::CreatureSlot& Creature() { return *session->Hunts()->Search(1).front(); }
  // The search runs again on each call, so the card and a later Creature() agree only while the
  // same creature comes first.
  void OpenCreature() { Map().FocusWorld("npc", Creature().ObjectId()); }
  // Opens the first node of the resource in the service's order and returns its runtime id.
  // Without such a node it returns -1 and leaves the map as it was.
  int32_t OpenNode(const char* resource = "Metal") {
    for (const World::AtlasEntry& node : Gathering().Nodes())
      if (node.ResourceId == resource) {
        Map().FocusWorld("resource", node.RuntimeId);
        return node.RuntimeId;
      }
    return -1;
  }
  // Looks the button up afresh on each call, because an action draws the card again and an earlier
  // pointer may belong to the old one. Null when the page has no object of that name.
  Engine::UI::Button* Button(const char* name) {
    GameObject* found = Page().Find(name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // Presses a card's button as a tap does: only while it can be pressed.
  bool Press(const char* name) {
    Engine::UI::Button* button = Button(name);
    // The result is kept before the frame runs, since the press can replace the card and the
    // button with it. A missing or disabled button gives false, and the frame is stepped all the
    // same.
    const bool pressed = button && button->Press();
    runtime.Step(0.05);
    return pressed;
  }
  std::vector<std::string> Paragraphs() {
    std::vector<std::string> texts;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i) {
      GameObject* child = rows->GetGameObject().Child(i);
      // Rows of a replaced card can still hang under the content until they are destroyed.
      // Counting them would shift the positions that Status and Info rely on.
      if (child->IsDestroyPending() || child->Name() != "Paragraph") continue;
      texts.push_back(child->GetComponent<Engine::UI::Text>()->GetText());
    }
    return texts;
  }
  // The block's status: the second of its two paragraphs, after the heading and any message.
  std::string Status() {
    const std::vector<std::string> texts = Paragraphs();
    const size_t first = Map().WorldMessage().empty() ? 1 : 2;
    return texts.size() > first + 1 ? texts[first + 1] : "<none>";
  }
  std::string Info() {
    const std::vector<std::string> texts = Paragraphs();
    const size_t first = Map().WorldMessage().empty() ? 1 : 2;
    return texts.size() > first ? texts[first] : "<none>";
  }

  // Answers every request in flight, the newest (the colony command) with the failure.
  void Answer(std::optional<std::string> failure = std::nullopt) {
    while (client.InFlight() > 1) client.AnswerNext();
    // Requests are answered oldest first, so with three in flight two get a plain answer and the
    // third gets the failure. The command under test must therefore be the last one sent.
    client.AnswerNext(std::move(failure));
  }

  // Members are constructed in declaration order, and the driver is built from the runtime, so the
  // runtime has to stand first.
  Testing::FrameDriver runtime;
  Testing::UiDriver driver{runtime};
};

TEST_F(WorldMissionsTest, ACombatFleetTakesTheHighestTierOfHuntingShipsUpToTheMarchCapacity) {
  Start();
  OpenCreature();
  ASSERT_TRUE(Press("WorldPrepare"));
  const Core::UnitDefinition* guardian = session->Database()->GetUnit("Unit_Guardian");
  // Repeats the count rule for three ready Guardians: whatever tonnage the game data holds, the
  // expected number lies between 1 and 3.
  const auto fits = static_cast<int32_t>(std::floor(session->Fleets()->MarchCapacity() / guardian->tonnage));
  const int32_t expected = std::max(1, std::min(3, fits));
  ASSERT_EQ(Slot().Entries.size(), 1u);
  EXPECT_EQ(Slot().Entries[0].UnitId, "Unit_Guardian") << "the first of the highest tier; no haulers in a hunt";
  EXPECT_EQ(Slot().Entries[0].Tier, 2);
  EXPECT_EQ(Slot().Entries[0].HealthyCount, expected);
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Allocated);
  EXPECT_EQ(Map().WorldMessage(), "Success");
  EXPECT_EQ(Paragraphs().at(1), "Success") << "the card was drawn again with the result on top";
  EXPECT_NE(Status().find("Fleet 1 · Ready"), std::string::npos) << Status();
  EXPECT_NE(Status().find(" ×" + std::to_string(expected)), std::string::npos) << Status();

  // Releasing must undo the allocation completely: the slot is empty again and the reserve is back
  // at its three Guardians.
  ASSERT_TRUE(Press("WorldRelease"));
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Empty);
  EXPECT_EQ(Map().WorldMessage(), "Success");
  EXPECT_EQ(session->Fleet()->ReadyOf("Unit_Guardian", 2), 3) << "the ships went back to the reserve";
}

TEST_F(WorldMissionsTest, AHaulerFleetForANodeAsksForNoMoreShipsThanItsRemainderNeeds) {
  Start();
  const int32_t node = OpenNode();
  ASSERT_GE(node, 0);
  const double perShip = Fleets::CargoCapacityRules::HaulerPlunderCapacity(session->Database(), 3);
  // With 300 a ship the remainder becomes 901, and 901 / 300 rounds up to 4. A capacity above 1
  // keeps that one extra unit within the fourth load.
  ASSERT_GT(perShip, 1);
  // A little over three loads: four haulers.
  Gathering().NodeState(node)->Remaining = static_cast<int32_t>(3 * perShip) + 1;
  ASSERT_TRUE(Press("WorldPrepare"));
  ASSERT_EQ(Slot().Entries.size(), 1u);
  EXPECT_EQ(Slot().Entries[0].UnitId, "Unit_Hauler");
  // Twenty haulers are ready, so the reserve is not the bound; either the four loads or the march
  // capacity is.
  EXPECT_EQ(Slot().Entries[0].HealthyCount,
            std::min(4, static_cast<int32_t>(std::floor(session->Fleets()->MarchCapacity() /
                                                        session->Database()->GetUnit("Unit_Hauler")->tonnage))));
}

TEST_F(WorldMissionsTest, WithoutReadyShipsPreparingSaysWhereToGetThem) {
  Start(false);
  // Start fills the reserve, so it can be emptied only afterwards.
  session->Fleet()->Inventory.clear();
  OpenCreature();
  ASSERT_TRUE(Press("WorldPrepare"));
  EXPECT_EQ(Map().WorldMessage(), "Hazır uygun gemi yok. Tersanede üretip teslim al.");
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Empty);
}

TEST_F(WorldMissionsTest, AHullWhoseTonnageIsNotANumberIsNoCandidateAndIsLoggedOnce) {
  Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
  ASSERT_TRUE(loaded.ok);
  // A copy of a hunting hull with only its id and tonnage changed, so nothing but the tonnage can
  // rule it out.
  auto odd = std::make_unique<Core::UnitDefinition>(*loaded.Database->GetUnit("Unit_Warship"));
  odd->id = "Unit_Odd";
  odd->tonnage = NaN;
  // The unit has to go in before Start, which receives the database as a shared pointer to const.
  loaded.Database->AddUnit(std::move(odd));
  loaded.Database->EnsureBuilt();
  Start(true, false, std::shared_ptr<const Core::GameDatabase>(std::move(loaded.Database)));
  // Tier 5 ranks the odd hull ahead of the tier 1 Raider, so the choice meets it first and has to
  // move on.
  session->Fleet()->Inventory = {{std::string("Unit_Odd"), 5, 4}, {std::string("Unit_Raider"), 1, 2}};
  OpenCreature();
  // Drops what starting up and opening the card logged, so the count below covers the prepare
  // alone.
  log.Clear();
  ASSERT_TRUE(Press("WorldPrepare"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[WorldMissions]"), 1);
  ASSERT_EQ(Slot().Entries.size(), 1u);
  EXPECT_EQ(Slot().Entries[0].UnitId, "Unit_Raider") << "the next hull that can be counted";

  session->Fleet()->Inventory = {{std::string("Unit_Odd"), 5, 4}};
  ASSERT_TRUE(Press("WorldRelease"));
  // The release hands the Raiders back to the reserve, so the list is set again after it.
  // Otherwise they would be picked and the message for no suitable ships would not appear.
  session->Fleet()->Inventory = {{std::string("Unit_Odd"), 5, 4}};
  ASSERT_TRUE(Press("WorldPrepare"));
  EXPECT_EQ(Map().WorldMessage(), "No suitable ships ready. Produce and collect them at the shipyard.");
}

TEST_F(WorldMissionsTest, TheSlotButtonsChooseTheMarchSlotAndMarkIt) {
  Start();
  OpenCreature();
  ASSERT_TRUE(Press("WorldSlot_2"));
  EXPECT_EQ(Map().WorldFleet(), 2);
  // Button names and WorldFleet count from 0 while the labels count from 1, so slot 2 reads as 3.
  // The bullet marks the chosen slot and the others show the bare number.
  EXPECT_EQ(driver.TextsOf(*Page().Find("WorldSlot_2")), (std::vector<std::string>{"• 3"}));
  EXPECT_EQ(driver.TextsOf(*Page().Find("WorldSlot_0")), (std::vector<std::string>{"1"}));
  EXPECT_NE(Status().find("Fleet 3 · Empty"), std::string::npos) << Status();
  ASSERT_TRUE(Press("WorldPrepare"));
  // Checking slot 0 as well shows that the prepare follows the chosen slot and does not fall back
  // to the first.
  EXPECT_EQ(Slot(2).State, Core::FleetSlotState::Allocated);
  EXPECT_EQ(Slot(0).State, Core::FleetSlotState::Empty);
}

TEST_F(WorldMissionsTest, AHuntLeavesForTenFluxAndTheRecallNeedsFiftyVelixAndThisTarget) {
  Start();
  // Pays for the hunt's 10 Flux, so a disabled dispatch button before the prepare is down to the
  // missing fleet.
  session->Flux()->Refund(50);
  OpenCreature();
  const int32_t creature = Creature().ObjectId();
  EXPECT_NE(Status().find("Prepare a fleet with suitable combat ships first."), std::string::npos) << Status();
  EXPECT_FALSE(Button("WorldDispatch")->IsInteractable());
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" check.
  EXPECT_EQ(Info().rfind("Enemy: " + std::to_string(Creature().Tonnage()) + " tons · Ready", 0), 0u) << Info();
  EXPECT_EQ(driver.TextsOf(*Page().Find("WorldDispatch")), (std::vector<std::string>{"Attack · 10 Flux"}));

  ASSERT_TRUE(Press("WorldPrepare"));
  EXPECT_TRUE(Button("WorldDispatch")->IsInteractable()) << Status();
  EXPECT_FALSE(Button("WorldRecall")->IsInteractable()) << "nothing is travelling";
  // Read right before the press, so the comparison below measures the cost of this dispatch alone.
  const int32_t flux = session->Flux()->Balance();
  ASSERT_TRUE(Press("WorldDispatch"));
  EXPECT_EQ(Map().WorldMessage(), "Fleet dispatched.");
  EXPECT_EQ(session->Flux()->Balance(), flux - 10);
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Outbound);
  EXPECT_NE(Status().find("Fleet 1 · Outbound"), std::string::npos) << Status();

  struct Case {
    const char* what;
    int64_t velix;
    bool otherTarget;
    bool enabled;
  };
  // 50 is exactly the recall's cost and 49 is one short. The other target comes with 500, so a
  // lack of Velix cannot be what disables the button there.
  const Case cases[] = {
      {"50 Velix, this target", 50, false, true},
      {"49 Velix", 49, false, false},
      {"another target", 500, true, false},
  };
  Economy::DiamondWallet& wallet = *session->Diamond();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Spending the whole balance first makes the grant the exact balance, whatever the case before
    // left behind.
    wallet.TrySpend(wallet.Balance());
    wallet.Grant(c.velix);
    Map().SelectWorldTarget(c.otherTarget ? Find("npc", session->Hunts()->Search(2).back()->ObjectId())
                                          : Find("npc", creature));
    EXPECT_EQ(Button("WorldRecall")->IsInteractable(), c.enabled);
  }
  wallet.Grant(50);
  // The last case left another target selected, which would keep the recall disabled however much
  // Velix there is.
  Map().SelectWorldTarget(Find("npc", creature));
  ASSERT_TRUE(Press("WorldRecall"));
  EXPECT_EQ(Map().WorldMessage(), "Success");
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Returning);
}

TEST_F(WorldMissionsTest, APreparedFleetTheHuntRefusesSaysTheTargetIsNotAvailable) {
  Start(false);
  // With haulers alone in the reserve, the slot is sure to hold a fleet without a combat ship.
  session->Fleet()->Inventory = {{std::string("Unit_Hauler"), 1, 5}};
  OpenNode();
  ASSERT_TRUE(Press("WorldPrepare"));
  ASSERT_EQ(Slot().State, Core::FleetSlotState::Allocated);
  // The chosen slot stays the same when the target changes, so the hauler fleet prepared for the
  // node now faces a creature. The slot is filled, yet the dispatch must stay off.
  OpenCreature();
  EXPECT_NE(Status().find("Bu filo veya hedef şu anda saldırıya uygun değil."), std::string::npos) << Status();
  EXPECT_FALSE(Button("WorldDispatch")->IsInteractable());
}

class WorldMissionsCultureTest : public WorldMissionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WorldMissionsCultureTest, TheNodesInformationReadsInTheHudsCulture) {
  const bool english = GetParam();
  Start(english);
  const int32_t node = OpenNode();
  Gathering().NodeState(node)->Remaining = 12345;
  // The node's state was changed behind the card's back, so the card is drawn again before it is
  // read.
  Map().RedrawWorldTarget();
  const std::string reserve = english ? "Reserve: 12,345 / " : "Rezerv: 12.345 / ";
  EXPECT_EQ(Info().rfind(reserve, 0), 0u) << Info();
  Gathering().NodeState(node)->Remaining = 0;
  // An empty node shows its refill time: 90 seconds from now reads as 1m 30s.
  Gathering().NodeState(node)->ReadyAt = session->Clock()->Now() + 90;
  Map().RedrawWorldTarget();
  EXPECT_NE(Info().find(english ? "Refill: 1m 30s" : "Yenilenme: 1m 30s"), std::string::npos) << Info();
}

// Bool() runs the suite once with false and once with true; the lambda gives the runs readable
// names instead of indices.
INSTANTIATE_TEST_SUITE_P(Languages, WorldMissionsCultureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Turkish"; });

TEST_F(WorldMissionsTest, WithAConfiguredServerPreparingGoesThroughItsCommandAndSendingStaysOff) {
  Start(true, true);
  OpenCreature();
  EXPECT_FALSE(Button("WorldDispatch")->IsInteractable());
  EXPECT_NE(Status().find("Shared world missions are not connected yet."), std::string::npos) << Status();
  ASSERT_TRUE(Press("WorldPrepare"));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "fleet-composition");
  const int32_t fits =
      std::min(3, static_cast<int32_t>(std::floor(session->Fleets()->MarchCapacity() /
                                                  session->Database()->GetUnit("Unit_Guardian")->tonnage)));
  // Compared as compact text, so the order of the keys and the nesting of the entries are checked
  // along with the values.
  EXPECT_EQ(
      Engine::Json::WriteCompact(client.colonyCommands[0].values),
      R"({"slot":0,"entries":[{"unit":"Unit_Guardian","tier":2,"count":)" + std::to_string(std::max(1, fits)) + "}]}");
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Empty) << "the server's answer fills the slot, not the client";
  Answer();
  // The frames give the answer time to reach the map's message and the redrawn card.
  for (int i = 0; i < 4; ++i) runtime.Step(0.05);
  EXPECT_EQ(Map().WorldMessage(), "Fleet ready.");
  EXPECT_EQ(Paragraphs().at(1), "Fleet ready.");

  ASSERT_TRUE(Press("WorldPrepare"));
  // The failure's text has to arrive in the map's message word for word.
  Answer("The slot is busy.");
  for (int i = 0; i < 4; ++i) runtime.Step(0.05);
  EXPECT_EQ(Map().WorldMessage(), "The slot is busy.");

  // Releasing is the local slot's, also with a server.
  const Fleets::FleetUnitRequest guardians{"Unit_Guardian", 2, 1};
  // The server path left the local slot empty, so it is filled directly through the allocation
  // service; otherwise there would be nothing to release.
  ASSERT_EQ(session->Fleets()->TrySetComposition(0, std::span(&guardians, 1)), Fleets::FleetAllocationResult::Success);
  ASSERT_TRUE(Press("WorldRelease"));
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Empty);
  EXPECT_EQ(Map().WorldMessage(), "Success");
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

// The map's overview and the two mission cards in each language, on the phone's screen.
class WorldMissionsPicturesTest : public WorldMissionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WorldMissionsPicturesTest, TheOverviewAndTheMissionCardsDrawLegibly) {
  const bool english = GetParam();
  const std::string language = english ? "en" : "tr";
  Start(english);
  // Covers the hunt's 10 Flux, so the creature's card is pictured with its dispatch button
  // enabled.
  session->Flux()->Refund(20);
  runtime.StepFrames(2, 0.3);
  // The picture is not compared with anything: the test asserts only that rendering succeeds, and
  // judging legibility is left to whoever opens the file. The language in the name keeps the two
  // runs from overwriting each other.
  ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath("world_local_overview_" + language + ".png").string()).ok);

  OpenCreature();
  ASSERT_TRUE(Press("WorldPrepare"));
  runtime.StepFrames(2, 0.3);
  EXPECT_TRUE(Button("WorldDispatch")->IsInteractable());
  ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath("world_target_creature_" + language + ".png").string()).ok);

  ASSERT_TRUE(Press("WorldRelease"));
  // Clears the release's "Success", so the node's card is pictured without a message on top.
  Map().SetWorldMessage(std::string());
  OpenNode();
  runtime.StepFrames(2, 0.3);
  ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath("world_target_node_" + language + ".png").string()).ok);
  // The live update filled the block's paragraphs.
  for (const std::string& text : Paragraphs()) EXPECT_FALSE(text.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, WorldMissionsPicturesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Turkish"; });

}  // namespace
}  // namespace QuarnHalvane::UI
