/*
 * Drives the shared-world client through a scripted web transport and checks what it sends, what
 * it stores and what it tells the player. Two routines are compared throughout: the typed request,
 * which hands a reply or an error to its callback, and the home request, which keeps its result in
 * the client and then may call a done function. A test usually signs a player in or writes an
 * operator file, scripts an answer, starts the routine and reads the client's state. The
 * transport, the log, the account fake and the list of recorded failures are shared through the
 * fixture, so table-driven tests call Restart before each row. An answer that must arrive late is
 * left unscripted and given with AnswerNext, followed by a few frames so that the waiting routine
 * can go on.
 */
#include "ui/hud/shared_world/shared_world_client.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/save/shared_world_reply.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "server/arena_credential_store.h"
#include "server/client_build_transport_207.h"
#include "session/game_session.h"
#include "session/save_storage.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/shared_world/shared_world_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Testing::ScriptedWebTransport;
using namespace SharedWorldTest;

// The player's home answer carrying a document settled at `settledAt`.
std::string HomeReply(int64_t settledAt, const std::string& colony = "c-7") {
  // The colony goes into the JSON without escaping, so it must hold no quotes or backslashes.
  // HomeReply(10) gives {"State":{"SettledAt":10},"ColonyId":"c-7"}.
  return R"({"State":{"SettledAt":)" + std::to_string(settledAt) + R"(},"ColonyId":")" + colony + R"("})";
}

