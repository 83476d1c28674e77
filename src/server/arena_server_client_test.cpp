/*
 * Checks the general request path of ArenaServerClient: what may be sent, how a request looks, and
 * what each kind of reply does to the view, the error, the stored commands and the save.
 * ClientFixture supplies a scripted transport and a session double; a test scripts replies, starts
 * Send, lets frames pass with Settle and reads the results. Many cases also count callback calls,
 * because the ways out differ: a refusal or a failed exchange still calls back, while a busy
 * client, a cancelled owner or a save conflict does not. A request without a scripted reply stays
 * in flight until AnswerNext.
 */
#include "server/arena_server_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "server/arena_server_client_test_support.h"
#include "server/client_build_transport_207.h"
#include "server/request_identity_207.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::ClientFixture;
using Testing::SettlementRoutes;

// Shown for a 400 whose body offers no reason that can be displayed as it is.
constexpr const char* Generic400 = "Bağlantı tamamlanmadı (400). Bekleyen işlem aynı kimlikle yeniden denenebilir.";

// A minimal stored command. Its id is the part that varies, so two commands can differ in nothing
// else.
Json::Value Stored(const char* id) {
  Json::Object body;
  body.Set("action", "build");
  body.Set("requestId", id);
  return Json::Value(std::move(body));
}

