/*
 * Runs ArenaServerClient's colony commands against a scripted transport and a fake session,
 * checking what is sent, what stays stored and which error text the player is left with.
 * CommandFixture puts the connection in a state where commands can run, and a test then bends one
 * condition through the `more` callback, a hook or the session. Replies are scripted in the order
 * in which requests will use them up, and Settle then steps the client until the command ends.
 * Across the tests a command passes its checks and any upload, is stored and saved, is sent, and
 * is cleared once the reply settles it.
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
#include "server/settlement_client_207.h"
#include "server/settlement_commands_207.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::ClientFixture;
using Testing::SettlementRoutes;

// Tells the player that waiting for the connection took too long and nothing was sent. It is
// spelled out here, so a changed wording in the client fails the test.
constexpr const char* WaitText = "Bağlantı beklemesi uzadı. İşlem gönderilmedi; tekrar deneyin.";
// Asks the player to finish the pending colony operation first; expected when a command stored for
// another route is in the way.
constexpr const char* PendingText = "Önce bekleyen koloni işlemini tamamla.";
// Says that the colony operation is not supported; expected for new and stored commands alike when
// their route is unknown.
constexpr const char* UnsupportedText = "Koloni işlemi desteklenmiyor.";

// A client whose server owns the colony economy at revision 7, the merge and the upload
// hooks filled and counted, building "b1" at level 2.
struct CommandFixture : ClientFixture {
  int merges = 0;
  int uploads = 0;
  ColonyMergeOutcome::Kind mergeResult = ColonyMergeOutcome::Kind::Applied;

  // `more` runs after the defaults, so a test can override them: setting AppliedWorldRevision to 9
  // there replaces the 7. It may also rely on CachedView being filled already.
  explicit CommandFixture(std::function<void(ArenaConnection&)> more = {})
      : ClientFixture([more](ArenaConnection& c) {
          c.ColonyEconomy = true;
          c.AppliedWorldRevision = 7;
          ArenaRemoteView& view = c.CachedView.emplace();
          view.PlayerId = Player;
          view.Progress.emplace();
          view.Quests.emplace();
          view.WorldRevision = 7;
          view.ColonyEconomyProtocol = 1;
          view.ColonyCommandProtocol = 140;
          if (more) more(c);
        }) {
    // mergeResult is read when the hook is called, so a test can still change it after the fixture
    // is built.
    client->Hooks().TryApplyColonyEconomy = [this](const ArenaRemoteView&, bool) {
      ++merges;
      return ColonyMergeOutcome{mergeResult, std::nullopt};
    };
    // A coroutine lambda keeps its captures in the closure and not in the coroutine frame, so this
    // hook has to stay in place while its routine runs.
    client->Hooks().UploadWorldCore = [this]() -> Engine::Routine {
      ++uploads;
      co_return;
    };
    // Level 2 and not busy; an upgrade of "b1" takes its expectedLevel from here.
    session.buildings["b1"] = {2, false};
  }

  // The server's answer to a command: its world at revision 7, which the pipeline merges.
  static Server::WebResponse Merged() {
    Json::Object view = ClientFixture::WithWorld(ClientFixture::ViewObject(), R"({"Resources":{}})");
    view.Set("ColonyEconomyProtocol", 1);
    view.Set("ColonyCommandProtocol", 140);
    view.Set("WorldRevision", 7);
    view.Set("Progress", Json::Object());
    return ClientFixture::Ok(view);
  }

  // Runs one command to its end and returns how often its callback ran: 1 for a command that
  // finished, with or without an error, and 0 for one that ended silently. `finished` is a local
  // captured by reference, so a callback must not fire after Settle returns.
  int Command(std::string action, Json::Value values, std::string operation = "colony",
              std::function<bool()> intent = {}) {
    int finished = 0;
    Run(client->ColonyCommand(
        std::move(action), std::move(values), [this, &finished] { ++finished; }, std::move(operation),
        std::move(intent)));
    Settle();
    return finished;
  }
};

Json::Value Values(std::string_view json) { return Json::Parse(json).Value; }

// The body with its random request id named "ID".
std::string Shown(const Json::Value& body) {
  // Works on a copy, so the body passed in keeps its real id for later comparisons. A body without
  // a requestId is written unchanged.
  Json::Value copy = body;
  if (Json::Value* id = copy.Find("requestId")) *id = "ID";
  return Json::WriteCompact(copy);
}

TEST(ArenaColonyCommandTest, ACommandIsStoredAndSavedBeforeItLeavesAndClearedOnceMerged) {
  struct Case {
    const char* action;
    const char* values;
    const char* body;
    int uploads;
  };
  // The bodies are compared as text, so key order counts. Added keys go behind the caller's, but
  // an "action" the caller already supplied is overwritten where it stands, so "x" becomes "build"
  // in first place. Null values start from an empty object. An upgrade carries expectedLevel and
  // needs no upload; quest-growth, quest-daily and quest-all gain questRewardProtocol, while
  // quest-pack does not.
  const std::vector<Case> cases = {
      {"build", R"({"definition":"mine"})", R"({"definition":"mine","action":"build","requestId":"ID","revision":7})",
       1},
      {"build", R"({"action":"x","definition":"mine"})",
       R"({"action":"build","definition":"mine","requestId":"ID","revision":7})", 1},
      {"", "null", R"({"action":"","requestId":"ID","revision":7})", 1},
      {"upgrade", R"({"building":"b1"})",
       R"({"building":"b1","action":"upgrade","requestId":"ID","revision":7,"expectedLevel":2})", 0},
      {"quest-growth", R"({"quest":"q1","crateRevision":3})",
       R"({"quest":"q1","crateRevision":3,"action":"quest-growth","requestId":"ID","revision":7,"questRewardProtocol":1})",
       1},
      {"quest-daily", R"({"day":4,"threshold":20,"crateRevision":3})",
       R"({"day":4,"threshold":20,"crateRevision":3,"action":"quest-daily","requestId":"ID","revision":7,"questRewardProtocol":1})",
       1},
      {"quest-all", R"({"crateRevision":3})",
       R"({"crateRevision":3,"action":"quest-all","requestId":"ID","revision":7,"questRewardProtocol":1})", 1},
      {"quest-pack", R"({"pack":"p","count":1})",
       R"({"pack":"p","count":1,"action":"quest-pack","requestId":"ID","revision":7})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.values);
    // A new fixture for each case starts the upload, merge and save records from zero.
    CommandFixture f;
    f.transport.Script(CommandFixture::Merged());
    EXPECT_EQ(f.Command(c.action, Values(c.values)), 1);
    EXPECT_EQ(f.client->Error(), std::nullopt);
    ASSERT_EQ(f.transport.Requests().size(), 1u);
    EXPECT_EQ(ClientFixture::Operation(f.Request(0)), "colony");
    EXPECT_EQ(Shown(ClientFixture::Body(f.Request(0))), c.body);
    EXPECT_EQ(f.uploads, c.uploads);
    // The pipeline merged the reply; the command read its outcome instead of merging again.
    EXPECT_EQ(f.merges, 1);
    // At least two saves are needed: one that stores the command and one that records its removal.
    ASSERT_GE(f.session.saves.size(), 2u);
    // No request had gone out at the first save, which proves that the command was on record
    // before the server could act on it.
    EXPECT_EQ(f.session.saves.front().RequestsSent, 0u);
    ASSERT_TRUE(f.session.saves.front().PendingColony.has_value());
    // The sent text equals the stored one exactly, request id included, so a later re-send can
    // repeat the same request.
    EXPECT_EQ(f.Request(0).Body, Json::WriteCompact(*f.session.saves.front().PendingColony));
    EXPECT_FALSE(f.session.saves.back().PendingColony.has_value());
    EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
    EXPECT_EQ(f.client->LastColonyRequestId(), ClientFixture::Body(f.Request(0)).Find("requestId")->AsString());
    EXPECT_FALSE(f.client->ColonyCommandBusy());
  }
}

// The stored body says revision 5 while the connection is at 9. A body built anew would carry 9,
// so equal text shows that the stored one was used untouched.
TEST(ArenaColonyCommandTest, AStoredCommandIsResentExactlyAsStored) {
  const Json::Value stored = Values(R"({"definition":"mine","action":"build","requestId":"first","revision":5})");
  CommandFixture f([&](ArenaConnection& c) {
    c.PendingColony = stored;
    c.PendingColonyOperation = "colony";
    c.AppliedWorldRevision = 9;
  });
  // The 500 leaves the command stored for the second round; the merged reply then clears it.
  f.transport.Script(ClientFixture::Status(500));
  f.transport.Script(CommandFixture::Merged());
  // A new action to the same route re-sends the stored one, and so does the poll's re-send.
  EXPECT_EQ(f.Command("upgrade", Values(R"({"building":"b1"})")), 1);
  EXPECT_TRUE(f.client->Error().has_value());
  EXPECT_TRUE(f.client->Connection().PendingColony.has_value());
  int finished = 0;
  f.Run(f.client->ResendColonyCommand([&] { ++finished; }));
  f.Settle();
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(f.transport.Requests().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(f.Request(i).Body, Json::WriteCompact(stored));
  // A new build uploads the world once, but re-sending a stored build does not.
  EXPECT_EQ(f.uploads, 0);
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
  // The id reported is that of the stored command; the upgrade asked for in between never got one
  // of its own.
  EXPECT_EQ(f.client->LastColonyRequestId(), "first");
}

// One slot holds the pending command for all routes, so a stored "salvage" refuses a new "colony"
// command until it is re-sent and merged.
TEST(ArenaColonyCommandTest, AStoredSettlementCommandHoldsTheColonyRouteUntilItIsDone) {
  // Declared before the fixture because the hook keeps a pointer to it; it is destroyed after the
  // client that uses it.
  SettlementRoutes routes;
  const Json::Value stored = Values(R"({"action":"dispatch","requestId":"s1","revision":7})");
  CommandFixture f([&](ArenaConnection& c) {
    c.PendingColony = stored;
    c.PendingColonyOperation = "salvage";
  });
  f.client->Hooks().Settlement = &routes;
  // The refusal still runs the callback, so the caller learns that its command is over.
  EXPECT_EQ(f.Command("build", Values(R"({"definition":"mine"})")), 1);
  EXPECT_EQ(f.client->Error(), PendingText);
  EXPECT_TRUE(f.transport.Requests().empty());

  f.transport.Script(CommandFixture::Merged());
  f.Run(f.client->ResendColonyCommand({}));
  f.Settle();
  ASSERT_EQ(f.transport.Requests().size(), 1u);
  // The re-send goes to the stored route, not to the default "colony".
  EXPECT_EQ(ClientFixture::Operation(f.Request(0)), "salvage");
  EXPECT_EQ(f.Request(0).Body, Json::WriteCompact(stored));
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
}

TEST(ArenaColonyCommandTest, ARouteThisBuildDoesNotKnowIsNeverSent) {
  struct Case {
    const char* what;
    std::function<void(ArenaConnection&)> prepare;
    const char* operation;
  };
  // The fixture installs no settlement routes, which is what makes "ark" unsupported here. Cases
  // with `prepare` test a stored command, and their `operation` is not used; the others issue a
  // new command with it.
  const std::vector<Case> cases = {
      {"a stored route nobody knows",
       [](ArenaConnection& c) {
         c.PendingColony = Values(R"({"requestId":"w"})");
         c.PendingColonyOperation = "warp";
       },
       "colony"},
      {"a stored ark command without the settlement routes",
       [](ArenaConnection& c) {
         c.PendingColony = Values(R"({"requestId":"a"})");
         c.PendingColonyOperation = "ark";
       },
       "colony"},
      {"a new ark command without the settlement routes", {}, "ark"},
      {"an operation that is no route", {}, "alliance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandFixture f(c.prepare);
    int finished = 0;
    if (c.prepare) {
      f.Run(f.client->ResendColonyCommand([&] { ++finished; }));
      f.Settle();
    } else {
      finished = f.Command("dispatch", Values(R"({"target":1})"), c.operation);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f.client->Error(), UnsupportedText);
    EXPECT_TRUE(f.transport.Requests().empty());
    // A stored command that cannot be sent is kept and not discarded, while a refused new one is
    // never stored.
    EXPECT_EQ(f.client->Connection().PendingColony.has_value(), c.prepare != nullptr);
  }
}

// The game's own settlement routes: a shipment is prepared and checked by the settlement rules
// against the checkpoint's world before it is stored, and a stored route outside them (a
// tampered save) is never sent.
TEST(ArenaColonyCommandTest, TheGamesSettlementRulesPrepareShipmentsAndKeepEveryOtherRouteHome) {
  constexpr const char* Profile = "0f8fad5bd9cb469fa16570867728950e";
  // The settlement and the colony link name the same profile, and the site and map version match
  // those of the shipment below, so the shipment passes the rules.
  const std::string world =
      std::string(R"({"Ark207":{"Protocol":1,"Missions":[],"Settlements":[)") + R"({"Id":"s1","Profile":")" + Profile +
      R"(","State":0,"Site":"outpost-12","MapVersion":4}]},)" +
      R"("Shipment207":{"Protocol":1,"OverflowFloor":{},"Receipts":[]},)" + R"("ColonyLink":{"Profile":")" + Profile +
      R"(","Account":"acct-1"},)" + R"("Fleet":{"Slots":[]}})";
  const auto withWorld = [&](ArenaConnection& c) { c.WorldCheckpoint = Values(world); };
  const std::string shipment = R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1,"tier":10})";
  {
    CommandFixture f(withWorld);
    f.client->Hooks().Settlement = &SettlementCommands207::Instance();
    f.transport.Script(CommandFixture::Merged());
    EXPECT_EQ(f.Command("dispatch", Values(shipment), "shipment"), 1);
    ASSERT_EQ(f.transport.Requests().size(), 1u);
    EXPECT_EQ(ClientFixture::Operation(f.Request(0)), "shipment");
    // The settlement rules add "profile" between the action and the request id; the caller did not
    // supply it.
    EXPECT_EQ(Shown(Values(f.Request(0).Body)),
              R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":1,"tier":10,"action":"dispatch",)"
              R"("profile":"0f8fad5bd9cb469fa16570867728950e","requestId":"ID","revision":7})");
  }
  {
    CommandFixture f(withWorld);
    f.client->Hooks().Settlement = &SettlementCommands207::Instance();
    // Differs from the accepted shipment only in haulers, 0 instead of 1, so the refusal comes
    // from that value. It happens before anything is stored or sent.
    EXPECT_EQ(
        f.Command("dispatch", Values(R"({"settlement":"s1","site":"outpost-12","mapVersion":4,"haulers":0,"tier":10})"),
                  "shipment"),
        1);
    EXPECT_EQ(f.client->Error(), SettlementClient207::HaulersAndTier);
    EXPECT_TRUE(f.transport.Requests().empty());
    EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
  }
  // "Ark" differs from the route name "ark" only in its capital, so route names have to match
  // exactly. The other two would change the request path if they were pasted into it.
  for (const char* tampered : {"../account/delete", "Ark", "colony/../account"}) {
    SCOPED_TRACE(tampered);
    CommandFixture f([&](ArenaConnection& c) {
      withWorld(c);
      c.PendingColony = Values(R"({"requestId":"t"})");
      c.PendingColonyOperation = tampered;
    });
    f.client->Hooks().Settlement = &SettlementCommands207::Instance();
    int finished = 0;
    f.Run(f.client->ResendColonyCommand([&] { ++finished; }));
    f.Settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f.client->Error(), UnsupportedText);
    EXPECT_TRUE(f.transport.Requests().empty());
    // The command stays in the connection although its route is refused, so asking for a re-send
    // does not lose it.
    EXPECT_TRUE(f.client->Connection().PendingColony.has_value());
  }
}

TEST(ArenaColonyCommandTest, ACommandStartedWhileAnotherRunsEndsSilently) {
  CommandFixture f;
  f.Run(f.client->ColonyCommand("build", Values(R"({"definition":"mine"})"), {}, "colony", {}));
  // Two steps are enough to get the first command on its way. No reply is scripted, and the
  // command still counts as busy.
  f.Settle(2);
  ASSERT_TRUE(f.client->ColonyCommandBusy());
  const std::optional<std::string> before = f.client->Error();
  // Returns 0 because the callback of the second command never runs: it must not look finished to
  // its caller. The error text of the first command is left alone too.
  EXPECT_EQ(f.Command("build", Values(R"({"definition":"farm"})")), 0);
  EXPECT_EQ(f.client->Error(), before);
  // The single request belongs to the first command.
  EXPECT_EQ(f.transport.Requests().size(), 1u);
}

// An upgrade is tied to the building as it was when the player asked. The level and busy flag are
// compared again after the wait, and any difference ends the command before it is stored.
TEST(ArenaColonyCommandTest, AnUpgradeWhoseBuildingChangedWhileWaitingStoresNothing) {
  struct Case {
    const char* what;
    std::function<void(Testing::FakeRemoteSession&)> change;
  };
  const std::vector<Case> cases = {
      {"gained a level", [](Testing::FakeRemoteSession& s) { s.buildings["b1"].Level = 3; }},
      {"started construction", [](Testing::FakeRemoteSession& s) { s.buildings["b1"].Busy = true; }},
      {"is gone", [](Testing::FakeRemoteSession& s) { s.buildings.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandFixture f;
    f.client->SetBackgroundRefresh(true);  // the poll holds the transport: the command waits
    int finished = 0;
    f.Run(f.client->ColonyCommand("upgrade", Values(R"({"building":"b1"})"), [&] { ++finished; }, "colony", {}));
    // Lets the command start and note level 2, then leaves it waiting. The change has to come
    // after this and before the transport is released, or there would be no difference to notice.
    f.Settle(3);
    c.change(f.session);
    f.client->SetBackgroundRefresh(false);
    f.Settle();
    EXPECT_EQ(finished, 1);
    // Tells the player that the building's state changed and that its current level should be
    // checked before trying again.
    EXPECT_EQ(f.client->Error(), "Bina durumu değişti. Güncel seviyeyi kontrol edip tekrar deneyin.");
    EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
    EXPECT_TRUE(f.transport.Requests().empty());
  }
}

// The fleet slot is read once before the upload and once after it. Equal readings let the dispatch
// go; different ones stop it with nothing sent.
TEST(ArenaColonyCommandTest, AnArkDispatchComparesItsFleetSlotBeforeAndAfterPreparing) {
  SettlementRoutes routes;
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "unchanged");
    CommandFixture f;
    f.client->Hooks().Settlement = &routes;
    std::vector<std::string> asked;
    int slotVersion = 1;
    // Returns the current slotVersion, so the two readings are 1 and 1 when nothing changes, and 1
    // and 2 when the upload raises it.
    f.client->Hooks().FleetEditState183 = [&](std::string_view action, const Json::Object&) {
      asked.emplace_back(action);
      return std::optional<Json::Value>(Json::Value(slotVersion));
    };
    // Replaces the fixture's counting hook. The upload runs between the two readings, which makes
    // it the place to simulate a change of the fleet.
    f.client->Hooks().UploadWorldCore = [&]() -> Engine::Routine {
      if (changed) ++slotVersion;
      co_return;
    };
    f.transport.Script(CommandFixture::Merged());
    EXPECT_EQ(f.Command("dispatch", Values(R"({"target":5,"slot":1})"), "ark"), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"fleet-composition", "fleet-composition"}));
    if (changed) {
      EXPECT_EQ(f.client->Error(), "Filo veya kaptan kadrosu değişti. Güncel düzeni kontrol edip tekrar deneyin.");
      EXPECT_TRUE(f.transport.Requests().empty());
    } else {
      EXPECT_EQ(f.client->Error(), std::nullopt);
      ASSERT_EQ(f.transport.Requests().size(), 1u);
      EXPECT_EQ(ClientFixture::Operation(f.Request(0)), "ark");
    }
  }
}

// The transport is never released, so the wait runs into its limit. The command then reports the
// wait, calls back once and leaves nothing stored.
TEST(ArenaColonyCommandTest, ATransportBusyForTwentyFiveSecondsEndsTheCommandUnsent) {
  CommandFixture f;
  f.client->SetBackgroundRefresh(true);
  int finished = 0;
  f.Run(f.client->ColonyCommand("build", Values(R"({"definition":"mine"})"), [&] { ++finished; }, "colony", {}));
  // One step is 0.1 s: after 249 steps the command still waits, and the two further steps reach
  // 25.1 s, just past the 25 s limit.
  f.Settle(249);  // 24.9 s
  EXPECT_EQ(finished, 0);
  f.Settle(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(f.client->Error(), WaitText);
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
  EXPECT_FALSE(f.client->ColonyCommandBusy());
  EXPECT_TRUE(f.transport.Requests().empty());
}

TEST(ArenaColonyCommandTest, ASaveBlockedAtTheAcknowledgementPutsTheCommandBack) {
  CommandFixture f;
  f.session.onSave = [&] {
    // The acknowledging save is the first without the command.
    if (!f.client->Connection().PendingColony) f.session.saveBlocked = true;
    return f.session.saveBlocked ? IRemoteClientSession::SaveResult::Blocked : IRemoteClientSession::SaveResult::Saved;
  };
  f.transport.Script(CommandFixture::Merged());
  EXPECT_EQ(f.Command("build", Values(R"({"definition":"mine"})")), 1);
  EXPECT_EQ(f.client->Error(), f.session.blockedReason);
  ASSERT_TRUE(f.client->Connection().PendingColony.has_value());
  EXPECT_EQ(f.client->Connection().PendingColonyOperation, "colony");
  // The command was merged but its removal could not be saved, so it does not yet count as
  // acknowledged.
  EXPECT_EQ(f.client->LastColonyRequestId(), std::nullopt);
  // Copied now because the second run must repeat this body, with the same request id.
  const std::string sent = f.Request(0).Body;

  // Saving works again in the next run; the same body goes out once more.
  f.session.onSave = {};
  f.session.saveBlocked = false;
  f.transport.Script(CommandFixture::Merged());
  f.Run(f.client->ResendColonyCommand({}));
  f.Settle();
  ASSERT_EQ(f.transport.Requests().size(), 2u);
  EXPECT_EQ(f.Request(1).Body, sent);
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
}

// Unlike a blocked save, a conflict ends the command without running its callback, so Command
// returns 0. The command stays stored and both busy flags are released.
TEST(ArenaColonyCommandTest, ASaveConflictAtTheAcknowledgementKeepsTheCommandAndEndsWithoutACallback) {
  CommandFixture f;
  f.session.onSave = [&] {
    return f.client->Connection().PendingColony ? IRemoteClientSession::SaveResult::Saved
                                                : IRemoteClientSession::SaveResult::Conflict;
  };
  f.transport.Script(CommandFixture::Merged());
  EXPECT_EQ(f.Command("build", Values(R"({"definition":"mine"})")), 0);
  EXPECT_TRUE(f.client->Connection().PendingColony.has_value());
  EXPECT_EQ(f.client->Error(), std::string(ArenaServerClient::CommandFailedText));
  EXPECT_FALSE(f.client->ColonyCommandBusy());
  EXPECT_FALSE(f.client->Busy());
}

// A reply that settles the matter clears the command: it was merged, or the server rejected it
// with a 400. After a 500, a 426 or a refused merge the outcome is still open, so the command is
// kept for a re-send.
TEST(ArenaColonyCommandTest, TheServersAnswerDecidesWhetherTheStoredCommandStays) {
  struct Case {
    const char* what;
    WebResponse reply;
    ColonyMergeOutcome::Kind merge;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"merged", CommandFixture::Merged(), ColonyMergeOutcome::Kind::Applied, false},
      {"rejected", ClientFixture::Status(400, R"({"error":"Yetersiz kaynak."})"), ColonyMergeOutcome::Kind::Applied,
       false},
      {"a server failure", ClientFixture::Status(500), ColonyMergeOutcome::Kind::Applied, true},
      {"an update demand", ClientFixture::Status(426), ColonyMergeOutcome::Kind::Applied, true},
      {"a merge refused", CommandFixture::Merged(), ColonyMergeOutcome::Kind::Refused, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandFixture f;
    f.mergeResult = c.merge;
    f.transport.Script(c.reply);
    EXPECT_EQ(f.Command("build", Values(R"({"definition":"mine"})")), 1);
    EXPECT_EQ(f.client->Connection().PendingColony.has_value(), c.kept);
    // The id is recorded only for the merged case. The rejected case also has kept == false and
    // Applied, so the name is what tells the two apart.
    EXPECT_EQ(f.client->LastColonyRequestId().has_value(),
              !c.kept && c.merge == ColonyMergeOutcome::Kind::Applied && std::string(c.what) == "merged");
    EXPECT_FALSE(f.client->ColonyCommandBusy());
  }
}

// Without a server-owned colony the client first fetches the world. When that merge is only
// staged, the command ends there without an error; the build itself is neither sent nor stored.
TEST(ArenaColonyCommandTest, AFirstAdoptionStagesTheServersWorldOnceAndSendsNothing) {
  CommandFixture f([](ArenaConnection& c) { c.ColonyEconomy = false; });
  f.mergeResult = ColonyMergeOutcome::Kind::Staged;
  f.transport.Script(CommandFixture::Merged());
  EXPECT_EQ(f.Command("build", Values(R"({"definition":"mine"})")), 1);
  EXPECT_EQ(f.Operations(), std::vector<std::string>{"world"});
  EXPECT_EQ(f.merges, 1);
  EXPECT_EQ(f.client->Error(), std::nullopt);
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
}

// Each refusal runs the callback once, sets its own text, stores nothing and releases the busy
// flag. `sent` lists the operations that may still have gone out.
TEST(ArenaColonyCommandTest, RefusalsBeforeAnythingIsStored) {
  struct Case {
    const char* what;
    std::function<void(ArenaConnection&)> prepare;
    const char* action;
    std::function<bool()> intent;
    std::string text;
    std::vector<std::string> sent;
  };
  int calls = 0;
  const std::vector<Case> cases = {
      {"the screen closed before the start",
       {},
       "build",
       [] { return false; },
       "Hazırlık kapandı veya hedef değişti. İşlem gönderilmedi.",
       {}},
      {"the screen closed before the send",
       {},
       "build",
       [&calls] { return ++calls < 2; },
       "Hazırlık kapandı veya hedef değişti. İşlem gönderilmedi.",
       {}},
      {"no server colony yet",
       [](ArenaConnection& c) {
         c.ColonyEconomy = false;
         // With neither the colony economy nor any progress the client asks for the world. The
         // plain reply brings no colony, so the player is told to start one from the account
         // screen.
         c.CachedView->Progress.reset();
       },
       "build",
       {},
       "Hesap ekranından yeni kolonini başlat.",
       {"world"}},
      {"a production intent nobody completes",
       {},
       "produce",
       {},
       std::string(ArenaRemoteHooks::ProductionUnavailable),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter is shared through a reference, so it has to go back to 0 before each case for
    // the second call to be the refusing one.
    calls = 0;
    CommandFixture f(c.prepare);
    // Used up only by the case that asks for the world; in the others nothing is sent and the
    // reply stays unused.
    f.transport.Script(ClientFixture::Ok());
    EXPECT_EQ(f.Command(c.action, Values(R"({"definition":"mine"})"), "colony", c.intent), 1);
    EXPECT_EQ(f.client->Error(), c.text);
    EXPECT_EQ(f.Operations(), c.sent);
    EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
    EXPECT_FALSE(f.client->ColonyCommandBusy());
  }
}

// A build needs the upload, so with the hook empty it is refused with the hook's own text before
// it is stored. An upgrade uploads nothing and does not depend on this hook.
TEST(ArenaColonyCommandTest, WithoutTheUploadNoCommandThatNeedsItLeaves) {
  CommandFixture f;
  f.client->Hooks().UploadWorldCore = {};
  EXPECT_EQ(f.Command("build", Values(R"({"definition":"mine"})")), 1);
  EXPECT_EQ(f.client->Error(), std::string(ArenaRemoteHooks::UploadUnavailable));
  EXPECT_TRUE(f.transport.Requests().empty());
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
}

// The player signs out while the command prepares: its send cannot go, and the stored command
// is not acknowledged on the strength of a view that no reply brought.
TEST(ArenaColonyCommandTest, ACommandWhoseSendCouldNotGoStaysStored) {
  CommandFixture f;
  // Empties the bearer during the upload, which is after the command was accepted but before its
  // request could be sent.
  f.client->Hooks().UploadWorldCore = [&f]() -> Engine::Routine {
    f.client->Connection().SetBearer("");
    co_return;
  };
  EXPECT_EQ(f.Command("build", Values(R"({"definition":"mine"})")), 1);
  EXPECT_TRUE(f.transport.Requests().empty());
  EXPECT_TRUE(f.client->Connection().PendingColony.has_value());
  EXPECT_EQ(f.client->LastColonyRequestId(), std::nullopt);
  // No reply arrived, so nothing may be merged, and the cached view must not be taken for an
  // answer.
  EXPECT_EQ(f.merges, 0);
}

}  // namespace
}  // namespace QuarnHalvane::Server