// Each row sets up one or both connections and compares the single request sent with the expected
// address, token, headers and body. With both connections present the operation decides: "state"
// goes to the player's server and "war" to the operator's.
TEST_F(SharedWorldClientTest, EachRequestGoesToItsConnectionWithItsTokenAndHeaders) {
  struct Case {
    const char* what;
    bool player;
    bool operatorFile;
    const char* operation;
    // Chooses the routine: the home request when true, the typed request when false. The payload
    // field is read only by the home branch; the typed branch builds its own.
    bool home;
    std::optional<Engine::Json::Value> payload;
    std::string url;
    std::string_view token;
    std::string body;
    // Expected value of the sent request's Checked flag. It is true just for the rows that go to
    // the operator, even where an operator file is present but the player's connection takes the
    // request.
    bool pinned;
  };
  const std::string nested = std::string(PlayerBase) + "/resource-encounter208/v1/resource-rewards208/v1/shared-world/";
  Engine::Json::Object war;
  war.Set("enabled", Engine::Json::Value(true));
  const std::vector<Case> cases = {
      {"player home state", true, false, "state", true, std::nullopt, nested + "state", PlayerToken, "{}", false},
      {"player typed search", true, false, "resource-search-state", false, std::nullopt,
       nested + "resource-search-state", PlayerToken, R"({"level":3})", false},
      {"operator alone", false, true, "state", true, std::nullopt, std::string(OperatorBase) + "/home-test/state",
       OperatorToken, "{}", true},
      {"both: state to the player", true, true, "state", true, std::nullopt, nested + "state", PlayerToken, "{}",
       false},
      {"both: war to the operator", true, true, "war", true, Engine::Json::Value(war),
       std::string(OperatorBase) + "/home-test/war", OperatorToken, R"({"enabled":true})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.operatorFile && !SharedWorldClient::OperatorFileBuilt) continue;  // the release test below
    // A fresh start per row keeps connections from the row before out of the choice, and makes
    // Requests()[0] this row's own request.
    Restart();
    if (c.player) SignInPlayer();
    if (c.operatorFile) WriteOperatorFile(OperatorToken40, Fingerprint64);
    if (c.home) {
      Start(Client().HomeRequest(c.operation, c.payload, nullptr));
    } else {
      // The level has to be 3, because the typed row compares the sent body with {"level":3}. A
      // home request without a payload is expected to send {} instead.
      Engine::Json::Object level;
      level.Set("level", Engine::Json::Value(int64_t{3}));
      Start(
          Client().WorldAuxRequest<Core::SharedWorldReply>(c.operation, Engine::Json::Value(level), [](auto, auto) {}));
    }
    ASSERT_EQ(transport.Requests().size(), 1u);
    const ScriptedWebTransport::Sent& sent = transport.Requests()[0];
    EXPECT_EQ(sent.Method, "POST");
    EXPECT_EQ(sent.Url, c.url);
    EXPECT_EQ(Header(sent, "Authorization"), "Bearer " + std::string(c.token));
    EXPECT_EQ(Header(sent, "Content-Type"), "application/json");
    EXPECT_EQ(Header(sent, "X-Quarn-DSSA-Materials"), "1");
    // The operator's requests must lack this header and the player's must carry it. In the row
    // "both: state to the player" operatorFile is true but pinned is false, so "1" is still
    // expected.
    EXPECT_EQ(Header(sent, "X-Quarn-Resource-Encounter"), c.operatorFile && c.pinned ? "" : "1");
    EXPECT_EQ(sent.Body, c.body);
    EXPECT_DOUBLE_EQ(sent.TimeoutSeconds, 12);
    EXPECT_EQ(sent.Checked, c.pinned);
  }
}

// With neither connection the typed request reports through its callback at once, while the home
// request calls the ShowHomeLogin hook and leaves done uncalled. Neither reaches the transport.
TEST_F(SharedWorldClientTest, WithoutAConnectionTheTypedRequestAsksToConnectAndTheHomeRequestOpensTheSignIn) {
  std::vector<std::optional<std::string>> errors;
  Start(Client().WorldAuxRequest<Core::SharedWorldReply>(
      "state", Engine::Json::Value(Engine::Json::Object()),
      [&](std::optional<Core::SharedWorldReply> reply, std::optional<std::string> error) {
        EXPECT_FALSE(reply);
        errors.push_back(error);
      }));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Ortak dünya hesabına bağlan.");
  int logins = 0;
  // The hook is replaced by a counter, which shows that the sign-in was asked for exactly once.
  Context().HooksOf<SharedWorldHooks>().ShowHomeLogin = [&] { ++logins; };
  bool done = false;
  Start(Client().HomeRequest("state", std::nullopt, [&] { done = true; }));
  EXPECT_EQ(logins, 1);
  EXPECT_FALSE(done);
  EXPECT_TRUE(transport.Requests().empty());
}

// A failed answer: what the typed request hands its caller and what the home request shows,
// with the kind each records.
TEST_F(SharedWorldClientTest, EachFailureGivesItsMessageAndKindInBothRoutines) {
  // The texts separate an answer that came but proves nothing from a server that was not reached.
  // Both tell the player that the action and its fee are uncertain, because the request may have
  // taken effect.
  const std::string confirm = "Sunucu yanıtı doğrulanamadı. İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.";
  const std::string reach = "Sunucuya ulaşılamadı. İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.";
  const std::string home =
      "Ev sunucusuna ulaşılamadı. İnternet bağlantını kontrol et; ev bilgisayarı ve sunucu açık olmalı.";
  const std::string update(Server::ClientBuildTransport207::UpdateMessage());
  struct Case {
    const char* what;
    Server::WebResponse response;
    // What the typed callback receives; homeError is what HomeError returns for the same response.
    // They differ for the 400, 401 and plain 404 rows and agree for the rest.
    std::string typed;
    std::string homeError;
    FrontierFailure208 kind;
  };
  // For a 400 the typed routine unpacks a JSON string and falls back to a general text for a raw
  // body, while the home routine shows the body as it came, quotes included. Two rows are a 404
  // with an empty body: the one built by Echoed gives the ordinary texts and the one built by
  // Reply demands an update, so what Echoed adds to an answer decides between them.
  const std::vector<Case> cases = {
      {"400 with a JSON string", Echoed(400, "\"Hedef korumada.\""), "Hedef korumada.", "\"Hedef korumada.\"",
       FrontierFailure208::Rejected},
      {"400 raw", Echoed(400, "no such target"), "İstek tamamlanamadı.", "no such target",
       FrontierFailure208::Rejected},
      {"401", Echoed(401, ""), "Oturum sona erdi. Hesaptan yeniden bağlan.", "Oturum sona erdi. Yeniden giriş yap.",
       FrontierFailure208::Notice},
      {"404", Echoed(404, ""), confirm, home, FrontierFailure208::Notice},
      {"503", Echoed(503, "down"), confirm, confirm, FrontierFailure208::Unconfirmed},
      {"no status", NoAnswer(Server::WebOutcome::ConnectionFailed), reach, reach, FrontierFailure208::Connection},
      {"an update demanded", ScriptedWebTransport::Reply(404, ""), update, update, FrontierFailure208::Notice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seven responses through two routines make 14 runs, each with its own Restart and sign-in, so
    // a 401 in one run cannot sign out the next.
    for (const bool typed : {true, false}) {
      SCOPED_TRACE(typed ? "typed" : "home");
      Restart();
      SignInPlayer();
      transport.Script(c.response);
      std::vector<std::optional<std::string>> errors;
      bool done = false;
      if (typed)
        Start(Client().WorldAuxRequest<Core::SharedWorldReply>(
            "state", Engine::Json::Value(Engine::Json::Object()),
            [&](std::optional<Core::SharedWorldReply> reply, std::optional<std::string> error) {
              EXPECT_FALSE(reply);
              errors.push_back(error);
            }));
      else
        Start(Client().HomeRequest("state", std::nullopt, [&] { done = true; }));
      // One failed request must record one failure, with the same text that the caller or the home
      // screen gets. A second entry would mean that the failure was reported twice.
      ASSERT_EQ(recorded.size(), 1u);
      EXPECT_EQ(recorded[0].second, c.kind);
      if (typed) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.typed);
        EXPECT_EQ(recorded[0].first, c.typed);
      } else {
        // A home failure still finishes: done runs and the busy flag is released. If the flag
        // stayed set, later home requests would be turned away.
        EXPECT_TRUE(done);
        EXPECT_EQ(Client().HomeError(), c.homeError);
        EXPECT_EQ(recorded[0].first, c.homeError);
        EXPECT_FALSE(Context().Busy().homeBusy);
      }
    }
  }
  // The warning names the operation, status and outcome, never the token or the body.
  bool warned = false;
  // The 503 row is not the last one, so finding its warning depends on the log outliving the
  // Restart calls of later rows. The token and body checks therefore cover entries from the whole
  // table.
  for (const Engine::LogEntry& entry : hud.log.Entries()) {
    EXPECT_EQ(entry.message.find(PlayerToken), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("no such target"), std::string::npos) << entry.message;
    if (entry.message.starts_with("[SharedWorldClient] World request state: HTTP 503, HttpError")) warned = true;
  }
  EXPECT_TRUE(warned);
}

