/*
 * Checks how the client starts, launches and closes mini-game runs, against views of the server
 * built by hand. Most tests run a start or a cancel, answer its requests with a view of the run in
 * some state, and then look at the stored intent, the callbacks and the error. The intent ties
 * these together: it has to be saved before the request goes, and it may disappear only after a
 * launch or a proven end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_parse.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/mini_start_lease_207.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Core::MiniKind;
using Core::MiniStartIntent207;
using Testing::ClientFixture;

// How the server's view shows the run.
struct RunShown {
  bool listed = true;
  // 0 matches MiniKind::SealProtocol, the fixture's default, and 1 matches ShieldRicochet. A test
  // uses the other number to show a run of the wrong kind.
  int kind = 0;
  bool active = true;
  const char* activeId = nullptr;  // none: the run's own id while active
  bool started = true;
};

// Builds the view's "MiniGames" with at most one run. The default shows a run that is listed,
// active and started, so a test names only what differs from a good start.
Json::Object MiniView(const std::string& runId, const RunShown& shown) {
  Json::Object games;
  Json::Object runs;
  if (shown.listed) {
    Json::Object state;
    state.Set("Config", "mini-090-v1");
    state.Set("Kind", shown.kind);
    state.Set("End", shown.active ? 0 : 2);
    Json::Object run;
    run.Set("Id", runId);
    run.Set("Kind", shown.kind);
    run.Set("State", state);
    runs.Set(runId, run);
  }
  games.Set("Runs", runs);
  // With no explicit id and no active run, "ActiveId" is left out altogether.
  if (shown.activeId)
    games.Set("ActiveId", shown.activeId);
  else if (shown.active && shown.listed)
    games.Set("ActiveId", runId);
  // Kept apart from "Runs", so a run that is gone but had started can be told from one the server
  // never made.
  games.Set("StartedIds", shown.started ? Json::Array{Json::Value(runId)} : Json::Array{});
  Json::Object view = ClientFixture::ViewObject();
  view.Set("MiniGames", games);
  return view;
}

// A client whose colony links the profile "prof"; what each save held is recorded.
struct MiniFixture : ClientFixture {
  // Each save is recorded as the intent stored at that moment and the number of requests sent so
  // far. A count of 0 proves that the save came before the request.
  std::vector<std::pair<std::optional<MiniStartIntent207>, std::size_t>> saved;
  std::vector<std::string> launched;
  int finished = 0;
  // What the screen answers when the client asks, after the reply, whether the run is still
  // wanted.
  bool requested = true;

  explicit MiniFixture(std::function<void(ArenaConnection&)> prepare = {}) : ClientFixture(std::move(prepare)) {
    session.profile = "prof";
    session.onSave = [this] {
      saved.emplace_back(client->Connection().PendingMiniStart207, transport.Requests().size());
      return IRemoteClientSession::SaveResult::Saved;
    };
  }

  // Returns with the request still waiting when no reply was scripted, which lets a test look at
  // the busy state before it calls Answer.
  void Start(MiniKind kind = MiniKind::SealProtocol) {
    Run(client->StartMiniRun207(
        kind, [this] { return requested; }, [this](const Core::MiniRun& run) { launched.push_back(run.Id); },
        [this] { ++finished; }));
    Settle();
  }
  // The run id the last request named.
  std::string RunId() const { return Body(transport.Requests().back()).Find("runId")->AsString(); }
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after it
  // still run.
  void Answer(const Json::Object& view) {
    ASSERT_TRUE(transport.AnswerNext(Ok(view)));
    Settle();
  }
};

TEST(ArenaServerClientMiniTest, AStartStoredBeforeItLeavesLaunchesTheRunTheServerMadeActive) {
  MiniFixture f;
  f.Start(MiniKind::ShieldRicochet);
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"mini-start"});
  const std::string id = f.RunId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(f.Request(0).Body, R"({"runId":")" + id + R"(","game":"ShieldRicochet","config":"mini-090-v1"})");
  EXPECT_EQ(f.Request(0).TimeoutSeconds, 2);
  ASSERT_FALSE(f.saved.empty());
  // The first save happened with no request sent, so the intent was stored before the start left.
  EXPECT_EQ(f.saved.front().second, 0u);
  EXPECT_EQ(f.saved.front().first,
            (MiniStartIntent207{id, "https://game.example/", "p1", "prof", "mini-090-v1", MiniKind::ShieldRicochet}));
  // Busy from the sending of the start until its reply has been handled.
  EXPECT_TRUE(f.client->MiniStartBusy207());

  // Kind 1 fits the ShieldRicochet asked for. With the default 0 the client would close the run
  // and not launch it.
  f.Answer(MiniView(id, {.kind = 1}));
  EXPECT_EQ(f.launched, std::vector<std::string>{id});
  EXPECT_EQ(f.finished, 1);
  EXPECT_FALSE(f.client->Connection().PendingMiniStart207);
  EXPECT_FALSE(f.client->MiniStartBusy207());
  EXPECT_EQ(f.transport.Requests().size(), 1u);
}

// In each case the reply gives no run that may be launched, so a "mini-stop" with the same run id
// must follow the start, and `finished` runs once after both.
TEST(ArenaServerClientMiniTest, AStartThatCannotLaunchIsClosedInstead) {
  struct Case {
    const char* what;
    RunShown shown;
    bool requested;
    bool failed;  // the start's exchange failed
  };
  const std::vector<Case> cases = {
      {"another run active", {.activeId = "other-run"}, true, false},
      {"the screen no longer wants it", {}, false, false},
      {"the run not listed", {.listed = false, .active = false}, true, false},
      {"a run of another kind", {.kind = 1}, true, false},
      {"an inactive run", {.active = false}, true, false},
      {"a failed exchange", {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniFixture f;
    f.requested = c.requested;
    f.Start();
    // Read before the reply, while the start is still the last request.
    const std::string id = f.RunId();
    if (c.failed) {
      ASSERT_TRUE(f.transport.AnswerNext(ClientFixture::Status(500)));
      f.Settle();
    } else {
      f.Answer(MiniView(id, c.shown));
    }
    ASSERT_EQ(f.Operations(), (std::vector<std::string>{"mini-start", "mini-stop"}));
    EXPECT_EQ(f.Request(1).Body, R"({"runId":")" + id + R"(","cancelStart":true})");
    // Even after a failed start the close is tried, and its reply decides.
    f.Answer(MiniView(id, {.active = false}));
    EXPECT_TRUE(f.launched.empty());
    EXPECT_EQ(f.finished, 1);
    EXPECT_FALSE(f.client->Connection().PendingMiniStart207);
    // The error of a failed start does not remain once the close has succeeded.
    EXPECT_EQ(f.client->Error(), std::nullopt);
  }
}

// A lease allows a launch only while all three conditions hold, and giving it up is final:
// afterwards even three true values are refused.
TEST(ArenaServerClientMiniTest, AnAbandonedLeaseNeverLaunches) {
  MiniStartLease207 lease;
  EXPECT_TRUE(lease.MayLaunch(true, true, true));
  for (const auto& [screen, sameSession, free] :
       {std::tuple{false, true, true}, {true, false, true}, {true, true, false}})
    EXPECT_FALSE(lease.MayLaunch(screen, sameSession, free));
  lease.Abandon();
  EXPECT_FALSE(lease.MayLaunch(true, true, true));

  // The app paused before the reply: the run the server made active is closed.
  MiniFixture f;
  MiniStartLease207 paused;
  // The lease is asked when the reply arrives, not when the start is sent. That is why giving it
  // up in between still prevents the launch.
  f.Run(f.client->StartMiniRun207(
      MiniKind::SealProtocol, [&] { return paused.MayLaunch(true, true, true); },
      [&](const Core::MiniRun& run) { f.launched.push_back(run.Id); }, [&] { ++f.finished; }));
  f.Settle();
  paused.Abandon();
  const std::string id = f.RunId();
  // The first answer shows the run active, which would launch it with a live lease. The second
  // answers the "mini-stop" that follows instead.
  f.Answer(MiniView(id, {}));
  f.Answer(MiniView(id, {.active = false}));
  EXPECT_TRUE(f.launched.empty());
  EXPECT_EQ(f.Operations(), (std::vector<std::string>{"mini-start", "mini-stop"}));
  EXPECT_FALSE(f.client->Connection().PendingMiniStart207);
}

// An intent as an earlier session could have left it. It fits the fixture's player and profile,
// and its address lacks the trailing slash of the client's, which the comparison ignores.
MiniStartIntent207 Stored(std::string endpoint = "https://game.example") {
  return {"run-1", std::move(endpoint), "p1", "prof", "mini-090-v1", MiniKind::SealProtocol};
}

// A successful reply alone does not close a run. The view has to show it ended, with the right
// kind, or show it gone while "StartedIds" still names it. If it is gone and was never started,
// the start may be unknown to the server, so the intent stays.
TEST(ArenaServerClientMiniTest, ACloseCountsOnlyWhenTheServersViewShowsTheRunEnded) {
  struct Case {
    const char* what;
    RunShown shown;
    bool closed;
  };
  const std::vector<Case> cases = {
      {"ended", {.active = false}, true},
      {"gone but started", {.listed = false, .active = false}, true},
      {"gone and never started", {.listed = false, .active = false, .started = false}, false},
      {"still active", {}, false},
      {"another kind", {.kind = 1, .active = false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniFixture f([](ArenaConnection& conn) { conn.PendingMiniStart207 = Stored(); });
    f.transport.Script(ClientFixture::Ok(MiniView("run-1", c.shown)));
    f.Run(f.client->CancelMiniStart207([&] { ++f.finished; }));
    f.Settle();
    EXPECT_EQ(f.finished, 1);
    ASSERT_EQ(f.Operations(), std::vector<std::string>{"mini-stop"});
    // The intent remains exactly in the cases that count as not closed, so that a later cancel can
    // try again.
    EXPECT_EQ(f.client->Connection().PendingMiniStart207.has_value(), !c.closed);
    EXPECT_EQ(f.client->Error(),
              c.closed ? std::nullopt : std::optional<std::string>(ArenaServerClient::MiniCloseUnconfirmedText));
  }
}

TEST(ArenaServerClientMiniTest, AStartOrCloseThatFailsKeepsTheIntentWithItsText) {
  {
    SCOPED_TRACE("a close the transport lost");
    MiniFixture f([](ArenaConnection& conn) { conn.PendingMiniStart207 = Stored(); });
    f.transport.Script(ClientFixture::Status(500));
    f.Run(f.client->CancelMiniStart207([&] { ++f.finished; }));
    f.Settle();
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.client->Connection().PendingMiniStart207, Stored());
    ASSERT_TRUE(f.client->Error());
    // The exchange's own error is kept; the general text about an unconfirmed close is used only
    // when there is no other.
    EXPECT_NE(*f.client->Error(), ArenaServerClient::MiniCloseUnconfirmedText);
  }
  {
    SCOPED_TRACE("an intent that cannot be saved");
    MiniFixture f;
    // The save is refused before anything is sent. The intent is therefore taken back out of the
    // connection, as there is no start to close, and `finished` still runs.
    f.session.onSave = [] { return IRemoteClientSession::SaveResult::Blocked; };
    f.Start();
    EXPECT_EQ(f.finished, 1);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_FALSE(f.client->Connection().PendingMiniStart207);
    EXPECT_EQ(f.client->Error(), f.session.blockedReason);
  }
}

// Closing under another address, player or profile would ask the wrong place about the run. The
// client sends nothing, reports why, and keeps the intent for the scope it belongs to.
TEST(ArenaServerClientMiniTest, AnIntentOfAnotherScopeIsRefusedAndKept) {
  struct Case {
    const char* what;
    std::function<void(MiniFixture&)> change;
  };
  const std::vector<Case> cases = {
      {"another server", [](MiniFixture& f) { f.client->Connection().Url = "https://other.example"; }},
      {"another player", [](MiniFixture& f) { f.client->Connection().PlayerId = "p2"; }},
      {"another profile", [](MiniFixture& f) { f.session.profile = "prof2"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniFixture f([](ArenaConnection& conn) { conn.PendingMiniStart207 = Stored(); });
    // The change comes after the client is built, as when the player switches while an intent is
    // stored.
    c.change(f);
    f.Run(f.client->CancelMiniStart207([&] { ++f.finished; }));
    f.Settle();
    EXPECT_EQ(f.finished, 1);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_EQ(f.client->Error(), ArenaServerClient::MiniOtherScopeText);
    EXPECT_EQ(f.client->Connection().PendingMiniStart207, Stored());
  }
}

// These starts are turned away before any work, so even `finished` stays silent, unlike a start
// whose save fails. An intent that was already stored must not be replaced, or its run could no
// longer be closed.
TEST(ArenaServerClientMiniTest, NothingStartsWhileAnIntentIsStoredOrTheScopeIsIncomplete) {
  struct Case {
    const char* what;
    std::function<void(MiniFixture&)> prepare;
  };
  const std::vector<Case> cases = {
      {"a stored intent", [](MiniFixture& f) { f.client->Connection().PendingMiniStart207 = Stored(); }},
      {"no linked profile", [](MiniFixture& f) { f.session.profile.reset(); }},
      {"save blocked", [](MiniFixture& f) { f.session.saveBlocked = true; }},
      {"a world upload", [](MiniFixture& f) { f.client->SetWorldUploadBusy(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniFixture f;
    c.prepare(f);
    const std::optional<MiniStartIntent207> before = f.client->Connection().PendingMiniStart207;
    f.Start();
    EXPECT_EQ(f.finished, 0);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_EQ(f.client->Connection().PendingMiniStart207, before);
  }
}

// The trailing slash and the case of the host do not matter, but the port and the scheme do. An
// empty profile in the intent matches nothing, not even an empty linked profile.
TEST(ArenaServerClientMiniTest, AnIntentMatchesItsOwnAddressAccountAndProfile) {
  struct Case {
    const char* what;
    MiniStartIntent207 intent;
    const char* endpoint;
    std::optional<std::string_view> profile;
    bool matches;
  };
  MiniStartIntent207 noAccount = Stored();
  noAccount.Account.clear();
  MiniStartIntent207 noProfile = Stored();
  noProfile.Profile.clear();
  const std::vector<Case> cases = {
      {"the same", Stored(), "https://game.example", "prof", true},
      {"a trailing slash and the host's case", Stored(), "https://GAME.example/", "prof", true},
      {"another port", Stored(), "https://game.example:8443", "prof", false},
      {"another scheme", Stored(), "http://game.example", "prof", false},
      {"another profile", Stored(), "https://game.example", "other", false},
      {"no linked profile", Stored(), "https://game.example", std::nullopt, false},
      {"no account in the intent", noAccount, "https://game.example", "prof", false},
      {"no profile in the intent", noProfile, "https://game.example", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MiniStartIntent207Rules::Matches(c.intent, c.endpoint, "p1", c.profile), c.matches);
  }
  EXPECT_FALSE(MiniStartIntent207Rules::Matches(Stored(), "https://game.example", "p2", "prof"));
}

}  // namespace
}  // namespace QuarnHalvane::Server