TEST(ArenaServerClientTest, ABusyOrUnconfiguredClientEndsAtOnceWithoutACallback) {
  struct Case {
    const char* what;
    std::function<void(ClientFixture&)> hold;
  };
  const std::vector<Case> cases = {
      {"a request in flight", [](ClientFixture& f) { f.Run(f.client->Send("state", {}, {})); }},
      {"a world upload", [](ClientFixture& f) { f.client->SetWorldUploadBusy(true); }},
      {"no address", [](ClientFixture& f) { f.client->Connection().Url.clear(); }},
      {"no token", [](ClientFixture& f) { f.client->Connection().SetBearer(""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientFixture f;
    // A failure first, so that there is an Error to keep.
    f.transport.Script(ClientFixture::Status(500));
    f.Run(f.client->Send("state", {}, {}));
    f.Settle();
    ASSERT_TRUE(f.client->Error().has_value());
    c.hold(f);
    const std::optional<std::string> before = f.client->Error();
    // Counted after the hold, so the request that keeps the client busy is not mistaken for a new
    // one.
    const std::size_t held = f.transport.Requests().size();
    int finished = 0;
    f.Run(f.client->Send("world", {}, [&] { ++finished; }));
    f.Settle();
    EXPECT_EQ(finished, 0);
    // The earlier error must survive: a Send that is turned away for being busy or unconfigured
    // neither clears nor replaces it.
    EXPECT_EQ(f.client->Error(), before);
    EXPECT_EQ(f.transport.Requests().size(), held);
  }
}

// A stored command blocks other commands, so that they cannot overtake it, while reads such as
// state and world still pass. Its own route passes as well, since that is how it is sent again.
TEST(ArenaServerClientTest, PendingCommandsLetThroughOnlyTheirOwnRouteAndTheReads) {
  SettlementRoutes routes;
  struct Case {
    const char* what;
    std::function<void(ArenaConnection&)> prepare;
    bool settlementHook;
    const char* operation;
    std::optional<std::string> refusal;  // none: sent
  };
  // An empty route stands for colony itself. A stored ark command lets ark through but not colony,
  // and only while the settlement routes are known.
  const auto colony = [](const char* route) {
    return [route](ArenaConnection& c) {
      c.PendingColony = Stored("r1");
      c.PendingColonyOperation = route;
    };
  };
  // An empty object is enough to block: what counts is that something is stored, not what it says.
  const auto pvp = [](ArenaConnection& c) { c.PendingPvp = Json::Value(Json::Object()); };
  const auto alliance = [](ArenaConnection& c) { c.PendingAlliance = Json::Value(Json::Object()); };
  const auto committee = [](ArenaConnection& c) { c.PendingCommittee = Json::Value(Json::Object()); };
  const std::string colonyText = "Önce bekleyen koloni işlemini tamamla.";
  const std::vector<Case> cases = {
      {"ark stored: ark", colony("ark"), true, "ark", std::nullopt},
      {"ark stored: state", colony("ark"), true, "state", std::nullopt},
      {"ark stored: world", colony("ark"), true, "world", std::nullopt},
      {"ark stored: colony", colony("ark"), true, "colony", colonyText},
      {"colony stored (no route written): colony", colony(""), false, "colony", std::nullopt},
      {"colony stored: use", colony(""), false, "use", colonyText},
      {"ark stored, no settlement routes known: ark", colony("ark"), false, "ark", colonyText},
      {"a stored route nobody knows: world still reads", colony("warp"), true, "world", std::nullopt},
      {"pvp: pvp-state", pvp, false, "pvp-state", std::nullopt},
      {"pvp: use", pvp, false, "use", "Önce bekleyen saldırı işlemini tamamla."},
      {"alliance: alliance", alliance, false, "alliance", std::nullopt},
      {"alliance: practice", alliance, false, "practice", "Önce bekleyen Birlik işlemini tamamla."},
      {"committee: alliance", committee, false, "alliance", "Önce bekleyen etkinlik işlemini tamamla."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientFixture f(c.prepare);
    // Without this hook the client cannot recognise ark as a settlement route, and even the
    // command's own route is refused.
    if (c.settlementHook) f.client->Hooks().Settlement = &routes;
    f.transport.Script(ClientFixture::Ok());
    int finished = 0;
    f.Run(f.client->Send(c.operation, {}, [&] { ++finished; }));
    f.Settle();
    // Sent or refused, the callback runs once; only the error and the request count tell the two
    // apart.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f.client->Error(), c.refusal);
    EXPECT_EQ(f.transport.Requests().size(), c.refusal ? 0u : 1u);
  }
}

// These operations need the session's linked profile. Without it nothing goes out and the shared
// identity error is set.
TEST(ArenaServerClientTest, AScopedRequestNeedsTheColonyLinksProfile) {
  for (const char* operation : {"committee", "mini-state", "mini-input"}) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(operation) + (linked ? " linked" : " unlinked"));
      ClientFixture f;
      if (linked) f.session.profile = "prof";
      f.transport.Script(ClientFixture::Ok());
      int finished = 0;
      f.Run(f.client->Send(operation, {}, [&] { ++finished; }));
      f.Settle();
      EXPECT_EQ(finished, 1);
      EXPECT_EQ(f.transport.Requests().size(), linked ? 1u : 0u);
      if (!linked) {
        EXPECT_EQ(f.client->Error(), std::string(RequestIdentity207::SharedSendError));
      } else {
        EXPECT_EQ(f.client->Error(), std::nullopt);
        // Mini-game calls give up after 2 seconds, whereas committee waits the 20 that an ordinary
        // request gets.
        EXPECT_EQ(f.Request(0).TimeoutSeconds, std::string(operation) == "committee" ? 20 : 2);
      }
    }
  }
}

// The order of the last three headers is checked as well as their values. Names in front of them
// are not compared, so adding a header there leaves this test valid.
TEST(ArenaServerClientTest, ARequestCarriesItsHeadersInOrderUnderTheVersionedPath) {
  ClientFixture f;
  f.transport.Script(ClientFixture::Ok());
  f.Run(f.client->Send("state", Json::Value(), {}));
  f.Settle();
  ASSERT_EQ(f.transport.Requests().size(), 1u);
  const auto& sent = f.Request(0);
  EXPECT_EQ(sent.Url, "https://game.example/resource-encounter208/v1/resource-rewards208/v1/arena/state");
  // A null payload is sent as an empty object, not as an empty body or the word null.
  EXPECT_EQ(sent.Body, "{}");
  EXPECT_EQ(sent.TimeoutSeconds, 20);
  std::vector<std::string> names;
  for (const WebHeader& header : sent.Headers) names.push_back(header.Name);
  const std::vector<std::string> tail(names.end() - 3, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Content-Type", "Authorization", "X-Quarn-Sync"}));
  EXPECT_EQ(*ClientFixture::Header(sent, "Authorization"), "Bearer tok");
  EXPECT_EQ(*ClientFixture::Header(sent, "X-Quarn-Sync"), "140");
  // Neither optional header has a source yet: no world is held to hash, and no earlier request has
  // been timed.
  EXPECT_EQ(ClientFixture::Header(sent, "X-Quarn-World-Hash"), nullptr);
  EXPECT_EQ(ClientFixture::Header(sent, "X-Quarn-Client-Sample"), nullptr);
}

// What the player reads after each kind of failed exchange, and what it does to a stored
// colony command that was being re-sent.
TEST(ArenaServerClientTest, AFailedExchangeSaysWhyAndKeepsOrClearsTheCommand) {
  const std::string update(ClientBuildTransport207::UpdateMessage());
  // The two lengths sit on either side of the limit: a reason of 512 characters is shown as sent,
  // one of 513 gives way to the general text.
  const std::string long512(512, 'e');
  const std::string long513(513, 'e');
  struct Case {
    const char* what;
    WebResponse reply;
    std::string text;
    // Only a 400 without the update code is a verdict on the command and clears it. An update
    // demand, a 401, a 429, a 500 or silence says nothing final, so the command stays for another
    // attempt.
    bool cleared;
  };
  WebResponse noReply;
  // With no reply there is no status, and the message shows 0 in its place.
  noReply.Outcome = WebOutcome::ConnectionFailed;
  noReply.TransportError = "Could not connect";
  WebResponse oldServer = Testing::ScriptedWebTransport::Reply(200, "{}");  // no protocol echo
  const std::vector<Case> cases = {
      {"an update demand in a 400", ClientFixture::Status(400, R"({"code":"client_update_required"})"), update, false},
      {"a 426", ClientFixture::Status(426), update, false},
      {"a 200 from a server without the protocol", oldServer, update, false},
      {"401", ClientFixture::Status(401), "Oturum veya parola geçersiz. Yeniden giriş yapın.", false},
      {"429", ClientFixture::Status(429), "Çok sık istek gönderildi. Kısa bir süre sonra yeniden deneyin.", false},
      {"a rejection of 512 characters", ClientFixture::Status(400, R"({"error":")" + long512 + R"("})"), long512, true},
      {"a rejection of 513 characters", ClientFixture::Status(400, R"({"error":")" + long513 + R"("})"), Generic400,
       true},
      {"a rejection in 512 Turkish letters",
       ClientFixture::Status(
           400, R"({"error":")" +
                    [] {
                      std::string s;
                      // Each of these letters takes two bytes in UTF-8, so the text is 1024 bytes
                      // long and still accepted: the limit counts letters, not bytes.
                      for (int i = 0; i < 512; ++i) s += "ş";
                      return s;
                    }() +
                    R"("})"),
       [] {
         std::string s;
         for (int i = 0; i < 512; ++i) s += "ş";
         return s;
       }(),
       true},
      {"a rejection with an empty error", ClientFixture::Status(400, R"({"error":""})"), Generic400, true},
      {"a rejection that is no object", ClientFixture::Status(400, R"(["error"])"), Generic400, true},
      {"500", ClientFixture::Status(500),
       "Bağlantı tamamlanmadı (500). Bekleyen işlem aynı kimlikle yeniden denenebilir.", false},
      {"no reply", noReply, "Bağlantı tamamlanmadı (0). Bekleyen işlem aynı kimlikle yeniden denenebilir.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientFixture f([](ArenaConnection& record) { record.PendingColony = Stored("r1"); });
    f.transport.Script(c.reply);
    int finished = 0;
    // The payload equals the stored command. A rejection clears the stored command only when it is
    // the one that was sent.
    f.Run(f.client->Send("colony", Stored("r1"), [&] { ++finished; }));
    f.Settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f.client->Error(), c.text);
    EXPECT_EQ(f.client->Connection().PendingColony.has_value(), !c.cleared);
    // Clearing is saved at once, or a restart would bring the rejected command back; where nothing
    // was cleared there is nothing to save.
    EXPECT_EQ(f.session.saves.size(), c.cleared ? 1u : 0u);
    EXPECT_FALSE(f.client->Busy());
  }
}

