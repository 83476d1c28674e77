#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "server/shared_world_session_207.h"
#include "session/game_session.h"
#include "testing/fake_world_server.h"
#include "testing/shared_world_client_seam.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/refresh_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Testing::FakeWorldServer;
using namespace SharedWorldTest;

constexpr const char* Player = "p-1";
constexpr const char* FieldId = "frontier-resource-1";

// A Metal field 40 cells south of the player's colony, which the server places first.
Core::FrontierSpawn Field() { return FakeWorldServer::MetalField(FieldId, 400); }

// The HUD's shared-world client, its hooks filled by the client itself, talking to the fake
// world server through its transport; the server client's "state" answers with a colony.
class ColonyLinkHudTest : public SharedWorldClientTest {
 public:
  ColonyLinkHudTest() { Arrange(); }

  void Arrange() {
    world->AddAccount(std::string(PlayerToken), Player);
    world->AddSpawn(Field());
    SignInPlayer();
    hud.client.EditView().Progress.emplace();
    Linked();
  }
  // A document under link protocol 1, as a new HUD has before its first pass.
  void Linked() {
    Core::TestWorldState linked;
    linked.ColonyLinkProtocol = 1;
    Client().SetHomeState(linked, Player);
  }

  ColonyLink::ColonyWorldLink& Link() { return *hud.session->ColonyLink(); }
  bool& HomeBusy() { return Context().Busy().homeBusy; }

  // Answers every shared-world request in flight as the world server does, and the server
  // client's own reads, until nothing is left in flight.
  void Serve(int frameLimit = 60) {
    int quiet = 0;
    for (int frame = 0; frame < frameLimit && quiet < 2; ++frame) {
      frames.Step(0.02);
      bool answered = false;
      while (served < transport.Requests().size()) {
        const Testing::ScriptedWebTransport::Sent sent = transport.Requests()[served++];
        const size_t at = sent.Url.rfind("/shared-world/");
        const std::string operation = at == std::string::npos ? std::string() : sent.Url.substr(at + 14);
        std::string bearer = Header(sent, "Authorization");
        if (bearer.starts_with("Bearer ")) bearer.erase(0, 7);
        const bool order = sent.Body.find("\"Dispatch\":{") != std::string::npos;
        if (failNext || (order && lose == Lose::Request)) {
          failNext = false;
          transport.AnswerNext(NoAnswer(Server::WebOutcome::ConnectionFailed));
        } else {
          const FakeWorldServer::Response response = world->Handle(operation, bearer, sent.Body);
          if (order && lose == Lose::Answer)
            transport.AnswerNext(NoAnswer(Server::WebOutcome::ConnectionFailed));
          else
            transport.AnswerNext(Echoed(response.Status, response.Body));
        }
        answered = true;
      }
      while (hud.client.InFlight() > 0) {
        hud.client.AnswerNext();
        answered = true;
      }
      quiet = answered || HomeBusy() ? 0 : quiet + 1;
    }
  }

  // A pass started as the screens start it; whether its `done` ran.
  bool Pass() {
    bool ran = false;
    Engine::Routine pass =
        Context().Call("SyncColonyLink", Context().HooksOf<SharedWorldHooks>().SyncColonyLink, [&ran] { ran = true; });
    Context().StartRoutine(std::move(pass));
    Serve();
    return ran;
  }

  // The "colony-link" requests that reached the server, each named by its order ("plain").
  std::vector<std::string> LinkRequests(size_t from = 0) const {
    std::vector<std::string> ids;
    for (size_t i = from; i < world->LinkRequests().size(); ++i) {
      const Core::ColonyLinkRequest& request = world->LinkRequests()[i];
      ids.push_back(request.Dispatch ? request.Dispatch->Id : "plain");
    }
    return ids;
  }

  // A gather of the haulers in slot 0, saved as the link's pending order.
  std::string PrepareGather() {
    Core::FleetSlotSaveData& slot = hud.session->Fleet()->Slots.at(0);
    slot.State = Core::FleetSlotState::Allocated;
    slot.Entries = {{"Unit_Hauler", 1, 4, 0, std::nullopt}};
    std::optional<Core::ColonyDispatch> order;
    EXPECT_EQ(Link().Prepare(0, "gather", FieldId, "Metal", order), std::nullopt);
    return order ? order->Id : std::string();
  }

