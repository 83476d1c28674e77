// The linked dispatch card on the real session: the loopback game server, the fake world server
// behind its shared-world routes, and the player's taps from the resource marker to the order
// that leaves once and comes home once.
#include "ui/screens/world/linked_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_save.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "server/arena_remote_hooks.h"
#include "server/arena_server_client.h"
#include "server/curl_web_transport.h"
#include "server/shared_world_session_207.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/curl_web_transport_seam.h"
#include "testing/fake_world_server.h"
#include "testing/loopback_session_fixture.h"
#include "testing/phone_screen.h"
#include "testing/shared_world_loopback_fixture.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;
using Testing::FakeWorldServer;
using Testing::LoopbackHttpsServer;

// Both ids name spawns that the constructor puts in the fake world, so a test can open either card
// directly by its id.
constexpr const char* FieldId = "frontier-resource-1";
constexpr const char* CreatureId = "frontier-creature-1";

// Fixture whose steps build on each other: PrepareColony writes the colony to disk, StartGame
// opens a HUD on it, and OpenLinkedWorld runs the first pass and shows the map. Tests then act on
// the frontier card and compare three places: the pending orders in the session, the save on disk
// and what the fake world received.
class LinkedDispatchLoopbackTest : public Testing::SharedWorldLoopbackFixture {
 protected:
  LinkedDispatchLoopbackTest() : SharedWorldLoopbackFixture("linked") {
    world.AddSpawn(FakeWorldServer::MetalField(FieldId, 400));
    Core::FrontierSpawn creature;
    creature.Id = CreatureId;
    creature.Kind = "creature";
    creature.Level = 1;
    creature.X = 130;
    creature.Y = 100;
    // Counted from the fake server's start. The longest jump in these tests is 4 * 3600 = 14,400,
    // so the creature is not due to expire during it.
    creature.ExpiresAt = FakeWorldServer::Start + 21'600;
    world.AddSpawn(creature);
    // Returning nullopt declines any request outside the shared-world routes, so only those reach
    // the fake world.
    server.Fallback([this](const LoopbackHttpsServer::Received& request) -> std::optional<LoopbackHttpsServer::Route> {
      if (request.Path.find("/shared-world/") == std::string::npos) return std::nullopt;
      // Whether every order a request carries was already in the save on disk.
      if (request.Body.find("\"Dispatch\":{") != std::string::npos) {
        // The save is read while the request is being handled. Reading it after the pass would
        // prove nothing, because the order could have been written in the meantime.
        const std::string saved = ReadText(SaveFile());
        // An order counts as early only when its id is in the request body and absent from the
        // save.
        for (const Core::ColonyDispatch& order : PendingOrders())
          if (request.Body.find(order.Id) != std::string::npos && saved.find(order.Id) == std::string::npos)
            leftBeforeSaved = true;
      }
      // An early order is forwarded as well, so the exchange runs on and the test reports the flag
      // through its own expectation.
      return ToWorld(request);
    });
  }
  // The HUD ends before the handler goes, so requests made while it closes are still answered. The
  // handler must go here because it captures this fixture, whose own members are destroyed before
  // the inherited server.
  ~LinkedDispatchLoopbackTest() override {
    EndHud();
    server.Fallback(nullptr);
  }

  // Returns a copy, and an empty list equally for no session, no link or nothing pending. Callers
  // wait for a non-empty list before they use front().
  std::vector<Core::ColonyDispatch> PendingOrders() const {
    if (!session || !session->ColonyLink() || !session->ColonyLink()->State().Pending) return {};
    return *session->ColonyLink()->State().Pending;
  }

  // Works in two stages: a plain session stores the fleet and ends, then the connection is written
  // for the next start to read. Call it before StartGame.
  void PrepareColony(const char* unit, int32_t count, bool serverEconomy = false) {
    StartSession();
    // Slot 0 is the only one filled here, which is why the gather test expects its order to carry
    // Slot 0.
    Core::FleetSlotSaveData& slot = session->Fleet()->Slots.at(0);
    slot.State = Core::FleetSlotState::Allocated;
    slot.Entries = {{unit, 1, count, 0, std::nullopt}};
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("AppliedWorldRevision", 7);
    // The key is left out rather than set to false, and the same flag shapes the cached view
    // below, so connection and view agree.
    if (serverEconomy) connection.Set("ColonyEconomy", true);
    connection.Set("CachedView", Json::Parse(Testing::SharedWorldView(false, serverEconomy)).Value);
    WriteConnection(std::move(connection));
  }