// Each case keeps a second command stored beside the one being rejected, to show that the
// rejection reaches no further than its own operation.
TEST(ArenaServerClientTest, ARejectionClearsOnlyThePendingMemberOfItsOperation) {
  struct Case {
    const char* operation;
    Json::Value payload;
    std::function<bool(const ArenaConnection&)> cleared;
    std::function<bool(const ArenaConnection&)> kept;
  };
  const auto others = [](ArenaConnection& c) {
    c.PendingCaptain = Json::Value(Json::Object());
    c.PendingProgress = Json::Value(Json::Object());
  };
  const auto withColony = [others](ArenaConnection& c) {
    others(c);
    c.PendingColony = Stored("r1");
    c.PendingColonyOperation = "colony";
  };
  struct Setup {
    std::function<void(ArenaConnection&)> prepare;
  };
  // Paired with the cases by index, so the two lists must keep the same length and order.
  const std::vector<Setup> setups = {{others}, {withColony}, {withColony}, {others}};
  const std::vector<Case> cases = {
      {"captain-develop",
       {},
       [](const ArenaConnection& c) { return !c.PendingCaptain; },
       [](const ArenaConnection& c) { return c.PendingProgress.has_value(); }},
      {"colony", Stored("r1"),
       [](const ArenaConnection& c) { return !c.PendingColony && c.PendingColonyOperation.empty(); },
       [](const ArenaConnection& c) { return c.PendingProgress && c.PendingCaptain; }},
      // An operator's command on the colony route is not the stored one: its rejection keeps it.
      {"colony", Stored("operator"), [](const ArenaConnection& c) { return c.PendingColony.has_value(); },
       [](const ArenaConnection& c) { return c.PendingProgress && c.PendingCaptain; }},
      {"world-save",
       {},
       [](const ArenaConnection& c) { return !c.PendingProgress; },
       [](const ArenaConnection& c) { return c.PendingCaptain.has_value(); }},
  };
  // In the third case the payload's id is "operator" while the stored one is "r1"; its cleared
  // check therefore expects the command to be still there.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.operation) + " " + Json::WriteCompact(c.payload));
    ClientFixture f(setups[i].prepare);
    f.transport.Script(ClientFixture::Status(400, R"({"error":"Geçersiz."})"));
    f.Run(f.client->Send(c.operation, c.payload, {}));
    f.Settle();
    EXPECT_EQ(f.client->Error(), "Geçersiz.");
    EXPECT_TRUE(c.cleared(f.client->Connection()));
    EXPECT_TRUE(c.kept(f.client->Connection()));
  }

  // The committee's is cleared by its own rule, handed the rejected payload.
  ClientFixture f([](ArenaConnection& c) { c.PendingCommittee = Stored("c1"); });
  // Without a profile the committee request would be refused before sending, and no rejection
  // could arrive.
  f.session.profile = "prof";
  std::vector<Json::Value> rejected;
  f.client->Hooks().RejectCommittee207 = [&](const Json::Value& payload) { rejected.push_back(payload); };
  f.transport.Script(ClientFixture::Status(400, R"({"error":"Geçersiz."})"));
  f.Run(f.client->Send("committee", Stored("c1"), {}));
  f.Settle();
  // Exactly one call, with the payload that was sent.
  EXPECT_EQ(rejected, std::vector<Json::Value>{Stored("c1")});
}

