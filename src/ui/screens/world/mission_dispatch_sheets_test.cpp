/*
 * Checks the mission sheets on two levels. The MissionDispatchRulesTest cases call the static rule
 * functions with hand-built spawns, colonies and previews, so they need no HUD and no frames. The
 * MissionSheetsTest cases start an offline HUD, open a sheet, step frames and read the drawn card
 * back by object name. Requests go from the HUD into the scripted transport, `Serve` has the fake
 * world answer them, and the next frames show the result. The fixture shares one counter of
 * answered requests and one recorder of spawn cards, so a test must start the HUD before it
 * touches a sheet.
 */
#include "ui/screens/world/mission_dispatch_sheets.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colony_link/colony_link_sync.h"
#include "core/save/frontier_ecology_state.h"
#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "server/arena_credential_store.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/fake_world_server.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Testing::FakeWorldServer;
using S = MissionDispatchSheets;

// The one player id: `Colony` stamps it on the colonies it builds, and the fixture uses it for the
// server account, the connection and the home colony. These have to agree, or the HUD would not
// find its own colony in the document.
constexpr const char* Player = "p-1";
constexpr const char* CreatureId = "frontier-creature-1";
constexpr const char* FieldId = "frontier-resource-1";

// A live, unoccupied spawn with fixed values. The place 110/120 is read back from the hero card in
// the hunt test. The id is a placeholder, so a spawn meant for the fake world must get its own, as
// `Start` does for the creature.
Core::FrontierSpawn Spawn(std::string kind, int32_t level, std::optional<std::string> resource = std::nullopt) {
  Core::FrontierSpawn spawn;
  spawn.Id = "s-1";
  spawn.Kind = std::move(kind);
  spawn.Level = level;
  spawn.Resource = std::move(resource);
  spawn.X = 110;
  spawn.Y = 120;
  spawn.ExpiresAt = FakeWorldServer::Start + 43'200;
  return spawn;
}

// A `commandCentre` of 0 leaves the building out of the document instead of storing a level of 0,
// which is how the cases without a command centre are made. Counts go in unfiltered, so zero and
// negative lines reach the rule under test.
Core::TestColony Colony(std::initializer_list<std::pair<std::string, int32_t>> ready, int32_t commandCentre = 0) {
  Core::TestColony colony;
  colony.Id = Player;
  for (const auto& [unit, count] : ready) colony.Ready.insert_or_assign(unit, count);
  if (commandCentre > 0) colony.Buildings.insert_or_assign("CommandCenter", commandCentre);
  return colony;
}

TEST(MissionDispatchRulesTest, HuntsGoOnlyForACreatureWithinTheCommandCentreAndShipsAtHome) {
  const Core::TestColony fleet = Colony({{"Unit_Raider", 4}, {"Unit_Hauler", 9}}, 3);
  const Core::TestColony noCentre = Colony({{"Unit_Raider", 4}});
  // The raider line is present with a count of 0. A rule that only looked for a unit other than
  // the hauler would wrongly find a warship here.
  const Core::TestColony haulersOnly = Colony({{"Unit_Hauler", 9}, {"Unit_Raider", 0}}, 3);
  Core::TestColony away = fleet;
  // An empty march is enough, since its presence is what says that the fleet is out. The copy
  // keeps the four ready raiders, so the case cannot be blocked for missing warships instead.
  away.March.emplace();
  const Core::FrontierSpawn creature = Spawn("creature", 3);
  const Core::FrontierSpawn levelOne = Spawn("creature", 1);
  const Core::FrontierSpawn tooStrong = Spawn("creature", 4);
  const Core::FrontierSpawn colossal = Spawn("colossal", 1);
  const Core::FrontierSpawn resource = Spawn("resource", 1, "Metal");
  Core::FrontierSpawn fighting = creature;
  fighting.InCombat = true;
  const std::string cannot = "This target cannot be attacked right now.";
  struct Case {
    const char* what;
    const Core::FrontierSpawn* spawn;
    const Core::TestColony* player;
    bool busy;
    std::optional<std::string> error;
    bool pressable;
    std::optional<std::string> notice;
  };
  // Most blocked cases spoil a single fact, so the notice names the rule that fired. The row where
  // the error comes first spoils three at once (no spawn, a running request, an error) and expects
  // the error. An error alone does not block: the button stays pressable and the text shows beside
  // it. No notice on a pressable row means that the sheet leaves its status as it is.
  const std::vector<Case> cases = {
      {"a creature at the command centre's level", &creature, &fleet, false, std::nullopt, true, std::nullopt},
      {"pressable, the shared-world error shows", &creature, &fleet, false, "boom", true, "boom"},
      {"above the command centre", &tooStrong, &fleet, false, std::nullopt, false, cannot},
      {"without a command centre a level 1 creature", &levelOne, &noCentre, false, std::nullopt, true, std::nullopt},
      {"without a command centre level 2 is too strong", &creature, &noCentre, false, std::nullopt, false, cannot},
      {"a colossal", &colossal, &fleet, false, std::nullopt, false, cannot},
      {"a resource", &resource, &fleet, false, std::nullopt, false, cannot},
      {"the error comes first", nullptr, &fleet, true, "boom", false, "boom"},
      {"a request running", &creature, &fleet, true, std::nullopt, false, "Action in progress…"},
      {"only haulers at home", &creature, &haulersOnly, false, std::nullopt, false, "Ready warships required."},
      {"no target (a spent one is none)", nullptr, &fleet, false, std::nullopt, false, "Target expired."},
      {"in combat", &fighting, &fleet, false, std::nullopt, false, "Target is already in combat."},
      {"the fleet is out", &creature, &away, false, std::nullopt, false,
       "Your fleet is deployed; wait for its return."},
      {"no player colony", &creature, nullptr, false, std::nullopt, false, "Ready warships required."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `HuntFacts` is filled by position here, so a field moved or inserted in the struct changes
    // what these values mean. Busy, error, spawn and player must stay in that order.
    const S::Verdict verdict = S::HuntVerdict({c.busy, c.error, c.spawn, c.player}, true);
    EXPECT_EQ(verdict.pressable, c.pressable);
    EXPECT_EQ(verdict.notice, c.notice);
  }
  // One Turkish line is enough to show that the language flag picks the text, as the table above
  // runs in English throughout.
  EXPECT_EQ(S::HuntVerdict({false, std::nullopt, &fighting, &fleet}, false).notice, "Hedef zaten çatışmada.");
}

TEST(MissionDispatchRulesTest, WarshipsLeaveHaulersAndEmptyLinesAndAnAttackSendsHalfButOne) {
  // Three lines must drop out: the haulers by their name, the guardians by their zero and `Unit_X`
  // by its negative count. The two that stay keep the order they were inserted in, which the
  // vector comparison checks as well.
  const Core::TestColony colony =
      Colony({{"Unit_Raider", 7}, {"Unit_Hauler", 5}, {"Unit_Guardian", 0}, {"Unit_Warship", 1}, {"Unit_X", -2}});
  const std::vector<std::pair<std::string, int32_t>> expected = {{"Unit_Raider", 7}, {"Unit_Warship", 1}};
  EXPECT_EQ(S::Warships(&colony), expected);
  EXPECT_TRUE(S::Warships(nullptr).empty());
  struct Case {
    int32_t ready;
    int32_t sent;
  };
  // Half rounded down, then raised to at least one: 7 gives 3, 8 gives 4, and 1 gives 0 and so 1.
  // A ready count of 0 also gives 1, so this function does not filter empty lines; `Warships` has
  // to leave them out before the counts are halved.
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{7, 3}, Case{8, 4}, Case{0, 1}}) {
    SCOPED_TRACE(c.ready);
    EXPECT_EQ(S::AttackCount(c.ready), c.sent);
  }
}

