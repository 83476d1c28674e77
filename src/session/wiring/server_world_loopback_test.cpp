// The server's colony world over a real HTTPS exchange with a loopback server and the real
// session: the first world of a server-owned colony is staged and opened by the next session, and
// a later reply raising a building and the stock is merged, applied, saved and reloaded.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_world_transfer_140.h"
#include "server/colony_economy_snapshot.h"
#include "session/game_session.h"
#include "testing/loopback_session_fixture.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;
using Json::Value;

// The server's answer carrying its world at the revision.
std::string Answer(const Value& world, int64_t revision) {
  Json::Object view;
  view.Set("PlayerId", "p1");
  view.Set("Quests", Json::Object());
  view.Set("Progress", Json::Object());
  view.Set("WorldRevision", revision);
  view.Set("ColonyEconomyProtocol", 1);
  view.Set("ColonyCommandProtocol", 140);
  const std::string text = Json::WriteCompact(world);
  view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(text));
  view.Set("WorldJson", text);
  return Json::WriteCompact(Value(std::move(view)));
}

class ServerWorldLoopbackTest : public Testing::LoopbackSessionFixture {
 protected:
  ServerWorldLoopbackTest() : LoopbackSessionFixture("loop") {}

  // A colony signed in as "p1" whose server owns its economy and has applied nothing yet.
  void Prepare() {
    Start();
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", true);
    connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":0,)"
                                             R"("ColonyEconomyProtocol":1,"ColonyCommandProtocol":140})")
                                     .Value);
    WriteConnection(std::move(connection));
  }
  // A session from what is on disk, in place of the one before.
  Server::ArenaServerClient& Start() { return StartSession(); }
  Value World() { return Server::ColonyEconomySnapshot::ServerDocument(session->CaptureForAccountMigration()); }
  double Metal() const { return session->Inventory()->Get(database->GetResource("Metal")); }
  static void SetMetal(Value& world, double metal) {
    world.AsObject().Find("Resources")->AsObject().Find("Amounts")->AsObject().Set("Metal", Value(metal));
  }
  // A read of the colony's world from the server; true once it was answered.
  bool Exchange(const Value& world, int64_t revision) {
    server.Answer(ArenaPath("world"), Reply(Answer(world, revision)));
    bool done = false;
    session->StartRoutine(client->Send("world", Value(), [&done] { done = true; }));
    return FramesUntil([&done] { return done; });
  }
};

TEST_F(ServerWorldLoopbackTest, AFirstWorldWithoutCheckpointIsStagedAndTheNextSessionOpensIt) {
  Prepare();
  Start();
  Value world = World();
  SetMetal(world, 4321);
  ASSERT_TRUE(Exchange(world, 8)) << client->Error().value_or("no error");
  ASSERT_EQ(server.Requests().size(), 1u) << client->Error().value_or("no error") << client->Configured();
  EXPECT_FALSE(session->IsReady()) << "the session ended for the staged world";

  Start();
  EXPECT_EQ(Metal(), 4321);
  EXPECT_TRUE(session->ServerColonyEconomy());
  EXPECT_EQ(client->Connection().AppliedWorldRevision, 8);
  EXPECT_EQ(client->Connection().WorldCheckpointRevision, 8);
  EXPECT_TRUE(client->Connection().WorldCheckpoint.has_value());
}

TEST_F(ServerWorldLoopbackTest, AReplyRaisingABuildingAndTheStockIsMergedAppliedSavedAndReloaded) {
  Prepare();
  Start();
  client->Connection().WorldCheckpoint = World();
  client->Connection().AppliedWorldRevision = client->Connection().WorldCheckpointRevision = 7;
  Value world = *client->Connection().WorldCheckpoint;
  SetMetal(world, 2500);
  Json::Object& centre = world.AsObject().Find("Buildings")->AsArray()[0].AsObject();
  const std::string id = centre.Find("UniqueId")->AsString();
  const int64_t level = centre.Find("Level")->AsInt64();
  centre.Set("Level", Value(level + 1));

  ASSERT_TRUE(Exchange(world, 8));
  ASSERT_TRUE(session->IsReady());
  EXPECT_EQ(Metal(), 2500) << client->Error().value_or("no error");
  EXPECT_EQ(session->Buildings()->Find(id)->Level(), level + 1);
  EXPECT_EQ(client->Connection().AppliedWorldRevision, 8);

  // The client saved after its merge; the game then stops without a word.
  Start();
  EXPECT_EQ(Metal(), 2500);
  EXPECT_EQ(session->Buildings()->Find(id)->Level(), level + 1);
  EXPECT_EQ(client->Connection().AppliedWorldRevision, 8);
}

}  // namespace
}  // namespace QuarnHalvane::Session