  // Ending a running HUD first lets the same call serve as a restart on the files already on disk.
  // The language is set before the HUD starts, so its texts are drawn in it.
  void StartGame(bool english = true) {
    EndHud();
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    ASSERT_NO_FATAL_FAILURE(StartHud(WorldScreens::Rows()));
    LinkHome();
  }
  HudContext& Context() { return hud->Context(); }
  ColonyLink::ColonyWorldLink& Link() { return *session->ColonyLink(); }
  FrontierScreen& Screen() { return hud->Feature<FrontierScreen>(); }
  double Metal() const { return hud->Context().ResourceAmount("Metal"); }

  // True means only that the routine reached its callback within the frame limit, not that the
  // pass achieved anything, so callers check the outcome themselves. The wait uses EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  bool Pass() {
    // The open map's own poll may be running a pass; this one starts after it.
    EXPECT_TRUE(FramesUntil([this] { return !client->Busy() && !Context().Busy().homeBusy; }));
    bool done = false;
    Context().StartRoutine(Context().Call("SyncColonyLink", Context().HooksOf<SharedWorldHooks>().SyncColonyLink,
                                          [&done] { done = true; }));
    return FramesUntil([&done] { return done; });
  }
  // The card's object under the frontier card, by its path.
  Engine::GameObject* InCard(const std::string& path) {
    // Looked up anew on each call, since a tap can put another card in place of the one a test saw
    // before.
    Engine::GameObject* card = Screen().FrontierCard();
    return card ? card->Find(path) : nullptr;
  }
  // A missing card or title gives a readable placeholder, so a failed comparison shows what was
  // absent instead of crashing.
  std::string CardTitle() {
    Engine::GameObject* title = InCard("CardHeader/CardTitle");
    auto* text = title ? title->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  Engine::UI::Button* Send() {
    Engine::GameObject* found = InCard("PinnedActions/LinkedSend");
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // The world map, linked by a first pass.
  void OpenLinkedWorld() {
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Client().LinkSync().ColonyLinked());
    Context().HooksOf<ReopenHooks>().ShowWorldMap();
    frames.StepFrames(2, 0.05);
    ASSERT_TRUE(Screen().FrontierFullscreen());
  }

  // Never reset once set. It is also false when no order was sent at all, so it means something
  // only after Sent has confirmed a request.
  bool leftBeforeSaved = false;
};

TEST_F(LinkedDispatchLoopbackTest, AGatherFromTheResourceMarkerLeavesOnceAndItsCargoIsStoredOnce) {
  PrepareColony("Unit_Hauler", 4);
  StartGame();
  OpenLinkedWorld();
  Testing::UiDriver ui{frames};

  // The marker's card, its GATHER, the gathering sheet, which hands a linked colony to this card.
  Context().HooksOf<FrontierHooks>().ShowFrontierSpawn(FieldId, true);
  ASSERT_EQ(CardTitle(), "RESOURCE SITE");
  Engine::GameObject* gather = InCard("PinnedActions/FrontierDispatch");
  ASSERT_NE(gather, nullptr);
  ASSERT_TRUE(ui.Click(*gather));
  frames.StepFrames(3, 0.05);
  ASSERT_EQ(CardTitle(), "GATHERING FLEET");
  ASSERT_NE(Send(), nullptr);
  frames.StepFrames(3, 0.05);
  ASSERT_TRUE(Send()->IsInteractable()) << "the hauler slot is chosen and nothing blocks";
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("linked_dispatch_gather_en.png").string()).ok);

  ASSERT_TRUE(ui.Click(*InCard("PinnedActions/LinkedSend")));
  ASSERT_TRUE(FramesUntil([this] { return !PendingOrders().empty() && !Context().Busy().homeBusy; }));
  const std::string id = PendingOrders().front().Id;
  // The order is pending before it has travelled, so this second wait follows its id to the fake
  // world.
  ASSERT_TRUE(FramesUntil([this, &id] { return Sent(id) == 1 && !Context().Busy().homeBusy; }));
  EXPECT_FALSE(leftBeforeSaved) << "the order was on disk before its request left";
  ASSERT_NE(world.ExpeditionOf(id), nullptr);
  // A sent order stays pending while its fleet is out; the list empties only after the pass that
  // stores the cargo.
  EXPECT_EQ(PendingOrders().front().Operation, "gather");
  EXPECT_EQ(PendingOrders().front().Slot, 0);

  // Gathered and home: the next pass puts the cargo in storage once.
  const double metal = Metal();
  world.Advance(4 * 3600);
  frames.Step(61);
  ASSERT_TRUE(Pass());
  EXPECT_GT(Metal(), metal);
  EXPECT_TRUE(PendingOrders().empty());
  // Taken after the cargo arrived. The comparison below is exact, so a second credit of any size
  // would fail it.
  const double stored = Metal();
  frames.Step(61);
  ASSERT_TRUE(Pass());
  EXPECT_EQ(Metal(), stored);
  EXPECT_EQ(Sent(id), 1);
}