TEST(MissionDispatchRulesTest, TheHeroArtComesFromTheFixedTableOnly) {
  struct Case {
    Core::FrontierSpawn spawn;
    const char* key;
  };
  // `CrystalCamp` is both the art of the energy crystal and the fallback for a resource that is
  // unknown or absent. For the other two kinds the level decides: a creature is a `Scuttler` at
  // level 1 and a `Hornback` at level 2, and a colossal changes its model between the same levels.
  const std::vector<Case> cases = {
      {Spawn("resource", 1, "Metal"), "MetalCamp"},
      {Spawn("resource", 1, "Ionex"), "IonexCamp"},
      {Spawn("resource", 1, "Water"), "WaterCamp"},
      {Spawn("resource", 1, "EnergyCrystal"), "CrystalCamp"},
      // Whatever the server names, the path stays inside the table.
      {Spawn("resource", 1, "../../secret"), "CrystalCamp"},
      {Spawn("resource", 1), "CrystalCamp"},
      {Spawn("creature", 1), "Scuttler"},
      {Spawn("creature", 2), "Hornback"},
      {Spawn("colossal", 1), "ColossalTortoise"},
      {Spawn("colossal", 2), "Colossal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spawn.Kind + " " + c.spawn.Resource.value_or("-"));
    EXPECT_EQ(S::HeroArtKey(c.spawn), c.key);
  }
}

// Makes every row state all six facts, in the order of the struct's fields. `available` is the
// ready haulers and `ships` the number chosen on the slider; they are passed apart because the
// slider can stand above the reserve.
S::GatherFacts Gather(bool busy, std::optional<std::string> error, const Core::FrontierSpawn* spawn,
                      const Core::TestColony* player, int32_t available, int32_t ships) {
  S::GatherFacts facts;
  facts.homeBusy = busy;
  facts.homeError = std::move(error);
  facts.spawn = spawn;
  facts.player = player;
  facts.available = available;
  facts.ships = ships;
  return facts;
}

TEST(MissionDispatchRulesTest, GatheringNeedsAFreeTargetAndAHaulerAtLeast) {
  const Core::TestColony home = Colony({{"Unit_Hauler", 3}});
  Core::TestColony away = home;
  away.March.emplace();
  const Core::FrontierSpawn field = Spawn("resource", 1, "Metal");
  Core::FrontierSpawn taken = field;
  taken.Occupant = "someone";
  struct Case {
    const char* what;
    S::GatherFacts facts;
    bool pressable;
    std::optional<std::string> notice;
  };
  // Two things differ from the hunt. A missing player colony does not block, since the ready
  // haulers arrive as a number of their own. An error is kept back while the fleet may go, because
  // the notice exists only while the button is not pressable. A fleet that is out and a running
  // request share one text, so the two rows expect the same line.
  const std::vector<Case> cases = {
      {"free", Gather(false, std::nullopt, &field, &home, 3, 2), true, std::nullopt},
      {"no frontier player is no obstacle", Gather(false, std::nullopt, &field, nullptr, 3, 3), true, std::nullopt},
      // The error does not hold the fleet back; it shows once something does.
      {"the error alone", Gather(false, "boom", &field, &home, 3, 2), true, std::nullopt},
      {"the error first", Gather(true, "boom", nullptr, &home, 3, 2), false, "boom"},
      {"expired", Gather(false, std::nullopt, nullptr, &home, 3, 2), false, "Target expired."},
      {"occupied", Gather(false, std::nullopt, &taken, &home, 3, 2), false, "Resource occupied."},
      // The slider's floor of 1 is above an empty reserve: nothing may go.
      {"no haulers", Gather(false, std::nullopt, &field, &home, 0, 1), false, "No ready haulers."},
      {"the fleet is out", Gather(false, std::nullopt, &field, &away, 3, 2), false,
       "Fleet deployed or an action is in progress."},
      {"a request running", Gather(true, std::nullopt, &field, &home, 3, 2), false,
       "Fleet deployed or an action is in progress."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const S::Verdict verdict = S::GatherVerdict(c.facts, true);
    EXPECT_EQ(verdict.pressable, c.pressable);
    EXPECT_EQ(verdict.notice, c.notice);
  }
}

// The chain is capacity, then cargo, then time: ships times capacity per ship rounded down, capped
// by what the field has left, divided by the hourly rate.
TEST(MissionDispatchRulesTest, TheGatheringEstimateIsCappedByWhatIsLeftAndReadsZeroForBadNumbers) {
  Core::FrontierSpawn field = Spawn("resource", 1, "Metal");
  field.Remaining = 250;
  const auto preview = [](double capacity, double perHour) {
    Core::FrontierDispatchPreview p;
    p.CapacityPerShip = capacity;
    p.GatherPerHour = perHour;
    return p;
  };
  // Converting a NaN or an infinity to an integer is undefined in C++, so the estimate has to
  // catch both before it rounds. The rows below expect 0 for the capacity, which then makes the
  // cargo and the time 0 too.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    Core::FrontierDispatchPreview preview;
    int32_t ships;
    const Core::FrontierSpawn* spawn;
    int64_t capacity;
    int64_t cargo;
    int64_t seconds;
  };
  // First row: 3 × 50.5 is 151.5, so 151; that is under the 250 left, and 151 × 3600 / 600 is 906
  // seconds. Second row: 300 of room meets 250 left, and 250 × 3600 / 600 is 1500. A zero or
  // negative rate keeps the cargo but reads 0 seconds instead of dividing, and without a spawn
  // there is nothing to load.
  const std::vector<Case> cases = {
      {"room for less than is left", preview(50.5, 600), 3, &field, 151, 151, 906},
      {"capped by what is left", preview(100, 600), 3, &field, 300, 250, 1500},
      {"no gathering rate", preview(100, 0), 3, &field, 300, 250, 0},
      {"no target", preview(100, 600), 3, nullptr, 300, 0, 0},
      {"a capacity that is no number", preview(nan, 600), 3, &field, 0, 0, 0},
      {"an endless capacity", preview(inf, 600), 3, &field, 0, 0, 0},
      {"a negative rate", preview(100, -5), 3, &field, 300, 250, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const S::GatherEstimate estimate = S::EstimateGather(c.preview, c.ships, c.spawn);
    EXPECT_EQ(estimate.capacity, c.capacity);
    EXPECT_EQ(estimate.cargo, c.cargo);
    EXPECT_EQ(estimate.seconds, c.seconds);
  }
}

TEST(MissionDispatchRulesTest, TheColonyAttackIsBlockedByTheFirstReasonThatApplies) {
  const Core::TestColony ships = Colony({{"Unit_Raider", 2}});
  Core::TestColony away = ships;
  away.March.emplace();
  Core::TestColony target;
  // The protection is compared with the document's settle time, not with a clock. It holds at 4999
  // and has ended at 5000, so the end moment itself is already open.
  target.ProtectedUntil = 5000;
  struct Case {
    const char* what;
    S::AttackFacts facts;
    std::optional<std::string> block;
  };
  // The order of the reasons is wars off, fleet out, protection, warships, running request. Each
  // blocked row but the last also carries later reasons: the first has the fleet out, the
  // protection and a request as well. Swapping two checks in the rule therefore changes an
  // expected text. The texts are Turkish because `AttackBlock` takes no language.
  const std::vector<Case> cases = {
      {"ready", {true, 5000, false, &target, &ships}, std::nullopt},
      {"wars off first", {false, 10, true, &target, &away}, "Savaşlar kapalı."},
      {"the fleet is out", {true, 10, true, &target, &away}, "Filon görevde."},
      {"protected at the settle time", {true, 4999, true, &target, &ships}, "Hedef koruma altında."},
      {"no warships", {true, 5000, true, &target, nullptr}, "Hazır savaş gemisi gerekiyor."},
      {"a request running", {true, 5000, true, &target, &ships}, "İşlem sürüyor…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(S::AttackBlock(c.facts), c.block);
  }
}

// The HUD with the world family, signed in to the fake world server through its transport; the
// player's colony holds 8 raiders, 5 guardians and 3 haulers beside a command centre of level 3,
// with a level-2 creature and a Metal field of 450 on the map. The colony is not linked.
class MissionSheetsTest : public ::testing::Test {
 public:
  MissionSheetsTest() : hud(WorldScreens::Rows()) {
    Server::ArenaCredentialStore::Install();
    Engine::Log::SetEchoToStderr(false);
  }
  // Closes the HUD in the destructor's body, while the transport, the accounts and the world are
  // still alive. The HUD holds pointers to the first two, and as later members they are destroyed
  // before `hud`, so leaving the close to the member's own destructor would be too late.
  ~MissionSheetsTest() override { Finish(); }

  // Writes the signed-in state straight into the client instead of running a login, then opens the
  // map so that the first document is fetched. A failed ASSERT in here leaves this helper only,
  // not the test that called it.
  void Start(bool english, int32_t haulers = 3) {
    ASSERT_TRUE(hud.StartHud(frames, english));
    Client().SetTransport(&transport);
    Client().SetAccounts(&accounts);
    hud.client.connection.Url = std::string(SharedWorldTest::PlayerBase);
    hud.client.connection.PlayerId = Player;
    hud.client.connection.SetBearer(SharedWorldTest::PlayerToken);
    hud.client.configured = true;
    // The new bearer comes with a new credential generation, so the connection counts as changed
    // and not as the one the HUD started with.
    ++hud.client.credentialGeneration;
    world->AddAccount(std::string(SharedWorldTest::PlayerToken), Player);
    // This is the server's copy of the colony. The HUD works on the document it last received, so
    // a later edit here stays unseen until a new state is served or handed to `SetHomeState`.
    Core::TestColony& colony = world->Colony(Player);
    colony.Name = "Ayla";
    colony.Ready.insert_or_assign("Unit_Raider", 8);
    colony.Ready.insert_or_assign("Unit_Guardian", 5);
    colony.Ready.insert_or_assign("Unit_Hauler", haulers);
    colony.Buildings.insert_or_assign("CommandCenter", 3);
    Core::FrontierSpawn creature = Spawn("creature", 2);
    creature.Id = CreatureId;
    world->AddSpawn(creature);
    world->AddSpawn(FakeWorldServer::MetalField(FieldId, 450));
    // Replaces the real spawn card with a recorder. A sheet that is done goes back to its spawn
    // through this hook, so `spawnCards` shows both that it returned and which id it returned to.
    // It is set after `StartHud`, as the hooks belong to the running HUD.
    Context().HooksOf<FrontierHooks>().ShowFrontierSpawn = [this](const std::string& id, bool) {
      spawnCards.push_back(id);
    };
    // Opening the map is what asks for the shared world's document. Without the `Serve` after it
    // the home state would still be empty, and the sheets would find neither spawns nor a colony.
    Context().HooksOf<ReopenHooks>().ShowWorldMap();
    Serve();
    ASSERT_TRUE(Client().HomeState());
    ASSERT_EQ(Client().HomeColonyId(), Player);
  }
  // Also called between the two languages of the picture test, so the destructor may close a HUD
  // that is closed already.
  void Finish() { hud.Close(frames); }

  // Answers every request in flight as the world server does, until nothing is left.
  void Serve(int frameLimit = 40) {
    SharedWorldTest::ServeFromWorld(hud, frames, transport, served, *world, 0.05, frameLimit);
  }
  // The requests the HUD sent but nobody answered yet, by operation.
  std::vector<std::string> Unserved() const {
    // The operation is the last part of the URL's path, so an address ending in `/gather-preview`
    // gives `gather-preview`. Looking does not move `served`, so the same requests can still be
    // answered afterwards.
    std::vector<std::string> operations;
    for (size_t i = served; i < transport.Requests().size(); ++i) {
      const std::string& url = transport.Requests()[i].Url;
      operations.push_back(url.substr(url.rfind('/') + 1));
    }
    return operations;
  }

  SharedWorldClient& Client() { return hud.hud->SharedWorld(); }
  HudContext& Context() { return hud.hud->Context(); }
  MissionDispatchSheets& Sheets() { return hud.hud->Feature<MissionDispatchSheets>(); }
  FrontierScreen& Frontier() { return hud.hud->Feature<FrontierScreen>(); }
  GameObject* Card() { return Frontier().FrontierCard(); }
  // Goes through the UI driver as a tap does, unlike `Press`, which calls the button directly.
  // False when no object has the name, so the tests wrap it in ASSERT_TRUE.
  bool Click(const std::string& name) {
    GameObject* found = ui.FindByName(name);
    return found && ui.Click(*found);
  }
  // Presses a button whether or not it takes taps.
  void Press(const std::string& name) {
    GameObject* found = ui.FindByName(name);
    auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << name;
    button->Press();
  }
  // The card's notices shown, in order.
  std::vector<std::string> Notices() {
    // Looks at the direct rows of the card only and skips hidden ones, because the gathering sheet
    // keeps its blocking notice in the card and merely hides it while the fleet may go. Without a
    // card the list is empty, so an empty result alone does not show that a card is open.
    std::vector<std::string> texts;
    GameObject* rows = Card() ? Card()->Find("Viewport/Content") : nullptr;
    for (size_t i = 0; rows && i < rows->ChildCount(); ++i)
      if (GameObject* child = rows->Child(i); child && child->Name() == "Notice" && child->ActiveSelf())
        texts.push_back(child->FindChild("Message")->GetComponent<Engine::UI::Text>()->GetText());
    return texts;
  }
  bool Has(const std::string& name) { return ui.FindByName(name) != nullptr; }
  std::string TextOf(const std::string& name, const std::string& child = "") {
    GameObject* found = ui.FindByName(name);
    if (found && !child.empty()) found = found->Find(child);
    auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  std::string CardTitle() {
    GameObject* title = Card() ? Card()->Find("CardHeader/CardTitle") : nullptr;
    return title ? title->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }
  // A button that does not exist counts as not pressable. Where the difference matters, pair a
  // false result with `Has` or `Press`, which tell the two apart.
  bool Pressable(const std::string& name) {
    GameObject* found = ui.FindByName(name);
    return found && ui.IsInteractable(*found);
  }
  // Null until a preview has been drawn, since the sheet has no slider while it is still
  // calculating.
  Engine::UI::Slider* Slider() {
    GameObject* found = ui.FindByName("GatherHauler" + std::string("Slider"));
    return found ? found->GetComponent<Engine::UI::Slider>() : nullptr;
  }
  // The last home request the server saw, its body as compact JSON.
  std::string LastHomeCall() const {
    // Parsing the body and writing it again compactly takes the spacing out of the comparison, so
    // the tests can state the whole request as one string.
    if (world->HomeCalls().empty()) return "<none>";
    const FakeWorldServer::HomeCall& call = world->HomeCalls().back();
    return call.operation + " " + Engine::Json::WriteCompact(Engine::Json::Parse(call.body).Value);
  }

  // The order of the members matters: `ui` is built on `frames` and `accounts` on `hud.client`, so
  // the two they refer to have to come first.
  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::ScriptedWebTransport transport;
  SharedWorldTest::FakeAccounts accounts{hud.client};
  std::unique_ptr<FakeWorldServer> world = std::make_unique<FakeWorldServer>();
  // How many of the transport's requests have been answered. `Serve` moves it on; a test that
  // answers one by hand and then goes on with `Serve` or `Unserved` must raise it itself, or that
  // request would count as open.
  size_t served = 0;
  std::vector<std::string> spawnCards;
};

TEST_F(MissionSheetsTest, StartAttackSendsTheHuntAndTheSheetThenWaitsForTheFleet) {
  Start(true);
  Sheets().ShowHuntDispatch(CreatureId);
  frames.Step(0.05);
  EXPECT_EQ(CardTitle(), "BATTLE FLEET");
  EXPECT_EQ(TextOf("TargetHero", "Heading"), "Creature · Lv 2");
  EXPECT_EQ(TextOf("TargetHero", "Detail"), "X: 110   Y: 120");
  EXPECT_EQ(TextOf("Hunt_Unit_Raider", "Count"), "8");
  EXPECT_EQ(TextOf("Hunt_Unit_Guardian", "Count"), "5");
  EXPECT_FALSE(Has("Hunt_Unit_Hauler"));
  // 8 raiders and 5 guardians; the 3 haulers at home are not part of the force.
  EXPECT_EQ(TextOf("ForceSummary", "Stat_0/Value"), "13");
  EXPECT_EQ(TextOf("ForceSummary", "Stat_1/Value"), "Creature");
  ASSERT_TRUE(Pressable("HuntSend"));

  ASSERT_TRUE(Click(("HuntSend")));
  Serve();
  EXPECT_EQ(LastHomeCall(), "hunt {\"target\":\"frontier-creature-1\"}");
  // Done: the spawn's card is asked for again.
  EXPECT_EQ(spawnCards, std::vector<std::string>{CreatureId});
  ASSERT_TRUE(world->World().Colonies.front().March);

  // The document came back with the fleet out, a reserve raider left at home: the sheet
  // cannot send again.
  world->Colony(Player).Ready.insert_or_assign("Unit_Raider", 1);
  // Hands the changed world to the HUD directly, without a request, so the next sheet is drawn
  // from the new document at once.
  Client().SetHomeState(world->State(std::string(SharedWorldTest::PlayerToken), false)->State, Player);
  Sheets().ShowHuntDispatch(CreatureId);
  frames.Step(0.05);
  EXPECT_FALSE(Pressable("HuntSend"));
  EXPECT_EQ(Notices(), std::vector<std::string>{"Your fleet is deployed; wait for its return."});
  EXPECT_FALSE(Has("Hunt_Unit_Guardian"));
  EXPECT_EQ(TextOf("ForceSummary", "Stat_0/Value"), "1");
}

TEST_F(MissionSheetsTest, AHuntSheetWithoutWarshipsSaysSoAndAnExpiredTargetBlocksIt) {
  Start(false);
  world->Colony(Player).Ready.insert_or_assign("Unit_Raider", 0);
  world->Colony(Player).Ready.insert_or_assign("Unit_Guardian", 0);
  Client().SetHomeState(world->State(std::string(SharedWorldTest::PlayerToken), false)->State, Player);
  Sheets().ShowHuntDispatch("frontier-creature-gone");
  frames.Step(0.05);
  EXPECT_EQ(CardTitle(), "SAVAŞ FİLOSU");
  EXPECT_FALSE(Has("TargetHero"));
  // Two separate notices: the first stands in place of the ship rows, the second is the status
  // above the button. The target is gone as well, yet the status names the missing warships, so
  // that check comes before the one for an expired target.
  EXPECT_EQ(Notices(), (std::vector<std::string>{"Hazır savaş gemisi yok. Önce gemi üret ve teslim al.",
                                                 "Hazır savaş gemisi gerekiyor."}));
  EXPECT_EQ(TextOf("ForceSummary", "Stat_0/Value"), "0");
  EXPECT_FALSE(Pressable("HuntSend"));
  // Pressing anyway sends nothing.
  Press("HuntSend");
  Serve();
  EXPECT_TRUE(world->HomeCalls().empty());

  // A server's error takes the status's place at the next refresh, shown as it was written.
  Client().SetHomeError("<color=red>Sunucu</color>");
  // The open sheet polls instead of drawing anew, so some time has to pass before the error shows.
  // The count stays at two because the status is rewritten in place and no row is added.
  frames.StepFrames(4, 0.1);
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_EQ(Notices()[1], "<color=red>Sunucu</color>");
  GameObject* rows = Card()->Find("Viewport/Content");
  // The status is the last row of the card. With rich text off, the tags in a server's message
  // stay visible characters and cannot style the sheet.
  const Engine::UI::Text* status =
      rows->Child(rows->ChildCount() - 1)->FindChild("Message")->GetComponent<Engine::UI::Text>();
  EXPECT_FALSE(status->SupportRichText());
}

TEST_F(MissionSheetsTest, TheGatherPreviewDrawsTheSliderAndSendFleetSendsItsHaulers) {
  Start(true);
  Sheets().ShowGatherDispatch(FieldId);
  frames.Step(0.05);
  EXPECT_EQ(CardTitle(), "GATHERING FLEET");
  // The sheet opens before its numbers are known and holds this line until the preview arrives;
  // the one open request below shows that drawing it asked just once.
  EXPECT_EQ(Notices(), std::vector<std::string>{"Calculating ready ships and travel time…"});
  EXPECT_EQ(Unserved(), std::vector<std::string>{"gather-preview"});
  Serve();
  EXPECT_EQ(world->HomeCalls().back().operation, "gather-preview");

  EXPECT_EQ(TextOf("GatherShip", "Title"), "Hauler");
  EXPECT_EQ(TextOf("GatherShip", "Count"), "3");
  ASSERT_NE(Slider(), nullptr);
  // Recommended: the 450 left need five haulers, three are there.
  EXPECT_EQ(Slider()->Value(), 3);
  EXPECT_EQ(TextOf("GatherHauler" + std::string("Value")), "Hauler 3 / 3");
  // Three haulers at 100 each hold 300, and as 450 are left the cargo is the full 300. At 600 an
  // hour that takes 30 minutes; with one hauler, further down, it is 100 and 10 minutes.
  EXPECT_EQ(TextOf("CargoStats", "Stat_0/Value"), "300");
  EXPECT_EQ(TextOf("CargoStats", "Stat_1/Value"), "300");
  EXPECT_EQ(TextOf("TravelStats", "Stat_0/Value"), "40s");
  EXPECT_EQ(TextOf("TravelStats", "Stat_1/Value"), "~30m 00s");
  EXPECT_TRUE(Pressable("GatherSend"));
  // The blocking notice is hidden while the fleet may go.
  EXPECT_TRUE(Notices().empty());

  // From 3 the presses give 2, then 1, then 1 again: the button still takes the tap at the floor
  // but no longer moves the slider.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(("GatherHaulerDown")));
  // The floor is one hauler.
  EXPECT_EQ(Slider()->Value(), 1);
  EXPECT_EQ(TextOf("GatherHauler" + std::string("Value")), "Hauler 1 / 3");
  EXPECT_EQ(TextOf("CargoStats", "Stat_0/Value"), "100");
  EXPECT_EQ(TextOf("TravelStats", "Stat_1/Value"), "~10m 00s");
  // Auto returns to the recommended number, the same 3 the sheet opened with, so the request below
  // carries the slider's value and not the 1 chosen before.
  ASSERT_TRUE(Click(("GatherAuto")));
  EXPECT_EQ(Slider()->Value(), 3);

  ASSERT_TRUE(Click(("GatherSend")));
  Serve();
  EXPECT_EQ(LastHomeCall(), "gather {\"target\":\"frontier-resource-1\",\"ships\":3}");
  EXPECT_EQ(spawnCards, std::vector<std::string>{FieldId});
  ASSERT_TRUE(world->World().Colonies.front().March);
  EXPECT_EQ(*world->World().Colonies.front().March->Units.Find("Unit_Hauler"), 3);
}

TEST_F(MissionSheetsTest, AGatherSheetWithoutHaulersCannotSend) {
  Start(true, 0);
  Sheets().ShowGatherDispatch(FieldId);
  Serve();
  ASSERT_NE(Slider(), nullptr);
  EXPECT_EQ(Slider()->Value(), 1);
  // The slider cannot go below 1, so it stands above a reserve of 0. The verdict therefore has to
  // block the send; the slider's range does not.
  EXPECT_EQ(TextOf("GatherHauler" + std::string("Value")), "Hauler 1 / 0");
  EXPECT_FALSE(Pressable("GatherSend"));
  EXPECT_EQ(Notices(), std::vector<std::string>{"No ready haulers."});
  Press("GatherSend");
  Serve();
  // The preview is still the last call the server saw, so the forced press sent no `gather`.
  EXPECT_EQ(world->HomeCalls().back().operation, "gather-preview");
}

TEST_F(MissionSheetsTest, APreviewErrorOffersRefreshAndALatePreviewIsDropped) {
  Start(true);
  // The server refuses a preview for a creature.
  Sheets().ShowGatherDispatch(CreatureId);
  Serve();
  EXPECT_EQ(Notices(), std::vector<std::string>{FakeWorldServer::ResourceGoneText});
  EXPECT_TRUE(Has("GatherRetry"));
  EXPECT_EQ(TextOf("GatherBack", "Caption"), "Back to resource");
  // Refresh asks for the preview again, and the single open request shows it was sent once. It is
  // served right after, so that the count of two further down starts from nothing.
  ASSERT_TRUE(Click(("GatherRetry")));
  EXPECT_EQ(Unserved(), std::vector<std::string>{"gather-preview"});
  Serve();

  // Two previews asked for: the answer to the older one draws nothing.
  Sheets().ShowGatherDispatch(FieldId);
  Sheets().ShowGatherDispatch(FieldId);
  frames.Step(0.05);
  ASSERT_EQ(Unserved().size(), 2u);
  // Builds the answer to the older request by hand, so that it arrives while the newer one is
  // still open; `Serve` would answer both. The sheet must go on calculating until the newer answer
  // comes.
  const FakeWorldServer::Response first =
      world->Handle("gather-preview", SharedWorldTest::PlayerToken, "{\"target\":\"frontier-resource-1\"}");
  ASSERT_TRUE(transport.AnswerNext(SharedWorldTest::Echoed(first.Status, first.Body)));
  ++served;
  frames.StepFrames(3, 0.05);
  EXPECT_FALSE(Has("GatherShip"));
  EXPECT_EQ(Notices(), std::vector<std::string>{"Calculating ready ships and travel time…"});
  Serve();
  EXPECT_TRUE(Has("GatherShip"));

  // A preview whose card was replaced meanwhile is dropped too.
  Sheets().ShowGatherDispatch(FieldId);
  // The hunt sheet takes over the card while the preview is under way. Drawing the late answer
  // would put gathering rows on a hunt, so both the title and the missing ship row are checked.
  Sheets().ShowHuntDispatch(CreatureId);
  Serve();
  EXPECT_EQ(CardTitle(), "BATTLE FLEET");
  EXPECT_FALSE(Has("GatherShip"));
}

TEST_F(MissionSheetsTest, ASpentSpawnKeepsItsHeroCardButBothSheetsTreatItAsExpired) {
  Start(true);
  // A copy of the HUD's own document with every spawn marked as spent, handed back without a
  // request. The spawns stay in the list, which is why the hunt can still show its hero card
  // although the target counts as expired.
  Core::TestWorldState spent = *Client().HomeState();
  for (Core::FrontierSpawn& spawn : spent.Frontier->Spawns) spawn.Spent = true;
  Client().SetHomeState(spent, Player);

  Sheets().ShowHuntDispatch(CreatureId);
  frames.Step(0.05);
  EXPECT_EQ(TextOf("TargetHero", "Heading"), "Creature · Lv 2");
  EXPECT_EQ(Notices(), std::vector<std::string>{"Target expired."});
  EXPECT_FALSE(Pressable("HuntSend"));

  Sheets().ShowGatherDispatch(FieldId);
  frames.Step(0.05);
  EXPECT_FALSE(Has("TargetHero"));
  EXPECT_EQ(TextOf("Paragraph"), "Target expired.");
  EXPECT_EQ(TextOf("GatherBack", "Caption"), "Find target");
  // An expired target ends the gathering sheet before it asks for a preview, so no request may be
  // waiting.
  EXPECT_TRUE(Unserved().empty());
  int searches = 0;
  // Counts the searches in place of the real screen. The counter is a local, and the hook is
  // emptied again below while the counter still exists.
  Context().HooksOf<FrontierHooks>().ShowFrontierSearch = [&searches] { ++searches; };
  ASSERT_TRUE(Click("GatherBack"));
  EXPECT_EQ(searches, 1);
  // Without the search the map stays.
  Context().HooksOf<FrontierHooks>().ShowFrontierSearch = nullptr;
  Sheets().ShowGatherDispatch(FieldId);
  frames.Step(0.05);
  ASSERT_TRUE(Click("GatherBack"));
  EXPECT_FALSE(Card()->ActiveSelf());
}

TEST_F(MissionSheetsTest, ALinkedColonyHandsOverToTheLinkedCardOrTheMap) {
  Start(true);
  // One sync pass links the colony, as the HUD's periodic pass does.
  hud.client.EditView().Progress.emplace();
  Context().StartRoutine(Context().Call("SyncColonyLink", Context().HooksOf<SharedWorldHooks>().SyncColonyLink,
                                        std::function<void()>([] {})));
  Serve();
  ASSERT_TRUE(Client().LinkSync().ColonyLinked());
  // Taken after the link is made, since the sync sends requests of its own. The same count at the
  // end shows that neither hand-over asked the server for anything.
  const size_t before = transport.Requests().size();
  struct Call {
    std::string id;
    std::string operation;
    std::optional<std::string> rally;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  for (const char* operation : {"hunt", "gather"}) {
    SCOPED_TRACE(operation);
    const std::string id = std::string(operation) == "hunt" ? CreatureId : FieldId;
    const auto open = [&] {
      if (std::string(operation) == "hunt")
        Sheets().ShowHuntDispatch(id);
      else
        Sheets().ShowGatherDispatch(id);
      frames.Step(0.05);
    };
    // Without the linked card the map stays: an open card closes.
    Context().HooksOf<FrontierHooks>().ShowLinkedDispatch = nullptr;
    // Opens a card first, so that the inactive card afterwards proves that the sheet closed it.
    // Without an open card the check would hold even if nothing had happened.
    Frontier().BeginFrontierCard(std::string("TARGET"), 300);
    ASSERT_TRUE(Card()->ActiveSelf());
    open();
    EXPECT_FALSE(Card()->ActiveSelf());
    Context().HooksOf<FrontierHooks>().ShowLinkedDispatch = [&calls](const std::string& target, const std::string& kind,
                                                                     const std::optional<std::string>& rally) {
      calls.push_back({target, kind, rally});
    };
    open();
    ASSERT_FALSE(calls.empty());
    // The hand-over passes the spawn's id, the kind of mission and no rally, for the hunt and the
    // gathering alike.
    EXPECT_EQ(calls.back(), (Call{id, operation, std::nullopt}));
  }
  EXPECT_EQ(transport.Requests().size(), before);
  EXPECT_TRUE(world->HomeCalls().empty());
}

TEST_F(MissionSheetsTest, TheColonyAttackOutsideOperatorModeStaysOnTheMap) {
  Start(true);
  // As in the linked case, a card is opened first so that its closing can be seen. The colony
  // attack dispatch is not part of this HUD, so the hand-over ends on the map.
  Frontier().BeginFrontierCard(std::string("TARGET"), 300);
  ASSERT_TRUE(Card()->ActiveSelf());
  Sheets().ShowColonyAttackDispatch(0);
  frames.Step(0.05);
  EXPECT_FALSE(Card()->ActiveSelf());
  EXPECT_FALSE(Has("HomeAttackSend"));
}

TEST_F(MissionSheetsTest, TheOperatorsColonyAttackHalvesTheShipsAndWaitsOutTheProtection) {
  if (!SharedWorldClient::OperatorFileBuilt) GTEST_SKIP() << "operator connections exist in debug builds only";
  // Does not use `Start`: the connection comes from the operator file in the data folder, not from
  // a signed-in player account, and the documents are written out below instead of coming from the
  // fake world.
  ASSERT_TRUE(hud.StartHud(frames, false));
  Client().SetTransport(&transport);
  Client().SetAccounts(&accounts);
  const HomeConnection operatorFile{std::string(SharedWorldTest::OperatorBase) + "/",
                                    std::string(SharedWorldTest::OperatorToken40),
                                    std::string(SharedWorldTest::Fingerprint64)};
  // The file has to be in place before operator mode is asked for, since its content is what turns
  // the mode on.
  ASSERT_TRUE(Engine::FileSystem::WriteFile(hud.dataFolder.Path() / SharedWorldClient::OperatorFileName,
                                            Engine::Json::ToJsonText(operatorFile, Engine::Json::Profile::Save))
                  .ok);
  ASSERT_TRUE(Client().HomeAdminEnabled());
  // A whole document settled at 5000, with the end of the target's protection left open. Asking
  // for 6000 gives a protected target and 0 an open one. The operator's colony is at index 0 and
  // the target at index 1, which is the index the sheet is opened with.
  const auto document = [](int64_t protectedUntil) {
    return R"({"SettledAt":5000,"WarEnabled":true,"Colonies":[)"
           R"({"Id":"commander","Name":"Ayla","X":100,"Y":100,"Ready":{"Unit_Raider":5,"Unit_Hauler":2,"Unit_Guardian":1}},)"
           R"({"Id":"bot-1","Name":"<b>Drone</b>","X":700,"Y":650,"ProtectedUntil":)" +
           std::to_string(protectedUntil) + "}]}";
  };
  Context().HooksOf<ReopenHooks>().ShowWorldMap();
  frames.Step(0.05);
  ASSERT_TRUE(transport.AnswerNext(SharedWorldTest::Echoed(200, document(6000))));
  frames.StepFrames(2, 0.05);
  ASSERT_TRUE(Client().HomeState());

  Sheets().ShowColonyAttackDispatch(1);
  frames.Step(0.05);
  EXPECT_EQ(CardTitle(), "KOLONİ SALDIRISI");
  const GameObject* heading = ui.FindByName("AttackTarget")->Find("Heading");
  EXPECT_EQ(heading->GetComponent<Engine::UI::Text>()->GetText(), "<b>Drone</b>");
  EXPECT_FALSE(heading->GetComponent<Engine::UI::Text>()->SupportRichText());
  EXPECT_EQ(TextOf("AttackTarget", "Detail"), "X: 700   Y: 650");
  // Five raiders halve to 2, rounded down.
  EXPECT_EQ(TextOf("AttackShip_Unit_Raider", "Count"), "2");
  // A single ship still sends one.
  EXPECT_EQ(TextOf("AttackShip_Unit_Guardian", "Count"), "1");
  EXPECT_FALSE(Has("AttackShip_Unit_Hauler"));
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "Koloni saldırısı hazır savaş gemilerinin yarısını gönderir. Hauler’lar kolonide kalır.",
                           "Hedef koruma altında."}));
  EXPECT_FALSE(Pressable("HomeAttackSend"));

  // The protection ran out at the settle time: the live refresh lets the attack go.
  Core::TestWorldState open = *Client().HomeState();
  // Equal to the settle time, so the protection has just ended. The sheet is not opened again: the
  // steps below give its poll time to notice, after which only the explaining notice is left and
  // the button works.
  open.Colonies[1].ProtectedUntil = 5000;
  Client().SetHomeState(open, Client().HomeColonyId());
  frames.StepFrames(6, 0.1);
  EXPECT_EQ(Notices().size(), 1u);
  ASSERT_TRUE(Pressable("HomeAttackSend"));
  const size_t before = transport.Requests().size();
  ASSERT_TRUE(Click("HomeAttackSend"));
  ASSERT_EQ(transport.Requests().size(), before + 1);
  EXPECT_NE(transport.Requests().back().Url.find("/home-test/attack"), std::string::npos);
  // The request names the target alone. The halved counts on the sheet are not sent along, so the
  // sheet's numbers only show what will go.
  EXPECT_EQ(transport.Requests().back().Body, "{\"target\":\"bot-1\"}");
  ASSERT_TRUE(transport.AnswerNext(SharedWorldTest::Echoed(200, document(0))));
  frames.StepFrames(2, 0.05);
  EXPECT_FALSE(Card()->ActiveSelf());

  // No colony at the index: nothing opens, and one line says why.
  Sheets().ShowColonyAttackDispatch(7);
  EXPECT_FALSE(Card()->ActiveSelf());
  // The card was closed already, so its state alone would not show that the call was refused; the
  // logged warning does.
  EXPECT_EQ(hud.log.Count(Engine::LogLevel::Warning, "No colony at index 7"), 1);
}

TEST_F(MissionSheetsTest, TheNextCardKeepsNoneOfASheetsFooterOrLayout) {
  Start(true);
  Sheets().ShowGatherDispatch(FieldId);
  Serve();
  ASSERT_TRUE(Has("GatherSend"));
  // The gathering sheet gives the card a footer and a layout of its own. The card is shared, so
  // the values below are those of a plain card, and they fail if a sheet's spacing, padding or
  // viewport edge stays behind.
  Frontier().ClearWorldDetails();
  Frontier().BeginFrontierCard(std::string("TARGET"), 300);
  frames.Step(0.05);
  EXPECT_FALSE(Has("GatherSend"));
  GameObject* rows = Card()->Find("Viewport/Content");
  const auto* group = rows->GetComponent<Engine::UI::VerticalLayoutGroup>();
  EXPECT_EQ(group->Spacing(), 8);
  EXPECT_EQ(group->Padding().bottom, 8);
  EXPECT_EQ(Card()->Find("Viewport")->GetComponent<Engine::UI::RectTransform>()->OffsetMin().y, 10);
}

// Only the drawing and writing of the pictures is checked; they are not compared with anything and
// are there to be looked at.
TEST_F(MissionSheetsTest, TheHuntAndGatherSheetsArePicturedInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string language = english ? "en" : "tr";
    SCOPED_TRACE(language);
    Start(english);
    Sheets().ShowHuntDispatch(CreatureId);
    frames.StepFrames(2, 0.3);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("hunt_dispatch_" + language + ".png").string()).ok);
    Sheets().ShowGatherDispatch(FieldId);
    Serve();
    frames.StepFrames(2, 0.3);
    ASSERT_TRUE(Has("GatherShip"));
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("gather_dispatch_" + language + ".png").string()).ok);
    Finish();
    // The second language starts from nothing. The transport's list of requests is empty again, so
    // `served` has to go back to 0, and the world is new so that `Start` does not add its spawns
    // to the old one. The HUD is closed before this, as it was using the transport.
    transport = Testing::ScriptedWebTransport();
    served = 0;
    world = std::make_unique<FakeWorldServer>();
    spawnCards.clear();
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