// These replies come with status 200, but their content is for the wrong player, incomplete or
// unreadable. They must be judged before anything is taken from them, so view, saves and history
// stay untouched.
TEST(ArenaServerClientTest, AReplyThatCannotStandChangesNothingButTheError) {
  struct Case {
    const char* what;
    WebResponse reply;
    std::string text;
  };
  Json::Object noQuests = ClientFixture::ViewObject();
  noQuests.Remove("Quests");
  Json::Object nullUses = ClientFixture::ViewObject();
  // The member is present but null; that is refused as an incomplete view and not read as an empty
  // list.
  nullUses.Set("PendingUses", nullptr);
  const std::vector<Case> cases = {
      {"another player", ClientFixture::Ok(ClientFixture::ViewObject("p2")), "Sunucu hesap kimliği eşleşmedi."},
      {"no player", ClientFixture::Ok([] {
         Json::Object v = ClientFixture::ViewObject();
         v.Remove("PlayerId");
         return v;
       }()),
       "Sunucu hesap kimliği eşleşmedi."},
      {"no quests", ClientFixture::Ok(noQuests), "Sunucu yanıtı eksik. İşlem kaydı korunuyor; yeniden deneyin."},
      {"uses sent as null", ClientFixture::Ok(nullUses),
       "Sunucu yanıtı eksik. İşlem kaydı korunuyor; yeniden deneyin."},
      {"broken JSON", ClientFixture::Status(200, "{\"PlayerId\":"),
       "Sunucu yanıtı okunamadı. İşlem kaydı korunuyor; yeniden deneyin."},
      {"the literal null", ClientFixture::Status(200, "null"),
       "Sunucu yanıtı eksik. İşlem kaydı korunuyor; yeniden deneyin."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientFixture f;
    f.transport.Script(c.reply);
    int finished = 0;
    f.Run(f.client->Send("state", {}, [&] { ++finished; }));
    f.Settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f.client->Error(), c.text);
    EXPECT_EQ(f.client->View(), nullptr);
    EXPECT_TRUE(f.session.saves.empty());
    EXPECT_EQ(f.session.histories, 0);
    EXPECT_FALSE(f.client->Busy());
  }
}

