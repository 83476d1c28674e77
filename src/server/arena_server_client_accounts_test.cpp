// The account operations over a real HTTPS exchange with a loopback server playing the
// account server: what is sent, what is stored, and what each refusal leaves untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/account_endpoint_policy.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_loopback_test_support.h"
#include "server/arena_server_client_test_support.h"
#include "server/curl_web_transport.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::LoopbackHttpsServer;

// The three secrets in play are this password, the new token below and the old token "tok" that a
// client starts with. Their values differ, so a check on a header or a stored bearer shows which
// one was used.
constexpr const char* Password = "pw-secret-1";
constexpr const char* NewToken = "tok-new-2";

// Puts the fixed prefix in front of a route. The loopback server is told its answers under the
// full path and records requests under it, so both sides of a comparison have to go through this
// function.
std::string Path(std::string_view route) {
  return "/resource-encounter208/v1/resource-rewards208/v1" + std::string(route);
}

using Testing::LoopbackClientTest;
// An argument without a value leaves its member out of the reply altogether, rather than writing
// it as null or empty. LoginBody("p1", std::nullopt) therefore gives a body holding only the
// player id, which is how the tests play a reply without a token.
std::string LoginBody(std::optional<std::string> player, std::optional<std::string> bearer,
                      std::optional<std::string> recovery = std::nullopt) {
  Json::Object reply;
  if (player) reply.Set("playerid", *player);  // members are matched without regard to case
  if (bearer) reply.Set("BEARER", *bearer);
  if (recovery) reply.Set("RecoveryCode", *recovery);
  return Json::WriteCompact(Json::Value(std::move(reply)));
}
// A state or world reply for the given player, built from the object the shared client fixture
// uses.
std::string ViewBody(const std::string& player) {
  return Json::WriteCompact(Json::Value(Testing::ClientFixture::ViewObject(player)));
}

// A client over the real transport, aimed at the loopback server with its certificate pinned.
// `Url` and `PlayerId` of the record are set by each test; the token is "tok".
class AccountClientTest : public Testing::LoopbackClientTest {
 protected:
  // Hides the base class's Make and passes it a finished record. The address is stored exactly as
  // given, so a test can start from a save with unusual case. An empty bearer skips SetBearer,
  // which leaves the record without a token instead of with an encrypted or stored empty one.
  ArenaServerClient& Make(std::string url, std::string player, std::string bearer = "tok") {
    ArenaConnection record;
    record.Url = std::move(url);
    record.PlayerId = std::move(player);
    if (!bearer.empty()) record.SetBearer(bearer);
    return LoopbackClientTest::Make(std::move(record));
  }
  // Starts the routine; `finished` counts its callbacks.
  void Run(Engine::Routine routine) { owner->StartRoutine(std::move(routine)); }
  // The callback captures the fixture, so each completed operation adds one to the same counter.
  // Tests compare it with 1 to catch a callback that is missing or comes twice.
  std::function<void()> Count() {
    return [this] { ++finished; };
  }
  // Waits for both the callback and an idle client, since either alone could come first. The
  // counter is not reset here: before waiting for a second operation a test must set finished to
  // 0, or the count left by the first one already satisfies half of the condition.
  bool Finished() {
    return FramesUntil([this] { return finished > 0 && !client->Busy(); });
  }
  // Gives the earliest recorded request for the route, or null if there was none. The pointer
  // leads into a static copy that the next call replaces, so a result must be used before Received
  // is called again.
  const LoopbackHttpsServer::Received* Received(const std::string& route) const {
    static std::vector<LoopbackHttpsServer::Received> kept;
    kept = server.Requests();
    for (const auto& received : kept)
      if (received.Path == Path(route)) return &received;
    return nullptr;
  }
  void ExpectNoSecretLogged() const {
    for (const Engine::LogEntry& entry : log.Entries()) {
      EXPECT_EQ(entry.message.find(Password), std::string::npos) << entry.message;
      EXPECT_EQ(entry.message.find(NewToken), std::string::npos) << entry.message;
      // This also matches the new token, which begins with the same three letters, and any message
      // containing the word "token". A log line added to these operations has to avoid that word
      // as well.
      EXPECT_EQ(entry.message.find("tok"), std::string::npos) << entry.message;
    }
  }

