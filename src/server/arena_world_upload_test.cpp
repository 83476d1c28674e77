/*
 * Tests the upload of the session's world to the arena server against a scripted transport. An
 * upload stores its request body in the connection as PendingProgress, saves, sends it, and clears
 * it with a later save once the server's view acknowledges it. UploadFixture sets up a client that
 * may upload and records what each save saw, so the tests can check that order. They then break
 * the path at one step after another and check whether the pending body survives, since a body
 * that stays must go out again unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/world_save_acknowledgement_207.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::ClientFixture;
using SaveResult = IRemoteClientSession::SaveResult;

// Arena and Quests are here to be left out of the upload, and 2.50 shows whether a number keeps
// its spelling, since rewriting it from a double would give 2.5.
constexpr const char* World = R"({"Resources":{"Metal":1},"Arena":{"x":1},"Quests":{},"WorldMap":{"Seed":2.50}})";

// A client whose server holds this device's world at revision 5, the session's world given.
struct UploadFixture : ClientFixture {
  // Counts calls of the completion callback, which runs after failures too, so 1 means that the
  // upload ended and not that it worked.
  int finished = 0;
  // What each save saw: whether an upload was stored and how many requests had left.
  struct Seen {
    bool Stored = false;
    std::size_t Sent = 0;
  };
  std::vector<Seen> seen;
  std::function<SaveResult(const Seen&)> decide;

  // The function passed as more runs after the defaults are set, so a test can overwrite them. It
  // gets only the connection, because the base is built before this struct's own members.
  explicit UploadFixture(std::function<void(ArenaConnection&)> more = {})
      : ClientFixture([more](ArenaConnection& c) {
          // This and the view's WorldRevision have to agree for an upload to start; with 5 here
          // and 6 in the view it is refused with OtherDeviceText.
          c.AppliedWorldRevision = 5;
          ArenaRemoteView& view = c.CachedView.emplace();
          view.PlayerId = Player;
          view.Progress.emplace();
          view.Quests.emplace();
          view.WorldRevision = 5;
          if (more) more(c);
        }) {
    client->SetWorldCapture207([] { return Json::Parse(World).Value; });
    client->FillCommandHooks207(nullptr);
    // Runs at the moment of the save, so each entry shows whether the body was already pending and
    // the request still unsent.
    session.onSave = [this] {
      const Seen now{client->Connection().PendingProgress.has_value(), transport.Requests().size()};
      seen.push_back(now);
      return decide ? decide(now) : SaveResult::Saved;
    };
  }

  // The server stored the upload: its world now at revision 6.
  static WebResponse Stored() {
    Json::Object view = ClientFixture::ViewObject();
    view.Set("Progress", Json::Object());
    view.Set("WorldRevision", 6);
    // Names the revision the upload was based on, the 5 sent as revision in the body, while the
    // view itself has moved on to 6.
    view.Set("AppliedSourceRevision", 5);
    return ClientFixture::Ok(view);
  }

  // Starts the upload and lets it run as far as it can. With a reply scripted beforehand it runs
  // to its end; without one it stops with the request open.
  void Upload() {
    Run(client->UploadWorld([this] { ++finished; }));
    Settle();
  }
  std::optional<std::string> Stored207() const {
    const auto& pending = client->Connection().PendingProgress;
    return pending ? std::optional(Json::WriteCompact(*pending)) : std::nullopt;
  }
};

TEST(ArenaWorldUploadTest, AnUploadIsStoredAndSavedBeforeItLeavesAndClearedOnceAcknowledged) {
  UploadFixture f;
  f.transport.Script(UploadFixture::Stored());
  f.Upload();
  EXPECT_EQ(f.finished, 1);
  EXPECT_EQ(f.client->Error(), std::nullopt);
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"world-save"});
  const Json::Value body = ClientFixture::Body(f.Request(0));
  const std::string& id = body.Find("requestId")->AsString();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The save without the arena and quest sections, numbers as the session wrote them.
  EXPECT_EQ(Json::WriteCompact(*body.Find("save")), R"({"Resources":{"Metal":1},"WorldMap":{"Seed":2.50}})");
  EXPECT_EQ(Json::WriteCompact(*body.Find("revision")), "5");
  ASSERT_FALSE(f.seen.empty());
  EXPECT_TRUE(f.seen.front().Stored);
  // No request had left at the first save, so the body is already in the save when its request
  // goes out.
  EXPECT_EQ(f.seen.front().Sent, 0u);
  EXPECT_FALSE(f.seen.back().Stored);
  EXPECT_EQ(f.Stored207(), std::nullopt);
  EXPECT_FALSE(f.client->WorldUploadBusy());
  EXPECT_FALSE(f.client->Busy());
}

TEST(ArenaWorldUploadTest, UploadsWithoutAnAcknowledgementResendOneBodyUnderOneRequestId) {
  UploadFixture f;
  f.transport.Script(ClientFixture::Status(500));
  f.Upload();
  // A 500 doesn't tell whether the server stored the world, so the client reports an error and
  // keeps the body.
  ASSERT_TRUE(f.client->Error().has_value());
  const std::optional<std::string> first = f.Stored207();
  ASSERT_TRUE(first.has_value());
  // The session's world changed meanwhile: the stored body still goes as it was.
  f.client->SetWorldCapture207([] { return Json::Parse(R"({"Resources":{"Metal":9}})").Value; });
  f.transport.Script(UploadFixture::Stored());
  f.Upload();
  EXPECT_EQ(f.finished, 2);
  ASSERT_EQ(f.transport.Requests().size(), 2u);
  // The requestId is part of the body, so equal bodies also mean one id for both attempts. With a
  // fresh capture the second would carry Metal 9.
  EXPECT_EQ(f.Request(0).Body, *first);
  EXPECT_EQ(f.Request(1).Body, *first);
  EXPECT_EQ(f.Stored207(), std::nullopt);
}

TEST(ArenaWorldUploadTest, TheServersOwnSectionsGoBackAsTheCheckpointHasThem) {
  // With ColonyEconomy on, the client reads the world before it uploads. The checkpoint belongs to
  // revision 5, the one the connection has applied.
  UploadFixture f([](ArenaConnection& c) {
    c.ColonyEconomy = true;
    c.WorldCheckpoint = Json::Parse(R"({"Resources":{"Metal":40},"Research":{"r":1}})").Value;
    c.WorldCheckpointRevision = 5;
  });
  f.client->Hooks().TryApplyColonyEconomy = [](const ArenaRemoteView&, bool) {
    return ColonyMergeOutcome{ColonyMergeOutcome::Kind::Applied, std::nullopt};
  };
  Json::Object world = ClientFixture::ViewObject();
  world.Set("Progress", Json::Object());
  world.Set("WorldRevision", 5);
  f.transport.Script(ClientFixture::Ok(world));
  f.transport.Script(UploadFixture::Stored());
  f.Upload();
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"world", "world-save"}));
  const Json::Value save = *ClientFixture::Body(f.Request(1)).Find("save");
  EXPECT_EQ(Json::WriteCompact(*save.Find("Resources")), R"({"Metal":40})");
  EXPECT_EQ(Json::WriteCompact(*save.Find("Research")), R"({"r":1})");
  // Neither the session's world nor the checkpoint has Buildings, yet the key is sent, with an
  // explicit null.
  EXPECT_TRUE(save.Find("Buildings")->IsNull());
  EXPECT_EQ(Json::WriteCompact(*save.Find("WorldMap")), R"({"Seed":2.50})");
}

TEST(ArenaWorldUploadTest, UploadsThatCannotStart) {
  struct Case {
    const char* name;
    std::function<void(UploadFixture&)> arrange;
    std::optional<std::string> error;
    // The busy case returns without an error or a callback; the refused ones set an error and
    // still call back once.
    int finished;
  };
  const std::vector<Case> cases = {
      {"busy", [](UploadFixture& f) { f.client->SetWorldUploadBusy(true); }, std::nullopt, 0},
      {"signed out", [](UploadFixture& f) { f.client->Connection().SetBearer(""); }, "Hesap bağlantısını kontrol edin.",
       1},
      {"save blocked", [](UploadFixture& f) { f.session.saveBlocked = true; }, "Kayıt engellendi.", 1},
      {"world of another revision", [](UploadFixture& f) { f.client->Connection().CachedView->WorldRevision = 6; },
       std::string(ArenaServerClient::OtherDeviceText), 1},
      {"a colony command waits",
       [](UploadFixture& f) { f.client->Connection().PendingColony = Json::Parse(R"({"requestId":"c"})").Value; },
       std::string(ArenaServerClient::OtherDeviceText), 1},
      {"no progress on the server", [](UploadFixture& f) { f.client->Connection().CachedView->Progress.reset(); },
       std::string(ArenaServerClient::OtherDeviceText), 1},
  };
  for (const Case& c : cases) {
    UploadFixture f;
    c.arrange(f);
    f.Upload();
    EXPECT_EQ(f.client->Error(), c.error) << c.name;
    EXPECT_EQ(f.finished, c.finished) << c.name;
    EXPECT_TRUE(f.transport.Requests().empty()) << c.name;
    EXPECT_EQ(f.Stored207(), std::nullopt) << c.name;
  }
}

TEST(ArenaWorldUploadTest, TheStoredBodyOutlivesEveryFailureButARejection) {
  struct Case {
    const char* name;
    std::function<void(UploadFixture&)> arrange;
    WebResponse reply;
    std::optional<std::string> error;
    bool kept;
  };
  // The save before sending sees the body stored and passes; the save after the acknowledgement
  // sees it cleared and is refused. The body must then be pending again, as kept demands.
  const auto blockAtCompletion = [](UploadFixture& f) {
    f.decide = [](const UploadFixture::Seen& seen) { return seen.Stored ? SaveResult::Saved : SaveResult::Blocked; };
    f.session.blockedReason = "Kayıt engellendi.";
  };
  const auto conflictAtCompletion = [](UploadFixture& f) {
    f.decide = [](const UploadFixture::Seen& seen) { return seen.Stored ? SaveResult::Saved : SaveResult::Conflict; };
  };
  const std::vector<Case> cases = {
      {"refused as invalid",
       {},
       ClientFixture::Status(400, R"({"error":"Geçersiz kayıt."})"),
       "Geçersiz kayıt.",
       false},
      {"server error", {}, ClientFixture::Status(503), std::nullopt, true},
      {"another player's reply",
       {},
       ClientFixture::Ok(ClientFixture::ViewObject("p2")),
       "Sunucu hesap kimliği eşleşmedi.",
       true},
      {"save blocked after the acknowledgement", blockAtCompletion, UploadFixture::Stored(), "Kayıt engellendi.", true},
      {"save conflict after the acknowledgement", conflictAtCompletion, UploadFixture::Stored(),
       std::string(ArenaServerClient::CompleteFailedText), true},
  };
  for (const Case& c : cases) {
    UploadFixture f;
    if (c.arrange) c.arrange(f);
    f.transport.Script(c.reply);
    f.Upload();
    ASSERT_EQ(f.transport.Requests().size(), 1u) << c.name;
    if (c.error)
      EXPECT_EQ(f.client->Error(), c.error) << c.name;
    else
      EXPECT_TRUE(f.client->Error().has_value()) << c.name;
    EXPECT_EQ(f.Stored207(), c.kept ? std::optional(f.Request(0).Body) : std::nullopt) << c.name;
    EXPECT_EQ(f.finished, 1) << c.name;
    EXPECT_FALSE(f.client->WorldUploadBusy()) << c.name;
  }
}

TEST(ArenaWorldUploadTest, ASaveBlockedWhileTheUploadIsOutKeepsTheBody) {
  UploadFixture f;
  // No reply is scripted, so the upload stops with its request open and the busy flag set.
  f.Run(f.client->UploadWorld([&f] { ++f.finished; }));
  f.Settle();
  ASSERT_EQ(f.transport.Requests().size(), 1u);
  EXPECT_TRUE(f.client->WorldUploadBusy());
  // Set only now, because a block before the start would end the upload with no request, as in
  // UploadsThatCannotStart.
  f.session.saveBlocked = true;
  f.transport.AnswerNext(UploadFixture::Stored());
  f.Settle();
  EXPECT_EQ(f.client->Error(), std::string("Kayıt engellendi."));
  EXPECT_EQ(f.Stored207(), f.Request(0).Body);
  EXPECT_EQ(f.finished, 1);
  EXPECT_FALSE(f.client->WorldUploadBusy());
}

TEST(ArenaWorldUploadTest, AnAbandonedUploadReleasesItsFlagAndKeepsItsBody) {
  UploadFixture f;
  f.Run(f.client->UploadWorld([&f] { ++f.finished; }));
  f.Settle();
  ASSERT_TRUE(f.client->WorldUploadBusy());
  // The request is still unanswered here. Ending the owner must release the busy flag, or no later
  // upload could start, and must leave the body, as the server may have received it.
  f.DestroyOwner();
  f.Settle();
  EXPECT_FALSE(f.client->WorldUploadBusy());
  EXPECT_FALSE(f.client->Busy());
  EXPECT_EQ(f.Stored207(), f.Request(0).Body);
}

TEST(ArenaWorldUploadTest, TheUploadWaitsForTheColonyLinkWithoutADeadline) {
  UploadFixture f;
  f.session.linkBusy = true;
  f.Run(f.client->UploadWorld([&f] { ++f.finished; }));
  // 200 frames of 0.5 advance the clock by 100, and the upload neither gives up nor calls back.
  f.frames.StepFrames(200, 0.5);
  EXPECT_TRUE(f.transport.Requests().empty());
  EXPECT_EQ(f.finished, 0);
  f.session.linkBusy = false;
  f.transport.Script(UploadFixture::Stored());
  f.Settle();
  EXPECT_EQ(f.Operations(), std::vector<std::string>{"world-save"});
  EXPECT_EQ(f.finished, 1);
}

TEST(ArenaWorldUploadTest, AStoredBodyWritesBackByteForByteAfterASaveAndReload) {
  UploadFixture f;
  f.client->SetWorldCapture207([] {
    // Spellings such as 2.50, -0.0 and 1e2, the keys out of alphabetical order and the escaped
    // control character would change under a writer that normalised them.
    Json::Value world = Json::Parse(R"({"b":{"z":1,"a":[1.0,2.50,-0.0,1e2]},"a":"ğ\u0001"})").Value;
    // These two values come from doubles and have no source text, so the writer has to choose a
    // spelling that comes out the same after a reload.
    world.AsObject().Set("made", Json::Value(0.1));
    world.AsObject().Set("large", Json::Value(1e21));
    return world;
  });
  f.transport.Script(ClientFixture::Status(503));
  f.Upload();
  ASSERT_TRUE(f.client->Connection().PendingProgress.has_value());
  const std::string before = WorldSaveAcknowledgement207::Digest(&*f.client->Connection().PendingProgress);
  const std::string beforeV1 = WorldSaveAcknowledgement207::CanonicalDigestV1(&*f.client->Connection().PendingProgress);

  const std::string saved = Json::WriteIndented(f.client->Connection().WriteJson(Json::Profile::Save));
  const Json::ParseResult read = Json::Parse(saved);
  ASSERT_TRUE(read.ok);
  ArenaConnection reloaded;
  Json::ReadContext context;
  ASSERT_TRUE(reloaded.ReadJson(read.Value, context));
  ASSERT_TRUE(reloaded.PendingProgress.has_value());
  EXPECT_EQ(WorldSaveAcknowledgement207::Digest(&*reloaded.PendingProgress), before);
  EXPECT_EQ(WorldSaveAcknowledgement207::CanonicalDigestV1(&*reloaded.PendingProgress), beforeV1);
  // Compared with the bytes already sent: a resend after a restart must be the same request under
  // the same id.
  EXPECT_EQ(Json::WriteCompact(*reloaded.PendingProgress), f.Request(0).Body);
}

TEST(ArenaWorldUploadTest, AScreensWorldReadNeedsItsOwner) {
  UploadFixture f;
  // The exception comes from the call itself, so it is expected even though the returned task is
  // never run.
  try {
    (void)f.client->ReadWorldForScreen207(nullptr, {});
    ADD_FAILURE() << "no error";
  } catch (const Engine::ArgumentError& error) {
    EXPECT_EQ(error.ParamName(), "owner");
  }
  auto owner = std::make_shared<ClientRequestCancellation207>();
  f.transport.Script(ClientFixture::Ok());
  f.Run(f.client->ReadWorldForScreen207(owner, [&f] { ++f.finished; }));
  f.Settle();
  EXPECT_EQ(f.Operations(), std::vector<std::string>{"world"});
  EXPECT_EQ(f.finished, 1);
}

}  // namespace
}  // namespace QuarnHalvane::Server