// The view is accepted even though it carries an error of its own: events, history, the cleared
// offer and the save all go ahead, and only the economy merge is left out.
TEST(ArenaServerClientTest, AnAcceptedViewIsAppliedInOrderAndSaved) {
  ClientFixture f([](ArenaConnection& c) {
    c.PendingOffer = "o1";
    c.PendingRequest = "q1";
    // A view for the same player is cached beforehand, so the reply replaces an existing one, and
    // the offers it brings can be seen to be dropped.
    c.CachedView.emplace().PlayerId = "p1";
  });
  Json::Object view = ClientFixture::ViewObject();
  Json::Object quests;
  Json::Object events;
  Json::Object event;
  event.Set("Day", 3);
  event.Set("Kind", "arena");
  events.Set("e1", event);
  quests.Set("Events", events);
  view.Set("Quests", quests);
  view.Set("Error", "Sezon kapalı.");
  view.Set("Reply", Json::Object());
  Json::Object offer;
  offer.Set("Id", "fresh");
  view.Set("Offers", Json::Array{Json::Value(offer)});
  int merges = 0;
  f.client->Hooks().TryApplyColonyEconomy = [&](const ArenaRemoteView&, bool) {
    ++merges;
    return ColonyMergeOutcome{ColonyMergeOutcome::Kind::Applied, std::nullopt};
  };
  f.transport.Script(ClientFixture::Ok(view));
  f.Run(f.client->Send("accept", {}, {}));
  f.Settle();
  ASSERT_NE(f.client->View(), nullptr);
  EXPECT_EQ(f.client->Error(), "Sezon kapalı.");   // the view's own refusal
  EXPECT_TRUE(f.client->View()->Offers->empty());  // only "refresh" replaces the offers
  // The event key joins the player and the event's own id, so equal ids of two players stay apart.
  EXPECT_EQ(f.session.events.count("server:p1:e1"), 1u);
  EXPECT_EQ(f.session.histories, 1);
  EXPECT_TRUE(f.client->Connection().PendingOffer.empty());
  EXPECT_EQ(merges, 0);  // a view with an error merges nothing
  // One save covers the whole reply.
  EXPECT_EQ(f.session.saves.size(), 1u);
  EXPECT_EQ(f.client->Connection().CachedView->Error, "Sezon kapalı.");
}

// While a run is active its input replies update the view without a save; the reply that shows no
// active run is saved again.
TEST(ArenaServerClientTest, AMiniInputReplyWithAnActiveRunIsNotSaved) {
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active run" : "no active run");
    ClientFixture f;
    // mini-input is one of the operations that need a linked profile.
    f.session.profile = "prof";
    Json::Object view = ClientFixture::ViewObject();
    Json::Object mini;
    if (active) mini.Set("ActiveId", "run1");
    view.Set("MiniGames", mini);
    f.transport.Script(ClientFixture::Ok(view));
    f.Run(f.client->Send("mini-input", {}, {}));
    f.Settle();
    ASSERT_NE(f.client->View(), nullptr);
    EXPECT_EQ(f.session.saves.size(), active ? 0u : 1u);
  }
}