  std::unique_ptr<FakeWorldServer> world = std::make_unique<FakeWorldServer>();
  size_t served = 0;
  // The next request fails without reaching the server.
  bool failNext = false;
  // What becomes of the requests that carry an order.
  enum class Lose { Nothing, Request, Answer } lose = Lose::Nothing;
};

TEST_F(ColonyLinkHudTest, APassTakesAPreparedOrderUpOnceAndTheNextPassSendsOnlyThePlainRequest) {
  const std::string id = PrepareGather();
  ASSERT_FALSE(id.empty());

  EXPECT_TRUE(Pass());
  EXPECT_EQ(LinkRequests(), (std::vector<std::string>{"plain", id}));
  ASSERT_NE(world->ExpeditionOf(id), nullptr);
  EXPECT_EQ(world->Expeditions().size(), 1u);
  // The reply is the HUD's view: the server's document and the player's colony in it.
  ASSERT_TRUE(Client().LinkSync().ColonyReply());
  EXPECT_EQ(Client().LinkSync().ColonyReply()->Account, Player);
  EXPECT_EQ(Client().HomeColonyId(), Player);
  ASSERT_TRUE(Client().HomeState());
  EXPECT_EQ(Client().HomeState()->ColonyLinkProtocol, 1);
  EXPECT_TRUE(Client().LinkSync().ColonyLinked());
  EXPECT_EQ(Client().HomeError(), std::nullopt);
  EXPECT_FALSE(HomeBusy());
  EXPECT_FALSE(Link().NetworkBusy());
  EXPECT_NEAR(Client().HomePollAt(), Unscaled() + 60, 1);
  // The order stays pending in the link until the server sends the fleet home.
  EXPECT_EQ(Link().State().Pending->size(), 1u);
  EXPECT_GE(accounts.uploads, 1);

  // Within 60 s and with the link unchanged nothing is uploaded before the requests; the order
  // the last reply lists is not sent again.
  const int uploads = accounts.uploads;
  const size_t before = world->LinkRequests().size();
  EXPECT_TRUE(Pass());
  EXPECT_EQ(LinkRequests(before), (std::vector<std::string>{"plain"}));
  EXPECT_EQ(world->Expeditions().size(), 1u);
  EXPECT_EQ(accounts.uploads, uploads);
}

TEST_F(ColonyLinkHudTest, AFailedRequestKeepsTheOrderAndTheViewAndTheNextPassSendsItAgain) {
  const std::string id = PrepareGather();
  EXPECT_TRUE(Pass());
  const std::optional<Core::ColonyLinkReply> view = Client().LinkSync().ColonyReply();
  ASSERT_TRUE(view);

  failNext = true;
  const int uploads = accounts.uploads;
  frames.Step(61);
  EXPECT_TRUE(Pass());
  EXPECT_EQ(Client().HomeError(), Client().UnconfirmedNotice(true));
  EXPECT_EQ(Link().State().Pending->size(), 1u);
  EXPECT_EQ(Client().LinkSync().ColonyReply()->Expeditions.size(), view->Expeditions.size());
  EXPECT_FALSE(HomeBusy());
  EXPECT_FALSE(Link().NetworkBusy());
  // Only the upload that readies the account went; the final one is skipped after a failure.
  EXPECT_EQ(accounts.uploads, uploads + 1);
}

TEST_F(ColonyLinkHudTest, ThePeriodicTickStartsAPassOnlyWhenEverythingAllowsIt) {
  struct Case {
    const char* what;
    bool seam;
    bool dispatchPreparing;
    bool pvpSyncBusy;
    bool canStartBackground;
    bool started;
  };
  const std::vector<Case> cases = {
      {"the debug clock", false, false, false, true, false},
      {"the seam lets it run", true, false, false, true, true},
      {"a dispatch is being prepared", true, true, false, true, false},
      {"a colony-attack sync runs", true, false, true, true, false},
      {"the server client is working", true, false, false, false, false},
  };
  ASSERT_TRUE(hud.session->UsesFakeClock());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::SharedWorldClientSeam::PassesOnDebugClock(Client(), c.seam);
    Context().Busy().dispatchPreparing = c.dispatchPreparing;
    Context().Busy().pvpSyncBusy = c.pvpSyncBusy;
    hud.client.canStartBackground = c.canStartBackground;
    Client().SetHomePollAt(0);
    int markers = 0;
    Context().HooksOf<SharedWorldHooks>().RefreshFrontierLiveMarkers = [&markers] { ++markers; };
    const size_t before = world->LinkRequests().size();
    Context().Call("TickColonyLink", Context().HooksOf<RefreshHooks>().TickColonyLink);
    Serve();
    Context().HooksOf<SharedWorldHooks>().RefreshFrontierLiveMarkers = nullptr;
    EXPECT_EQ(world->LinkRequests().size() > before, c.started);
    EXPECT_EQ(markers, c.started ? 1 : 0);
  }
  Context().Busy().dispatchPreparing = false;
  Context().Busy().pvpSyncBusy = false;
  hud.client.canStartBackground = true;

  // A pass sets the next periodic one a minute ahead.
  const auto tick = [this] {
    const size_t before = world->LinkRequests().size();
    Context().Call("TickColonyLink", Context().HooksOf<RefreshHooks>().TickColonyLink);
    Serve();
    return world->LinkRequests().size() - before;
  };
  Client().SetHomePollAt(0);
  EXPECT_EQ(tick(), 1u);
  frames.Step(30);
  EXPECT_EQ(tick(), 0u);
  frames.Step(31);
  EXPECT_EQ(tick(), 1u);
}

