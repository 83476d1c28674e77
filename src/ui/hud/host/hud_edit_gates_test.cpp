/*
 * Checks the edit gates against a real session and a fake client, both handed to one HUD context
 * that the gates read anew at every call. The tests change the session, the client or the busy
 * flags directly and then ask the gates. The two gates part ways in one tested situation, a
 * background refresh of a server-owned economy.
 */
#include "ui/hud/host/hud_edit_gates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::UI {
namespace {

class HudEditGatesTest : public ::testing::Test {
 public:
  HudEditGatesTest() {
    Engine::Log::SetEchoToStderr(false);
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    frames.Step(0.05);
    context.SetSession(session);
    context.SetRemote(&client);
  }

  Testing::FakeArenaRemoteClient client;
  Testing::FrameDriver frames;
  HudProcessState state;
  // Declared after the state it is built on and before the gates, which keep a reference to it;
  // members are built in this order.
  HudContext context{state};
  HudEditGates gates{context};
  QuarnHalvane::Session::GameSession* session = nullptr;
};

TEST_F(HudEditGatesTest, EachConditionAloneBlocksAnEdit) {
  struct Case {
    const char* what;
    std::function<void(HudEditGatesTest&)> set;
  };
  const std::vector<Case> cases = {
      {"a server-owned economy without a configured client",
       [](HudEditGatesTest& t) {
         // Both settings are needed: with a local economy an unconfigured client does not refuse
         // an edit.
         Testing::ServerColonyEconomySeam::Set(*t.session, true);
         t.client.configured = false;
       }},
      {"an alliance economy request", [](HudEditGatesTest& t) { t.context.Busy().allianceEconomyBusy = true; }},
      {"a pending colony command",
       [](HudEditGatesTest& t) { t.client.connection.PendingColony = Engine::Json::Value(nullptr); }},
      {"a blocked save", [](HudEditGatesTest& t) { t.session->SetSaveBlockedReason("disk full"); }},
      {"a colony command in flight", [](HudEditGatesTest& t) { t.client.colonyCommandBusy = true; }},
      {"a captain command in flight", [](HudEditGatesTest& t) { t.client.captainCommandBusy = true; }},
      {"a busy client", [](HudEditGatesTest& t) { t.client.busy = true; }},
      {"a pending PvP command", [](HudEditGatesTest& t) { t.client.hasPendingPvp = true; }},
      {"a pending progress command",
       [](HudEditGatesTest& t) { t.client.connection.PendingProgress = Engine::Json::Value(nullptr); }},
      {"a server world not yet applied",
       [](HudEditGatesTest& t) {
         // The view stands at 8 while 7 was applied, so one world is still waiting.
         t.client.view.emplace();
         t.client.view->WorldRevision = 8;
         t.client.connection.AppliedWorldRevision = 7;
       }},
  };
  // Without this check a gate that was shut from the start would let every case below pass for the
  // wrong reason.
  ASSERT_TRUE(gates.CanEdit());
  ASSERT_TRUE(gates.CanEditDuringRefresh());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from open gates again, so a refusal comes from the one condition it sets.
    // Assigning into the same client object keeps the pointer held by the context valid.
    client = Testing::FakeArenaRemoteClient();
    context.Busy() = HudBusyFlags();
    session->SetSaveBlockedReason(std::nullopt);
    Testing::ServerColonyEconomySeam::Set(*session, false);
    c.set(*this);
    EXPECT_FALSE(gates.CanEdit());
    EXPECT_FALSE(gates.CanEditDuringRefresh());
  }
}

TEST_F(HudEditGatesTest, OnlyABackgroundRefreshOfAServerOwnedEconomyLetsARefreshEditThrough) {
  struct Case {
    const char* what;
    bool serverOwned;
    bool backgroundRefresh;
    bool duringRefresh;
  };
  // The client is busy in every row, so CanEdit refuses throughout. Only the first row has both
  // things the refresh gate asks for.
  const std::vector<Case> cases = {
      {"server-owned, background refresh", true, true, true},
      {"server-owned, another request", true, false, false},
      {"local economy, background refresh", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::ServerColonyEconomySeam::Set(*session, c.serverOwned);
    client.busy = true;
    client.backgroundRefresh = c.backgroundRefresh;
    EXPECT_FALSE(gates.CanEdit());
    EXPECT_EQ(gates.CanEditDuringRefresh(), c.duringRefresh);
  }
}

TEST_F(HudEditGatesTest, TheAppliedWorldRevisionAndAMissingClientDecideAsTheServerWould) {
  client.view.emplace();
  client.view->WorldRevision = 12;
  client.connection.AppliedWorldRevision = 12;
  EXPECT_TRUE(gates.CanEdit());
  // An applied revision ahead of the view refuses too: the gate asks for equality, not for having
  // caught up.
  client.connection.AppliedWorldRevision = 13;
  EXPECT_FALSE(gates.CanEdit());

  // Without a client the local economy edits freely, a server-owned one never.
  context.SetRemote(nullptr);
  EXPECT_TRUE(gates.CanEdit());
  // The first check of the gate refuses now, before the refresh argument is looked at.
  Testing::ServerColonyEconomySeam::Set(*session, true);
  EXPECT_FALSE(gates.CanEdit());
  EXPECT_FALSE(gates.CanEditDuringRefresh());
}

}  // namespace
}  // namespace QuarnHalvane::UI