// The hash header tells the server which world the client holds. When a received world does not
// match its hash, the client must stop naming a base so that the next reply can bring the full
// world.
TEST(ArenaServerClientTest, AMissingDeltaBaseDropsTheWorldHashForTheNextRequest) {
  ClientFixture f;
  f.transport.Script(ClientFixture::Ok(ClientFixture::WithWorld(ClientFixture::ViewObject(), R"({"A":1})")));
  Json::Object wrong = ClientFixture::ViewObject();
  wrong.Set("WorldJson", R"({"A":2})");
  // This hash does not belong to the text beside it, so the second reply fails its check.
  wrong.Set("WorldHash", "00");
  f.transport.Script(ClientFixture::Ok(wrong));
  f.transport.Script(ClientFixture::Ok());
  for (int i = 0; i < 3; ++i) {
    f.Run(f.client->Send("world", {}, {}));
    f.Settle();
    if (i == 1) {
      EXPECT_EQ(f.client->Error(), "Eksik eşitleme tabanı. Tam kayıt yeniden alınacak.");
    }
  }
  ASSERT_EQ(f.transport.Requests().size(), 3u);
  EXPECT_EQ(ClientFixture::Header(f.Request(0), "X-Quarn-World-Hash"), nullptr);
  ASSERT_NE(ClientFixture::Header(f.Request(1), "X-Quarn-World-Hash"), nullptr);
  // The second request names the world from the first reply; the third names none, because the
  // mismatch dropped it.
  EXPECT_EQ(*ClientFixture::Header(f.Request(1), "X-Quarn-World-Hash"), *ArenaWorldTransfer140::Hash(R"({"A":1})"));
  EXPECT_EQ(ClientFixture::Header(f.Request(2), "X-Quarn-World-Hash"), nullptr);
}

// A request's timing travels with the one after it: state's sample goes with practice, practice's
// with world, and world's with frame. The very first request has none to carry.
TEST(ArenaServerClientTest, TheTimingSampleGoesWithExactlyTheNextRequest) {
  ClientFixture f;
  f.transport.Script(ClientFixture::Ok(ClientFixture::ViewObject(), {{"X-Quarn-Server-Ms", "12.5"}}));
  // A failed exchange is sampled too. It brings no server time, so serverMs reads 0.
  f.transport.Script(ClientFixture::Status(500));
  // With a comma the header is not a number in the expected form; it counts as 0 and does not fail
  // the reply.
  f.transport.Script(ClientFixture::Ok(ClientFixture::ViewObject(), {{"X-Quarn-Server-Ms", "12,5"}}));
  f.transport.Script(ClientFixture::Ok());
  for (const char* operation : {"state", "practice", "world", "frame"}) {
    f.Run(f.client->Send(operation, {}, {}));
    f.Settle();
  }
  ASSERT_EQ(f.transport.Requests().size(), 4u);
  EXPECT_EQ(ClientFixture::Header(f.Request(0), "X-Quarn-Client-Sample"), nullptr);
  const auto sample = [&](std::size_t index) {
    const std::string* text = ClientFixture::Header(f.Request(index), "X-Quarn-Client-Sample");
    return text ? Json::Parse(*text).Value : Json::Value();
  };
  struct Expect {
    std::size_t index;
    const char* operation;
    double serverMs;
  };
  for (const Expect& e : {Expect{1, "state", 12.5}, Expect{2, "practice", 0}, Expect{3, "world", 0}}) {
    SCOPED_TRACE(e.index);
    const Json::Value s = sample(e.index);
    ASSERT_TRUE(s.IsObject());
    std::vector<std::string> names;
    for (const Json::Member& member : s.AsObject()) names.push_back(member.Name);
    // The sample holds exactly these members in this order, so adding one to it means changing
    // this list.
    EXPECT_EQ(names, (std::vector<std::string>{"operation", "roundTripMs", "queueMs", "applyMs", "serverMs"}));
    EXPECT_EQ(s.Find("operation")->AsString(), e.operation);
    EXPECT_EQ(s.Find("serverMs")->AsDouble(), e.serverMs);
    // No request here has to wait for another before it leaves.
    EXPECT_EQ(s.Find("queueMs")->AsDouble(), 0);
  }
}