// Restart(true) brings the HUD up in English. The three texts come from different paths: no
// connection, an unanswered request and the fallback world name.
TEST_F(SharedWorldClientTest, EnglishTextsFollowTheHudLanguage) {
  Restart(true);
  Start(Client().WorldAuxRequest<Core::SharedWorldReply>(
      "state", Engine::Json::Value(Engine::Json::Object()),
      [&](auto, std::optional<std::string> error) { EXPECT_EQ(error, "Connect your shared-world account."); }));
  SignInPlayer();
  // A timeout gets the same wording as a failed connection, since neither brought an answer.
  transport.Script(NoAnswer(Server::WebOutcome::TimedOut));
  Start(Client().HomeRequest("state", std::nullopt, nullptr));
  EXPECT_EQ(Client().HomeError(),
            "Could not reach the server. Action and fee status are unconfirmed; refresh to check.");
  EXPECT_EQ(Client().HomeWorldName(), "Shared world");
}

// The three sources are checked from weakest to strongest on one client, so each step must
// override the one before it.
TEST_F(SharedWorldClientTest, TheWorldNameIsTheServersRealmElseTheCurrentOneForTheOperatorElseTheSharedWorld) {
  EXPECT_EQ(Client().HomeWorldName(), "Ortak dünya");
  if constexpr (SharedWorldClient::OperatorFileBuilt) {
    WriteOperatorFile(OperatorToken40, Fingerprint64);
    EXPECT_EQ(Client().HomeWorldName(), "QH-0007");
  }
  // The server's realm wins even with the operator file in place, and its number is padded to four
  // digits: "QH-12" is shown as "QH-0012".
  hud.client.EditView().Profile.emplace().ServerId = "QH-12";
  EXPECT_EQ(Client().HomeWorldName(), "QH-0012");
}

TEST_F(SharedWorldClientTest, ASuccessStoresTheDocumentAndMovesThePollAMinuteOn) {
  SignInPlayer();
  // Scripting the answer before Start lets the request run to its end without an AnswerNext call.
  transport.Script(Echoed(200, HomeReply(5000)));
  bool done = false;
  Start(Client().HomeRequest("join", std::nullopt, [&] { done = true; }));
  EXPECT_TRUE(done);
  ASSERT_TRUE(Client().HomeState());
  EXPECT_EQ(Client().HomeState()->SettledAt, 5000);
  EXPECT_EQ(Client().HomeColonyId(), "c-7");
  EXPECT_EQ(Client().HomeError(), std::nullopt);
  // The poll time is compared with the unscaled clock, and the small tolerance allows for time
  // that passes between the answer and this check.
  EXPECT_NEAR(Client().HomePollAt(), Unscaled() + 60, 0.05);
  EXPECT_FALSE(Context().Busy().homeBusy);
}