TEST_F(ColonyLinkHudTest, TheBusyFlagsHoldDuringTheWalkAndClearWhenTheHudStopsThePass) {
  PrepareGather();
  Engine::Routine pass =
      Context().Call("SyncColonyLink", Context().HooksOf<SharedWorldHooks>().SyncColonyLink, std::function<void()>());
  Context().StartRoutine(std::move(pass));
  // The account is readied and the plain request is out, unanswered.
  for (int frame = 0; frame < 10 && transport.Requests().empty(); ++frame) {
    while (hud.client.InFlight() > 0) hud.client.AnswerNext();
    frames.Step(0.02);
  }
  ASSERT_EQ(transport.Requests().size(), 1u);
  EXPECT_TRUE(HomeBusy());
  EXPECT_TRUE(Context().Call("ColonyLinkNetworkBusy", Context().HooksOf<PollHooks>().ColonyLinkNetworkBusy));

  ColonyLink::ColonyWorldLink& link = Link();
  hud.End(frames);
  EXPECT_FALSE(link.NetworkBusy());
  EXPECT_EQ(link.State().Pending->size(), 1u);
  Engine::Object::Destroy(&hud.session->GetGameObject());
  frames.Step(0.02);
  hud.hud = nullptr;
  hud.session = nullptr;
}

TEST_F(ColonyLinkHudTest, ReadyingTheAccountRefusesWithWhatThePlayerMustDo) {
  struct Case {
    const char* what;
    bool signedIn;
    bool progress;
    bool english;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"signed out", false, true, true, "Sign in to your shared-world account."},
      {"signed out, Turkish", false, true, false, "Ortak dünya hesabına giriş yap."},
      {"no server colony", true, false, true,
       "Start a new colony from Account. Your local test save was not transferred."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Context().SetEnglishFlag(c.english);
    SwitchPlayer(c.signedIn ? Player : "", c.signedIn ? std::string(PlayerToken) : std::string());
    if (c.progress)
      hud.client.EditView().Progress.emplace();
    else
      hud.client.EditView().Progress.reset();
    Client().SetHomeError(std::nullopt);
    const size_t before = world->LinkRequests().size();
    const int uploads = accounts.uploads;
    Context().StartRoutine(Context().Call("PrepareSharedAccount", Context().HooksOf<PollHooks>().PrepareSharedAccount));
    Serve();
    EXPECT_EQ(Client().HomeError(), c.notice);
    EXPECT_EQ(world->LinkRequests().size(), before);
    EXPECT_EQ(accounts.uploads, uploads);
  }
}

TEST_F(ColonyLinkHudTest, ANewBearerConfirmsTheServerColonyAgainBeforeAnythingElse) {
  // The "state" reads of one pass; the HUD's own poll, when due, is answered first.
  const auto statesOfPass = [this] {
    Serve();
    const auto states = [this] {
      int count = 0;
      for (const std::string& operation : hud.client.posted) count += operation == "state" ? 1 : 0;
      return count;
    };
    const int before = states();
    EXPECT_TRUE(Pass());
    return states() - before;
  };
  EXPECT_EQ(statesOfPass(), 1);
  frames.Step(61);
  EXPECT_EQ(statesOfPass(), 0);

  world->AddAccount("player-token-second", Player);
  SwitchPlayer(Player, "player-token-second");
  frames.Step(61);
  EXPECT_EQ(statesOfPass(), 1);
  EXPECT_EQ(Client().HomeError(), std::nullopt);
}