// Of three pending uses, the one for dev2 is left alone. The recorded u-old is only confirmed,
// with its recorded outcome, and u-new is applied first and then confirmed.
TEST(ArenaServerClientTest, OnlyThisDevicesUsesAreConfirmedAndARecordedOneIsNotAppliedAgain) {
  ClientFixture f([](ArenaConnection& c) {
    c.DeviceId = "dev1";
    // The recorded false means that the item was handled but did not take effect; the confirmation
    // must repeat that value and not try again.
    c.AppliedUses.insert_or_assign("u-old", false);
  });
  std::vector<std::string> applied;
  f.client->Hooks().ApplyItem = [&](const Core::ArenaItemUse& use) {
    applied.push_back(use.Id);
    return true;
  };
  Json::Object view = ClientFixture::ViewObject();
  const auto use = [](const char* id, const char* device) {
    Json::Object entry;
    entry.Set("Id", id);
    entry.Set("Device", device);
    entry.Set("Item", "Speedup5");
    return Json::Value(entry);
  };
  view.Set("PendingUses", Json::Array{use("u-other", "dev2"), use("u-old", "dev1"), use("u-new", "dev1")});
  f.transport.Script(ClientFixture::Ok(view));
  Json::Object confirmed = ClientFixture::ViewObject();
  Json::Object items;
  items.Set("Speedup5", 4);
  confirmed.Set("Items", items);
  f.transport.Script(ClientFixture::Ok(confirmed));
  f.transport.Script(ClientFixture::Ok(confirmed));
  int finished = 0;
  f.Run(f.client->Send("state", {}, [&] { ++finished; }));
  // The longer wait leaves room for three exchanges, as each confirmation is a request of its own.
  f.Settle(10);
  // The callback belongs to the original request and runs once, not once per confirmation.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(applied, std::vector<std::string>{"u-new"});
  ASSERT_EQ(f.Operations(), (std::vector<std::string>{"state", "finish-use", "finish-use"}));
  EXPECT_EQ(f.Request(1).Body, R"({"requestId":"u-old","device":"dev1","applied":false})");
  EXPECT_EQ(f.Request(2).Body, R"({"requestId":"u-new","device":"dev1","applied":true})");
  // Confirmations leave out the sync header and wait 10 seconds, half of what a state request
  // gets.
  EXPECT_EQ(ClientFixture::Header(f.Request(1), "X-Quarn-Sync"), nullptr);
  EXPECT_EQ(f.Request(1).TimeoutSeconds, 10);
  EXPECT_EQ(
      f.client->Connection().AppliedUses.Find("u-new") != nullptr && *f.client->Connection().AppliedUses.Find("u-new"),
      true);
  // The item count comes from the confirmation's reply, as the first reply carried none.
  EXPECT_EQ(f.client->View()->Items->Find("Speedup5") ? *f.client->View()->Items->Find("Speedup5") : 0, 4);
  EXPECT_EQ(f.client->Error(), std::nullopt);
}

TEST(ArenaServerClientTest, AConfirmationForAnotherAccountStopsConfirming) {
  ClientFixture f([](ArenaConnection& c) { c.DeviceId = "dev1"; });
  // Applying succeeds for every item, so what stops the second use can only be the first one's
  // confirmation.
  f.client->Hooks().ApplyItem = [](const Core::ArenaItemUse&) { return true; };
  Json::Object view = ClientFixture::ViewObject();
  Json::Object a;
  a.Set("Id", "u1");
  a.Set("Device", "dev1");
  a.Set("Item", "FluxTube10");
  Json::Object b = a;
  b.Set("Id", "u2");
  view.Set("PendingUses", Json::Array{Json::Value(a), Json::Value(b)});
  f.transport.Script(ClientFixture::Ok(view));
  // The confirmation answers for p2. It ends the series after u1, so u2 is neither applied nor
  // recorded.
  f.transport.Script(ClientFixture::Ok(ClientFixture::ViewObject("p2")));
  f.Run(f.client->Send("state", {}, {}));
  f.Settle(10);
  EXPECT_EQ(f.Operations(), (std::vector<std::string>{"state", "finish-use"}));
  EXPECT_EQ(f.client->Error(), "Teslim onayı hesapla eşleşmedi; uygulama makbuzu korundu.");
  // The first was applied and keeps its receipt; the second waits for a later reply.
  EXPECT_EQ(f.client->Connection().AppliedUses.size(), 1u);
  EXPECT_NE(f.client->Connection().AppliedUses.Find("u1"), nullptr);
}

