/*
 * Checks how PvP commands are stored, sent, resent and cleared, and when a world changed by PvP is
 * staged. PvpFixture supplies a connection at revision 40, replaces the world upload with a
 * counter and records what the save held at each save. Tests script the server's replies, run a
 * client routine to its end, then look at the requests, the stored command, the error and the
 * staged worlds. The later tests start from Prepare, which lays out a server world at 45 over a
 * save at 40, and spoil one condition at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/colony_pvp_reconcile.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::ClientFixture;

// Replaces the random request id with a fixed word so whole bodies can be compared as text. A body
// without an id comes back unchanged.
std::string WithoutId(std::string body) {
  const std::string::size_type at = body.find(R"("requestId":")");
  if (at == std::string::npos) return body;
  // 13 is the length of the searched text, quotes and colon included, so start is the first
  // character of the id.
  const std::string::size_type start = at + 13;
  return body.replace(start, body.find('"', start) - start, "ID");
}

// A client whose server speaks PvP protocol 1 and whose save holds the server's world at
// revision 40; world uploads are counted and change nothing.
struct PvpFixture : ClientFixture {
  int uploads = 0;
  // What the save held at each save: the stored PvP command and the requests sent by then.
  std::vector<std::pair<std::optional<Json::Value>, std::size_t>> saved;

  explicit PvpFixture(std::function<void(ArenaConnection&)> more = {})
      : ClientFixture([more](ArenaConnection& c) {
          c.AppliedWorldRevision = 40;
          ArenaRemoteView& view = c.CachedView.emplace();
          view.PlayerId = Player;
          view.Progress.emplace();
          view.Quests.emplace();
          view.WorldRevision = 40;
          view.ColonyPvpProtocol = 1;
          // Runs last, so a test can override any value set above or remove the view altogether.
          if (more) more(c);
        }) {
    client->Hooks().UploadWorld = [this]() -> Engine::Routine {
      ++uploads;
      co_return;
    };
    session.onSave = [this] {
      // The request count beside the stored command shows the order: 0 means that the save
      // happened before anything was sent.
      saved.emplace_back(client->Connection().PendingPvp, transport.Requests().size());
      return IRemoteClientSession::SaveResult::Saved;
    };
  }

  // The server's reply; its world at `revision`.
  static Server::WebResponse Reply(int64_t revision = 40) {
    Json::Object view = ViewObject();
    view.Set("Progress", Json::Object());
    view.Set("ColonyPvpProtocol", 1);
    view.Set("WorldRevision", revision);
    return Ok(view);
  }

  // Returns how many times the callback ran during this routine alone, so a fixture can run
  // several routines and check each for exactly one call.
  int Run(Engine::Routine routine) {
    int before = finished;
    ClientFixture::Run(std::move(routine));
    Settle();
    return finished - before;
  }
  std::function<void()> Finished() {
    return [this] { ++finished; };
  }
  int finished = 0;
};

TEST(ArenaServerClientPvpTest, ADispatchIsStoredAndSavedBeforeItLeavesAndClearedByAnAppliedReply) {
  PvpFixture f;
  // The reply's world revision equals the applied 40, which is what lets the command be cleared.
  f.transport.Script(PvpFixture::Reply());
  EXPECT_EQ(f.Run(f.client->DispatchPvp("colony:p9", 2, f.Finished())), 1);
  EXPECT_EQ(f.uploads, 1);
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"pvp-dispatch"});
  const std::string body = f.Request(0).Body;
  EXPECT_EQ(WithoutId(body),
            R"({"requestId":"ID","target":"colony:p9","slot":2,"revision":40,"operation":"pvp-dispatch"})");
  // The id is 32 characters long, a GUID written without dashes.
  EXPECT_EQ(Json::Parse(body).Value.Find("requestId")->AsString().size(), 32u);
  ASSERT_FALSE(f.saved.empty());
  // The first save already holds exactly the body that is sent later, revision and operation
  // included.
  EXPECT_EQ(f.saved.front().first, Json::Parse(body).Value);
  EXPECT_EQ(f.saved.front().second, 0u);
  EXPECT_FALSE(f.client->HasPendingPvp());
  EXPECT_EQ(f.client->Error(), std::nullopt);
}

TEST(ArenaServerClientPvpTest, AStoredCommandIsResentAsStoredWhateverIsAskedNow) {
  struct Case {
    const char* what;
    std::function<Engine::Routine(PvpFixture&)> first;
    std::function<Engine::Routine(PvpFixture&)> second;
  };
  const std::vector<Case> cases = {
      {"a second dispatch", [](PvpFixture& f) { return f.client->DispatchPvp("colony:p9", 2, f.Finished()); },
       [](PvpFixture& f) { return f.client->DispatchPvp("colony:p7", 5, f.Finished()); }},
      {"a recall, then a dispatch", [](PvpFixture& f) { return f.client->RecallPvp("m-3", f.Finished()); },
       [](PvpFixture& f) { return f.client->DispatchPvp("colony:p7", 5, f.Finished()); }},
      {"a retry", [](PvpFixture& f) { return f.client->DispatchPvp("colony:p9", 2, f.Finished()); },
       [](PvpFixture& f) { return f.client->RetryPvp(f.Finished()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PvpFixture f;
    // The 503 leaves the outcome unknown, so the command must stay; the second reply, at 41,
    // matches the revision applied by then and clears it.
    f.transport.Script(ClientFixture::Status(503));
    f.transport.Script(PvpFixture::Reply(41));
    EXPECT_EQ(f.Run(c.first(f)), 1);
    EXPECT_TRUE(f.client->HasPendingPvp());
    // The revision moves on meanwhile; the stored body keeps its own.
    f.client->Connection().AppliedWorldRevision = 41;
    // The view moves along with the applied revision. A body built afresh would now say 41, so
    // equal bodies prove that the stored one was sent.
    f.client->Connection().CachedView->WorldRevision = 41;
    EXPECT_EQ(f.Run(c.second(f)), 1);
    // Still one upload: a stored command skips the steps that prepare a new one.
    EXPECT_EQ(f.uploads, 1);
    ASSERT_EQ(f.transport.Requests().size(), 2u);
    EXPECT_EQ(f.Request(1).Url, f.Request(0).Url);
    EXPECT_EQ(f.Request(1).Body, f.Request(0).Body);
    EXPECT_FALSE(f.client->HasPendingPvp());
  }
}

// A recall names its mission and carries no id of its own, so the whole body can be compared
// without masking.
TEST(ArenaServerClientPvpTest, ARecallCarriesNoRequestId) {
  PvpFixture f;
  f.transport.Script(PvpFixture::Reply());
  f.Run(f.client->RecallPvp("m-3", f.Finished()));
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"pvp-recall"});
  EXPECT_EQ(f.Request(0).Body, R"({"mission":"m-3","revision":40,"operation":"pvp-recall"})");
}

// Each case fails the check made before the upload, which is why the upload count stays 0 as well.
// A retry with nothing stored has no operation and ends with the same text.
TEST(ArenaServerClientPvpTest, WithoutTheProtocolNothingIsStoredOrSent) {
  struct Case {
    const char* what;
    std::function<void(ArenaConnection&)> prepare;
    bool retry;
  };
  const std::vector<Case> cases = {
      {"protocol 0", [](ArenaConnection& c) { c.CachedView->ColonyPvpProtocol = 0; }, false},
      {"no view", [](ArenaConnection& c) { c.CachedView.reset(); }, false},
      {"a retry with nothing stored", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PvpFixture f(c.prepare);
    // Even a refusal runs the callback once, so a waiting screen is released.
    EXPECT_EQ(f.Run(c.retry ? f.client->RetryPvp(f.Finished()) : f.client->DispatchPvp("colony:p9", 2, f.Finished())),
              1);
    EXPECT_EQ(f.client->Error(), ArenaServerClient::PvpProtocolText);
    EXPECT_EQ(f.uploads, 0);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_FALSE(f.client->HasPendingPvp());
  }
}

// The reply arrives without an error, but its world is at 45 while the save stays at 40; success
// of the exchange alone does not clear the command.
TEST(ArenaServerClientPvpTest, AReplyWhoseWorldWasNotAppliedKeepsTheCommand) {
  PvpFixture f;
  f.transport.Script(PvpFixture::Reply(45));
  EXPECT_EQ(f.Run(f.client->DispatchPvp("colony:p9", 2, f.Finished())), 1);
  EXPECT_TRUE(f.client->HasPendingPvp());
}

TEST(ArenaServerClientPvpTest, AStoredCommandOfAnotherOperationIsKeptUnsent) {
  // The operation is in turn a name that is not a PvP one, a null and absent. None gives a route,
  // and the stored value must remain exactly as it was.
  for (const char* stored : {R"({"operation":"colony","revision":1})", R"({"operation":null})", R"({"mission":"m"})"}) {
    SCOPED_TRACE(stored);
    PvpFixture f([&](ArenaConnection& c) { c.PendingPvp = Json::Parse(stored).Value; });
    EXPECT_EQ(f.Run(f.client->RetryPvp(f.Finished())), 1);
    EXPECT_EQ(f.client->Error(), ArenaServerClient::UnsupportedCommandText);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_EQ(f.client->Connection().PendingPvp, Json::Parse(stored).Value);
  }
}

// Both cases stop between the upload and the storing. In the second the counted upload changes
// nothing, so the save stays at 40 against the server's 41 and the dispatch is turned away.
TEST(ArenaServerClientPvpTest, AnUploadThatFailsOrLeavesTheWorldBehindStoresNothing) {
  struct Case {
    const char* what;
    std::function<void(PvpFixture&)> prepare;
  };
  const std::vector<Case> cases = {
      {"no upload", [](PvpFixture& f) { f.client->Hooks().UploadWorld = {}; }},
      {"a newer server world", [](PvpFixture& f) { f.client->Connection().CachedView->WorldRevision = 41; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PvpFixture f;
    c.prepare(f);
    EXPECT_EQ(f.Run(f.client->DispatchPvp("colony:p9", 2, f.Finished())), 1);
    EXPECT_TRUE(f.client->Error());
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_FALSE(f.client->HasPendingPvp());
  }
}

// Revisions as the conflict flag and the staging read them.
struct Revisions {
  int64_t applied = 40;
  int64_t checkpoint = 40;
  int64_t base = 38;
  int64_t pvp = 45;
  int64_t world = 45;
};

// Needs a cached view to be present, which PvpFixture creates before it calls this. Checkpoint and
// server world get the same content, so a merge finds no difference unless a test changes one of
// them.
void Prepare(ArenaConnection& c, const Revisions& r) {
  c.AppliedWorldRevision = r.applied;
  c.WorldCheckpointRevision = r.checkpoint;
  c.WorldCheckpoint = Json::Parse(R"({"Name":"colony"})").Value;
  ArenaRemoteView& view = *c.CachedView;
  view.WorldRevision = r.world;
  view.ColonyPvpRevision = r.pvp;
  view.ColonyPvpBaseRevision = r.base;
  view.WorldJson = R"({"Name":"colony"})";
}

// Each false case breaks one condition and keeps the others. The base is an inclusive bound: with
// 40 applied, a base of 40 still counts as a conflict and 41 does not.
TEST(ArenaServerClientPvpTest, TheConflictFlagNeedsAllFiveConditions) {
  struct Case {
    const char* what;
    Revisions revisions;
    bool error;
    std::function<void(ArenaConnection&)> change;
    bool conflict;
  };
  const std::vector<Case> cases = {
      {"all hold", {}, true, {}, true},
      {"no error", {}, false, {}, false},
      {"no world", {}, true, [](ArenaConnection& c) { c.CachedView->WorldJson.reset(); }, false},
      {"another player", {}, true, [](ArenaConnection& c) { c.CachedView->PlayerId = "p2"; }, false},
      {"nothing newer", {.applied = 45, .base = 38}, true, {}, false},
      {"a world past the PvP change", {.pvp = 44}, true, {}, false},
      {"no base", {.base = -1}, true, {}, false},
      {"a base past what is applied", {.base = 41}, true, {}, false},
      {"the base itself", {.base = 40}, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PvpFixture f([&](ArenaConnection& conn) {
      Prepare(conn, c.revisions);
      if (c.change) c.change(conn);
    });
    // The error is produced through the client's own calls. Where the server's world is ahead the
    // dispatch may be refused before it is sent; the scripted 500 serves those that do go out.
    if (c.error) {
      // A refused attack leaves an error with the view as it was.
      f.transport.Script(ClientFixture::Status(500));
      f.Run(f.client->DispatchPvp("colony:p9", 2, f.Finished()));
      // If the dispatch left no error, a retry is run to get one; the assertion below stops a case
      // that still has none.
      if (!f.client->Error()) f.Run(f.client->RetryPvp(f.Finished()));
      ASSERT_TRUE(f.client->Error());
    }
    EXPECT_EQ(f.client->HasPvpConflict(), c.conflict);
  }
}

TEST(ArenaServerClientPvpTest, ThePvpWorldIsStagedWithTheReceiptsSinceTheCheckpoint) {
  PvpFixture f([](ArenaConnection& c) {
    Prepare(c, {});
    // The range is open at the checkpoint and closed at the world: 40 is already in the
    // checkpoint, 46 lies past the world at 45, and the three between are used.
    for (int64_t revision : {40, 41, 43, 45, 46}) {
      Core::ArenaPvpReturn receipt;
      receipt.Id = "r" + std::to_string(revision);
      receipt.Revision = revision;
      c.CachedView->ColonyReturns->push_back(receipt);
    }
  });
  std::vector<std::string> used;
  for (const Core::ArenaPvpReturn& r : ArenaServerClient::StagedReturns(*f.client->View(), 40)) used.push_back(r.Id);
  EXPECT_EQ(used, (std::vector<std::string>{"r41", "r43", "r45"}));

  // The local world equals the checkpoint and the server's, so the merge must give the same
  // content back.
  f.session.local = Json::Parse(R"({"Name":"colony"})").Value;
  EXPECT_TRUE(f.client->TryStagePvpWorld());
  ASSERT_EQ(f.session.staged.size(), 1u);
  const auto& staged = f.session.staged.front();
  EXPECT_EQ(Json::Parse(staged.Json).Value, Json::Parse(R"({"Name":"colony"})").Value);
  // The staged revision is the server's 45, not the applied 40, and the checkpoint handed over is
  // the server's world.
  EXPECT_EQ(staged.Revision, 45);
  EXPECT_EQ(staged.Checkpoint, Json::Parse(R"({"Name":"colony"})").Value);
  EXPECT_TRUE(staged.ResolvePvp);
  EXPECT_FALSE(staged.FreshColony);
}

// Where the expected error is empty, there is nothing to stage or the staging is not allowed now,
// and the client stays silent. The others had a newer world that could not be merged or staged,
// and they say why.
TEST(ArenaServerClientPvpTest, TheStagingRefusesWhatItCannotVouchFor) {
  struct Case {
    const char* what;
    Revisions revisions;
    std::function<void(PvpFixture&)> change;
    std::optional<std::string> error;
  };
  const std::string outside = std::string(ColonyPvpReconcile::OutsidePvpPrefix);
  const std::vector<Case> cases = {
      {"no view", {}, [](PvpFixture& f) { f.client->Connection().CachedView.reset(); }, std::nullopt},
      {"nothing newer", {.applied = 45, .checkpoint = 45}, {}, std::nullopt},
      {"another player", {}, [](PvpFixture& f) { f.client->Connection().CachedView->PlayerId = "p2"; }, std::nullopt},
      {"save blocked", {}, [](PvpFixture& f) { f.session.saveBlocked = true; }, std::nullopt},
      {"a world not made by PvP", {.pvp = 44}, {}, std::string(ArenaServerClient::PvpChangedText)},
      {"no base", {.base = -1}, {}, std::string(ArenaServerClient::PvpChangedText)},
      {"a base past what is applied", {.base = 42}, {}, std::string(ArenaServerClient::PvpChangedText)},
      {"a checkpoint of another revision", {.checkpoint = 39}, {}, std::string(ArenaServerClient::PvpChangedText)},
      {"a change outside PvP",
       {},
       [](PvpFixture& f) { f.client->Connection().CachedView->WorldJson = R"({"Name":"other"})"; },
       outside + "Name. İki kayıt da korunuyor."},
      {"the session refuses",
       {},
       [](PvpFixture& f) { f.session.stageRefuses = true; },
       std::string(ArenaServerClient::PvpStageFailedText)},
      {"no local capture",
       {},
       [](PvpFixture& f) { f.session.local.reset(); },
       std::string(ArenaServerClient::PvpStageFailedText)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PvpFixture f([&](ArenaConnection& conn) { Prepare(conn, c.revisions); });
    f.session.local = Json::Parse(R"({"Name":"colony"})").Value;
    if (c.change) c.change(f);
    EXPECT_FALSE(f.client->TryStagePvpWorld());
    // For a change outside PvP only the start of the message is compared; the other cases compare
    // the whole error, its absence included.
    if (c.error && c.error->starts_with(outside)) {
      ASSERT_TRUE(f.client->Error());
      EXPECT_TRUE(f.client->Error()->starts_with(outside)) << *f.client->Error();
    } else {
      EXPECT_EQ(f.client->Error(), c.error);
    }
    // No refusal may hand a world to the session, whatever its reason.
    EXPECT_TRUE(f.session.staged.empty());
  }
}

// With this protocol TryStagePvpWorld answers false even though the view would pass for staging,
// because the merge takes its place.
TEST(ArenaServerClientPvpTest, WithTheServersColonyEconomyTheWorldIsMergedAndNeverStaged) {
  PvpFixture f([](ArenaConnection& c) {
    Prepare(c, {});
    c.CachedView->ColonyEconomyProtocol = 1;
  });
  f.session.local = Json::Parse(R"({"Name":"colony"})").Value;
  int merges = 0;
  for (const auto kind : {ColonyMergeOutcome::Kind::Applied, ColonyMergeOutcome::Kind::Staged}) {
    f.client->Hooks().TryApplyColonyEconomy = [&](const ArenaRemoteView&, bool accepted) {
      // A merge started from here is not marked as accepted.
      EXPECT_FALSE(accepted);
      ++merges;
      return ColonyMergeOutcome{kind, std::nullopt};
    };
    EXPECT_FALSE(f.client->TryStagePvpWorld());
  }
  // One merge over two calls: once the first has applied the view, asking again does not merge it
  // a second time.
  EXPECT_EQ(merges, 1);
  EXPECT_TRUE(f.session.staged.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Server
