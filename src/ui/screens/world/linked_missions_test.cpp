/*
 * Checks the linked-fleet card at two levels. Table-driven tests call the card's static functions
 * on hand-built orders, marches and replies, with the time passed in as a number, so they need no
 * HUD. The fixture tests run the HUD against a fake world server: Open rebuilds both in one
 * language, PrepareGather queues an order in the colony link, ShowCard draws the card and Serve
 * answers what the card has asked. Polls, ticking values and redraws happen as the test steps
 * frames, so waits are written as a frame count times a step length. Elements are found by name in
 * the current card.
 */
#include "ui/screens/world/linked_missions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_save.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_colony.h"
#include "core/save/test_world_state.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/fake_world_server.h"
#include "testing/sheet_page.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

constexpr const char* Player = "p-1";
// Link, Expedition and Allowed share this value, so ownership matches by default and a case breaks
// it by changing one side.
constexpr const char* Profile = "0123456789abcdef0123456789abcdef";

Core::ColonyDispatch Order(std::string id, int32_t slot, std::string operation) {
  Core::ColonyDispatch order;
  order.Id = std::move(id);
  order.Slot = slot;
  order.Operation = std::move(operation);
  return order;
}

// A next step of 0 means there is none: BoundaryDue must not treat it as a time long past.
Core::TestMarch March(std::optional<std::string> phase, int64_t nextAt = 0, std::string kind = "gather") {
  Core::TestMarch march;
  march.Kind = std::move(kind);
  march.Phase = std::move(phase);
  march.NextAt = nextAt;
  return march;
}

// Owner and profile are those of the test player. Without a march the carrier stays unset too,
// which is how the tests model an expedition the server knows but has not given a fleet.
Core::ColonyExpedition Expedition(const std::string& order, std::optional<Core::TestMarch> march) {
  Core::ColonyExpedition expedition;
  expedition.Owner = Player;
  expedition.Profile = Profile;
  expedition.Order.Id = order;
  if (march) {
    expedition.Carrier.emplace();
    // The carrier id joins player and order, for example p-1:o-1.
    expedition.Carrier->Id = std::string(Player) + ":" + order;
    expedition.Carrier->March = std::move(march);
  }
  return expedition;
}

Core::ColonyLinkSave Link(std::vector<Core::ColonyDispatch> pending) {
  Core::ColonyLinkSave link = Core::ColonyLinkSave::New();
  link.Profile = Profile;
  // Assigning the list sets it even when it is empty, so Link({}) means a link with no orders
  // rather than a link whose list is missing.
  link.Pending = std::move(pending);
  return link;
}

// The starting point that CanRecall accepts for a matching order and march. The busy flags keep
// their false defaults, so a case has to spoil just one condition to test it.
LinkedRecallInputs Allowed() {
  LinkedRecallInputs inputs;
  inputs.current = true;
  inputs.player = Player;
  inputs.profile = Profile;
  return inputs;
}