// The busy flag admits one home request at a time. The second call returns without sending,
// queuing or reporting anything, so a caller must not count on its done being called.
TEST_F(SharedWorldClientTest, AHomeRequestWhileOneRunsDoesNothingAndNeverCallsDone) {
  SignInPlayer();
  int firstDone = 0;
  int secondDone = 0;
  // No answer is scripted, so this request stays in flight and holds the busy flag while the
  // second is started.
  Start(Client().HomeRequest("state", std::nullopt, [&] { ++firstDone; }));
  EXPECT_TRUE(Context().Busy().homeBusy);
  Start(Client().HomeRequest("recall", std::nullopt, [&] { ++secondDone; }));
  EXPECT_EQ(transport.Requests().size(), 1u);
  ASSERT_TRUE(transport.AnswerNext(Echoed(200, HomeReply(10))));
  // The frames let the waiting routine take up its answer, and would also show a "recall" request
  // that had been queued rather than dropped.
  Frames(3);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 0);
  EXPECT_EQ(transport.Requests().size(), 1u);
  EXPECT_FALSE(Context().Busy().homeBusy);
}

// A home request's done belongs to the sheet that was open when it started. Opening "Fleets"
// before the answer suppresses the callback, but the document with SettledAt 77 is stored because
// it belongs to the client and not to the sheet.
TEST_F(SharedWorldClientTest, DoneIsSkippedWhenTheSheetChangedButTheStateStillLands) {
  SignInPlayer();
  hud.hud->Sheets().OpenSheet("Home");
  bool done = false;
  Start(Client().HomeRequest("state", std::nullopt, [&] { done = true; }));
  hud.hud->Sheets().OpenSheet("Fleets");
  ASSERT_TRUE(transport.AnswerNext(Echoed(200, HomeReply(77))));
  Frames(3);
  EXPECT_FALSE(done);
  ASSERT_TRUE(Client().HomeState());
  EXPECT_EQ(Client().HomeState()->SettledAt, 77);
}