  int finished = 0;
};

TEST_F(AccountClientTest, SignInBindsTheSaveToOneAccountAndServerAndThenReadsTheState) {
  // Each row gives the save's binding, what the player enters and the server's answer, then the
  // error and binding expected. A different server can be refused before sending, because the
  // address is known from the start. A different account is known only once the reply names it, so
  // that row has both a reply and an error.
  struct Case {
    const char* label;
    std::string savedUrl, savedPlayer;  // the save's binding before
    std::string url;                    // as the player typed it
    bool registering;
    // No value means an ordinary sign-in or registration. An empty string is still a value and
    // selects the recovery route, even with registering set to true, as the row for an empty
    // recovery code shows.
    std::optional<std::string> recovery;
    std::optional<LoopbackHttpsServer::Route> reply;  // none: nothing may be sent
    std::string route;
    std::optional<std::string> error;
    std::string player;  // bound afterwards
  };
  const std::string origin = server.Origin();
  const std::string fresh = LoginBody("p1", NewToken, "RC-1");
  const Case cases[] = {
      {"fresh save accepts any account", "", "", origin + "/", false, std::nullopt, Reply(fresh), "/account/login",
       std::nullopt, "p1"},
      {"same server with a trailing slash", origin, "p1", origin + "//", false, std::nullopt, Reply(fresh),
       "/account/login", std::nullopt, "p1"},
      {"same server in other case", "HTTPS://127.0.0.1:" + std::to_string(server.Port()), "p1", origin, false,
       std::nullopt, Reply(fresh), "/account/login", std::nullopt, "p1"},
      {"registration", "", "", origin, true, std::nullopt, Reply(fresh), "/account/register", std::nullopt, "p1"},
      {"an empty recovery code recovers", "", "", origin, true, std::string(), Reply(fresh), "/account/recover",
       std::nullopt, "p1"},
      {"bound to another account", origin, "p0", origin, false, std::nullopt, Reply(fresh), "/account/login",
       std::string(ArenaServerClient::OtherAccountText), "p0"},
      {"bound to another server", "https://game.example", "p1", origin, false, std::nullopt, std::nullopt, "",
       std::string(ArenaServerClient::OtherServerText), "p1"},
      {"refused address", "", "", "ftp://127.0.0.1/", false, std::nullopt, std::nullopt, "",
       std::string(AccountEndpointPolicy::Error()), ""},
      {"no token in the reply", "", "", origin, false, std::nullopt, Reply(LoginBody("p1", std::nullopt)),
       "/account/login", std::string(ArenaServerClient::UnverifiedText), ""},
      {"no player id in the reply", "", "", origin, false, std::nullopt, Reply(LoginBody(std::nullopt, NewToken)),
       "/account/login", std::string(ArenaServerClient::UnverifiedText), ""},
      {"unreadable reply", "", "", origin, false, std::nullopt, Reply("<html>"), "/account/login",
       std::string(ArenaServerClient::UnreadableLoginText), ""},
      {"wrong password", "", "", origin, false, std::nullopt, Reply("", 401), "/account/login",
       "Oturum veya parola geçersiz. Yeniden giriş yapın.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A save without a player starts without a token, and a bound one starts with "tok". The
    // failing rows thus cover both keeping an old token and not gaining one.
    Make(c.savedUrl, c.savedPlayer, c.savedPlayer.empty() ? "" : "tok");
    finished = 0;
    // The server and its request list last through the whole loop, so each case counts from where
    // the previous one stopped.
    const std::size_t before = server.Requests().size();
    if (c.reply) server.Answer(Path(c.route), *c.reply);
    // The state is answered for the player expected to be bound afterwards. It is set in the
    // failing rows too, so a state request wrongly sent there would be answered and then show up
    // in the count.
    server.Answer(Path("/arena/state"), Reply(ViewBody(c.player)));
    // Taken before the sign-in, together with the number of saves, so that a refusal can be shown
    // to change neither.
    const std::string savedBearer = client->Connection().ProtectedBearer;
    const std::size_t saves = session.saves.size();

    Run(client->Login(c.url, "ada", Password, c.registering, Count(), c.recovery));
    if (!c.reply) {
      // Refused before anything was sent: at once, the transport never taken.
      EXPECT_EQ(finished, 1);
      EXPECT_FALSE(client->Busy());
    }
    ASSERT_TRUE(Finished());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(client->Error(), c.error);
    EXPECT_EQ(client->Connection().PlayerId, c.player);
    // A copy of the list, which keeps the reference to the sign-in request valid for the rest of
    // the case.
    const std::vector<LoopbackHttpsServer::Received> received = server.Requests();
    const std::size_t sent = received.size() - before;
    if (!c.reply) {
      EXPECT_EQ(sent, 0u);
      continue;
    }
    // Must stop the test on failure, since the next line indexes the first request of this case.
    ASSERT_GE(sent, 1u);
    const LoopbackHttpsServer::Received& login = received[before];
    EXPECT_EQ(login.Path, Path(c.route));
    // Holds for bound saves as well: the sign-in never carries the old "tok", although the client
    // has it.
    EXPECT_EQ(login.Header("Authorization"), nullptr);
    const Json::Value body = Json::Parse(login.Body).Value;
    EXPECT_EQ(body.Find("password")->AsString(), Password);
    // The member is present in every sign-in body. It is null when no recovery was asked for,
    // while an empty code is sent as an empty string and so is not null.
    EXPECT_EQ(body.Find("recovery")->IsNull(), !c.recovery.has_value());
    if (c.error) {
      // Nothing stored, no state asked for.
      EXPECT_EQ(sent, 1u);
      EXPECT_EQ(client->Connection().ProtectedBearer, savedBearer);
      EXPECT_EQ(session.saves.size(), saves);
      EXPECT_EQ(client->RecoveryCode(), std::nullopt);
      continue;
    }
    EXPECT_EQ(client->Connection().Url, origin);
    EXPECT_EQ(client->Connection().Bearer(), NewToken);
    EXPECT_EQ(client->RecoveryCode(), "RC-1");
    EXPECT_GT(session.saves.size(), saves);
    // Exactly the sign-in and then the state request. The check has to stop the test, because the
    // second request is indexed right after it.
    ASSERT_EQ(sent, 2u);
    EXPECT_EQ(received[before + 1].Path, Path("/arena/state"));
    // The state is read with the token just received, so the new bearer must be in the connection
    // before this request is built.
    EXPECT_EQ(*received[before + 1].Header("Authorization"), std::string("Bearer ") + NewToken);
  }
  ExpectNoSecretLogged();
}

// The save itself has no player or token here, so its own binding would accept p1. The refusal
// comes only from the account the session reports for the colony, and it leaves the save unbound.
TEST_F(AccountClientTest, SignInRefusesAnAccountOtherThanTheColonysSharedWorldLink) {
  Make("", "", "");
  session.account = "p9";
  server.Answer(Path("/account/login"), Reply(LoginBody("p1", NewToken)));
  Run(client->Login(server.Origin(), "ada", Password, false, Count(), std::nullopt));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(client->Error(), std::string(ArenaServerClient::OtherAccountText));
  EXPECT_EQ(client->Connection().PlayerId, "");
  EXPECT_FALSE(client->Configured());
}

// Being busy differs from being refused: a refused address sets an error and calls back, while
// these operations end with no callback at all. A caller cannot rely on its callback to learn that
// the client was busy.
TEST_F(AccountClientTest, ABusyClientEndsSignInManagementAndTheSwitchWithoutACallback) {
  Make(server.Origin(), "p1");
  client->SetWorldUploadBusy(true);
  Run(client->Login(server.Origin(), "ada", Password, false, Count(), std::nullopt));
  Run(client->ManageAccount("sessions", Json::Value(), Count()));
  Run(client->SwitchAccount(server.Origin(), "bea", Password, Count(), {}));
  // A few frames give a routine that had wrongly started the chance to send or call back before
  // the counts are checked.
  frames.StepFrames(3);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(server.Requests().empty());
  client->SetWorldUploadBusy(false);

  // Signed out, management ends silently as well.
  client->ClearAuthenticatedSession();
  Run(client->ManageAccount("renew", Json::Value(), Count()));
  frames.StepFrames(3);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AccountClientTest, ManagementRenewsListsAndRefusesRepliesOfAnotherAccount) {
  // The sessions column is the list expected afterwards, where no value means the list is not
  // compared. Every case first loads a list holding s1, so a refused reply must leave s1 in place,
  // while a good listing replaces it.
  struct Case {
    const char* label;
    std::string operation;
    std::string reply;
    std::optional<std::string> error;
    std::string bearer;  // afterwards
    std::optional<std::vector<std::string>> sessions;
    std::optional<std::string> recovery;
  };
  const Case cases[] = {
      {"renewal with a token", "renew", LoginBody("p1", NewToken), std::nullopt, NewToken, std::nullopt, std::nullopt},
      {"renewal without a token keeps it", "renew", LoginBody("p1", std::nullopt), std::nullopt, "tok", std::nullopt,
       std::nullopt},
      {"sessions replace the list whole", "sessions",
       R"({"PlayerId":"p1","SessionId":"s2","Sessions":{"s2":1800000000,"s3":"soon","s4":1900000000}})", std::nullopt,
       "tok", std::vector<std::string>{"s2", "s4"}, std::nullopt},
      {"a new recovery code", "recovery-code", LoginBody("p1", std::nullopt, "RC-9"), std::nullopt, "tok",
       std::vector<std::string>{"s1"}, "RC-9"},
      {"another account", "renew", LoginBody("p2", NewToken), std::string(ArenaServerClient::AccountMismatchText),
       "tok", std::vector<std::string>{"s1"}, std::nullopt},
      {"no account named", "renew", LoginBody(std::nullopt, NewToken),
       std::string(ArenaServerClient::AccountMismatchText), "tok", std::vector<std::string>{"s1"}, std::nullopt},
      {"unreadable reply", "sessions", "[1]", std::string(ArenaServerClient::UnreadableLoginText), "tok",
       std::vector<std::string>{"s1"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts each case again from "tok", so the token renewed in the first row does not carry over
    // to the next one.
    Make(server.Origin() + "/", "p1");
    // What an earlier listing left.
    server.Answer(Path("/account/sessions"), Reply(R"({"PlayerId":"p1","Sessions":{"s1":5}})"));
    finished = 0;
    Run(client->ManageAccount("sessions", Json::Value(), Count()));
    ASSERT_TRUE(Finished());
    // In the rows for sessions this is the same route as the listing above, so the answer under
    // test takes the place of the first one. It may be set only after that listing has finished.
    server.Answer(Path("/account/" + c.operation), Reply(c.reply));
    finished = 0;
    Run(client->ManageAccount(c.operation, Json::Value(), Count()));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(client->Error(), c.error);
    EXPECT_EQ(client->Connection().Bearer(), c.bearer);
    EXPECT_EQ(client->RecoveryCode(), c.recovery);
    // The screens reach the code through the client's interface.
    const ArenaRemoteClient& screens = *client;
    EXPECT_EQ(screens.RecoveryCode(), c.recovery);
    // Collects the ids only. In the listing row s3 has the text "soon" as its expiry and is
    // dropped, while s2 and s4 have numbers and stay; s1 from the earlier listing is gone.
    std::vector<std::string> listed;
    if (client->Sessions())
      for (const auto& [id, expiry] : client->Sessions()->Sessions) listed.push_back(id);
    // A row without an expected list compares listed with itself, which switches the check off for
    // the two successful renewals.
    EXPECT_EQ(std::optional<std::vector<std::string>>(listed), c.sessions.value_or(listed));
    const LoopbackHttpsServer::Received* sent = Received("/account/" + c.operation);
    ASSERT_NE(sent, nullptr);
    // A renewal is authorised with the token being replaced; the new one counts only after its
    // reply is accepted.
    EXPECT_EQ(*sent->Header("Authorization"), "Bearer tok");
    // The null argument passed to ManageAccount is sent as an empty object.
    EXPECT_EQ(sent->Body, "{}");
  }
  static_cast<ArenaRemoteClient&>(*client).HideRecoveryCode();
  EXPECT_EQ(client->RecoveryCode(), std::nullopt);
  ExpectNoSecretLogged();
}

TEST_F(AccountClientTest, SigningOutKeepsTheBindingDropsTheTokenAndMakesRepliesInFlightStale) {
  Make(server.Origin(), "p1");
  int googleCleared = 0;
  client->Hooks().ClearGoogleSignIn146 = [&] { ++googleCleared; };
  // A logout the server fails must not sign the player out locally: the token stays, and the hook
  // that clears the Google sign-in is not called.
  server.Answer(Path("/arena/logout"), Reply("", 500));
  Run(client->Logout(Count()));
  ASSERT_TRUE(Finished());
  EXPECT_TRUE(client->Error().has_value());
  EXPECT_TRUE(client->Configured());
  EXPECT_EQ(googleCleared, 0);

  // A listing in flight when the player signs out is not taken.
  server.Answer(Path("/account/sessions"), Reply(R"({"PlayerId":"p1","Sessions":{"s1":5}})"));
  // The held route lets the request arrive but keeps back its answer, so the sign-out can be
  // placed between the two.
  server.Hold(Path("/account/sessions"));
  finished = 0;
  Run(client->ManageAccount("sessions", Json::Value(), Count()));
  // Without this wait the session could be cleared before the listing was sent, and no reply would
  // be in flight to go stale.
  ASSERT_TRUE(FramesUntil([&] { return Received("/account/sessions") != nullptr; }));
  client->ClearAuthenticatedSession();
  server.Release(Path("/account/sessions"));
  ASSERT_TRUE(Finished());
  // The late reply is valid and names p1, yet it is dropped because the session it was asked under
  // has ended. The callback still comes, with this error.
  EXPECT_EQ(client->Error(), std::string(ArenaServerClient::RequestScopeError207));
  EXPECT_EQ(client->Sessions(), std::nullopt);
  EXPECT_FALSE(client->Configured());
  // Only the token goes. The address and player id stay, and they are what makes the sign-in to
  // another server below fail.
  EXPECT_EQ(client->Connection().ProtectedBearer, "");
  EXPECT_EQ(client->Connection().Url, server.Origin());
  EXPECT_EQ(client->Connection().PlayerId, "p1");
  EXPECT_EQ(client->View(), nullptr);

  // Still bound: another server is refused.
  finished = 0;
  Run(client->Login("https://other.example", "ada", Password, false, Count(), std::nullopt));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(client->Error(), std::string(ArenaServerClient::OtherServerText));
}

// The counterpart of the failed logout: here the token is dropped and the hook runs exactly once,
// while the save stays bound to p1.
TEST_F(AccountClientTest, ASuccessfulLogoutSignsOutLocallyAndForgetsTheGoogleAccount) {
  Make(server.Origin(), "p1");
  int googleCleared = 0;
  client->Hooks().ClearGoogleSignIn146 = [&] { ++googleCleared; };
  server.Answer(Path("/arena/logout"), Reply(ViewBody("p1")));
  Run(client->Logout(Count()));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_FALSE(client->Configured());
  EXPECT_EQ(client->Connection().PlayerId, "p1");
  EXPECT_EQ(googleCleared, 1);
  ASSERT_NE(Received("/arena/logout"), nullptr);
  EXPECT_EQ(*Received("/arena/logout")->Header("Authorization"), "Bearer tok");
}

// Adoption takes an address, player and token obtained elsewhere and answers at once through its
// return value, without a routine or a request. It checks the same bindings as a sign-in: the
// save's server, the save's account and the colony's linked account.
TEST_F(AccountClientTest, AdoptionTakesASessionOnlyForThisSaveAndServer) {
  struct Case {
    const char* label;
    std::string savedUrl, savedPlayer;
    std::optional<std::string> linked;
    bool busy;
    std::string url, player, bearer;
    std::optional<std::string> error;
  };
  const std::string origin = server.Origin();
  const std::string refused(ArenaServerClient::AdoptRefusedText);
  const Case cases[] = {
      {"fresh save", "", "", std::nullopt, false, origin + "/", "p1", NewToken, std::nullopt},
      {"same account, address in other case", origin, "p1", std::nullopt, false,
       "HTTPS://127.0.0.1:" + std::to_string(server.Port()), "p1", NewToken, std::nullopt},
      {"busy", "", "", std::nullopt, true, origin, "p1", NewToken, refused},
      {"no player id", "", "", std::nullopt, false, origin, "", NewToken, refused},
      {"no token", "", "", std::nullopt, false, origin, "p1", "", refused},
      {"refused address", "", "", std::nullopt, false, "http://example.com", "p1", NewToken, refused},
      {"another account", origin, "p0", std::nullopt, false, origin, "p1", NewToken,
       std::string(ArenaServerClient::AdoptOtherAccountText)},
      {"colony linked to another account", "", "", "p0", false, origin, "p1", NewToken,
       std::string(ArenaServerClient::AdoptOtherAccountText)},
      {"another server", "https://game.example", "p1", std::nullopt, false, origin, "p1", NewToken,
       std::string(ArenaServerClient::OtherServerText)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Assigned in every case, so the link to p0 in one row is removed again for the next.
    session.account = c.linked;
    // Uses the default token even for an unbound save, so each refusal has a stored bearer that
    // must survive.
    Make(c.savedUrl, c.savedPlayer);
    client->SetWorldUploadBusy(c.busy);
    const ArenaConnection before = client->Connection();
    EXPECT_EQ(client->AdoptAuthenticatedSession(c.url, c.player, c.bearer), !c.error.has_value());
    EXPECT_EQ(client->Error(), c.error);
    if (c.error) {
      EXPECT_EQ(client->Connection().Url, before.Url);
      EXPECT_EQ(client->Connection().PlayerId, before.PlayerId);
      EXPECT_EQ(client->Connection().ProtectedBearer, before.ProtectedBearer);
    } else {
      // Cutting to the length of origin removes the trailing slash of the first row. In the row
      // with "HTTPS" the length is the same and nothing is cut, so adoption is expected to keep
      // the letter case it was given.
      EXPECT_EQ(client->Connection().Url, std::string(c.url).substr(0, origin.size()));
      EXPECT_EQ(client->Connection().PlayerId, "p1");
      EXPECT_EQ(client->Connection().Bearer(), NewToken);
    }
    client->SetWorldUploadBusy(false);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AccountClientTest, TheLocalProgressGoesWithoutItsArenaAndQuestSections) {
  Make(server.Origin(), "p1");
  // Stands in for the colony's save. Arena holds the connection and must not be sent, nor must
  // Quests; Buildings and Mail have to arrive unchanged and in the same order.
  client->Hooks().CaptureLocalProgress = [] {
    return Json::Parse(R"({"Buildings":[1],"Arena":{"Connection":{}},"Quests":{"Journal":{}},"Mail":{}})").Value;
  };
  server.Answer(Path("/arena/progress-import"), Reply(ViewBody("p1")));
  Run(client->ImportLocal(Count()));
  ASSERT_TRUE(Finished());
  const LoopbackHttpsServer::Received* sent = Received("/arena/progress-import");
  ASSERT_NE(sent, nullptr);
  const Json::Value body = Json::Parse(sent->Body).Value;
  EXPECT_EQ(body.Find("source")->AsString(), client->Connection().DeviceId);
  EXPECT_EQ(Json::WriteCompact(*body.Find("save")), R"({"Buildings":[1],"Mail":{}})");

  // A capture that could not save sends nothing and says so.
  client->Hooks().CaptureLocalProgress = []() -> Json::Value { throw std::runtime_error("conflict"); };
  finished = 0;
  const std::size_t sentBefore = server.Requests().size();
  Run(client->ImportLocal(Count()));
  // Checked without stepping a frame: the exception from the capture is caught inside the routine,
  // which calls back as it starts.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(client->Error(), std::string(ArenaServerClient::ImportUnavailableText));
  EXPECT_EQ(server.Requests().size(), sentBefore);
}

// The switch, with the session's staging recorded.
class AccountSwitchClientTest : public AccountClientTest {
 protected:
  // The hook belongs to the client made here, so the tests of this class work with that client and
  // do not call Make again.
  AccountSwitchClientTest() {
    Make(server.Origin(), "p1");
    client->Hooks().StageAccountSwitch = [this](std::string_view url, const AccountLoginReply& login,
                                                const ArenaRemoteView& view) {
      // Runs before the record is added, so a staging that throws leaves the list empty. An empty
      // function means staging succeeds.
      if (stageThrows) stageThrows();
      staged.push_back({std::string(url), login.PlayerId.value_or(""), view.PlayerId.value_or("")});
    };
  }
  // Keeps the player from the sign-in reply and the one from the world reply apart, so a test can
  // see that both name the new account.
  struct Staged {
    std::string url, player, viewPlayer;
  };
  std::vector<Staged> staged;
  std::function<void()> stageThrows;
};

TEST_F(AccountSwitchClientTest, TheSwitchFetchesTheOtherAccountsWorldWithItsOwnTokenAndStagesIt) {
  server.Answer(Path("/account/login"), Reply(LoginBody("p2", NewToken)));
  server.Answer(Path("/arena/world"), Reply(ViewBody("p2")));
  Run(client->SwitchAccount(server.Origin() + "/", "bea", Password, Count(), [] { return true; }));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_TRUE(client->AccountSwitchStaged());
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(staged[0].player, "p2");
  EXPECT_EQ(staged[0].viewPlayer, "p2");
  // The order matters, since the world request needs the token from the sign-in reply. A switch
  // asks for the world, where an ordinary sign-in asks for the state.
  EXPECT_EQ(Paths(), (std::vector<std::string>{Path("/account/login"), Path("/arena/world")}));
  EXPECT_EQ(Received("/account/login")->Header("Authorization"), nullptr);
  // The whole body is compared, so member order counts, and the recovery member of an ordinary
  // sign-in must not appear.
  EXPECT_EQ(Received("/account/login")->Body, std::string(R"({"name":"bea","password":")") + Password + "\"}");
  EXPECT_EQ(*Received("/arena/world")->Header("Authorization"), std::string("Bearer ") + NewToken);
  EXPECT_EQ(Received("/arena/world")->Body, "{}");
  // The client's own connection is the open colony's, untouched.
  EXPECT_EQ(client->Connection().PlayerId, "p1");
  EXPECT_EQ(client->Connection().Bearer(), "tok");
  ExpectNoSecretLogged();
}

// The text of an InvalidOperationError reaches the player as it is, while another exception such
// as "disk full" is replaced by the general message.
TEST_F(AccountSwitchClientTest, ASwitchThatCannotStageSaysWhyAndLeavesTheColonyAlone) {
  struct Case {
    const char* label;
    std::string loginReply, worldReply;
    std::function<void()> throws;
    std::optional<std::string> error;
    // False where the sign-in reply already fails, which gives one request; true where the failure
    // comes with the world or the staging, which gives two.
    bool worldAsked;
  };
  const Case cases[] = {
      {"no token",
       LoginBody("p2", std::nullopt),
       ViewBody("p2"),
       {},
       std::string(ArenaServerClient::UnverifiedText),
       false},
      {"no player id",
       LoginBody(std::nullopt, NewToken),
       ViewBody("p2"),
       {},
       std::string(ArenaServerClient::UnverifiedText),
       false},
      {"unreadable login", "{", ViewBody("p2"), {}, std::string(ArenaServerClient::UnreadableLoginText), false},
      {"unreadable world",
       LoginBody("p2", NewToken),
       "nope",
       {},
       std::string(ArenaServerClient::UnreadableColonyText),
       true},
      {"staging refused", LoginBody("p2", NewToken), ViewBody("p2"),
       [] { throw Engine::InvalidOperationError("Koloni sahibi doğrulanamadı."); }, "Koloni sahibi doğrulanamadı.",
       true},
      {"target save unwritable", LoginBody("p2", NewToken), ViewBody("p2"),
       [] { throw std::runtime_error("disk full"); }, std::string(ArenaServerClient::SwitchNotPreparedText), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::size_t before = server.Requests().size();
    server.Answer(Path("/account/login"), Reply(c.loginReply));
    server.Answer(Path("/arena/world"), Reply(c.worldReply));
    // An empty function in the row also clears the one a previous row set.
    stageThrows = c.throws;
    staged.clear();
    finished = 0;
    // The empty page check counts as a page that is still open, or the later rows would not get as
    // far as the world request.
    Run(client->SwitchAccount(server.Origin(), "bea", Password, Count(), {}));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(client->Error(), c.error);
    EXPECT_FALSE(client->AccountSwitchStaged());
    EXPECT_TRUE(staged.empty());
    EXPECT_EQ(server.Requests().size() - before, c.worldAsked ? 2u : 1u);
    EXPECT_EQ(client->Connection().PlayerId, "p1");
    EXPECT_EQ(client->Connection().Bearer(), "tok");
  }
}

TEST_F(AccountSwitchClientTest, LeavingThePageOrAWaitingColonyEndsTheSwitchBeforeTheWorld) {
  // The page closes while the sign-in is on its way: no world, no staging, no message.
  bool open = true;
  server.Answer(Path("/account/login"), Reply(LoginBody("p2", NewToken)));
  Run(client->SwitchAccount(server.Origin(), "bea", Password, Count(), [&] { return open; }));
  // Set before any frame is stepped, so the page is already closed when the client handles the
  // sign-in reply. The callback still comes, but without an error.
  open = false;
  ASSERT_TRUE(Finished());
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(Paths(), std::vector<std::string>{Path("/account/login")});
  EXPECT_TRUE(staged.empty());

  // A refused address and a colony that cannot save are refused before anything is sent.
  finished = 0;
  Run(client->SwitchAccount("http://example.com", "bea", Password, Count(), {}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(client->Busy());
  EXPECT_EQ(client->Error(), std::string(AccountEndpointPolicy::Error()));
  session.saveBlocked = true;
  Run(client->SwitchAccount(server.Origin(), "bea", Password, Count(), {}));
  // The counter was not reset after the refused address, so 2 means one callback from each
  // refusal.
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(client->Error(), std::string(ArenaServerClient::SwitchWaitText));
  // The one request is the sign-in from the first part of the test; neither refusal added another.
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Server
