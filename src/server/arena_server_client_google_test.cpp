// Google sign-in, linking and the deletion proof over a real HTTPS exchange with a loopback
// server and a stand-in for the phone's chooser; without the stand-in every flow is unavailable.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_loopback_test_support.h"
#include "server/arena_server_client_test_support.h"
#include "server/curl_web_transport.h"
#include "server/google_sign_in_146.h"
#include "testing/google_sign_in_seam.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::LoopbackHttpsServer;

// Path() puts this prefix before a route, so that answers and counts match the full path the
// server receives.
constexpr const char* Root = "/resource-encounter208/v1/resource-rewards208/v1";
constexpr const char* ClientId = "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com";
constexpr const char* IdToken = "google-id-token-5";
constexpr const char* Bearer = "tok-google-1";
// The expected texts are Turkish because the tests run with the language setting at 0; only the
// first test switches to English.
constexpr const char* Unavailable = "Google bağlantısı bu cihazda hazır değil.";
constexpr const char* Generic = "Google bağlantısı şu anda tamamlanamadı. Tekrar dene.";

std::string Path(std::string_view route) { return Root + std::string(route); }
// The id "ch-1" and nonce "n-1" come back in later expectations: the id in the completion body,
// the nonce in what the chooser was given.
std::string Challenge(std::string clientId = ClientId) {
  return R"({"clientId":")" + clientId + R"(","id":"ch-1","nonce":"n-1"})";
}

class GoogleTest : public Testing::LoopbackClientTest {
 protected:
  GoogleTest() {
    Testing::GoogleSignInSeam::Install(&bridge, ClientId);
    ArenaConnection record;
    record.Url = server.Origin();
    record.PlayerId = "p1";
    record.SetBearer(Bearer);
    // The link test reads GoogleLinked from this view, and the client only updates a view that
    // exists.
    record.CachedView.emplace();
    Make(std::move(record));
    client->Hooks().StageAccountSwitch = [this](std::string_view, const AccountLoginReply& login,
                                                const Core::ArenaRemoteView& view) {
      // Records the player of the login beside the player of the downloaded world, so that a
      // mix-up of the two would show in the text.
      switched.push_back(login.PlayerId.value_or("") + "/" + view.PlayerId.value_or(""));
    };
    server.Answer(Path("/account/google/challenge"), Reply(Challenge()));
  }
  ~GoogleTest() override {
    // The bridge's thread ends before the client that waits on it goes.
    EndRoutines();
    bridge.Join();
    client.reset();
  }

  // Resets the counter first, so that Finish judges this run alone and not an earlier one in the
  // same test.
  void Start(std::string mode, bool confirmed = true, std::function<bool()> requested = {}) {
    finished = 0;
    owner->StartRoutine(client->GoogleAccount146(
        server.Origin(), std::move(mode), confirmed, [this] { ++finished; }, std::move(requested)));
  }
  // Passes only when the callback ran exactly once and the client has let go of its transport; a
  // second call of finished would make the count 2 and fail.
  bool Finish() {
    FramesUntil([this] { return finished != 0; });
    return finished == 1 && !client->Busy();
  }
  int Sent(std::string_view route) const {
    int count = 0;
    for (const auto& received : server.Requests()) count += received.Path == Path(route);
    return count;
  }

  Testing::StandInGoogleBridge bridge;
  std::vector<std::string> switched;
  int finished = 0;
};

// Support is tested before the deletion receipt is made, so even "delete" must leave neither a
// request nor a receipt behind.
TEST_F(GoogleTest, WithoutTheBridgeEveryModeIsUnavailableInBothLanguages) {
  Testing::GoogleSignInSeam::Clear();
  EXPECT_FALSE(GoogleSignIn146::Supported());
  for (const int english : {0, 1}) {
    Engine::Settings::Shared().SetInt("quarn.ui.english", english);
    for (const char* mode : {"login", "link", "delete"}) {
      Start(mode);
      ASSERT_TRUE(Finish()) << mode;
      EXPECT_EQ(client->Error(), english ? "Google sign-in is unavailable on this device." : Unavailable) << mode;
    }
  }
  // The settings object is shared by the whole process, so the language is put back for the tests
  // that follow.
  Engine::Settings::Shared().SetInt("quarn.ui.english", 0);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(client->DeletionReceipt().has_value());
}

