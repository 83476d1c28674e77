/*
 * Drives the arena client over a scripted transport to check item uses, offer acceptances and
 * signal commands. Each test builds a fresh fixture, scripts the server's replies in the order the
 * client will ask for them, runs a client routine and settles it, then compares the operations and
 * bodies sent with the state left in the session and the connection. The commands kept in the
 * connection share one pattern: the stored one is sent again unchanged, whatever the next call
 * asks for, until a reply settles it. Bodies are compared as whole strings, so the order of their
 * members matters too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_parse.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Economy::ArenaSpeedupJob;
using Economy::SpeedupKind;
using Testing::ClientFixture;

// The body with its random request id named "ID".
std::string WithoutId(std::string body) {
  // The searched text is 13 characters long, counting its quotes and the colon, so adding 13 to
  // its position lands on the first character of the id. The id then runs to the next quote. A
  // body without a request id comes back unchanged.
  const std::string::size_type at = body.find(R"("requestId":")");
  if (at == std::string::npos) return body;
  const std::string::size_type start = at + 13;
  const std::string::size_type end = body.find('"', start);
  return body.replace(start, end - start, "ID");
}

// Builds one entry of the view's "PendingUses". The defaults make it a flux tube of 10 aimed at
// the balance, so a test that gives only an id and a device can tell from the flux whether the use
// was applied, and how often.
Json::Value Use(const std::string& id, const char* device, const char* item = "FluxTube10",
                const char* target = "flux") {
  Json::Object entry;
  entry.Set("Id", id);
  entry.Set("Device", device);
  entry.Set("Item", item);
  entry.Set("Target", target);
  return Json::Value(std::move(entry));
}

// A client on device "dev1" with a colony of two jobs (a construction and a research) and a
// flux balance; the seconds each job was shortened by are recorded.
struct ItemsFixture : ClientFixture {
  // Job id and seconds, in the order the jobs were shortened. An empty list proves that no job was
  // touched.
  std::vector<std::pair<std::string, int64_t>> shortened;

  // The test's own preparation runs after the device id is set, so it can still replace that id or
  // add a cached view, receipts or stored commands.
  explicit ItemsFixture(std::function<void(ArenaConnection&)> more = {})
      : ClientFixture([more](ArenaConnection& c) {
          c.DeviceId = "dev1";
          if (more) more(c);
        }) {
    session.flux = 100;
    session.speedupJobs = {Job("building:b1", SpeedupKind::Construction), Job("research:r1", SpeedupKind::Research)};
  }

  ArenaSpeedupJob Job(std::string id, SpeedupKind kind) {
    ArenaSpeedupJob job;
    job.Id = id;
    job.Kind = kind;
    // The job writes back into this fixture through the captured pointer, so the fixture must stay
    // where it is while the session holds the job. The id is captured by value because the
    // parameter is gone by the time the job is applied.
    job.Apply = [this, id](int64_t seconds) {
      shortened.emplace_back(id, seconds);
      return true;
    };
    return job;
  }

  // A view with the server's colony, so that uses go as "world-use".
  static void WithProgress(ArenaConnection& c) {
    // The presence of Progress selects "world-use" over "use". The revision 12 set here is the one
    // expected in the body of such a use.
    ArenaRemoteView& view = c.CachedView.emplace();
    view.PlayerId = Player;
    view.Progress.emplace();
    view.Quests.emplace();
    c.AppliedWorldRevision = 12;
  }

  // Installs an upload that succeeds at once and counts its runs. Without this hook a command that
  // needs an upload ends with UploadUnavailable, which one of the tests relies on.
  void CountUploads() {
    client->Hooks().UploadWorld = [this]() -> Engine::Routine {
      ++uploads;
      co_return;
    };
  }
  int uploads = 0;

  // The reply to a "finish-use". By default it lists nothing as pending; a test passes the uses
  // the server should still list, which decides which receipts must outlive the trim.
  static Server::WebResponse Confirmed(Json::Array pending = {}) {
    Json::Object view = ViewObject();
    view.Set("Items", Json::Object());
    view.Set("PendingUses", std::move(pending));
    return Ok(view);
  }
  // A reply of the server's colony; naming the use it processed when given one.
  static Server::WebResponse WithColony(std::optional<std::string> useId = std::nullopt) {
    // Without an id the reply carries the colony but acknowledges no use, so a stored world use
    // has to survive it.
    Json::Object view = ViewObject();
    view.Set("Progress", Json::Object());
    if (useId) {
      Json::Object use;
      use.Set("Id", *useId);
      view.Set("ItemUse", use);
    }
    return Ok(view);
  }
};

// With no cached view the count is 0, as it is for an item the view does not list. A stored count
// of -4 also reads as 0, so callers can't meet a negative number.
TEST(ArenaServerClientItemsTest, CountReadsTheViewsItemsAndNeverBelowZero) {
  ItemsFixture none;
  EXPECT_EQ(none.client->Count("GeneralSpeedup5Minutes"), 0);

  ItemsFixture f([](ArenaConnection& c) {
    ArenaRemoteView& view = c.CachedView.emplace();
    view.Items = {{"GeneralSpeedup5Minutes", 3}, {"FluxTube10", -4}};
  });
  struct Case {
    const char* item;
    int64_t count;
  };
  for (const Case& c : {Case{"GeneralSpeedup5Minutes", 3}, Case{"FluxTube10", 0}, Case{"Unknown", 0}}) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(f.client->Count(c.item), c.count);
  }
}

// A speed-up needs an existing job of a fitting kind, while a general one fits both kinds tried
// here. Minutes become seconds: 15 minutes shorten the research by 15 * 60 = 900. A flux tube is
// applied whole or not at all: 1990 + 10 reaches 2000 and is accepted, but 1991 + 10 would pass
// it, so the balance stays at 1991 and is not topped up.
TEST(ArenaServerClientItemsTest, ApplyItemFitsSpeedupsToJobsAndFluxTubesToTheRoomLeft) {
  struct Case {
    const char* what;
    const char* item;
    const char* target;
    int32_t flux;
    bool applied;
    std::vector<std::pair<std::string, int64_t>> shortened;
    int32_t fluxAfter;
  };
  const std::vector<Case> cases = {
      {"a general speed-up on research",
       "GeneralSpeedup15Minutes",
       "research:r1",
       100,
       true,
       {{"research:r1", 900}},
       100},
      {"a general speed-up on a construction",
       "GeneralSpeedup1Minute",
       "building:b1",
       100,
       true,
       {{"building:b1", 60}},
       100},
      {"a typed speed-up on its kind",
       "ConstructionSpeedup60Minutes",
       "building:b1",
       100,
       true,
       {{"building:b1", 3600}},
       100},
      {"a research speed-up on a construction", "ResearchSpeedup5Minutes", "building:b1", 100, false, {}, 100},
      {"a job that is gone", "GeneralSpeedup5Minutes", "building:b9", 100, false, {}, 100},
      {"no speed-up at all", "GeneralSpeedup7Minutes", "building:b1", 100, false, {}, 100},
      {"a flux tube with room", "FluxTube10", "flux", 1990, true, {}, 2000},
      {"a flux tube without room", "FluxTube10", "flux", 1991, false, {}, 1991},
      {"a flux tube on a job", "FluxTube10", "building:b1", 100, false, {}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemsFixture f;
    // Replaces the 100 the fixture starts with, so each case begins at its own distance from the
    // limit.
    f.session.flux = c.flux;
    EXPECT_EQ(f.client->ApplyItem({"u1", "dev1", c.item, c.target}), c.applied);
    EXPECT_EQ(f.shortened, c.shortened);
    EXPECT_EQ(f.session.flux, c.fluxAfter);
  }
}

// An exception from a job's Apply must not escape ApplyItem. It counts as a use that did nothing,
// and the result is false.
TEST(ArenaServerClientItemsTest, AJobThatThrowsIsNotApplied) {
  ItemsFixture f;
  f.session.speedupJobs[0].Apply = [](int64_t) -> bool { throw std::runtime_error("gone"); };
  EXPECT_FALSE(f.client->ApplyItem({"u1", "dev1", "GeneralSpeedup5Minutes", "building:b1"}));
}

// The test sends only "state"; the client confirms the delivered uses by itself once it has the
// view. A use that could not be applied is confirmed as well, with "applied" false.
TEST(ArenaServerClientItemsTest, DeliveredUsesAreConfirmedWithWhatApplyingDidAndBadOnesAreSkipped) {
  ItemsFixture f;
  // At 1991 a tube of 10 does not fit, so "u-tube" is a valid use that gets refused.
  f.session.flux = 1991;
  Json::Object view = ClientFixture::ViewObject();
  // The first three entries are skipped without a confirmation: an empty id, an empty item, and a
  // use meant for another device. The last two are processed in the order they are listed.
  view.Set("PendingUses",
           Json::Array{Use("", "dev1"), Use("u-empty", "dev1", ""), Use("u-other", "dev2"), Use("u-tube", "dev1"),
                       Use("u-speed", "dev1", "ResearchSpeedup5Minutes", "research:r1")});
  f.transport.Script(ClientFixture::Ok(view));
  // One reply for each expected confirmation. The first already lists no pending uses, yet
  // "u-speed" is still applied and confirmed after it.
  f.transport.Script(ItemsFixture::Confirmed());
  f.transport.Script(ItemsFixture::Confirmed());
  f.Run(f.client->Send("state", {}, {}));
  f.Settle(10);
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"state", "finish-use", "finish-use"}));
  EXPECT_EQ(f.Request(1).Body, R"({"requestId":"u-tube","device":"dev1","applied":false})");
  EXPECT_EQ(f.Request(2).Body, R"({"requestId":"u-speed","device":"dev1","applied":true})");
  EXPECT_EQ(f.session.flux, 1991);
  EXPECT_EQ(f.shortened, (std::vector<std::pair<std::string, int64_t>>{{"research:r1", 300}}));
  const auto& receipts = f.client->Connection().AppliedUses;
  // The refused use has a receipt too. The skipped ones leave none, since nothing was decided
  // about them.
  EXPECT_EQ(receipts.size(), 2u);
  EXPECT_EQ(receipts.Find(""), nullptr);
  EXPECT_EQ(receipts.Find("u-empty"), nullptr);
}

// Receipts are what stops a use from being applied twice, so the trim may drop only those whose
// use is no longer pending.
TEST(ArenaServerClientItemsTest, ReceiptsAreBoundedButAUseStillPendingKeepsItsReceipt) {
  // The oldest receipt belongs to a use the server still lists: it outlives the trim, so a
  // later delivery of it is confirmed again and not applied a second time. One receipt more
  // than the bound beside it (an older save's) goes when the next receipt is added.
  ItemsFixture f([](ArenaConnection& c) {
    // The loop runs up to and including the bound N, so it adds N + 1 old receipts, "old-0" to
    // "old-N", after the one for "u-still".
    c.AppliedUses.insert_or_assign("u-still", true);
    for (std::size_t i = 0; i <= ArenaServerClient::AppliedUsesKept; ++i)
      c.AppliedUses.insert_or_assign("old-" + std::to_string(i), true);
  });
  // Starting from 0, the final 10 shows that "u-new" was applied once and "u-still" not at all.
  f.session.flux = 0;
  Json::Object view = ClientFixture::ViewObject();
  view.Set("PendingUses", Json::Array{Use("u-still", "dev1"), Use("u-new", "dev1")});
  f.transport.Script(ClientFixture::Ok(view));
  // Both replies still list "u-still", as a server would that has not yet dropped it. Listing it
  // again here must not bring a third confirmation in the same round.
  f.transport.Script(ItemsFixture::Confirmed(Json::Array{Use("u-still", "dev1"), Use("u-new", "dev1")}));
  f.transport.Script(ItemsFixture::Confirmed(Json::Array{Use("u-still", "dev1")}));
  f.Run(f.client->Send("state", {}, {}));
  f.Settle(10);
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"state", "finish-use", "finish-use"}));
  EXPECT_EQ(f.session.flux, 10);

  const auto& receipts = f.client->Connection().AppliedUses;
  // N + 1 old receipts less "old-0" leave N. The two for the pending uses come on top, which gives
  // N + 2.
  EXPECT_EQ(receipts.size(), ArenaServerClient::AppliedUsesKept + 2);
  // The receipts keep the order they were added in, not the order of their ids: "old-1" would sort
  // before "u-still". The trim depends on this to find the oldest.
  EXPECT_EQ(receipts.begin()->first, "u-still");
  EXPECT_EQ(receipts.Find("old-0"), nullptr);
  EXPECT_NE(receipts.Find("old-1"), nullptr);
  EXPECT_NE(receipts.Find("u-new"), nullptr);

  Json::Object again = ClientFixture::ViewObject();
  again.Set("PendingUses", Json::Array{Use("u-still", "dev1")});
  f.transport.Script(ClientFixture::Ok(again));
  f.transport.Script(ItemsFixture::Confirmed());
  f.Run(f.client->Send("state", {}, {}));
  f.Settle(10);
  ASSERT_EQ(f.transport.Requests().size(), 5u);
  // The fifth request, after two "state" and two "finish-use" requests. Its "applied" is true
  // because the receipt says so; the use itself is not run again, so the flux stays at 10.
  EXPECT_EQ(f.Request(4).Body, R"({"requestId":"u-still","device":"dev1","applied":true})");
  EXPECT_EQ(f.session.flux, 10);
}

// With no colony in the view, the body names the device in place of a revision, nothing is
// uploaded, and nothing is left stored for a later resend.
TEST(ArenaServerClientItemsTest, AUseWithoutTheServersColonyGoesAsUseWithTheDevice) {
  ItemsFixture f;
  f.transport.Script(ClientFixture::Ok());
  int finished = 0;
  f.Run(f.client->Use("r1", "GeneralSpeedup5Minutes", "building:b1", [&] { ++finished; }));
  f.Settle();
  ASSERT_EQ(f.Operations(), std::vector<std::string>{"use"});
  EXPECT_EQ(f.Request(0).Body,
            R"({"requestId":"r1","device":"dev1","item":"GeneralSpeedup5Minutes","target":"building:b1"})");
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(f.client->Connection().PendingWorldUse);
}

// The stored use is dropped only by a reply whose "ItemUse" carries its id. A reply that merely
// succeeds is not enough, because it does not show that the server processed this use.
TEST(ArenaServerClientItemsTest, AWorldUseIsStoredAfterTheUploadAndClearedOnlyByItsAcknowledgement) {
  ItemsFixture f(ItemsFixture::WithProgress);
  f.CountUploads();
  // The first reply does not name the use: it stays stored, and the next Use sends it again
  // with its first item and target.
  f.transport.Script(ItemsFixture::WithColony());
  f.transport.Script(ItemsFixture::WithColony("r1"));
  int finished = 0;
  f.Run(f.client->Use("r1", "GeneralSpeedup5Minutes", "building:b1", [&] { ++finished; }));
  f.Settle();
  EXPECT_EQ(f.uploads, 1);
  EXPECT_EQ(finished, 1);
  ASSERT_TRUE(f.client->Connection().PendingWorldUse);
  EXPECT_EQ(f.client->Connection().PendingWorldUse->Id, "r1");
  ASSERT_FALSE(f.session.saves.empty());

  // The arguments of this call are not sent: the stored "r1" goes first, with its own item, target
  // and revision. It needs no second upload, and the callback runs all the same.
  f.Run(f.client->Use("r2", "FluxTube10", "flux", [&] { ++finished; }));
  f.Settle();
  EXPECT_EQ(f.uploads, 1);
  EXPECT_EQ(finished, 2);
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"world-use", "world-use"}));
  const char* body = R"({"requestId":"r1","item":"GeneralSpeedup5Minutes","target":"building:b1","revision":12})";
  EXPECT_EQ(f.Request(0).Body, body);
  EXPECT_EQ(f.Request(1).Body, body);
  EXPECT_FALSE(f.client->Connection().PendingWorldUse);
}

// The two failures differ for the caller. With saving blocked the call returns without running its
// callback; with no upload hook the callback runs and the error is set. Neither leaves a request.
TEST(ArenaServerClientItemsTest, AUseThatCannotBeStoredOrUploadedSendsNothing) {
  {
    SCOPED_TRACE("save blocked");
    ItemsFixture f(ItemsFixture::WithProgress);
    f.session.saveBlocked = true;
    int finished = 0;
    f.Run(f.client->Use("r1", "FluxTube10", "flux", [&] { ++finished; }));
    f.Settle();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(f.transport.Requests().empty());
  }
  {
    SCOPED_TRACE("no upload");
    ItemsFixture f(ItemsFixture::WithProgress);
    int finished = 0;
    f.Run(f.client->Use("r1", "FluxTube10", "flux", [&] { ++finished; }));
    f.Settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f.client->Error(), ArenaRemoteHooks::UploadUnavailable);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_FALSE(f.client->Connection().PendingWorldUse);
  }
}

// A successful reply without "Reply" does not settle the acceptance. The second call therefore
// repeats "offer-1" under its first request id and ignores "offer-2"; only then does the reply
// with "Reply" clear both fields.
TEST(ArenaServerClientItemsTest, AStoredAcceptanceIsResentAsItIsUntilTheMatchReplyClearsIt) {
  ItemsFixture f;
  f.transport.Script(ClientFixture::Ok());
  Json::Object matched = ClientFixture::ViewObject();
  matched.Set("Reply", Json::Object());
  f.transport.Script(ClientFixture::Ok(matched));
  int finished = 0;
  f.Run(f.client->Accept("offer-1", [&] { ++finished; }));
  f.Settle();
  // Copied now, because the second reply empties the field and the expected body is built from it
  // afterwards.
  const std::string id = f.client->Connection().PendingRequest;
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(f.client->Connection().PendingOffer, "offer-1");

  f.Run(f.client->Accept("offer-2", [&] { ++finished; }));
  f.Settle();
  EXPECT_EQ(finished, 2);
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"accept", "accept"}));
  const std::string body = R"({"requestId":")" + id + R"(","offerId":"offer-1"})";
  EXPECT_EQ(f.Request(0).Body, body);
  EXPECT_EQ(f.Request(1).Body, body);
  EXPECT_EQ(f.client->Connection().PendingRequest, "");
  EXPECT_EQ(f.client->Connection().PendingOffer, "");
}

// A failed exchange keeps the command. The next call sends that one, not its own mission
// "m-other", and does so without a second upload; any successful reply then clears it.
TEST(ArenaServerClientItemsTest, ASignalCommandIsStoredAfterTheUploadAndResentUntilAReply) {
  ItemsFixture f([](ArenaConnection& c) { c.AppliedWorldRevision = 5; });
  f.CountUploads();
  f.transport.Script(ClientFixture::Status(500));
  f.transport.Script(ClientFixture::Ok());
  int finished = 0;
  f.Run(f.client->DispatchSignal(
      std::nullopt, 2, 0, [&] { ++finished; }, "signal-rally-join", "rally-7"));
  f.Settle();
  ASSERT_TRUE(f.client->Connection().PendingSignal);
  EXPECT_TRUE(f.client->Error());

  f.Run(f.client->DispatchSignal("m-other", 1, 3, [&] { ++finished; }));
  f.Settle();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(f.uploads, 1);
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"signal-rally-join", "signal-rally-join"}));
  EXPECT_EQ(WithoutId(f.Request(0).Body),
            R"({"requestId":"ID","mission":null,"slot":2,"route":0,"revision":5,"operation":"signal-rally-join",)"
            R"("rally":"rally-7"})");
  // Here the ids are left in, so this also proves that the resend carries the same random request
  // id as the first attempt.
  EXPECT_EQ(f.Request(1).Body, f.Request(0).Body);
  EXPECT_FALSE(f.client->Connection().PendingSignal);
  EXPECT_EQ(f.client->Error(), std::nullopt);
}

// The stored "operation" chooses the route of the request. A null stands for "signal-dispatch"; a
// name that is no signal route, or a value that is no string, is refused with an error and stays
// stored.
TEST(ArenaServerClientItemsTest, AStoredSignalGoesOnlyToASignalRoute) {
  struct Case {
    const char* operation;  // as the save holds it
    const char* route;      // none: refused and kept
  };
  const std::vector<Case> cases = {
      {"null", "signal-dispatch"},
      {R"("signal-rally-launch")", "signal-rally-launch"},
      {R"("colony")", nullptr},
      {R"("../account/revoke")", nullptr},
      {"7", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Written in the member order the client sends, so that the body can be compared with this
    // very text and any change to the stored command would show.
    const std::string stored = std::string(R"({"requestId":"s1","mission":"m1","slot":0,"route":1,"revision":3,)") +
                               R"("operation":)" + c.operation + R"(,"rally":null})";
    ItemsFixture f([&](ArenaConnection& conn) { conn.PendingSignal = Json::Parse(stored).Value; });
    f.transport.Script(ClientFixture::Ok());
    int finished = 0;
    f.Run(f.client->DispatchSignal("m2", 0, 0, [&] { ++finished; }));
    f.Settle();
    EXPECT_EQ(finished, 1);
    if (c.route) {
      ASSERT_EQ(f.Operations(), std::vector<std::string>{c.route});
      EXPECT_EQ(f.Request(0).Body, stored);
      EXPECT_FALSE(f.client->Connection().PendingSignal);
    } else {
      EXPECT_TRUE(f.transport.Requests().empty());
      EXPECT_EQ(f.client->Error(), ArenaServerClient::UnsupportedCommandText);
      EXPECT_EQ(f.client->Connection().PendingSignal, Json::Parse(stored).Value);
    }
  }
}

// While a world upload is busy the command is dropped, not queued: nothing is stored, and the
// callback does not run, so a caller can't count on it to learn the outcome.
TEST(ArenaServerClientItemsTest, ASignalCommandWaitsForNoOtherWork) {
  ItemsFixture f;
  f.CountUploads();
  f.client->SetWorldUploadBusy(true);
  int finished = 0;
  f.Run(f.client->DispatchSignal("m1", 0, 1, [&] { ++finished; }));
  f.Settle();
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(f.uploads, 0);
  EXPECT_FALSE(f.client->Connection().PendingSignal);
}

}  // namespace
}  // namespace QuarnHalvane::Server
