/*
 * Drives a client's background polling against scripted server replies and a clock the tests
 * advance themselves, checking when the next poll is scheduled, what it sends and what may run
 * beside it. A shared fixture builds a signed-in client with a cached world at revision 5, and its
 * poll helper queues a reply, runs one refresh to its end and returns the delay that was
 * scheduled. Tests that need a request to stay in flight skip that helper, start the refresh with
 * no reply queued and answer it later by hand. The last tests cover two time rules beside polling:
 * the estimated server time and how long alliance rights stay fresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::ClientFixture;

// A client whose server owns the colony economy at revision 5, polled on the driven clock
// with a seeded jitter.
struct PollFixture : ClientFixture {
  int finished = 0;
  int64_t gameNow = 1'700'000'000;

  // The optional callback adjusts the connection for one test. It gets only the connection,
  // because it is handed to the base fixture, which is constructed before this struct's own
  // members exist.
  explicit PollFixture(std::function<void(ArenaConnection&)> more = {})
      : ClientFixture([more](ArenaConnection& c) {
          c.ColonyEconomy = true;
          c.AppliedWorldRevision = 5;
          // The view is created before the callback runs, so callbacks may dereference CachedView
          // without a check.
          ArenaRemoteView& view = c.CachedView.emplace();
          view.PlayerId = Player;
          view.Progress.emplace();
          view.Quests.emplace();
          view.WorldRevision = 5;
          view.ColonyEconomyProtocol = 1;
          // Runs last, so a test can override any default above, or even drop the whole view.
          if (more) more(c);
        }) {
    // A fixed seed makes the jitter repeat from run to run.
    client->SeedPollRandom140(7);
    // Reads the member on each call, so a test can change gameNow after construction.
    client->SetGameClock140([this] { return gameNow; });
    client->SetWorldCapture207([] { return Json::Parse(R"({"Resources":{}})").Value; });
    client->FillCommandHooks207(nullptr);
    // Reports every economy as applied without merging anything; these tests look at scheduling,
    // not at the merge result.
    client->Hooks().TryApplyColonyEconomy = [](const ArenaRemoteView&, bool) {
      return ColonyMergeOutcome{ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
  }
  double Now() { return frames.GetRuntime().Time().RealtimeSinceStartup(); }

  // A successful world reply whose revision and protocol match the cached view set up in the
  // constructor.
  static WebResponse World() {
    Json::Object view = ClientFixture::WithWorld(ClientFixture::ViewObject(), R"({"Resources":{}})");
    view.Set("ColonyEconomyProtocol", 1);
    view.Set("WorldRevision", 5);
    view.Set("Progress", Json::Object());
    return ClientFixture::Ok(view);
  }

  // One poll answered by `reply`; the delay it scheduled, measured from its start.
  double Poll(WebResponse reply) {
    const double start = Now();
    // The reply has to be queued before the refresh runs, otherwise the request would stay
    // unanswered and no delay could be read.
    transport.Script(std::move(reply));
    Run(client->RefreshColony([this] { ++finished; }));
    Settle();
    return client->NextPoll140() - start;
  }
};

TEST(ArenaBackgroundPollTest, DelaysBackOffOnFailuresAndFollowTheLastInteractionOtherwise) {
  PollFixture f;
  EXPECT_TRUE(f.client->PollDue140());
  struct Step {
    const char* name;
    double advance;  // seconds of real time before the poll
    bool fails;
    // Expected delay in seconds before jitter. Successes give 10 within a minute of the last
    // interaction, which start-up counts as, and 30 after that. Failures give 20, then 40, then 60
    // from the third on.
    double delay;
  };
  // The steps share one client, so order matters: each row builds on the failure count and clock
  // left by the rows before it. The success after five failures gets 30 rather than 10, which
  // shows that polls themselves do not count as interaction.
  const std::vector<Step> steps = {
      {"success within a minute of start-up", 0, false, 10},
      {"success later", 100, false, 30},
      {"one failure", 0, true, 20},
      {"two failures", 0, true, 40},
      {"three failures", 0, true, 60},
      {"four failures", 0, true, 60},
      {"five count as four", 0, true, 60},
      {"a success resets the count", 0, false, 30},
      {"and a failure starts it again", 0, true, 20},
  };
  for (const Step& step : steps) {
    // Most rows advance by 0 and so poll before the schedule says they are due. The refresh runs
    // all the same; the due time is for the caller to consult.
    f.frames.Step(step.advance);
    const double delay = f.Poll(step.fails ? ClientFixture::Status(500) : PollFixture::World());
    // The jitter lies within 0.9 to 1.1 of the delay; the poll itself took under a second.
    EXPECT_GE(delay, 0.9 * step.delay) << step.name;
    EXPECT_LE(delay, 1.1 * step.delay + 1) << step.name;
    EXPECT_EQ(f.client->Error().has_value(), step.fails) << step.name;
    EXPECT_FALSE(f.client->PollDue140()) << step.name;
  }
  // Only the last row's failure is counted, since the success before it cleared the earlier five.
  EXPECT_EQ(f.client->PollFailures140(), 1);
  EXPECT_EQ(f.finished, static_cast<int>(steps.size()));
}

TEST(ArenaBackgroundPollTest, ThePlayersLastCommandKeepsPollsFastForAMinute) {
  PollFixture f([](ArenaConnection& c) { c.CachedView->ColonyCommandProtocol = 140; });
  // Moves past the start-up minute, so the 10 second delay below can only come from the command.
  f.frames.Step(100);
  f.session.buildings["b1"] = {2, false};
  f.transport.Script(PollFixture::World());
  f.Run(f.client->ColonyCommand("upgrade", Json::Parse(R"({"building":"b1"})").Value, {}, "colony", {}));
  f.Settle();
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"colony"});
  EXPECT_NEAR(f.Poll(PollFixture::World()), 10, 1.5);
  // Now more than 60 seconds after the command, so the delay returns to 30.
  f.frames.Step(61);
  EXPECT_NEAR(f.Poll(PollFixture::World()), 30, 3.5);
}

TEST(ArenaBackgroundPollTest, AStoredColonyCommandGoesBeforeAStoredUploadAndAWorldReadLast) {
  PollFixture f([](ArenaConnection& c) {
    // Both stored requests are present from the start, and each poll sends just one thing, so it
    // takes three polls to reach the world read.
    c.PendingColony = Json::Parse(R"({"action":"build","requestId":"c1","revision":5})").Value;
    c.PendingProgress = Json::Parse(R"({"requestId":"u1","revision":5,"save":{}})").Value;
  });
  f.Poll(PollFixture::World());
  // Longer than the slowest success delay with jitter, 30 * 1.1 = 33 seconds.
  f.frames.Step(40);
  f.Poll(PollFixture::World());
  f.frames.Step(40);
  f.Poll(PollFixture::World());
  EXPECT_EQ(f.Operations(), (std::vector<std::string>{"colony", "world-save", "world"}));
  // Stored requests go out exactly as saved, with the same requestId and revision.
  EXPECT_EQ(f.Request(0).Body, R"({"action":"build","requestId":"c1","revision":5})");
  EXPECT_EQ(f.Request(1).Body, R"({"requestId":"u1","revision":5,"save":{}})");
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
  EXPECT_FALSE(f.client->Connection().PendingProgress.has_value());
}

TEST(ArenaBackgroundPollTest, TheWorldReadHoldsTheBackgroundFlagOnlyWhileItIsOut) {
  PollFixture f;
  // No reply is queued, so the read stays out until AnswerNext below.
  f.Run(f.client->RefreshColony({}));
  f.Settle();
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"world"});
  EXPECT_TRUE(f.client->BackgroundRefresh());
  EXPECT_FALSE(f.client->CanStartBackground());
  f.transport.AnswerNext(PollFixture::World());
  f.Settle();
  EXPECT_FALSE(f.client->BackgroundRefresh());
  EXPECT_TRUE(f.client->CanStartBackground());
}

// The background flag alone is not the client being busy: only the transport the read holds
// once it is out is, so a second request never overlaps it while the player's own commands
// start and wait for it.
TEST(ArenaBackgroundPollTest, OnlyTheTransportOfTheBackgroundReadCountsAsBusy) {
  struct Case {
    const char* name;
    std::function<void(PollFixture&)> arrange;
    bool background;
    bool busy;
  };
  const std::vector<Case> cases = {
      {"nothing running", [](PollFixture&) {}, false, false},
      {"the poll waiting for the colony link",
       [](PollFixture& f) {
         // Holds the poll before it sends anything: the background flag is up but no transport is
         // taken.
         f.session.linkBusy = true;
         f.Run(f.client->RefreshColony({}));
       },
       true, false},
      {"the poll's world read out", [](PollFixture& f) { f.Run(f.client->RefreshColony({})); }, true, true},
      {"a world upload", [](PollFixture& f) { f.client->SetWorldUploadBusy(true); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PollFixture f;
    c.arrange(f);
    f.Settle();
    EXPECT_EQ(f.client->BackgroundRefresh(), c.background);
    EXPECT_EQ(f.client->Busy(), c.busy);
    // Either condition on its own is enough to keep another background read from starting.
    EXPECT_EQ(f.client->CanStartBackground(), !c.background && !c.busy);
  }

  PollFixture f([](ArenaConnection& c) { c.CachedView->ColonyCommandProtocol = 140; });
  f.session.buildings["b1"] = {2, false};
  f.Run(f.client->RefreshColony({}));
  f.Settle();
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"world"});
  int plain = 0;
  // Started while the read holds the transport, to contrast with the player's command on the next
  // line, which waits instead of ending.
  f.Run(f.client->Send("pvp-state", Json::Value(), [&plain] { ++plain; }));
  f.Run(f.client->ColonyCommand("upgrade", Json::Parse(R"({"building":"b1"})").Value, {}, "colony", {}));
  f.Settle();
  EXPECT_TRUE(f.client->ColonyCommandBusy());
  // The command is accepted and counts as busy, yet nothing more has been sent.
  EXPECT_EQ(f.Operations(), std::vector<std::string>{"world"});
  f.transport.AnswerNext(PollFixture::World());
  f.Settle();
  // The plain request ended at once, unheard; the command went out once the read was answered.
  const std::vector<std::string> sent = f.Operations();
  EXPECT_GE(sent.size(), 2u);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "pvp-state"), 0);
  EXPECT_EQ(plain, 0);
  EXPECT_FALSE(f.client->BackgroundRefresh());
}

TEST(ArenaBackgroundPollTest, APollThatMayNotStartLeavesTheScheduleAlone) {
  struct Case {
    const char* name;
    std::function<void(PollFixture&)> arrange;
  };
  const std::vector<Case> cases = {
      {"signed out", [](PollFixture& f) { f.client->Connection().SetBearer(""); }},
      {"an upload running", [](PollFixture& f) { f.client->SetWorldUploadBusy(true); }},
      {"a background read running", [](PollFixture& f) { f.client->SetBackgroundRefresh(true); }},
  };
  for (const Case& c : cases) {
    PollFixture f;
    c.arrange(f);
    f.Run(f.client->RefreshColony([&f] { ++f.finished; }));
    f.Settle();
    EXPECT_TRUE(f.transport.Requests().empty()) << c.name;
    EXPECT_EQ(f.finished, 0) << c.name;
    EXPECT_TRUE(f.client->PollDue140()) << c.name;
    // Zero is the value before any poll has been scheduled, so a refused poll stays due and can be
    // tried again at once.
    EXPECT_EQ(f.client->NextPoll140(), 0) << c.name;
  }
}

TEST(ArenaBackgroundPollTest, AnAbandonedPollStillSchedulesTheNext) {
  PollFixture f;
  f.Run(f.client->RefreshColony({}));
  f.Settle();
  ASSERT_EQ(f.transport.Requests().size(), 1u);
  // Ends the refresh while its request is still unanswered. The flag must drop and the next time
  // must be set even on this path, or polling would stay blocked or retry at once.
  f.DestroyOwner();
  f.Settle();
  EXPECT_FALSE(f.client->BackgroundRefresh());
  EXPECT_FALSE(f.client->PollDue140());
}

TEST(ArenaBackgroundPollTest, TheEstimatedServerTimeNeverFallsBelowTheGameClock) {
  // The estimate is the view's server time plus whole seconds elapsed since it, or the game clock
  // if that is later. With a server 100 ahead and 12.7 seconds gone, that is game + 100 + 12 =
  // game + 112.
  struct Case {
    const char* name;
    std::optional<int64_t> serverTime;  // none: no view at all
    double elapsed;
    int64_t expected;
  };
  const int64_t game = 1'700'000'000;
  const std::vector<Case> cases = {
      {"no view", std::nullopt, 5, game},
      {"a view without a server time", 0, 5, game},
      {"an old server time", game - 3600, 12.7, game},
      {"a server ahead, whole seconds since the view", game + 100, 12.7, game + 112},
      {"right after the view", game + 100, 0, game + 100},
  };
  for (const Case& c : cases) {
    PollFixture f([&c](ArenaConnection& connection) {
      if (!c.serverTime)
        connection.CachedView.reset();
      else
        connection.CachedView->ServerTime = *c.serverTime;
    });
    f.gameNow = game;
    if (c.elapsed > 0) f.frames.Step(c.elapsed);
    EXPECT_EQ(f.client->EstimatedServerNow(), c.expected) << c.name;
  }
}

TEST(ArenaBackgroundPollTest, AllianceRightsAreFreshForAMinuteAndNotAfterAnError) {
  PollFixture f;
  EXPECT_FALSE(f.client->HasFreshAllianceRights());
  Json::Object view = ClientFixture::ViewObject();
  view.Set("AllianceEconomy", Json::Object());
  f.transport.Script(ClientFixture::Ok(view));
  f.Run(f.client->Send("state", Json::Value(), {}));
  f.Settle();
  ASSERT_EQ(f.client->Error(), std::nullopt);
  EXPECT_TRUE(f.client->HasFreshAllianceRights());
  // Stops short of the minute, leaving room for time spent while settling; the further 2 seconds
  // bring the total to at least 60, where the rights lapse.
  f.frames.Step(58);
  EXPECT_TRUE(f.client->HasFreshAllianceRights());
  f.frames.Step(2);
  EXPECT_FALSE(f.client->HasFreshAllianceRights());

  // Renews the rights, so that the failure below is the only thing that can end them, with no time
  // stepped in between.
  f.transport.Script(ClientFixture::Ok(view));
  f.Run(f.client->Send("state", Json::Value(), {}));
  f.Settle();
  ASSERT_TRUE(f.client->HasFreshAllianceRights());
  f.transport.Script(ClientFixture::Status(500));
  f.Run(f.client->Send("state", Json::Value(), {}));
  f.Settle();
  EXPECT_FALSE(f.client->HasFreshAllianceRights());
}

}  // namespace
}  // namespace QuarnHalvane::Server