// These refusals come before the transport is taken, so neither the server nor the chooser may see
// anything.
TEST_F(GoogleTest, FlowsThatCannotStartSendNothing) {
  struct Case {
    const char* label;
    std::string mode;
    bool confirmed;
    bool signedIn;
  };
  const std::vector<Case> cases = {
      {"delete unconfirmed", "delete", false, true},
      {"link signed out", "link", true, false},
      {"an unknown mode", "merge", true, true},
  };
  for (const Case& c : cases) {
    if (!c.signedIn) client->Connection().SetBearer("");
    Start(c.mode, c.confirmed);
    ASSERT_TRUE(Finish()) << c.label;
    EXPECT_EQ(client->Error(), Unavailable) << c.label;
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(bridge.begins, 0);
}

// The first run fails with status 500 only to leave an error behind. The second run, started while
// an upload is marked busy, must call back without touching that error.
TEST_F(GoogleTest, ABusyClientFinishesAtOnceAndKeepsItsError) {
  server.Answer(Path("/account/google/challenge"), Reply("{}", 500));
  Start("link");
  ASSERT_TRUE(Finish());
  const std::optional<std::string> before = client->Error();
  ASSERT_TRUE(before.has_value());
  client->SetWorldUploadBusy(true);
  Start("link");
  // Checked without stepping a frame: the busy path has no wait in it, so the callback has already
  // run when StartRoutine returns.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(client->Error(), before);
  client->SetWorldUploadBusy(false);
  EXPECT_EQ(Sent("/account/google/challenge"), 1);
}

// Each row breaks the flow at one point before the completion. The begins column tells how far it
// got: 0 means the challenge was refused and the chooser stayed shut, 1 means it opened and gave
// no usable token.
TEST_F(GoogleTest, AChallengeOrChoiceThatCannotBeUsedNeverCompletes) {
  struct Case {
    const char* label;
    std::string challenge;
    std::optional<std::string> answer;  // the chooser's text
    std::string expected;               // Error; empty for none
    bool cancelled;
    int begins;
  };
  const std::vector<Case> cases = {
      {"no nonce", R"({"clientId":")" + std::string(ClientId) + R"(","id":"ch-1"})", std::nullopt, Generic, false, 0},
      {"a nonce named otherwise", R"({"clientId":")" + std::string(ClientId) + R"(","id":"ch-1","Nonce":"n"})",
       std::nullopt, Generic, false, 0},
      {"another client id", Challenge("999999999999-x.apps.googleusercontent.com"), std::nullopt, Generic, false, 0},
      {"no JSON", "nonsense", std::nullopt, Generic, false, 0},
      {"cancelled", Challenge(), R"({"error":"cancelled"})", "", true, 1},
      {"no token", Challenge(), R"({"error":"network"})", "Google hesabı seçilemedi. Tekrar dene.", false, 1},
      {"a bridge text that is no JSON", Challenge(), "<oops>", "Google hesabı seçilemedi. Tekrar dene.", false, 1},
  };
  for (const Case& c : cases) {
    server.Answer(Path("/account/google/challenge"), Reply(c.challenge));
    bridge.answer = c.answer;
    // Only begins is reset for each row; cancels adds up over the whole table.
    bridge.begins = 0;
    Start("link");
    ASSERT_TRUE(Finish()) << c.label;
    EXPECT_EQ(client->Error().value_or(""), c.expected) << c.label;
    EXPECT_EQ(client->GoogleCancelled146(), c.cancelled) << c.label;
    EXPECT_EQ(bridge.begins, c.begins) << c.label;
  }
  EXPECT_EQ(Sent("/account/google/complete"), 0);
  // Three rows open the chooser: the cancelled one, the one with a network error and the one whose
  // text is not JSON. The four refused challenges add nothing.
  EXPECT_EQ(bridge.cancels, 3) << "the chooser is closed after every choice";
  EXPECT_EQ(bridge.lastNonce, "n-1");
}

TEST_F(GoogleTest, AChooserThatNeverAnswersIsGivenUpAfter180Seconds) {
  bridge.answer.reset();
  Start("link");
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The challenge crosses a real connection and needs real time, so the loop yields and moves the
  // frame clock by only a millisecond a pass. The limit of 20 real seconds stops it if the chooser
  // never opens.
  while (bridge.begins == 0 && std::chrono::steady_clock::now() < limit) {
    std::this_thread::yield();
    frames.Step(0.001);
  }
  ASSERT_EQ(bridge.begins, 1);
  // 179 and 0.5 make 179.5 seconds, just short of the limit; the next full second takes it to
  // 180.5 and past it.
  frames.Step(179);
  frames.Step(0.5);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(client->Busy()) << "the transport stays held while the chooser is open";
  frames.Step(1);
  frames.Step(0.01);
  EXPECT_EQ(finished, 1);
  // Giving up is reported like a cancelled choice, with the flag set and no error text.
  EXPECT_TRUE(client->GoogleCancelled146());
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_FALSE(client->Busy());
  EXPECT_EQ(bridge.cancels, 1);
}

// The accepted row has to stay last. It sets GoogleLinked on the client's view, which the refused
// rows expect to be false, and its completion is the request examined after the loop.
TEST_F(GoogleTest, ALinkCompletesOnlyForThisAccount) {
  bridge.answer = R"({"token":")" + std::string(IdToken) + R"("})";
  struct Case {
    const char* label;
    LoopbackHttpsServer::Route reply;
    std::string expected;
    bool linked;
  };
  const std::vector<Case> cases = {
      {"another player", Reply(R"({"PlayerId":"p2","GoogleLinked":true})"), Generic, false},
      {"not linked", Reply(R"({"PlayerId":"p1"})"), Generic, false},
      {"already linked to another", Reply(R"({"error":"google account already linked to another player"})", 400),
       "Bu Google hesabı başka bir Quarn hesabına bağlı. O hesaba giriş yapabilirsin.", false},
      {"verified", Reply(R"({"PlayerId":"p1","GoogleLinked":true})"), "", true},
  };
  for (const Case& c : cases) {
    server.Answer(Path("/account/google/complete"), c.reply);
    Start("link");
    ASSERT_TRUE(Finish()) << c.label;
    EXPECT_EQ(client->Error().value_or(""), c.expected) << c.label;
    EXPECT_EQ(client->View()->GoogleLinked, c.linked) << c.label;
  }
  const std::vector<LoopbackHttpsServer::Received> requests = server.Requests();
  const LoopbackHttpsServer::Received& complete = requests.back();
  EXPECT_EQ(complete.Path, Path("/account/google/complete"));
  // Compares the whole text, so the order of the members counts too. The receipt is present as
  // null because this is not a deletion.
  EXPECT_EQ(complete.Body,
            R"({"mode":"link","id":"ch-1","token":")" + std::string(IdToken) + R"(","receipt":null,"confirm":true})");
  ASSERT_NE(complete.Header("Authorization"), nullptr);
  // The refused rows are included in this log, among them the status 400 that writes a failure
  // warning.
  for (const Engine::LogEntry& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find(IdToken), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find(Bearer), std::string::npos) << entry.message;
  }
}

