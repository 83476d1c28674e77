// The colony-link sync's main road on the real session: its save on disk, its server client and
// the HUD's shared-world client over real HTTPS exchanges with a loopback server that answers the
// game server's routes and, for the shared world, from the fake world server's state.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/save/fleet_save_data.h"
#include "core/save/mailbox_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "mail/mailbox_service.h"
#include "server/arena_remote_hooks.h"
#include "server/arena_server_client.h"
#include "server/curl_web_transport.h"
#include "server/shared_world_session_207.h"
#include "session/game_session.h"
#include "testing/curl_web_transport_seam.h"
#include "testing/fake_world_server.h"
#include "testing/loopback_session_fixture.h"
#include "testing/phone_screen.h"
#include "testing/shared_world_loopback_fixture.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/shared_world/shared_world_client.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;
using Testing::FakeWorldServer;
using Testing::LoopbackHttpsServer;

constexpr const char* FieldId = "frontier-resource-1";

Core::FrontierSpawn Field() { return FakeWorldServer::MetalField(FieldId, 400); }

class ColonyLinkLoopbackTest : public Testing::SharedWorldLoopbackFixture {
 protected:
  ColonyLinkLoopbackTest() : SharedWorldLoopbackFixture("road") { world.AddSpawn(Field()); }

  // A colony signed in as "p1" at revision 7, with `count` ships of `unit` ready in each of the
  // first `slots` march slots; a hunt paid by the server needs the server to own the economy.
  void PrepareColony(const char* unit = "Unit_Hauler", int32_t count = 4, size_t slots = 1,
                     bool serverEconomy = false) {
    StartSession();
    for (size_t index = 0; index < slots; ++index) {
      Core::FleetSlotSaveData& slot = session->Fleet()->Slots.at(index);
      slot.State = Core::FleetSlotState::Allocated;
      slot.Entries = {{unit, 1, count, 0, std::nullopt}};
    }
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("AppliedWorldRevision", 7);
    if (serverEconomy) connection.Set("ColonyEconomy", true);
    connection.Set("CachedView", Json::Parse(Testing::SharedWorldView(false, serverEconomy)).Value);
    WriteConnection(std::move(connection));
  }

  // The session from disk and the HUD over it.
  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(StartHud({}));
    LinkHome();
  }

  ColonyLink::ColonyWorldLink& Link() { return *session->ColonyLink(); }
  double Metal() const { return hud->Context().ResourceAmount("Metal"); }
  int32_t Flux() const { return session->Flux()->Balance(); }
  int32_t RaidersHome() const {
    const Economy::UnitProductionService& units = *session->UnitProduction();
    return units.ReadyOf("Unit_Raider", 1) + units.DamagedOf("Unit_Raider", 1);
  }
  size_t BattleReports() const {
    size_t count = 0;
    for (const Core::MailMessageSaveData& message : session->Mail()->Messages()) count += message.Battle.has_value();
    return count;
  }

  // One pass as the screens start it, run to its end over the network.
  bool Pass() {
    // A pass does not start while the server client talks to the server (the HUD's own poll).
    EXPECT_TRUE(FramesUntil([this] { return !client->Busy(); }));
    bool done = false;
    HudContext& context = hud->Context();
    context.StartRoutine(
        context.Call("SyncColonyLink", context.HooksOf<SharedWorldHooks>().SyncColonyLink, [&done] { done = true; }));
    const bool ended = FramesUntil([&done] { return done; });
    EXPECT_EQ(Client().HomeError(), std::nullopt);
    return ended;
  }
};

TEST_F(ColonyLinkLoopbackTest, APreparedGatherIsOnDiskBeforeItLeavesSentOnceAndItsReturnAppliedOnce) {
  PrepareColony();
  StartGame();
  std::optional<Core::ColonyDispatch> order;
  ASSERT_EQ(Link().Prepare(0, "gather", FieldId, "Metal", order), std::nullopt);
  const std::string id = order->Id;
  EXPECT_NE(ReadText(SaveFile()).find(id), std::string::npos) << "the order is saved before anything is sent";
  EXPECT_EQ(Sent(id), 0);

  ASSERT_TRUE(Pass());
  EXPECT_EQ(Sent(id), 1);
  ASSERT_NE(world.ExpeditionOf(id), nullptr);
  EXPECT_TRUE(Client().LinkSync().ColonyLinked());
  const size_t uploads = Bodies("world-save").size();
  EXPECT_GE(uploads, 1u);
  const double metal = Metal();

  world.Advance(4 * 3600);
  frames.Step(61);
  ASSERT_TRUE(Pass());
  EXPECT_EQ(Sent(id), 1);
  EXPECT_TRUE(Link().State().Pending->empty());
  EXPECT_GT(Metal(), metal);
  // The settled link went up with the save.
  EXPECT_GT(Bodies("world-save").size(), uploads);

  // The game starts again from its save: the return is not applied twice.
  const double home = Metal();
  StartGame();
  ASSERT_TRUE(Pass());
  EXPECT_EQ(Metal(), home);
  EXPECT_EQ(Sent(id), 1);
  EXPECT_TRUE(Link().State().Pending->empty());
}