TEST(LinkedMissionsTest, CargoSumsHuntLootWithNegativesAsZeroAndShowsOtherCargo) {
  struct Case {
    const char* name;
    const char* operation;
    std::vector<std::pair<std::string, int64_t>> rewards;
    int32_t cargo;
    const char* english;
    const char* turkish;
  };
  // The second hunt gives 1200 + 0 + 34 = 1234, as the -500 counts as 0. In the third, adding 5 to
  // one below the 64-bit maximum would overflow, so the sum has to stop at the maximum. The first
  // hunt carries cargo 900 and the gather a reward of 7; neither may show, because a hunt reads
  // rewards and other operations read cargo.
  const Case cases[] = {
      {"hunt without rewards", "hunt", {}, 900, "0", "0"},
      {"hunt with a negative reward", "hunt", {{"Metal", 1200}, {"Water", -500}, {"Ionex", 34}}, 0, "1,234", "1.234"},
      {"hunt near the 64-bit top stays at the top",
       "hunt",
       {{"Metal", INT64_MAX - 1}, {"Water", 5}},
       0,
       "9,223,372,036,854,775,807",
       "9.223.372.036.854.775.807"},
      {"gather shows the cargo", "gather", {{"Metal", 7}}, 12500, "12,500", "12.500"},
      {"harvest shows no cargo as 0", "harvest", {}, 0, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::TestMarch march = March("outbound");
    march.Cargo = c.cargo;
    for (const auto& [id, amount] : c.rewards) march.Rewards.insert_or_assign(id, amount);
    // The same number is grouped with commas in English and with dots in Turkish.
    EXPECT_EQ(LinkedMissions::LinkedMissionCargo208(march, c.operation, true), c.english);
    EXPECT_EQ(LinkedMissions::LinkedMissionCargo208(march, c.operation, false), c.turkish);
  }
}

TEST(LinkedMissionsTest, TimeStatByPhase) {
  struct Case {
    const char* phase;
    int64_t nextAt;
    const char* label;
    const char* english;
    const char* turkish;
  };
  constexpr int64_t Now = 1'000'000;
  // 75 seconds ahead reads 1m 15s, and a step 30 seconds past is held at 0s instead of turning
  // negative. The harvest wait shows words although its next step lies 500 seconds ahead, so the
  // phase is decided before the time is formatted.
  const Case cases[] = {
      {"outbound", Now + 75, "Time remaining", "1m 15s", "1m 15s"},
      {"returning", Now - 30, "Time remaining", "0s", "0s"},
      {"rally-wait", Now + 5, "Target time", "5s", "5s"},
      {"harvest-wait", Now + 500, "Time remaining", "Waiting at destination", "Varış sırasında"},
      {"garrison", 0, "Time remaining", "Garrisoned", "Garnizonda"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    const Core::TestMarch march = March(c.phase, c.nextAt);
    EXPECT_EQ(LinkedMissions::TimeLabel(march, true), c.label);
    EXPECT_EQ(LinkedMissions::TimeValue(march, Now, true), c.english);
    EXPECT_EQ(LinkedMissions::TimeValue(march, Now, false), c.turkish);
  }
  // The table holds English labels, so the two Turkish ones are checked here: one for the rally
  // wait and one for the other phases.
  EXPECT_EQ(LinkedMissions::TimeLabel(March("rally-wait"), false), "Hedef süresi");
  EXPECT_EQ(LinkedMissions::TimeLabel(March("outbound"), false), "Kalan süre");
}

TEST(LinkedMissionsTest, RecallIsOfferedOnlyForThePlayersOwnRunningFleet) {
  struct Case {
    const char* name;
    // Receives all that CanRecall reads, so a row can alter the inputs, the saved link or the
    // server's reply.
    std::function<void(LinkedRecallInputs&, Core::ColonyLinkSave&, Core::ColonyLinkReply&)> change;
    bool allowed;
  };
  // The first row changes nothing and proves that the starting point is allowed. Without it the
  // refusals below could pass for a reason other than the one they name.
  const Case cases[] = {
      {"outbound", [](auto&, auto&, auto&) {}, true},
      {"gathering", [](auto&, auto&, auto& r) { r.Expeditions[0].Carrier->March->Phase = "gathering"; }, true},
      {"garrisoned", [](auto&, auto&, auto& r) { r.Expeditions[0].Carrier->March->Phase = "garrison"; }, true},
      {"returning", [](auto&, auto&, auto& r) { r.Expeditions[0].Carrier->March->Phase = "returning"; }, false},
      {"in combat", [](auto&, auto&, auto& r) { r.Expeditions[0].Carrier->March->Phase = "combat"; }, false},
      {"a recall is queued",
       [](auto&, auto& l, auto&) {
         // The queued recall names the same order, o-1. Refusing a second one keeps the player
         // from paying twice while the first waits for the server.
         l.Recalls = std::vector<Core::ColonyRecall>{{"r-1", "o-1", std::nullopt}};
       },
       false},
      {"another owner", [](auto&, auto&, auto& r) { r.Expeditions[0].Owner = "p-2"; }, false},
      {"another profile", [](auto&, auto&, auto& r) { r.Expeditions[0].Profile = "other"; }, false},
      {"complete", [](auto&, auto&, auto& r) { r.Expeditions[0].Complete = true; }, false},
      {"no carrier", [](auto&, auto&, auto& r) { r.Expeditions[0].Carrier.reset(); }, false},
      {"no expedition", [](auto&, auto&, auto& r) { r.Expeditions.clear(); }, false},
      {"no longer pending", [](auto&, auto& l, auto&) { l.Pending->clear(); }, false},
      {"home request runs", [](auto& i, auto&, auto&) { i.homeBusy = true; }, false},
      {"dispatch preparing", [](auto& i, auto&, auto&) { i.dispatchPreparing = true; }, false},
      {"link network busy", [](auto& i, auto&, auto&) { i.networkBusy = true; }, false},
      {"card not current", [](auto& i, auto&, auto&) { i.current = false; }, false},
      {"no player recorded",
       [](auto& i, auto&, auto& r) {
         // Player and owner are both emptied, so they still compare equal. The refusal must
         // therefore come from a check for an empty player, not from the ownership comparison.
         i.player.clear();
         r.Expeditions[0].Owner.clear();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Inputs, link and reply are built anew for each row, so a change made by one cannot reach the
    // next.
    LinkedRecallInputs inputs = Allowed();
    Core::ColonyLinkSave link = Link({Order("o-1", 0, "gather")});
    Core::ColonyLinkReply reply;
    reply.Expeditions.push_back(Expedition("o-1", March("outbound", 100)));
    c.change(inputs, link, reply);
    EXPECT_EQ(LinkedMissions::CanRecall(inputs, link, &reply, "o-1"), c.allowed);
  }
  Core::ColonyLinkSave link = Link({Order("o-1", 0, "gather")});
  // Without a reply there is no march to judge, so the recall is refused even though the inputs
  // and the pending order would allow it.
  EXPECT_FALSE(LinkedMissions::CanRecall(Allowed(), link, nullptr, "o-1"));
}

TEST(LinkedMissionsTest, EntryButtonByOperationAndPhase) {
  using Action = LinkedMissions::EntryAction;
  struct Case {
    const char* operation;
    const char* phase;
    Action action;
  };
  // Rally orders are decided by the operation first: one that is returning still leads to its
  // rally card, while a returning gather has no button. Garrison is the exception that turns a
  // rally order into a recall. Defending is not combat here and keeps its recall.
  const Case cases[] = {
      {"gather", "outbound", Action::Recall},     {"gather", "gathering", Action::Recall},
      {"gather", "returning", Action::None},      {"hunt", "combat", Action::None},
      {"hunt", "defending", Action::Recall},      {"rally-join", "rally-wait", Action::Rally},
      {"rally-open", "outbound", Action::Rally},  {"rally-join", "returning", Action::Rally},
      {"rally-join", "garrison", Action::Recall}, {"fort-garrison", "garrison", Action::Recall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.phase);
    EXPECT_EQ(LinkedMissions::ActionFor(c.operation, c.phase), c.action);
  }
}

TEST(LinkedMissionsTest, BoundaryDueByPhaseAndNextStep) {
  constexpr int64_t Now = 5000;
  struct Case {
    const char* name;
    std::optional<Core::TestMarch> march;
    bool expedition;
    bool due;
  };
  // The limit is inclusive: a next step at 5000 is due at 5000 and one at 5001 is not. Garrison,
  // rally-wait and harvest-wait do not end by the clock, so they are not due even 100 seconds
  // late. A next step of 0 or -5 lies before now as well, and must be ruled out before the
  // comparison.
  const Case cases[] = {
      {"no expedition yet", std::nullopt, false, true},
      {"expedition without a march", std::nullopt, true, true},
      {"outbound reached", March("outbound", Now), true, true},
      {"outbound not yet", March("outbound", Now + 1), true, false},
      {"combat reached", March("combat", Now - 9), true, true},
      {"returning reached", March("returning", Now), true, true},
      {"gathering reached", March("gathering", Now), true, true},
      {"garrison never", March("garrison", Now - 100), true, false},
      {"rally-wait never", March("rally-wait", Now - 100), true, false},
      {"harvest-wait never", March("harvest-wait", Now - 100), true, false},
      {"next step 0 is never due", March("outbound", 0), true, false},
      {"negative next step is never due", March("returning", -5), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Core::ColonyLinkSave link = Link({Order("o-1", 0, "gather")});
    Core::ColonyLinkReply reply;
    // For a row without an expedition the reply is empty but present, so the order itself makes
    // the poll due and not the missing reply.
    if (c.expedition) reply.Expeditions.push_back(Expedition("o-1", c.march));
    EXPECT_EQ(LinkedMissions::BoundaryDue(link, &reply, Now), c.due);
  }
  // Without a reply every poll is due; without orders nothing is.
  EXPECT_TRUE(LinkedMissions::BoundaryDue(Link({}), nullptr, Now));
  Core::ColonyLinkReply empty;
  EXPECT_FALSE(LinkedMissions::BoundaryDue(Link({}), &empty, Now));
}

TEST(LinkedMissionsTest, BoundaryPollWaitsForItsMarkAndEveryGate) {
  // One pending order, used below with a null reply, is always due. The result then depends on the
  // poll inputs alone, and the world time of 0 has no influence.
  const Core::ColonyLinkSave link = Link({Order("o-1", 0, "gather")});
  // Clock and mark are both 100, so the unchanged row also shows that the poll may run exactly at
  // its mark.
  const auto ready = [] {
    LinkedPollInputs inputs;
    inputs.now = 100;
    inputs.boundaryPollAt = 100;
    inputs.playerReady = true;
    inputs.linkProtocol1 = true;
    inputs.canStartBackground = true;
    return inputs;
  };
  struct Case {
    const char* name;
    std::function<void(LinkedPollInputs&)> change;
    bool due;
  };
  // Every comparison with NaN is false. The poll must therefore ask whether now has reached the
  // mark; asking whether now is still before it would let the last row through.
  const Case cases[] = {
      {"all hold", [](auto&) {}, true},
      {"before the mark", [](auto& i) { i.now = 99.9; }, false},
      {"entry gate blocks", [](auto& i) { i.gateBlocking = true; }, false},
      {"home request runs", [](auto& i) { i.homeBusy = true; }, false},
      {"dispatch preparing", [](auto& i) { i.dispatchPreparing = true; }, false},
      {"PvP sync runs", [](auto& i) { i.pvpSyncBusy = true; }, false},
      {"an error shows", [](auto& i) { i.hasError = true; }, false},
      {"no player connection", [](auto& i) { i.playerReady = false; }, false},
      {"another link protocol", [](auto& i) { i.linkProtocol1 = false; }, false},
      {"no background work", [](auto& i) { i.canStartBackground = false; }, false},
      {"a clock that is not a number", [](auto& i) { i.now = std::nan(""); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkedPollInputs inputs = ready();
    c.change(inputs);
    EXPECT_EQ(LinkedMissions::BoundaryPollDue(inputs, link, nullptr, 0), c.due);
  }
}

TEST(LinkedMissionsTest, StatusKeyChangesWithEveryPartThatRedrawsTheCard) {
  Core::ColonyLinkSave link = Link({Order("o-1", 0, "gather"), Order("o-2", 3, "hunt")});
  Core::ColonyLinkReply reply;
  reply.Expeditions.push_back(Expedition("o-2", March("combat", 10, "frontier-hunt")));
  // The key lists order:phase pairs joined by a bar, then whether cargo is left unloaded, the busy
  // rally order, whether automatic rallies are on, and the error. Order o-1 has no expedition, so
  // its phase is empty. With no rally settings the two rally parts are empty as well.
  EXPECT_EQ(LinkedMissions::StatusKey(link, &reply, std::nullopt), "o-1:|o-2:combat/False///");
  EXPECT_EQ(LinkedMissions::StatusKey(link, nullptr, std::nullopt), "o-1:|o-2:/False///");

  link.Unloaded.emplace();
  link.Unloaded->insert_or_assign("Metal", 5.0);
  link.AutoRally.emplace();
  link.AutoRally->BusyOrder = "rally-trip";
  link.AutoRally->Enabled = true;
  EXPECT_EQ(LinkedMissions::StatusKey(link, &reply, std::string("Sunucu hatası")),
            "o-1:|o-2:combat/True/rally-trip/True/Sunucu hatası");
  link.AutoRally->BusyOrder.reset();
  link.AutoRally->Enabled = false;
  // Settings that exist but are off write False, where missing settings left the part empty above,
  // so the two states give different keys.
  EXPECT_EQ(LinkedMissions::StatusKey(link, &reply, std::nullopt), "o-1:|o-2:combat/True//False/");
}

// The HUD with the world family, signed in, its shared-world client talking to the fake world
// server through the scripted transport; the clocks move only when the test moves them.
class LinkedMissionsCardTest : public SharedWorldTest::SharedWorldClientTest {
 public:
  // The spawn in the fake world and the prepared order use the same id; the server has to find the
  // order's target under it.
  static constexpr const char* FieldId = "frontier-resource-1";

  LinkedMissionsCardTest() {
    hud.rows = WorldScreens::Rows();
    Restart(false);
  }

  // Comes first in every card test and may run several times in one, as the language loops do.
  // World, sign-in and link state are therefore set up again each time.
  void Open(bool english) {
    Restart(english);
    world = std::make_unique<Testing::FakeWorldServer>();
    // The count belongs to the requests of one run, so it starts again together with the new
    // world.
    served = 0;
    world->AddAccount(std::string(SharedWorldTest::PlayerToken), Player);
    world->AddSpawn(Testing::FakeWorldServer::MetalField(FieldId, 400));
    SignInPlayer();
    hud.client.configured = true;
    hud.client.EditView().Progress.emplace();
    Core::TestWorldState linked;
    // BoundaryPollDue refuses another link protocol, so without this the card would never ask the
    // world again.
    linked.ColonyLinkProtocol = 1;
    Client().SetHomeState(linked, Player);
    Context().HooksOf<ReopenHooks>().ShowWorldMap();
    Serve();
  }

  // Answers every request in flight as the world server does until nothing is left.
  void Serve(int frameLimit = 60) {
    // With the default limit one call moves the HUD by at most 60 × 0.02 = 1.2 seconds, which is
    // well short of the 5-second boundary delay.
    linkRequests += SharedWorldTest::ServeFromWorld(hud, frames, transport, served, *world, 0.02, frameLimit);
  }

  // Fills slot 0 with four haulers and queues a gather order for the field. Nothing is sent here:
  // the order waits in the link until the card's boundary poll carries it to the server. Returns
  // the order's id, or an empty string when none was made.
  std::string PrepareGather() {
    Core::FleetSlotSaveData& slot = hud.session->Fleet()->Slots.at(0);
    slot.State = Core::FleetSlotState::Allocated;
    slot.Entries = {{"Unit_Hauler", 1, 4, 0, std::nullopt}};
    std::optional<Core::ColonyDispatch> order;
    // Prepare returns an error text, so an empty result means success; the order itself comes back
    // through the last argument.
    EXPECT_EQ(hud.session->ColonyLink()->Prepare(0, "gather", FieldId, "Metal", order), std::nullopt);
    return order ? order->Id : std::string();
  }

  void ShowCard() {
    Context().HooksOf<FrontierHooks>().ShowLinkedMissions("");
    frames.Step(0.02);
  }
  // Searches the current card on every call, because a redraw can replace the elements found
  // earlier. Null means no card or no such element.
  Engine::GameObject* Find(const std::string& name) const {
    Engine::GameObject* card = hud.hud->Feature<FrontierScreen>().FrontierCard();
    return card ? Testing::SheetPage::FindUnder(*card, name) : nullptr;
  }
  // The child may be a path such as Stat_0/Label. A missing link anywhere on the way gives a
  // marker text, so a comparison fails readably instead of crashing.
  std::string TextAt(const std::string& name, const std::string& child) const {
    Engine::GameObject* found = Find(name);
    Engine::GameObject* leaf = found ? found->Find(child) : nullptr;
    auto* text = leaf ? leaf->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // False for a missing button as well as for a disabled one, so tests that need to tell them
  // apart also check Find.
  bool Usable(const std::string& name) const {
    Engine::GameObject* found = Find(name);
    auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    return button && button->Interactable();
  }
  int64_t Velix() const { return hud.session->Diamond()->Balance(); }

  Testing::UiDriver ui{frames};

  std::unique_ptr<Testing::FakeWorldServer> world;
  size_t served = 0;
  size_t linkRequests = 0;
};

// Returns false both when there is no button and when the button refuses the press.
bool Press(Engine::GameObject* object) {
  auto* button = object ? object->GetComponent<Engine::UI::Button>() : nullptr;
  return button && button->Press();
}

TEST_F(LinkedMissionsCardTest, AGatherWaitsForTheServerThenTicksAndIsRecalledForFiftyVelixOnce) {
  Open(true);
  const std::string order = PrepareGather();
  ASSERT_FALSE(order.empty());
  ShowCard();
  // Slots count from 0 in the order and from 1 on the card.
  EXPECT_EQ(TextAt("LinkedMission0", "Heading"), "Fleet 1");
  EXPECT_EQ(TextAt("LinkedMission0", "Detail"), "Waiting for server response");
  // Until the reply holds an expedition there is no march, and so neither a time nor a fleet to
  // call back.
  EXPECT_EQ(Find("LinkedTime0"), nullptr);
  EXPECT_EQ(Find("LinkedRecall0"), nullptr);
  ASSERT_NE(Find("LinkedRefresh"), nullptr);

  // The order makes the boundary poll due; it runs once the mark 5 s on has passed.
  const size_t before = transport.Requests().size();
  // 200 frames of 0.02 seconds are 4 seconds, short of the 5-second mark, so no request may have
  // left. The loop below adds up to 4 more, which puts the mark inside it.
  frames.StepFrames(200, 0.02);
  EXPECT_EQ(transport.Requests().size(), before);
  for (int i = 0; i < 200 && transport.Requests().size() == before; ++i) frames.Step(0.02);
  ASSERT_GT(transport.Requests().size(), before);
  Serve();
  ASSERT_NE(world->ExpeditionOf(order), nullptr);
  EXPECT_EQ(TextAt("LinkedMission0", "Detail"), "Travelling to resource");
  EXPECT_EQ(TextAt("LinkedTime0", "Stat_0/Label"), "Time remaining");
  EXPECT_EQ(TextAt("LinkedTime0", "Stat_1/Label"), "Cargo");
  EXPECT_EQ(TextAt("LinkedTime0", "Stat_1/Value"), "0");
  const std::string first = TextAt("LinkedTime0", "Stat_0/Value");
  // 3 seconds pass, enough for a value shown in whole seconds to change.
  frames.StepFrames(100, 0.03);
  const std::string later = TextAt("LinkedTime0", "Stat_0/Value");
  EXPECT_NE(first, later) << first;
  EXPECT_TRUE(Usable("LinkedRecall0"));

  const int64_t velix = Velix();
  ASSERT_TRUE(Press(Find("LinkedRecall0")));
  // The fee is taken at the press, before any answer. The same balance is checked after the second
  // press and after the reply, which rules out a second charge and a refund.
  EXPECT_EQ(Velix(), velix - 50);
  // The queued recall keeps the button shut until the server answers.
  EXPECT_FALSE(Usable("LinkedRecall0"));
  EXPECT_FALSE(Press(Find("LinkedRecall0")));
  EXPECT_EQ(Velix(), velix - 50);
  Serve();
  EXPECT_EQ(Velix(), velix - 50);
  EXPECT_EQ(TextAt("LinkedMission0", "Detail"), "Returning");
  // The reply moved the march to returning, and ActionFor gives that phase no button.
  EXPECT_EQ(Find("LinkedRecall0"), nullptr);
  EXPECT_EQ(Client().HomeError(), std::nullopt);
}

TEST_F(LinkedMissionsCardTest, WithoutOrdersTheCardSaysSoInEitherLanguage) {
  struct Case {
    bool english;
    const char* title;
    const char* notice;
    const char* refresh;
  };
  // Both rows run in one test, and Open rebuilds the HUD, so the second language starts without
  // the card of the first.
  for (const Case& c :
       {Case{true, "MY FLEETS", "No fleets on a mission. Select a resource or creature on the map.", "REFRESH"},
        Case{false, "FİLOLARIM", "Görevde filon yok. Haritadan kaynak veya yaratık seç.", "YENİLE"}}) {
    SCOPED_TRACE(c.title);
    Open(c.english);
    ShowCard();
    Engine::GameObject* card = hud.hud->Feature<FrontierScreen>().FrontierCard();
    ASSERT_NE(card, nullptr);
    auto* title = card->Find("CardHeader/CardTitle")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(title->GetText(), c.title);
    EXPECT_EQ(TextAt("Notice", "Message"), c.notice);
    EXPECT_EQ(TextAt("LinkedRefresh", "Caption"), c.refresh);
  }
}

TEST_F(LinkedMissionsCardTest, AnErrorOrAFullStorageRedrawsTheCardAndAnErrorStopsTheBoundaryPoll) {
  Open(false);
  PrepareGather();
  ShowCard();
  // With an order pending and no error the card has no notice, so the one found below comes from
  // the error.
  EXPECT_EQ(Find("Notice"), nullptr);
  // Past the mark, but the error holds the poll back.
  Client().SetHomeError(std::string("Sunucu hatası <b>"));
  const size_t before = transport.Requests().size();
  // 20 × 0.5 = 10 seconds, twice the boundary delay, so a poll that ignored the error would have
  // sent a request by now.
  frames.StepFrames(20, 0.5);
  EXPECT_EQ(TextAt("Notice", "Message"), "Sunucu hatası <b>");
  // Rich text is off, so tags inside a server message appear as plain characters and cannot style
  // the card.
  EXPECT_FALSE(Find("Notice")->Find("Message")->GetComponent<Engine::UI::Text>()->SupportRichText());
  EXPECT_EQ(transport.Requests().size(), before);

  Client().SetHomeError(std::nullopt);
  // The test writes straight into the live link state and calls no card function. The redraw must
  // therefore come from the card noticing that its status key changed.
  Core::ColonyLinkSave& link = const_cast<Core::ColonyLinkSave&>(hud.session->ColonyLink()->State());
  link.Unloaded = Engine::Json::InsertionOrderedMap<double>{{"Metal", 10.0}};
  frames.StepFrames(20, 0.05);
  EXPECT_EQ(TextAt("Notice", "Message"), "Depo dolu. Dönüş yükü korunuyor; yer açıldıkça depoya aktarılır.");
}

TEST_F(LinkedMissionsCardTest, AfterASignOutTheCardDoesNothing) {
  Open(true);
  const std::string order = PrepareGather();
  ShowCard();
  // Up to 400 rounds of 2 frames are 16 seconds at 0.02 each, which takes the clock past the
  // boundary mark; the loop ends once the server holds the expedition.
  for (int i = 0; i < 400 && !world->ExpeditionOf(order); ++i) Serve(2);
  Serve();
  ASSERT_TRUE(Usable("LinkedRecall0"));
  // Taken before the player changes, so the press below goes to the button drawn for the first
  // player.
  Engine::GameObject* recall = Find("LinkedRecall0");
  const int64_t velix = Velix();
  SwitchPlayer("p-2", "another-token");
  frames.Step(0.02);
  // The press itself may be accepted; what must not happen is that it costs the new player
  // anything.
  EXPECT_FALSE(Press(recall) && Velix() != velix);
  EXPECT_EQ(Velix(), velix);
  // A missing recall list and an empty one both mean that nothing was queued.
  EXPECT_FALSE(hud.session->ColonyLink()->State().Recalls && !hud.session->ColonyLink()->State().Recalls->empty());
}

TEST_F(LinkedMissionsCardTest, TheDrawerNamesThePlayersOwnMarch) {
  Open(true);
  const DrawerHooks& drawer = Context().HooksOf<DrawerHooks>();
  ASSERT_TRUE(drawer.HomeMission);
  Core::TestWorldState state;
  state.ColonyLinkProtocol = 1;
  Core::TestColony own;
  // The colony carries the player's own id, which is what makes its march the one the drawer
  // names.
  own.Id = Player;
  state.Colonies.push_back(own);
  Client().SetHomeState(state, Player);
  EXPECT_EQ(drawer.HomeMission(), "Ready");
  state.Colonies[0].March = March("gathering");
  Client().SetHomeState(state, Player);
  EXPECT_EQ(drawer.HomeMission(), "Gathering resources");
}

TEST_F(LinkedMissionsCardTest, TheCardDrawsInBothLanguages) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english);
    Open(english);
    const std::string order = PrepareGather();
    ShowCard();
    // The order has to reach the server first, or the picture would lack the time, cargo and
    // recall button.
    for (int i = 0; i < 400 && !world->ExpeditionOf(order); ++i) Serve(2);
    Serve();
    ASSERT_NE(Find("LinkedRecall0"), nullptr);
    frames.StepFrames(2, 0.3);
    // Passes when the picture could be rendered and written; its content is not compared. The file
    // name carries the language, so the second pass does not overwrite the first.
    ASSERT_TRUE(
        ui.RenderPng(Testing::ArtifactPath(std::string("linked_missions_") + (english ? "en" : "tr") + ".png").string())
            .ok);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
