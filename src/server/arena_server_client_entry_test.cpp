// The server entry over a real HTTPS exchange with a loopback server: which requests go, what
// reaches the session's staging, and the text each refusal leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/save/arena_remote_view.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_loopback_test_support.h"
#include "server/arena_server_client_test_support.h"
#include "server/arena_world_transfer_140.h"
#include "server/curl_web_transport.h"
#include "server/server_entry_snapshot_208.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::LoopbackHttpsServer;

// Runs LoadServerEntry208 against a loopback HTTPS server and checks the requests sent, the views
// handed to the staging hook and the error text left. The fixture's hook records every view in
// `staged` and then asks `stage`, which a test may set to accept, refuse or throw. Run starts the
// entry and Finish steps frames until it has ended and the transport is free. WorldText and
// EntryView build replies whose hash fits their world.
constexpr const char* WorldPath = "/resource-encounter208/v1/resource-rewards208/v1/arena/world";
constexpr const char* StartPath = "/resource-encounter208/v1/resource-rewards208/v1/arena/colony-start";

// The default model number passes the session's check; the table of refused replies uses 78 to
// fail it.
std::string WorldText(int64_t model = 79) {
  return R"({"ResourceModelVersion":)" + std::to_string(model) +
         R"(,"Buildings":[],"WorldMap":{},"Fleet":{},"Captains":{},"Flux":{},)"
         R"("ColonyLink":{"Profile":"0f8fad5bd9cb469fa16570867728950e"}})";
}

// An entry view of "p1"; `colony` false leaves out Progress (no colony on the server).
Json::Object EntryView(bool colony, std::string world = WorldText(), std::string player = "p1") {
  Json::Object view = Testing::ClientFixture::ViewObject(player);
  Json::Object profile;
  profile.Set("PlayerId", player);
  view.Set("Profile", std::move(profile));
  // An empty object is enough, since the client only asks whether Progress is present.
  if (colony) view.Set("Progress", Json::Object());
  view.Set("WorldRevision", 7);
  view.Set("ColonyEconomyProtocol", 1);
  // The hash must be taken before the next line moves the text away.
  view.Set("WorldHash", *ArenaWorldTransfer140::Hash(world));
  view.Set("WorldJson", std::move(world));
  return view;
}
std::string Text(const Json::Object& view) { return Json::WriteCompact(Json::Value(view)); }

class ServerEntryTest : public Testing::LoopbackClientTest {
 protected:
  ServerEntryTest() {
    ArenaConnection record;
    // The trailing slash is deliberate input: the request paths expected below have no doubled
    // slash.
    record.Url = server.Origin() + "/";
    record.PlayerId = "p1";
    record.SetBearer("tok-entry-9");
    Make(std::move(record));
    client->Hooks().StageServerEntry208 = [this](const Core::ArenaRemoteView& view) {
      // Recorded before `stage` decides, so a view that is refused or makes the check throw still
      // counts as one staging.
      staged.push_back(view);
      if (stage) return stage(view);
      return true;
    };
  }

  // The session's real check over a device arena of "p1".
  static bool Prepared(const Core::ArenaRemoteView& view) {
    // Prepare reports a bad view by throwing, so reaching the return means that it passed.
    const Json::Value arena = Json::Parse(R"({"Connection":{"PlayerId":"p1"}})").Value;
    ServerEntrySnapshot208::Prepare(view, arena, "p1");
    return true;
  }

  void Run() {
    done = false;
    // The client and the flag are parameters, not captures: parameters live in the coroutine's
    // frame, while the lambda object is gone once this statement ends.
    owner->StartRoutine([](ArenaServerClient& c, bool& flag) -> Engine::Routine {
      Engine::Routine entry = c.LoadServerEntry208();
      co_await entry;
      // Reached after a refusal as well as after a success, so `done` says only that the entry has
      // ended.
      flag = true;
    }(*client, done));
  }
  bool Finish() {
    // Both are needed: the flag shows that the routine has ended, and the idle client that the
    // transport was given back.
    return FramesUntil([this] { return done && !client->Busy(); });
  }

  std::function<bool(const Core::ArenaRemoteView&)> stage;
  std::vector<Core::ArenaRemoteView> staged;
  bool done = false;
};

TEST_F(ServerEntryTest, AnAccountWithAColonyIsStagedFromOneWorldRead) {
  server.Answer(WorldPath, Reply(Text(EntryView(true))));
  // Answered although it should not be asked, so that a needless second request would succeed and
  // show up in the list of paths.
  server.Answer(StartPath, Reply(Text(EntryView(true))));
  stage = Prepared;
  Run();
  ASSERT_TRUE(Finish());

  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_TRUE(client->EntryStaged208());
  // The first reply has Progress, which ends the loop before the start request.
  EXPECT_EQ(Paths(), std::vector<std::string>{WorldPath});
  const LoopbackHttpsServer::Received sent = server.Requests().at(0);
  EXPECT_EQ(sent.Body, "{}");
  ASSERT_NE(sent.Header("Authorization"), nullptr);
  EXPECT_EQ(*sent.Header("Authorization"), "Bearer tok-entry-9");
  ASSERT_EQ(staged.size(), 1u);
  ASSERT_NE(client->View(), nullptr);
  EXPECT_EQ(client->View()->WorldRevision, 7);
  for (const Engine::LogEntry& entry : log.Entries())
    EXPECT_EQ(entry.message.find("tok-entry-9"), std::string::npos) << entry.message;
}