// A creature `cells` east of the colony the fake server places at 100, 100.
Core::FrontierSpawn Creature(const char* id, int32_t cells, int64_t expiresAt) {
  Core::FrontierSpawn spawn;
  spawn.Id = id;
  spawn.Kind = "creature";
  spawn.Level = 1;
  spawn.X = 100 + cells;
  spawn.Y = 100;
  spawn.ExpiresAt = expiresAt;
  return spawn;
}

TEST_F(ColonyLinkLoopbackTest, ServerPaidHuntsAreSentOnceTheirReportFiledOnceAndTheirRefundCreditedOnce) {
  // One creature waits to be fought; the other is gone before any fleet reaches it, so the
  // server gives that hunt's Flux back.
  world.AddSpawn(Creature("frontier-creature-1", 30, FakeWorldServer::Start + 21'600));
  world.AddSpawn(Creature("frontier-creature-2", 60, FakeWorldServer::Start + 2));
  PrepareColony("Unit_Raider", 10, 2, true);
  server.Answer(ArenaPath("world"), Reply(Testing::SharedWorldView(false, true)));
  StartGame();
  // The first reply tells the link that the server debits the hunt's Flux.
  ASSERT_TRUE(Pass());

  std::optional<Core::ColonyDispatch> fought;
  std::optional<Core::ColonyDispatch> refunded;
  ASSERT_EQ(Link().Prepare(0, "hunt", "frontier-creature-1", "", fought), std::nullopt);
  ASSERT_EQ(Link().Prepare(1, "hunt", "frontier-creature-2", "", refunded), std::nullopt);
  EXPECT_EQ(fought->FluxProtocol207, 1);
  const std::string saved = ReadText(SaveFile());
  EXPECT_NE(saved.find(fought->Id), std::string::npos) << "the orders are saved before anything is sent";
  EXPECT_NE(saved.find(refunded->Id), std::string::npos);
  EXPECT_EQ(Sent(fought->Id) + Sent(refunded->Id), 0);
  const int32_t flux = Flux();
  const int32_t raiders = RaidersHome();
  const size_t reports = BattleReports();
  const size_t unpaid = Bodies("world-save").size();

  ASSERT_TRUE(Pass());
  EXPECT_EQ(Sent(fought->Id), 1);
  EXPECT_EQ(Sent(refunded->Id), 1);
  ASSERT_NE(world.ExpeditionOf(fought->Id), nullptr);
  ASSERT_NE(world.ExpeditionOf(refunded->Id), nullptr);
  EXPECT_EQ(world.FluxOf("p1")->Current, FakeWorldServer::StartingFlux - 2 * fought->FluxCost);
  EXPECT_EQ(Flux(), flux) << "the server took the fee; the colony pays nothing of its own";
  const size_t uploads = Bodies("world-save").size();
  EXPECT_GT(uploads, unpaid) << "the server's new debits go up with the save";

  world.Advance(4 * 3600);
  frames.Step(61);
  ASSERT_TRUE(Pass());
  EXPECT_EQ(Sent(fought->Id), 1);
  EXPECT_EQ(Sent(refunded->Id), 1);
  ASSERT_TRUE(world.ExpeditionOf(fought->Id)->Battle);
  EXPECT_EQ(world.ExpeditionOf(refunded->Id)->Battle, std::nullopt);
  EXPECT_TRUE(Link().State().Pending->empty());
  EXPECT_EQ(session->Fleet()->Slots.at(0).State, Core::FleetSlotState::Empty);
  EXPECT_EQ(session->Fleet()->Slots.at(1).State, Core::FleetSlotState::Empty);
  EXPECT_GT(RaidersHome(), raiders + 10) << "the spared fleet and the fight's survivors are home";
  EXPECT_EQ(BattleReports(), reports + 1);
  EXPECT_EQ(Flux(), flux + refunded->FluxCost);
  EXPECT_GT(Bodies("world-save").size(), uploads);
  EXPECT_TRUE(Client().LinkSync().ColonyLinked());

  // The game starts again from its save and hears the same finished expeditions.
  const int32_t home = RaidersHome();
  StartGame();
  ASSERT_TRUE(Pass());
  EXPECT_EQ(BattleReports(), reports + 1);
  EXPECT_EQ(Flux(), flux + refunded->FluxCost);
  EXPECT_EQ(RaidersHome(), home);
  EXPECT_EQ(Sent(fought->Id), 1);
  EXPECT_EQ(Sent(refunded->Id), 1);
  EXPECT_TRUE(Link().State().Pending->empty());
}

}  // namespace
}  // namespace QuarnHalvane::UI