TEST_F(ColonyLinkHudTest, AChangedSharedWorldIdentityDropsTheLinkView) {
  Client().SetBuild({std::string(Server::SharedWorldSession207::IntegrationApplicationId), true, false});
  accounts.verified = std::string(PlayerBase);
  SignInPlayer();
  ASSERT_TRUE(Client().HomePlayerReady());
  Core::TestWorldState linked;
  linked.ColonyLinkProtocol = 1;
  Client().SetHomeState(linked, Player);
  EXPECT_TRUE(Pass());
  ASSERT_TRUE(Client().LinkSync().ColonyReply());

  SwitchPlayer("p-2", std::string(PlayerToken));
  EXPECT_TRUE(Client().HomePlayerReady());
  EXPECT_FALSE(Client().LinkSync().ColonyReply());
  EXPECT_FALSE(Client().ChatState());
  EXPECT_FALSE(Client().HomeState());
  EXPECT_FALSE(Client().LinkSync().ColonyLinked());
}

// Crash points over whole game saves: the game stops without saving between steps and starts
// again from disk.
TEST_F(ColonyLinkHudTest, AnOrderCutOffByACrashIsTakenUpOnceAfterTheReload) {
  struct Case {
    const char* what;
    bool arrived;
    // How often the game sent the order over both runs.
    int sends;
  };
  const std::vector<Case> cases = {
      // The reloaded game sends the same order again.
      {"the request never reached the server", false, 2},
      // The reloaded game's plain reply already lists it, so it is not sent again.
      {"the server took it and its answer was lost", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    served = 0;
    world = std::make_unique<FakeWorldServer>();
    Arrange();
    const std::string id = PrepareGather();
    ASSERT_FALSE(id.empty());
    lose = c.arrived ? Lose::Answer : Lose::Request;
    Pass();
    lose = Lose::Nothing;
    EXPECT_EQ(world->Expeditions().size(), c.arrived ? 1u : 0u);

    Reload();
    Linked();
    ASSERT_EQ(Link().State().Pending->size(), 1u);
    EXPECT_EQ(Link().State().Pending->front().Id, id);
    EXPECT_TRUE(Pass());
    EXPECT_EQ(Client().HomeError(), std::nullopt);
    int sent = 0;
    for (const Testing::ScriptedWebTransport::Sent& request : transport.Requests())
      sent += request.Body.find("\"Dispatch\":{") != std::string::npos && request.Body.find(id) != std::string::npos;
    EXPECT_EQ(sent, c.sends);
    int reached = 0;
    for (const Core::ColonyLinkRequest& request : world->LinkRequests())
      reached += request.Dispatch && request.Dispatch->Id == id ? 1 : 0;
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(world->Expeditions().size(), 1u);
    ASSERT_NE(world->ExpeditionOf(id), nullptr);
    EXPECT_EQ(Link().State().Pending->size(), 1u);
  }
}

TEST_F(ColonyLinkHudTest, AReturnAppliedAndSavedIsCreditedOnceAcrossARepeatedReplyAndAReload) {
  const std::string id = PrepareGather();
  EXPECT_TRUE(Pass());
  const double metal = Context().ResourceAmount("Metal");

  // Out, about two hours gathering the field full, and home.
  world->Advance(4 * 3600);
  ASSERT_NE(world->ExpeditionOf(id), nullptr);
  EXPECT_TRUE(world->ExpeditionOf(id)->Complete);
  frames.Step(61);
  EXPECT_TRUE(Pass());
  EXPECT_EQ(Client().HomeError(), std::nullopt);
  EXPECT_TRUE(Link().State().Pending->empty());
  const double home = Context().ResourceAmount("Metal");
  EXPECT_GT(home, metal);

  // The server answers with the same finished expedition again: nothing is credited twice.
  frames.Step(61);
  EXPECT_TRUE(Pass());
  EXPECT_EQ(Context().ResourceAmount("Metal"), home);

  // The apply was saved: after a crash nothing is sent or credited twice.
  const size_t before = world->LinkRequests().size();
  Reload();
  Linked();
  EXPECT_TRUE(Pass());
  EXPECT_EQ(LinkRequests(before), (std::vector<std::string>{"plain"}));
  EXPECT_TRUE(Link().State().Pending->empty());
  EXPECT_EQ(Context().ResourceAmount("Metal"), home);
}

}  // namespace
}  // namespace QuarnHalvane::UI