// Token, player and address are the identity a request was made under. If one changes before the
// answer arrives, that answer must not be written into the account now in place.
TEST(ArenaServerClientTest, AReplyForAnIdentityThatChangedIsStale) {
  struct Case {
    const char* what;
    std::function<void(ClientFixture&)> change;
  };
  const std::vector<Case> cases = {
      {"another token", [](ClientFixture& f) { f.client->Connection().SetBearer("tok2"); }},
      {"another player", [](ClientFixture& f) { f.client->Connection().PlayerId = "p9"; }},
      {"another address", [](ClientFixture& f) { f.client->Connection().Url = "https://other.example"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientFixture f;
    int finished = 0;
    f.Run(f.client->Send("state", {}, [&] { ++finished; }));
    // A few frames let the request go out under the old identity; with no reply scripted it waits
    // there until AnswerNext.
    f.Settle(2);
    ASSERT_TRUE(f.client->Busy());
    c.change(f);
    f.transport.AnswerNext(ClientFixture::Ok());
    f.Settle();
    // A stale reply still calls back, with the scope error, so the caller is not left waiting.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f.client->Error(), std::string(ArenaServerClient::RequestScopeError207));
    EXPECT_EQ(f.client->View(), nullptr);
    EXPECT_FALSE(f.client->Busy());
  }

  // An owner that went away before the reply hears nothing.
  ClientFixture f;
  auto owner = std::make_shared<ClientRequestCancellation207>();
  int finished = 0;
  f.Run(f.client->Send(
      "state", {}, [&] { ++finished; }, owner));
  // Cancelling differs from a changed identity: neither the view nor the callback is touched.
  owner->Cancel();
  f.transport.AnswerNext(ClientFixture::Ok());
  f.Settle();
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(f.client->View(), nullptr);
}

// The request is held back, not refused: it keeps its callback and goes out by itself once the
// link is no longer busy.
TEST(ArenaServerClientTest, TheColonyLinksNetworkWorkIsAwaitedBeforeSending) {
  ClientFixture f;
  f.session.linkBusy = true;
  f.transport.Script(ClientFixture::Ok());
  int finished = 0;
  f.Run(f.client->Send("state", {}, [&] { ++finished; }));
  f.Settle(300);  // half a minute of frames: the wait has no limit of its own
  EXPECT_TRUE(f.transport.Requests().empty());
  f.session.linkBusy = false;
  f.Settle();
  EXPECT_EQ(f.transport.Requests().size(), 1u);
  EXPECT_EQ(finished, 1);
}

// Destroying the owner ends the coroutine in the middle of its wait. The request must be disposed
// and the busy state released on that path too, or no later request could start.
TEST(ArenaServerClientTest, AnAbandonedRequestReleasesTheTransport) {
  ClientFixture f;
  f.Run(f.client->Send("state", {}, {}));
  f.Settle(2);
  ASSERT_TRUE(f.client->Busy());
  f.DestroyOwner();
  f.Settle(2);
  EXPECT_FALSE(f.client->Busy());
  ASSERT_EQ(f.transport.Requests().size(), 1u);
  EXPECT_TRUE(f.Request(0).Disposed);
}

// The view was taken over before the save reported the conflict, so it stays; the callback is
// withheld, yet the client must be free for the next request.
TEST(ArenaServerClientTest, ASaveConflictEndsTheRequestWithoutItsCallback) {
  ClientFixture f;
  f.session.onSave = [] { return IRemoteClientSession::SaveResult::Conflict; };
  f.transport.Script(ClientFixture::Ok());
  int finished = 0;
  f.Run(f.client->Send("state", {}, [&] { ++finished; }));
  f.Settle();
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(f.client->Busy());
  EXPECT_NE(f.client->View(), nullptr);
}

TEST(ArenaServerClientTest, AnAddressThePolicyRefusesIsNotSentTo) {
  // Plain http is what the address policy turns down here, while the fixture's https address
  // passes in the other tests.
  ClientFixture f([](ArenaConnection& c) { c.Url = "http://game.example"; });
  int finished = 0;
  f.Run(f.client->Send("state", {}, [&] { ++finished; }));
  f.Settle();
  // Unlike an empty address, which ends Send in silence, a refused one sets an error and calls
  // back.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(f.transport.Requests().empty());
  EXPECT_TRUE(f.client->Error().has_value());
}

}  // namespace
}  // namespace QuarnHalvane::Server
