// The server entry over a real HTTPS exchange with a loopback server and the real session in a
// data folder of its own: the server's colony replaces the save, keeping only the device's
// credentials, and the next session opens it; a refused reply leaves the old save as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "arena/arena_session.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_credential_store.h"
#include "server/arena_server_client.h"
#include "server/arena_world_transfer_140.h"
#include "server/colony_economy_snapshot.h"
#include "session/game_session.h"
#include "testing/loopback_session_fixture.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;
using Json::Value;

// Each test signs in with Prepare, takes the running colony through World, alters it, queues the
// server's replies and then drives the entry with Enter. World needs a running session, so it
// comes before Enter, which ends the session when the entry is staged.
class ServerEntryLoopbackTest : public Testing::LoopbackSessionFixture {
 protected:
  ServerEntryLoopbackTest() : LoopbackSessionFixture("entry") {}

  // A colony signed in as "p1" with a receipt, a deletion state and commands still pending.
  void Prepare() {
    // The first session puts a save on disk and ends before the connection is written, so the
    // session started last begins with the signed-in record.
    StartSession();
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("DeviceId", "dev-entry-1");
    // Stored in protected form; the first test reads the 64 letters back through DeletionReceipt()
    // in the next session.
    connection.Set("ProtectedDeletionReceipt", *Server::ArenaCredentialStore::Protect(std::string(64, 'B')));
    connection.Set("DeletionState", "queued");
    connection.Set("PendingProgress", Json::Parse(R"({"requestId":"r1"})").Value);
    connection.Set("PendingOffer", "offer-1");
    WriteConnection(std::move(connection));
    StartSession();
  }
  // The server's view of "p1" with `world` at revision 11, standing in week 2901 only.
  static std::string Entry(const Value& world, bool colony = true) {
    // Week 2900 lists only "p2" and week 2901 only "p1", which is why the first test expects the
    // single notice "server-week:p1:2901".
    Json::Object view = Json::Parse(R"({"PlayerId":"p1","Profile":{"PlayerId":"p1"},"Quests":{},)"
                                    R"("WorldRevision":11,"ColonyEconomyProtocol":1,)"
                                    R"("History":{"2900":[{"PlayerId":"p2"}],"2901":[{"PlayerId":"p1"}]}})")
                            .Value.AsObject();
    // Left out for an account without a colony, which makes the client go on to ask
    // "colony-start".
    if (colony) view.Set("Progress", Json::Object());
    // Serialised once, so the hash is taken over exactly the text that is sent.
    const std::string text = Json::WriteCompact(world);
    view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(text));
    view.Set("WorldJson", text);
    return Json::WriteCompact(Value(std::move(view)));
  }
  Value World() { return Server::ColonyEconomySnapshot::ServerDocument(session->CaptureForAccountMigration()); }
  bool Enter() {
    bool done = false;
    // The client and the flag are parameters rather than captures: the closure is a temporary,
    // gone after this statement, while the routine's parameters live in its own frame.
    session->StartRoutine([](Server::ArenaServerClient& c, bool& flag) -> Engine::Routine {
      Engine::Routine entry = c.LoadServerEntry208();
      co_await entry;
      // Reached after a refusal too, so a true Enter says only that the entry ended; Error() and
      // EntryStaged208() tell how.
      flag = true;
    }(*client, done));
    return FramesUntil([&done] { return done; });
  }
  int Copies() const {
    int copies = 0;
    // Counts the files beside the save whose name contains the entry infix; each match adds 1.
    for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path()))
      copies += entry.path().filename().string().find(GameSession::EntryInfix) != std::string::npos;
    return copies;
  }
};

TEST_F(ServerEntryLoopbackTest, TheServerColonyReplacesTheSaveAndTheNextSessionOpensIt) {
  Prepare();
  Value world = World();
  world.AsObject().Find("Resources")->AsObject().Find("Amounts")->AsObject().Set("Metal", Value(7777.0));
  server.Answer(ArenaPath("world"), Reply(Entry(world)));

  ASSERT_TRUE(Enter());
  ASSERT_EQ(client->Error(), std::nullopt);
  EXPECT_TRUE(client->EntryStaged208());
  ASSERT_EQ(server.Requests().size(), 1u) << "a colony on the server needs no start";
  EXPECT_EQ(server.Requests()[0].Path, ArenaPath("world"));
  EXPECT_FALSE(session->IsReady());
  EXPECT_GE(Copies(), 1) << "the old save is kept beside";

  // Read from disk before the next session starts, so the notice is shown to come from the staging
  // itself.
  const Value saved = Json::Parse(ReadText(SaveFile())).Value;
  EXPECT_EQ(Json::WriteCompact(*saved.Find("Arena")->Find("Rewards")->Find("Notices")), R"(["server-week:p1:2901"])");

  StartSession();
  const Server::ArenaConnection& record = client->Connection();
  EXPECT_EQ(record.Bearer(), "tok");
  EXPECT_EQ(record.DeviceId, "dev-entry-1");
  EXPECT_EQ(record.DeletionState, "queued");
  EXPECT_EQ(record.DeletionReceipt(), std::string(64, 'B'));
  EXPECT_FALSE(record.PendingProgress.has_value()) << "no pending command crosses over";
  EXPECT_TRUE(record.PendingOffer.empty());
  // Both revisions take the view's WorldRevision, 11, so the world just opened counts as applied
  // and as the checkpoint.
  EXPECT_EQ(record.AppliedWorldRevision, 11);
  EXPECT_EQ(record.WorldCheckpointRevision, 11);
  EXPECT_TRUE(record.ColonyEconomy);
  EXPECT_TRUE(session->ServerColonyEconomy());
}

TEST_F(ServerEntryLoopbackTest, AnAccountWithoutAColonyStartsOneOnTheServer) {
  Prepare();
  const Value world = World();
  // The first reply has no "Progress" and the second has it, so the staged entry comes from the
  // "colony-start" answer.
  server.Answer(ArenaPath("world"), Reply(Entry(world, false)));
  server.Answer(ArenaPath("colony-start"), Reply(Entry(world)));
  ASSERT_TRUE(Enter());
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_TRUE(client->EntryStaged208());
  // Compares the whole list, so a second start request would fail it as well as a different body.
  EXPECT_EQ(Bodies("colony-start"), std::vector<std::string>{R"({"arkProtocol":1})"});
}

TEST_F(ServerEntryLoopbackTest, ARefusedColonyLeavesTheOldSaveUntouched) {
  Prepare();
  // Saved once more so that the text compared below is what the running session itself writes.
  session->SaveNow();
  const std::string before = ReadText(SaveFile());
  Value world = World();
  // Changed before Entry hashes the world, so the hash still matches its text and the refusal
  // comes from the content.
  world.AsObject().Set("ResourceModelVersion", Value(78));
  server.Answer(ArenaPath("world"), Reply(Entry(world)));

  ASSERT_TRUE(Enter());
  EXPECT_EQ(client->Error(), "Sunucu kaydı hazırlanamadı: Sunucu kolonisi eksik; yeniden deneyin.");
  EXPECT_FALSE(client->EntryStaged208());
  EXPECT_TRUE(session->IsReady());
  EXPECT_EQ(ReadText(SaveFile()), before);
  EXPECT_EQ(Copies(), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Session