// The three requests are challenge, completion and world, in that order. The first must go out
// without a bearer and the last with the one the completion has just returned, not with one from
// the connection.
TEST_F(GoogleTest, ALoginFetchesTheAccountsWorldAndStagesTheSwitch) {
  bridge.answer = R"({"token":")" + std::string(IdToken) + R"("})";
  server.Answer(Path("/account/google/complete"),
                Reply(R"({"PlayerId":"p9","GoogleLinked":true,"Bearer":"tok-new-9"})"));
  server.Answer(Path("/arena/world"), Reply(R"({"PlayerId":"p9"})"));
  // Signs the client out, to show that a login needs no configured connection.
  client->Connection().SetBearer("");
  Start("login");
  ASSERT_TRUE(Finish());
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_TRUE(client->AccountSwitchStaged());
  EXPECT_EQ(switched, std::vector<std::string>{"p9/p9"});
  const std::vector<LoopbackHttpsServer::Received> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Header("Authorization"), nullptr) << "a sign-in has no token yet";
  ASSERT_NE(requests[2].Header("Authorization"), nullptr);
  EXPECT_EQ(*requests[2].Header("Authorization"), "Bearer tok-new-9");
  for (const Engine::LogEntry& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find(IdToken), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("tok-new-9"), std::string::npos) << entry.message;
  }
}

// No receipt is set up here: the client makes one itself before the challenge. The test compares
// the one it kept with the one it sent, then checks that the accepted deletion leaves the client
// unconfigured.
TEST_F(GoogleTest, ADeletionProofSendsTheReceiptAndAppliesTheDeletion) {
  bridge.answer = R"({"token":")" + std::string(IdToken) + R"("})";
  server.Answer(Path("/account/google/complete"), Reply(R"({"status":"accepted"})"));
  Start("delete");
  ASSERT_TRUE(Finish());
  EXPECT_EQ(client->Error(), std::nullopt);
  const std::optional<std::string> receipt = client->DeletionReceipt();
  ASSERT_TRUE(receipt.has_value());
  const Json::Value body = Json::Parse(server.Requests().back().Body).Value;
  EXPECT_EQ(body.Find("receipt")->AsString(), *receipt);
  EXPECT_EQ(client->Connection().DeletionState, "accepted");
  EXPECT_FALSE(client->Configured());
}

TEST_F(GoogleTest, SigningOutForgetsTheGoogleAccount) {
  client->Hooks().ClearGoogleSignIn146 = &GoogleSignIn146::Clear;
  server.Answer(Path("/arena/logout"), Reply(Json::WriteCompact(Json::Value(Testing::ClientFixture::ViewObject()))));
  // Logout is started directly and not through Start, so the counter has to be reset by hand
  // before Finish can be used.
  finished = 0;
  owner->StartRoutine(client->Logout([this] { ++finished; }));
  ASSERT_TRUE(Finish());
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(bridge.clears, 1);
}

}  // namespace
}  // namespace QuarnHalvane::Server