// An answer that comes after the player's token or account changed is dropped with its text.
TEST_F(SharedWorldClientTest, AnAnswerAfterATokenOrAccountSwitchIsDropped) {
  struct Case {
    const char* what;
    std::function<void(SharedWorldClientTest&)> change;
  };
  // The first row changes only the token, the second only the account and the third removes the
  // token. Each change alone must be enough to drop the answer.
  const std::vector<Case> cases = {
      {"a new token", [](SharedWorldClientTest& t) { t.SwitchPlayer("p-1", "another-token-fa8e2"); }},
      {"another account", [](SharedWorldClientTest& t) { t.SwitchPlayer("p-2", std::string(PlayerToken)); }},
      {"signed out", [](SharedWorldClientTest& t) { t.SwitchPlayer("p-1", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool typed : {true, false}) {
      SCOPED_TRACE(typed ? "typed" : "home");
      Restart();
      SignInPlayer();
      std::vector<std::optional<std::string>> errors;
      bool replied = false;
      int done = 0;
      hud.hud->Sheets().OpenSheet("Home");
      if (typed)
        Start(Client().WorldAuxRequest<Core::SharedWorldReply>(
            "state", Engine::Json::Value(Engine::Json::Object()),
            [&](std::optional<Core::SharedWorldReply> reply, std::optional<std::string> error) {
              replied = reply.has_value();
              errors.push_back(error);
            }));
      else
        Start(Client().HomeRequest("state", std::nullopt, [&] { ++done; }));
      c.change(*this);
      hud.hud->Sheets().OpenSheet("Other");  // a dropped home answer calls done regardless
      // Read after the switch and before the answer, so that the later comparison shows whether
      // the dropped answer itself moved the poll.
      const double pollAt = Client().HomePollAt();
      // The answer is a valid 200 with a settled time of 42, so only the changed connection can be
      // the reason for dropping it.
      ASSERT_TRUE(transport.AnswerNext(Echoed(200, HomeReply(42))));
      Frames(3);
      EXPECT_FALSE(Client().HomeState());
      // A dropped answer is no failure of the server, so nothing is recorded, although the caller
      // or the home screen still gets a text.
      EXPECT_TRUE(recorded.empty());
      if (typed) {
        EXPECT_FALSE(replied);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Dünya hesabı veya sunucusu değişti; eski yanıt uygulanmadı.");
      } else {
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Client().HomeError(), "Hesap veya sunucu değişti; önceki yanıt uygulanmadı.");
        EXPECT_FALSE(Context().Busy().homeBusy);
        EXPECT_DOUBLE_EQ(Client().HomePollAt(), pollAt);
      }
    }
  }
}

// A success whose body is the JSON null, or no JSON at all.
TEST_F(SharedWorldClientTest, NullAndUndecodableSuccessesFollowEachRoutinesRule) {
  const std::string confirm = "Sunucu yanıtı doğrulanamadı. İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.";
  struct Case {
    const char* what;
    bool operatorMode;
    bool typed;
    std::string body;
    bool stateAfter;
    std::optional<std::string> message;
  };
  // A JSON null is a valid empty result for the typed request, which gives neither reply nor
  // error. For a player's home request it counts as unconfirmed and the old document stays, while
  // for the operator it clears the document without an error. Text that cannot be decoded is
  // unconfirmed in all three modes and keeps the old document.
  const std::vector<Case> cases = {
      {"typed null", false, true, "null", true, std::nullopt},
      {"typed garbage", false, true, "<html>", true, confirm},
      {"player home null", false, false, "null", true, confirm},
      {"player home garbage", false, false, "{\"State\":", true, confirm},
      {"operator home null", true, false, "null", false, std::nullopt},
      {"operator home garbage", true, false, "[1,", true, confirm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.operatorMode && !SharedWorldClient::OperatorFileBuilt) continue;
    Restart();
    if (c.operatorMode)
      WriteOperatorFile(OperatorToken40, Fingerprint64);
    else
      SignInPlayer();
    Core::TestWorldState before;
    // A marked document is stored first, so a kept one can be told from a cleared or replaced one
    // by its SettledAt of 900.
    before.SettledAt = 900;
    Client().SetHomeState(before, "c-1");
    transport.Script(Echoed(200, c.body));
    std::vector<std::optional<std::string>> errors;
    int calls = 0;
    if (c.typed) {
      Start(Client().WorldAuxRequest<Core::SharedWorldReply>(
          "state", Engine::Json::Value(Engine::Json::Object()),
          [&](std::optional<Core::SharedWorldReply> reply, std::optional<std::string> error) {
            ++calls;
            EXPECT_FALSE(reply);
            errors.push_back(error);
          }));
      EXPECT_EQ(calls, 1);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.message);
    } else {
      Start(Client().HomeRequest("state", std::nullopt, nullptr));
      EXPECT_EQ(Client().HomeError(), c.message);
    }
    EXPECT_EQ(Client().HomeState().has_value(), c.stateAfter);
    if (c.stateAfter) {
      EXPECT_EQ(Client().HomeState()->SettledAt, 900);
    }
    // A failure is recorded exactly when a message is expected, so an accepted null must leave the
    // list empty.
    EXPECT_EQ(recorded.size(), c.message ? 1u : 0u);
    if (!recorded.empty()) {
      EXPECT_EQ(recorded[0].second, FrontierFailure208::Unconfirmed);
    }
  }
}