TEST_F(ServerEntryTest, AnAccountWithoutAColonyAsksTheServerToStartOne) {
  server.Answer(WorldPath, Reply(Text(EntryView(false))));
  // Also lacks Progress, so the second reply must be staged for being the last one, not for having
  // a colony. Revision 8 against the first reply's 7 tells which of the two was staged.
  Json::Object started = EntryView(false);
  started.Set("WorldRevision", 8);
  server.Answer(StartPath, Reply(Text(started)));
  Run();
  ASSERT_TRUE(Finish());

  EXPECT_EQ(Paths(), (std::vector<std::string>{WorldPath, StartPath}));
  EXPECT_EQ(server.Requests().at(1).Body, R"({"arkProtocol":1})");
  ASSERT_EQ(staged.size(), 1u) << "the start's reply is staged even without progress";
  EXPECT_EQ(staged[0].WorldRevision, 8);
  EXPECT_TRUE(client->EntryStaged208());
}

TEST_F(ServerEntryTest, AReplyThatCannotBeUsedStagesNothingAndSaysWhy) {
  Json::Object delta = EntryView(true);
  // Marks the world as a delta, which the full-snapshot check refuses even though everything else
  // in the view is in order.
  delta.Set("WorldDeltaBase", std::string(64, 'A'));
  Json::Object failing = EntryView(true);
  failing.Set("Error", "Hesap kilitli.");
  struct Case {
    const char* label;
    LoopbackHttpsServer::Route reply;
    std::function<bool(const Core::ArenaRemoteView&)> stage;
    std::string expected;
    std::size_t stagings;
  };
  // `stagings` tells where a case fails. With 1, the view got as far as the hook and was refused
  // there; with 0, the client rejected the reply itself. Texts thrown by the hook appear behind
  // the client's own prefix, while a plain false gives the general refusal.
  const std::vector<Case> cases = {
      {"a delta", Reply(Text(delta)), Prepared, "Sunucu kaydı hazırlanamadı: Tam sunucu kaydı doğrulanamadı.", 1},
      {"version 78", Reply(Text(EntryView(true, WorldText(78)))), Prepared,
       "Sunucu kaydı hazırlanamadı: Sunucu kolonisi eksik; yeniden deneyin.", 1},
      {"a session that refuses", Reply(Text(EntryView(true))), [](const auto&) { return false; },
       "Sunucu kaydı yüklenemedi; tekrar deneyin.", 1},
      {"a write that does not read back", Reply(Text(EntryView(true))),
       [](const auto&) -> bool { throw std::runtime_error("Koloni kaydı yazılamadı."); },
       "Sunucu kaydı hazırlanamadı: Koloni kaydı yazılamadı.", 1},
      {"another player's view", Reply(Text(EntryView(true, WorldText(), "p2"))), nullptr, "Hesap yanıtı doğrulanamadı.",
       0},
      {"the view's own error", Reply(Text(failing)), nullptr, "Hesap kilitli.", 0},
      {"no JSON", Reply("<html>"), nullptr, "Sunucu kaydı okunamadı; tekrar deneyin.", 0},
      {"an expired session", Reply("{}", 401), nullptr, "Oturum veya parola geçersiz. Yeniden giriş yapın.", 0},
  };
  for (const Case& c : cases) {
    server.Answer(WorldPath, c.reply);
    stage = c.stage;
    // Cleared for each case, as the client and its hook are shared by the whole table.
    staged.clear();
    Run();
    ASSERT_TRUE(Finish()) << c.label;
    EXPECT_EQ(client->Error(), c.expected) << c.label;
    EXPECT_FALSE(client->EntryStaged208()) << c.label;
    EXPECT_EQ(staged.size(), c.stagings) << c.label;
    // The cached view is replaced only after the hook returns true, so no failed case may leave
    // one.
    EXPECT_EQ(client->View(), nullptr) << c.label;
  }
}

TEST_F(ServerEntryTest, ASignOutWhileTheReadIsOutDropsTheReply) {
  server.Answer(WorldPath, Reply(Text(EntryView(true))));
  Run();
  // No frame is stepped between the start and the sign-out, so the reply has not been taken in
  // when the account goes away. The good answer must then be dropped before the hook sees it.
  client->ClearAuthenticatedSession();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(client->Error(), "Hesap değişti; önceki yanıt uygulanmadı.");
  EXPECT_TRUE(staged.empty());
  EXPECT_FALSE(client->EntryStaged208());
}

TEST_F(ServerEntryTest, AClientNotReadySendsNothing) {
  struct Case {
    const char* label;
    std::function<void(ArenaServerClient&)> prepare;
  };
  const std::vector<Case> cases = {
      {"busy", [](ArenaServerClient& c) { c.SetWorldUploadBusy(true); }},
      {"signed out", [](ArenaServerClient& c) { c.Connection().SetBearer(""); }},
      {"a plain address", [](ArenaServerClient& c) { c.Connection().Url = "http://game.example"; }},
  };
  for (const Case& c : cases) {
    c.prepare(*client);
    // Set to true first, so that false afterwards proves the entry resets the flag even when it
    // refuses to start.
    client->SetEntryStaged208(true);
    Run();
    // One frame is enough, because a refused entry waits for nothing.
    frames.Step(0.01);
    EXPECT_TRUE(done) << c.label;
    EXPECT_EQ(client->Error(), "Hesap bağlantısı hazır değil; tekrar deneyin.") << c.label;
    EXPECT_FALSE(client->EntryStaged208()) << c.label;
    client->SetWorldUploadBusy(false);
  }
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace QuarnHalvane::Server