// Without its sync hook the card can reserve and save an order but not send it, which leaves the
// state a game closed at that moment would have.
TEST_F(LinkedDispatchLoopbackTest, ARestartAfterThePreparationSendsTheSameOrder) {
  PrepareColony("Unit_Hauler", 4);
  StartGame();
  OpenLinkedWorld();
  // The sync pass cannot start: the order stays prepared on disk.
  Context().HooksOf<SharedWorldHooks>().SyncColonyLink = nullptr;
  Context().HooksOf<FrontierHooks>().ShowLinkedDispatch(FieldId, "gather", std::nullopt);
  frames.StepFrames(3, 0.05);
  ASSERT_NE(Send(), nullptr);
  ASSERT_TRUE(Send()->IsInteractable());
  Send()->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([this] { return !PendingOrders().empty() && !Context().Busy().dispatchPreparing; }));
  const std::string id = PendingOrders().front().Id;
  EXPECT_NE(ReadText(SaveFile()).find(id), std::string::npos);
  EXPECT_EQ(Sent(id), 0);

  // The new HUD has its sync hook again, which Pass needs, and the order now comes from disk.
  // Finding the noted id at the server shows it was not prepared afresh.
  StartGame();
  ASSERT_TRUE(Pass());
  EXPECT_EQ(Sent(id), 1) << "the same order, once";
  ASSERT_NE(world.ExpeditionOf(id), nullptr);
}

TEST_F(LinkedDispatchLoopbackTest, ALinkedHuntIsBlockedAtNineFluxAndSentAtTen) {
  PrepareColony("Unit_Raider", 10, true);
  // The server answers with the same economy flag as the cached view, so the first pass does not
  // switch the colony to another mode.
  server.Answer(ArenaPath("world"), Reply(Testing::SharedWorldView(false, true)));
  StartGame();
  OpenLinkedWorld();
  Economy::FluxService& flux = *session->Flux();
  ASSERT_GE(flux.Balance(), 10);
  // Leaves exactly 9: a balance of 50, for example, spends 41. The check above keeps the amount at
  // 1 or more.
  ASSERT_TRUE(flux.TrySpend(flux.Balance() - 9));
  Context().HooksOf<FrontierHooks>().ShowLinkedDispatch(CreatureId, "hunt", std::nullopt);
  frames.StepFrames(3, 0.05);
  ASSERT_EQ(CardTitle(), "BATTLE FLEET");
  ASSERT_NE(Send(), nullptr);
  EXPECT_FALSE(Send()->IsInteractable());
  Engine::GameObject* status = InCard("PinnedActions/LinkedStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetComponent<Engine::UI::Text>()->GetText(), "10 Flux required.");
  Testing::UiDriver ui{frames};
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("linked_dispatch_hunt_en.png").string()).ok);

  // One Flux turns 9 into 10, testing the limit from both sides: 9 blocks and 10 is enough.
  flux.Refund(1);
  ASSERT_EQ(flux.Balance(), 10);
  // Once the map's own poll has ended and the card has read the balance.
  const bool pressable = FramesUntil([this, status] {
    // The status object is the one found at 9 Flux, so this also relies on the card changing its
    // text in place.
    return Send()->IsInteractable() && status->GetComponent<Engine::UI::Text>()->GetText() == "Fleet ready";
  });
  ASSERT_TRUE(pressable) << status->GetComponent<Engine::UI::Text>()->GetText() << " at " << flux.Balance();
  Send()->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([this] { return !PendingOrders().empty() && !Context().Busy().homeBusy; }))
      << Client().HomeError().value_or("-") << " at " << flux.Balance();
  const std::string id = PendingOrders().front().Id;
  ASSERT_TRUE(FramesUntil([this, &id] { return Sent(id) == 1 && !Context().Busy().homeBusy; }));
  EXPECT_EQ(PendingOrders().front().Operation, "hunt");
}