// The operator file: a 40-character token and a 64-digit pin on a private address make it valid.
TEST_F(SharedWorldClientTest, TheOperatorFileTurnsOperatorModeOnOnlyWhenValidAndOnlyInDebugBuilds) {
  struct Case {
    const char* what;
    std::string token;
    std::string fingerprint;
    bool valid;
  };
  // substr(1) drops the first character, which makes each bad value one short: 40 becomes 39 and
  // 64 becomes 63. The other value stays valid, so each row tests one length rule.
  const std::vector<Case> cases = {
      {"valid", std::string(OperatorToken40), std::string(Fingerprint64), true},
      {"a 39-character token", std::string(OperatorToken40).substr(1), std::string(Fingerprint64), false},
      {"a 63-digit fingerprint", std::string(OperatorToken40), std::string(Fingerprint64).substr(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    WriteOperatorFile(c.token, c.fingerprint);
    EXPECT_EQ(Client().HomeOperatorEnabled(), c.valid && SharedWorldClient::OperatorFileBuilt);
    EXPECT_EQ(Client().HomeAdminEnabled(), c.valid && SharedWorldClient::OperatorFileBuilt);
    // The poll hook must give the same answer as the client, as other HUD parts ask through the
    // hook.
    EXPECT_EQ(Context().HooksOf<PollHooks>().HomeAdminEnabled(), Client().HomeAdminEnabled());
    // A player connection takes operator mode over; the operator connection is still held.
    SignInPlayer();
    EXPECT_FALSE(Client().HomeAdminEnabled());
  }
  // An invalid file is looked at again on the next use.
  Restart();
  // There is no Restart between this bad file and the good one, so the second check passes only if
  // the rejected result was not kept.
  WriteOperatorFile("short", std::string(Fingerprint64));
  EXPECT_FALSE(Client().HomeOperatorEnabled());
  WriteOperatorFile(OperatorToken40, Fingerprint64);
  EXPECT_EQ(Client().HomeOperatorEnabled(), SharedWorldClient::OperatorFileBuilt);
  // The integration build ignores operator files whatever they hold.
  Restart();
  WriteOperatorFile(OperatorToken40, Fingerprint64);
  Client().SetBuild({std::string(Server::SharedWorldSession207::IntegrationApplicationId), true, false});
  EXPECT_TRUE(Client().IntegrationEndpoint207());
  EXPECT_FALSE(Client().HomeOperatorEnabled());
  EXPECT_FALSE(Client().HomeAdminEnabled());
  // The operator's token never reaches the log.
  for (const Engine::LogEntry& entry : hud.log.Entries())
    EXPECT_EQ(entry.message.find(OperatorToken40), std::string::npos) << entry.message;
}

// Readiness is asked for repeatedly, so a refused sign-in must not be offered again at each call.
// A change of credentialGeneration is what allows the next attempt.
TEST_F(SharedWorldClientTest, AStoredSignInIsAdoptedOnceAndARefusalRetriedOnlyWhenTheCredentialsChange) {
  hud.client.configured = true;
  WritePlayerFile("p-9", PlayerToken);
  accounts.refuse = true;
  hud.client.error = "Hesap bağlantısı geçersiz.";
  // Five calls lead to a single adopt, and the refusal's text becomes the home error.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Client().HomePlayerReady());
  EXPECT_EQ(accounts.adopts.size(), 1u);
  EXPECT_EQ(Client().HomeError(), "Hesap bağlantısı geçersiz.");
  // The file changing under a loaded record is not read again.
  std::filesystem::remove(Client().HomePlayerPath());
  // The account would accept now, but the retry waits for the generation to change. With the file
  // already removed, the second adopt can only use the record held in memory.
  accounts.refuse = false;
  ++hud.client.credentialGeneration;
  EXPECT_TRUE(Client().HomePlayerReady());
  ASSERT_EQ(accounts.adopts.size(), 2u);
  EXPECT_EQ(accounts.adopts[1], (Adopt{std::string(PlayerBase), "p-9", std::string(PlayerToken)}));
  EXPECT_EQ(Client().HomePlayer().PlayerId, "p-9");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Client().HomePlayerReady());
  EXPECT_EQ(accounts.adopts.size(), 2u);
}

TEST_F(SharedWorldClientTest, AMissingOrBrokenPlayerFileIsAnEmptyRecordReadOnce) {
  hud.client.configured = true;
  for (const char* text : {"", "{\"PlayerId\":", "[]"}) {
    SCOPED_TRACE(text);
    Restart();
    hud.client.configured = true;
    // The file is written only for a text that has characters in it; otherwise it stays missing.
    // Both situations must end in the same empty record.
    if (*text) {
      ASSERT_TRUE(Engine::FileSystem::WriteFile(Client().HomePlayerPath(), text).ok);
    }
    EXPECT_FALSE(Client().HomePlayerReady());
    EXPECT_TRUE(Client().HomePlayer().PlayerId.empty());
    // A good file that arrives after the first read is not picked up, even with a new credential
    // generation. The generation retries the loaded record and does not read the disk again, so
    // nothing is adopted.
    WritePlayerFile("p-9", PlayerToken);
    ++hud.client.credentialGeneration;
    EXPECT_FALSE(Client().HomePlayerReady());
    EXPECT_TRUE(accounts.adopts.empty());
  }
}

TEST_F(SharedWorldClientTest, A401RemovesTheBearerFromRecordAndFileUntilTheNextSignIn) {
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "home");
    Restart();
    hud.client.configured = true;
    WritePlayerFile("p-9", PlayerToken);
    // Loads and adopts the stored sign-in first, so the 401 meets a record in memory as well as a
    // file on disk, and both must lose the bearer.
    ASSERT_TRUE(Client().HomePlayerReady());
    transport.Script(Echoed(401, ""));
    bool done = false;
    if (typed)
      Start(Client().WorldAuxRequest<Core::SharedWorldReply>("state", Engine::Json::Value(Engine::Json::Object()),
                                                             [&](auto, auto) { done = true; }));
    else
      Start(Client().HomeRequest("state", std::nullopt, [&] { done = true; }));
    EXPECT_TRUE(done);
    EXPECT_EQ(accounts.clears, 1);
    EXPECT_FALSE(Client().HomePlayerReady());
    EXPECT_FALSE(Client().HomePlayer().Bearer());
    const std::string file = ReadPlayerFile();
    EXPECT_EQ(file.find(PlayerToken), std::string::npos) << file;
    Core::ArenaConnection written;
    // The file has to remain readable JSON that still names the player. Only the bearer is
    // emptied, so the record is not deleted as a whole.
    ASSERT_TRUE(Engine::Json::FromJsonText(file, written).ok);
    EXPECT_EQ(written.PlayerId, "p-9");
    EXPECT_TRUE(written.ProtectedBearer.empty());
    // Signing in again makes it ready.
    SwitchPlayer("p-9", "fresh-token-0c41d");
    hud.client.configured = true;
    EXPECT_TRUE(Client().HomePlayerReady());
  }
}

