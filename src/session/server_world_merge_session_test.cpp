// The game's own server client merges a reply's world into the running colony: the first
// adoption stages the world for the next session, a later reply is merged and applied in place,
// and a refusal changes nothing and says why.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "arena/arena_session.h"
#include "core/game_database.h"
#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/arena_server_client.h"
#include "server/colony_economy_apply.h"
#include "server/colony_economy_snapshot.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Object;
using Engine::Json::Value;
using Kind = Server::ColonyMergeOutcome::Kind;

// The sessions of one test open on the same data folder, so a later one finds what an earlier one
// saved. The client pointer follows the newest session.
class ServerWorldMergeTest : public ::testing::Test {
 protected:
  ServerWorldMergeTest() { Engine::Log::SetEchoToStderr(false); }
  // The pending cloud profile belongs to the class and not to a session, so a staged world left
  // there could open in the next test's colony.
  ~ServerWorldMergeTest() override { GameSession::PendingCloudProfile().reset(); }

  GameSession* NewSession() {
    GameSession* session = GameSession::Create(database, true, "merge");
    EXPECT_TRUE(session->IsReady());
    client = dynamic_cast<Server::ArenaServerClient*>(session->Remote());
    EXPECT_NE(client, nullptr) << "the game's own client";
    return session;
  }
  Core::ArenaConnection& Connection() { return client->Connection(); }
  double Metal(GameSession& session) const { return session.Inventory()->Get(database->GetResource("Metal")); }
  // The running colony as the server holds it.
  Value Capture(GameSession& session) {
    return Server::ColonyEconomySnapshot::ServerDocument(session.CaptureForAccountMigration());
  }
  static void SetMetal(Value& world, double metal) {
    world.AsObject().Find("Resources")->AsObject().Find("Amounts")->AsObject().Set("Metal", Value(metal));
  }
  // A reply of the account "acct" carrying the world, cached as the pipeline caches it, merged.
  Server::ColonyMergeOutcome Reply(const Value& world, int64_t revision, std::string owner = "acct") {
    // The world travels as text, so it passes through the parser as a server's reply would. The
    // merge is given the cached view, not this local one.
    Core::ArenaRemoteView view;
    view.ColonyEconomyProtocol = 1;
    view.PlayerId = std::move(owner);
    view.WorldRevision = revision;
    view.WorldJson = Engine::Json::WriteCompact(world);
    Connection().CachedView = view;
    return client->Hooks().TryApplyColonyEconomy(*Connection().CachedView, false);
  }
  // A session linked to "acct" whose checkpoint is its own colony at revision 5.
  GameSession* Merging() {
    // With a checkpoint and an applied revision in place, a newer reply merges into the running
    // colony; a connection that lacks them has its first world staged instead.
    GameSession* session = NewSession();
    Connection().PlayerId = "acct";
    Connection().ColonyEconomy = true;
    Connection().WorldCheckpoint = Capture(*session);
    Connection().AppliedWorldRevision = Connection().WorldCheckpointRevision = 5;
    return session;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Server::ArenaServerClient* client = nullptr;
};

// The connection has an account but no checkpoint, so revision 3 is staged and this session stops
// being ready. The session created next opens with 4321 Metal and takes 3 as its applied and
// checkpoint revision.
TEST_F(ServerWorldMergeTest, TheFirstAdoptionIsStagedAndTheNextSessionOpensTheServersColony) {
  GameSession* session = NewSession();
  Connection().PlayerId = "acct";
  Value world = Capture(*session);
  SetMetal(world, 4321);

  const Server::ColonyMergeOutcome outcome = Reply(world, 3);
  EXPECT_EQ(outcome.Result, Kind::Staged);
  EXPECT_FALSE(outcome.Error.has_value());
  EXPECT_FALSE(session->IsReady());

  GameSession* next = NewSession();
  EXPECT_EQ(Metal(*next), 4321);
  EXPECT_TRUE(next->ServerColonyEconomy());
  EXPECT_EQ(Connection().AppliedWorldRevision, 3);
  EXPECT_EQ(Connection().WorldCheckpointRevision, 3);
  ASSERT_TRUE(Connection().WorldCheckpoint.has_value());
  EXPECT_EQ(Connection().WorldCheckpoint->AsObject().Find("Arena"), nullptr);

  // The next reply of the same world merges from that checkpoint.
  Value again = Capture(*next);
  // 1234 is below the 4321 now held, so the test would notice a merge that kept the larger amount.
  SetMetal(again, 1234);
  EXPECT_EQ(Reply(again, 4).Result, Kind::Applied);
  EXPECT_EQ(Metal(*next), 1234);
}

TEST_F(ServerWorldMergeTest, AReplyRaisingABuildingAndTheStockIsAppliedSavedAndReloaded) {
  GameSession* session = Merging();
  Value world = Capture(*session);
  SetMetal(world, 2500);
  // A reference into the world, so the raised level goes out with the reply. The id is copied out
  // because the building is looked up again after the reload.
  Object& centre = world.AsObject().Find("Buildings")->AsArray()[0].AsObject();
  const std::string id = centre.Find("UniqueId")->AsString();
  const int64_t level = centre.Find("Level")->AsInt64();
  centre.Set("Level", Value(level + 1));

  const Server::ColonyMergeOutcome outcome = Reply(world, 6);
  ASSERT_EQ(outcome.Result, Kind::Applied) << outcome.Error.value_or("");
  EXPECT_EQ(Metal(*session), 2500);
  EXPECT_EQ(session->Buildings()->Find(id)->Level(), level + 1);
  EXPECT_EQ(Connection().AppliedWorldRevision, 6);
  EXPECT_EQ(Connection().WorldCheckpointRevision, 6);
  // Both sides are compared as parsed values, since the checkpoint holds a value and the cached
  // reply holds text.
  EXPECT_EQ(*Connection().WorldCheckpoint, Engine::Json::Parse(*Connection().CachedView->WorldJson).Value)
      << "the checkpoint is the server's world as sent";
  // The reloaded session reads the data folder, so the merged colony has to be written there
  // first.
  session->SaveNow();

  GameSession* reloaded = NewSession();
  EXPECT_EQ(Metal(*reloaded), 2500);
  EXPECT_EQ(reloaded->Buildings()->Find(id)->Level(), level + 1);
  EXPECT_EQ(Connection().AppliedWorldRevision, 6);
}

TEST_F(ServerWorldMergeTest, TheServersDssaReplacesTheLadderRecordWholeAndASaveAndReloadKeepIt) {
  GameSession* session = Merging();
  ASSERT_NE(session->Dssa(), nullptr);
  EXPECT_EQ(*session->Dssa(), Core::DssaProgressState::Fresh()) << "a new colony starts the ladder fresh";
  // The server sends the whole record, as the colony writes it.
  const auto send = [&](const Core::DssaProgressState& state, int64_t revision) {
    // Captured anew for each reply, so the world matches the running colony in everything but the
    // Dssa section.
    Value world = Capture(*session);
    world.AsObject().Set("Dssa", Engine::Json::ToJson(state, Engine::Json::Profile::Server));
    return Reply(world, revision);
  };
  Core::DssaProgressState earlier;
  earlier.HighestClearedStage = 41;
  // The next record leaves this field and the settlement fields at their defaults. Were the
  // records merged field by field, 77.5 would survive and the comparison with expected would fail.
  earlier.AccruedMetal = 77.5;
  earlier.HasSettled = true;
  earlier.LastSettlementUnixSeconds = 1766000000;
  const Server::ColonyMergeOutcome first = send(earlier, 6);
  ASSERT_EQ(first.Result, Kind::Applied) << first.Error.value_or("");
  EXPECT_EQ(*session->Dssa(), earlier);

  // The next record replaces it whole: what it no longer holds is gone.
  Core::DssaProgressState expected;
  expected.HighestClearedStage = 42;
  expected.MaterialRateVersion = 1;
  expected.XpBottleVersion208 = 1;
  // 125050 at three decimal places is 125.050. The text is checked after the reload as well, so
  // the trailing zero has to survive the save.
  expected.LegacyXpDebt208 = Engine::Decimal::FromScaled(125050, 3);
  expected.AccruedXpMaterial = 12.75;
  expected.HasClaimed = true;
  expected.LastSuccessfulClaimUnixSeconds = 1766990000;
  const Server::ColonyMergeOutcome outcome = send(expected, 7);
  ASSERT_EQ(outcome.Result, Kind::Applied) << outcome.Error.value_or("");
  EXPECT_EQ(*session->Dssa(), expected);
  session->SaveNow();

  GameSession* reloaded = NewSession();
  ASSERT_NE(reloaded->Dssa(), nullptr);
  EXPECT_EQ(*reloaded->Dssa(), expected);
  EXPECT_EQ(reloaded->Dssa()->LegacyXpDebt208.ToString(), "125.050");
}

TEST_F(ServerWorldMergeTest, ARefusedReplyChangesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    // Edits an otherwise acceptable reply through its references, so each case has one reason to
    // be refused.
    std::function<void(Value& world, int64_t& revision, std::string& owner)> change;
    std::string error;
  };
  const Case cases[] = {
      {"4 while 5 is applied", [](Value&, int64_t& revision, std::string&) { revision = 4; },
       Server::ColonyEconomyApply::StaleReplyText},
      {"another account", [](Value&, int64_t&, std::string& owner) { owner = "other"; },
       Server::ColonyEconomySnapshot::IdentityText},
      {"resource model 78",
       [](Value& world, int64_t&, std::string&) { world.AsObject().Set("ResourceModelVersion", Value(78)); },
       Server::ColonyEconomyApply::OldModelText},
      {"the server changed the map",
       [](Value& world, int64_t&, std::string&) {
         // The checkpoint was taken from the same colony before this seed was set, so the map
         // section differs on the server's side, and the error names that section after a common
         // prefix.
         world.AsObject().Find("WorldMap")->AsObject().Set("Seed", Value(987654));
       },
       std::string(Server::ColonyEconomySnapshot::SyncSectionPrefix) + "WorldMap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session and checkpoint for each case, so one refusal can't affect the next.
    GameSession* session = Merging();
    const Value checkpoint = *Connection().WorldCheckpoint;
    const double metal = Metal(*session);
    Value world = Capture(*session);
    // The extra 500 Metal makes a partly applied reply visible; without it the stock would look
    // the same either way.
    SetMetal(world, metal + 500);
    int64_t revision = 6;
    std::string owner = "acct";
    c.change(world, revision, owner);

    const Server::ColonyMergeOutcome outcome = Reply(world, revision, owner);
    EXPECT_EQ(outcome.Result, Kind::Refused);
    EXPECT_EQ(outcome.Error, c.error);
    EXPECT_EQ(Metal(*session), metal);
    // A refusal that moved the checkpoint or the revision would make the next reply merge against
    // a world the colony never took on.
    EXPECT_EQ(*Connection().WorldCheckpoint, checkpoint);
    EXPECT_EQ(Connection().AppliedWorldRevision, 5);
    EXPECT_TRUE(session->IsReady());
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