TEST_F(LinkedDispatchLoopbackTest, TheCardsDrawInTurkish) {
  PrepareColony("Unit_Hauler", 4);
  StartGame(false);
  OpenLinkedWorld();
  Testing::UiDriver ui{frames};
  Context().HooksOf<FrontierHooks>().ShowLinkedDispatch(FieldId, "gather", std::nullopt);
  frames.StepFrames(3, 0.05);
  // EXPECT lets the test go on after a wrong title, so the picture is still rendered for
  // inspection.
  EXPECT_EQ(CardTitle(), "TOPLAMA FİLOSU");
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("linked_dispatch_gather_tr.png").string()).ok);
  Context().HooksOf<FrontierHooks>().ShowLinkedDispatch(CreatureId, "hunt", std::nullopt);
  frames.StepFrames(3, 0.05);
  EXPECT_EQ(CardTitle(), "SAVAŞ FİLOSU");
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("linked_dispatch_hunt_tr.png").string()).ok);
}

TEST_F(LinkedDispatchLoopbackTest, ALinkedColonysFleetCardIsTheMissionListAndItsStockTheHomeColonys) {
  PrepareColony("Unit_Hauler", 4);
  StartGame();
  OpenLinkedWorld();
  std::vector<std::string> missions;
  // Replaces the real mission list with a recorder. The comparison below then proves that the
  // fleet card led there exactly once.
  Context().HooksOf<FrontierHooks>().ShowLinkedMissions = [&missions](const std::string& tag) {
    missions.push_back(tag);
  };
  Context().HooksOf<FrontierHooks>().ShowFrontierFleet();
  EXPECT_EQ(missions, std::vector<std::string>{""});
  EXPECT_NE(CardTitle(), "WORLD FLEET");

  Context().HooksOf<FrontierHooks>().ShowFrontierStock();
  EXPECT_EQ(CardTitle(), "RESOURCES");
  Engine::GameObject* notice = InCard("Viewport/Content/Notice/Message");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetComponent<Engine::UI::Text>()->GetText(),
            "Your home colony stock. Gathered resources arrive here when the fleet returns.");
  EXPECT_NE(InCard("Viewport/Content/WorldStock0"), nullptr) << "the colony's own amounts";

  // Cargo the storage had no room for waits in the link and is listed.
  Core::ColonyLinkSave waiting = Link().State();
  // Works on a copy of the link's state, which takes effect only through Adopt. The optional map
  // must exist before amounts can be put in it.
  waiting.Unloaded.emplace();
  waiting.Unloaded->insert_or_assign("Metal", 1200.0);
  waiting.Unloaded->insert_or_assign("Water", 5.0);
  Link().Adopt(waiting);
  Context().HooksOf<FrontierHooks>().ShowFrontierStock();
  std::vector<std::string> notices;
  Engine::GameObject* content = InCard("Viewport/Content");
  ASSERT_NE(content, nullptr);
  // Two notices share one name, so a lookup by path cannot list both. Children awaiting
  // destruction are skipped because the earlier showing's notice may still be attached and would
  // make the count three.
  for (size_t i = 0; i < content->ChildCount(); ++i)
    if (Engine::GameObject* child = content->Child(i);
        child && !child->IsDestroyPendingInHierarchy() && child->Name() == "Notice")
      if (Engine::GameObject* message = child->Find("Message"))
        notices.push_back(message->GetComponent<Engine::UI::Text>()->GetText());
  ASSERT_EQ(notices.size(), 2u);
  // The stock notice comes first and the cargo second. Amounts are shown without decimals and with
  // a thousands separator: 1200.0 becomes 1,200 and 5.0 becomes 5.
  EXPECT_EQ(notices[1], "Cargo waiting for storage space: Metal 1,200 · Water 5");
}

}  // namespace
}  // namespace QuarnHalvane::UI