// Handling a 401 also touches the game save, which another writer holds here. That conflict must
// not cut the routine short: the callback still runs, the busy flag clears and the conflict text
// takes the place of the usual 401 text.
TEST_F(SharedWorldClientTest, ASaveConflictDuringA401StillEndsTheRequestAndIsShown) {
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "home");
    Restart();
    SignInPlayer();
    TakeSaveFromAnotherWriter();
    transport.Script(Echoed(401, ""));
    std::vector<std::optional<std::string>> errors;
    bool done = false;
    // The sheet is opened before the request and not changed afterwards, so the home routine has
    // no reason to skip done.
    hud.hud->Sheets().OpenSheet("Home");
    if (typed)
      Start(Client().WorldAuxRequest<Core::SharedWorldReply>("state", Engine::Json::Value(Engine::Json::Object()),
                                                             [&](auto, std::optional<std::string> error) {
                                                               done = true;
                                                               errors.push_back(error);
                                                             }));
    else
      Start(Client().HomeRequest("state", std::nullopt, [&] { done = true; }));
    EXPECT_TRUE(done);
    EXPECT_FALSE(Context().Busy().homeBusy);
    const std::string conflict = Session::SaveConflictException::DefaultMessage;
    if (typed) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], conflict);
    } else {
      EXPECT_EQ(Client().HomeError(), conflict);
    }
    // The connection file is written all the same, without the bearer.
    EXPECT_EQ(ReadPlayerFile().find(PlayerToken), std::string::npos);
  }
}

TEST_F(SharedWorldClientTest, ThePlayerFileIsReplacedWholeOwnerOnlyAndNeverHoldsThePlainBearer) {
  SignInPlayer();
  ASSERT_EQ(Client().SaveHomePlayer(), std::nullopt);
  const std::string first = ReadPlayerFile();
  EXPECT_EQ(first.find(PlayerToken), std::string::npos) << first;
  EXPECT_NE(first.find("\"ProtectedBearer\""), std::string::npos);
  // The search includes the opening quote, so "ProtectedBearer" does not match and only a plain
  // field named Bearer would.
  EXPECT_EQ(first.find("\"Bearer\""), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(Client().HomePlayerPath().c_str(), &info), 0);
  // The mask removes the file type bits from st_mode and leaves the permissions. 0600 means that
  // the owner may read and write and nobody else has access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A write killed before its rename leaves the old file as it was.
  SwitchPlayer("p-2", "second-token-77b0");
  // The injector returns an error number to make a step fail and 0 to let it pass. Failing only
  // the rename lets the earlier steps of the write go ahead, which is the point where a
  // half-finished replacement could harm the old file.
  Engine::FileSystem::SetFaultInjector([](Engine::FaultPoint point, const std::filesystem::path&) {
    return point == Engine::FaultPoint::Rename ? EIO : 0;
  });
  EXPECT_NE(Client().SaveHomePlayer(), std::nullopt);
  // The injector is set through a static call and not on the fixture, so it has to be cleared here
  // or later renames in the same process would fail too.
  Engine::FileSystem::SetFaultInjector({});
  EXPECT_EQ(ReadPlayerFile(), first);
}

TEST_F(SharedWorldClientTest, HomeNowFollowsTheDocumentAndTheRealTimeSinceItCameElseTheGameClock) {
  const int64_t game = hud.session->Clock()->Now();
  EXPECT_EQ(Client().HomeNow(), game);
  SignInPlayer();
  transport.Script(Echoed(200, HomeReply(1'700'000'000)));
  Start(Client().HomeRequest("state", std::nullopt, nullptr));
  EXPECT_EQ(Client().HomeNow(), 1'700'000'000);
  // Seven frames of 0.5 seconds add 3.5 seconds to the document's time. HomePreciseNow keeps the
  // fraction, while HomeNow drops it and gives 3 whole seconds.
  Frames(7, 0.5);
  EXPECT_NEAR(Client().HomePreciseNow(), 1'700'000'003.5, 0.05);
  EXPECT_EQ(Client().HomeNow(), 1'700'000'003);
  Client().ClearHomeState();
  // Clearing the document removes the server time, so the clock falls back to the game's own, read
  // again here because it may have moved on.
  EXPECT_EQ(Client().HomeNow(), hud.session->Clock()->Now());
}

// When the stored document has ColonyLinkProtocol 1, "state" and "join" are handed to the
// SyncColonyLink hook instead of being posted. Other operations such as "gather" are still sent
// directly.
TEST_F(SharedWorldClientTest, StateAndJoinRunTheColonyLinkSyncUnderLinkProtocolOne) {
  SignInPlayer();
  Core::TestWorldState linked;
  linked.ColonyLinkProtocol = 1;
  Client().SetHomeState(linked, "c-1");
  int syncs = 0;
  int done = 0;
  Context().HooksOf<SharedWorldHooks>().SyncColonyLink = [&](std::function<void()> finished) -> Engine::Routine {
    ++syncs;
    finished();
    co_return;
  };
  Start(Client().HomeRequest("state", std::nullopt, [&] { ++done; }));
  Start(Client().HomeRequest("join", std::nullopt, [&] { ++done; }));
  EXPECT_EQ(syncs, 2);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(transport.Requests().empty());
  transport.Script(Echoed(200, HomeReply(3)));
  Start(Client().HomeRequest("gather", std::nullopt, nullptr));
  EXPECT_EQ(transport.Requests().size(), 1u);
  // Without the sync feature the world is still read.
  Context().HooksOf<SharedWorldHooks>().SyncColonyLink = nullptr;
  // The answer to "gather" replaced the stored document with one that names no link protocol, so
  // the linked one has to be set again before the missing hook can be tested.
  Client().SetHomeState(linked, "c-1");
  transport.Script(Echoed(200, HomeReply(4)));
  Start(Client().HomeRequest("state", std::nullopt, [&] { ++done; }));
  EXPECT_EQ(transport.Requests().size(), 2u);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(Client().HomeState()->SettledAt, 4);
}

// Under the integration build the cached document is bound to the connection. The first readiness
// check sets the binding, a repeated check with the same connection changes nothing, and a check
// after a switch drops the document and raises SharedWorldIdentityChanged once.
TEST_F(SharedWorldClientTest, TheIntegrationBindingDropsTheCachedStateWhenTheConnectionChanges) {
  Client().SetBuild({std::string(Server::SharedWorldSession207::IntegrationApplicationId), true, false});
  accounts.verified = std::string(PlayerBase);
  SignInPlayer();
  EXPECT_TRUE(Client().HomePlayerReady());
  ASSERT_TRUE(Client().HomeSession207());
  Core::TestWorldState state;
  Client().SetHomeState(state, "p-1");
  int drops = 0;
  Client().SharedWorldIdentityChanged.Subscribe([&] { ++drops; });
  EXPECT_TRUE(Client().HomePlayerReady());
  EXPECT_EQ(drops, 0);
  // Only the player changes and the token stays the same, so the account alone must be enough to
  // break the binding.
  SwitchPlayer("p-2", std::string(PlayerToken));
  EXPECT_TRUE(Client().HomePlayerReady());
  EXPECT_EQ(drops, 1);
  EXPECT_FALSE(Client().HomeState());
  // With the document dropped, the colony falls back to "commander" and no longer names the
  // previous player's "p-1".
  EXPECT_EQ(Client().HomeColonyId(), "commander");
  // A home answer naming another colony than the player's is refused like a broken one.
  transport.Script(Echoed(200, HomeReply(8, "p-1")));
  // Both answers carry the same settled time and differ only in the colony. With "p-2" signed in,
  // the one naming "p-1" stores nothing and the one naming "p-2" is kept.
  Start(Client().HomeRequest("state", std::nullopt, nullptr));
  EXPECT_FALSE(Client().HomeState());
  transport.Script(Echoed(200, HomeReply(8, "p-2")));
  Start(Client().HomeRequest("state", std::nullopt, nullptr));
  EXPECT_TRUE(Client().HomeState());
}

}  // namespace
}  // namespace QuarnHalvane::UI
