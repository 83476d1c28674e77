// Account deletion over a real HTTPS exchange with a loopback server: the receipt made once and
// kept protected, what each call sends, and what an accepted deletion leaves on the device.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/log/log.h"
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

// Drives DeleteAccount and CheckDeletion against a loopback HTTPS server and compares both the
// requests it received and the connection record left behind. The fixture signs a client in with a
// record full of pending members. Run starts a routine and steps frames until the callback from
// Count has fired and the client is idle; Sent and Receipt then pick the requests apart. Each test
// sets the server's answer before it starts the call.
constexpr const char* RequestPath = "/account-deletion/request";
constexpr const char* StatusPath = "/account-deletion/status";
constexpr const char* Password = "pw-delete-7";
constexpr const char* Token = "tok-delete-3";

// Opens what MarkedSecrets sealed but keeps nothing new: a key store that fails.
class RefusingSecrets final : public Core::ArenaSecretsPort {
 public:
  std::optional<std::string> Protect(std::string_view) const override { return std::nullopt; }
  // The client's stored token must still open, so that a deletion fails at keeping the receipt and
  // not earlier at a missing sign-in.
  std::optional<std::string> Unprotect(std::string_view text) const override { return marked.Unprotect(text); }
  Testing::MarkedSecrets marked;
};

class DeletionTest : public Testing::LoopbackClientTest {
 protected:
  // Fills members that an accepted deletion clears as well as some it keeps. The checkpoint
  // revision starts at 9 so that a later 0 shows a real reset.
  DeletionTest() {
    ArenaConnection record;
    record.Url = server.Origin();
    record.PlayerId = "p1";
    record.SetBearer(Token);
    record.PendingProgress = Json::Parse(R"({"requestId":"r1"})").Value;
    record.PendingOffer = "offer-1";
    record.PendingColony = Json::Parse(R"({"requestId":"c1"})").Value;
    record.WorldCheckpointRevision = 9;
    record.CachedView.emplace();
    Make(std::move(record));
  }

  // True only if the callback fired exactly once and the client is idle. A timeout leaves the
  // count at 0 and a repeated callback makes it 2, and both fail the caller's assertion.
  bool Run(Engine::Routine routine) {
    finished = 0;
    owner->StartRoutine(std::move(routine));
    FramesUntil([this] { return finished > 0 && !client->Busy(); });
    return finished == 1 && !client->Busy();
  }
  std::function<void()> Count() {
    return [this] { ++finished; };
  }
  std::vector<LoopbackHttpsServer::Received> Sent(const std::string& path) const {
    std::vector<LoopbackHttpsServer::Received> found;
    for (const auto& received : server.Requests())
      if (received.Path == path) found.push_back(received);
    return found;
  }
  // Expects a JSON object with a string "receipt"; a body without one would make Find's result
  // unusable here.
  static std::string Receipt(const LoopbackHttpsServer::Received& sent) {
    return Json::Parse(sent.Body).Value.Find("receipt")->AsString();
  }

  int finished = 0;
};

TEST_F(DeletionTest, EveryAttemptSendsTheOneReceiptAndAnotherStatusIsOnlyRecorded) {
  server.Answer(RequestPath, Reply(R"({"status":"queued"})"));
  ASSERT_TRUE(Run(client->DeleteAccount(Password, true, Count())));
  // The second attempt is what shows that the receipt is reused and not made anew.
  ASSERT_TRUE(Run(client->DeleteAccount(Password, true, Count())));

  const auto sent = Sent(RequestPath);
  ASSERT_EQ(sent.size(), 2u);
  // 64 uppercase hexadecimal digits, which is 32 bytes.
  EXPECT_TRUE(std::regex_match(Receipt(sent[0]), std::regex("[0-9A-F]{64}"))) << Receipt(sent[0]);
  EXPECT_EQ(Receipt(sent[0]), Receipt(sent[1]));
  // Compared as text, so the order of the members is checked along with their values.
  EXPECT_EQ(sent[0].Body, R"({"password":")" + std::string(Password) + R"(","receipt":")" + Receipt(sent[0]) +
                              R"(","confirm":true})");
  ASSERT_NE(sent[0].Header("Authorization"), nullptr);
  EXPECT_EQ(*sent[0].Header("Authorization"), std::string("Bearer ") + Token);
  // The record must hold the sealed form, marked by the prefix that the test's secrets add, and
  // not the bare receipt.
  EXPECT_EQ(client->Connection().ProtectedDeletionReceipt, "sealed:" + Receipt(sent[0])) << "kept protected";
  EXPECT_EQ(client->Error(), std::nullopt);
  EXPECT_EQ(client->Connection().DeletionState, "queued");
  EXPECT_TRUE(client->Configured()) << "another status signs nothing out";
  EXPECT_TRUE(client->Connection().PendingProgress.has_value());
}

TEST_F(DeletionTest, AnAcceptedDeletionSignsOutAndTheStatusStillGoesWithTheReceiptAlone) {
  server.Answer(RequestPath, Reply(R"({"status":"accepted"})"));
  ASSERT_TRUE(Run(client->DeleteAccount(Password, true, Count())));
  const ArenaConnection& record = client->Connection();
  EXPECT_EQ(record.DeletionState, "accepted");
  EXPECT_FALSE(client->Configured());
  EXPECT_TRUE(record.ProtectedBearer.empty());
  EXPECT_FALSE(record.PendingProgress.has_value());
  EXPECT_TRUE(record.PendingOffer.empty());
  EXPECT_FALSE(record.CachedView.has_value());
  EXPECT_EQ(record.WorldCheckpointRevision, 0);
  // Sign-out is selective: progress, offer and cached view go, while this command stays in the
  // record.
  EXPECT_TRUE(record.PendingColony.has_value()) << "the other pending members stay";
  EXPECT_EQ(record.Url, server.Origin());
  EXPECT_EQ(record.PlayerId, "p1");
  // Still readable after the sign-out, which matters because the status request has nothing else
  // to identify itself with.
  const std::optional<std::string> receipt = client->DeletionReceipt();
  ASSERT_TRUE(receipt.has_value());

  server.Answer(StatusPath, Reply(R"({"status":"active_data_deleted"})"));
  ASSERT_TRUE(Run(client->CheckDeletion(Count())));
  const auto status = Sent(StatusPath);
  ASSERT_EQ(status.size(), 1u);
  // The token is gone by now, so the request must carry no such header instead of an empty one.
  EXPECT_EQ(status[0].Header("Authorization"), nullptr);
  EXPECT_EQ(status[0].Body, R"({"receipt":")" + *receipt + R"("})");
  EXPECT_EQ(client->Connection().DeletionState, "active_data_deleted");

  // The password, the token and the receipt all passed through the client in this test, and none
  // of them may turn up in a log message.
  for (const Engine::LogEntry& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find(Password), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find(Token), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find(*receipt), std::string::npos) << entry.message;
  }
}

TEST_F(DeletionTest, RefusalsBeforeTheRequestSendNothing) {
  struct Case {
    const char* label;
    std::function<void()> prepare;
    bool confirmed;
    std::optional<std::string> expected;  // Error afterwards
  };
  RefusingSecrets refusing;
  // The first two refusals are silent, with no error set; only the failing key store leaves a
  // text. Each `prepare` changes shared state that the end of the loop puts back.
  const std::vector<Case> cases = {
      {"busy", [&] { client->SetWorldUploadBusy(true); }, true, std::nullopt},
      {"unconfirmed", [] {}, false, std::nullopt},
      {"a key store that keeps nothing", [&] { Core::ArenaSecretsPort::Install(&refusing); }, true,
       std::string(ArenaServerClient::ReceiptNotKeptText)},
  };
  for (const Case& c : cases) {
    c.prepare();
    finished = 0;
    // Started without Run, which also demands an idle client and so could not succeed while the
    // "busy" case holds the upload flag.
    owner->StartRoutine(client->DeleteAccount(Password, c.confirmed, Count()));
    frames.StepFrames(3, 0.01);
    // The callback is owed even when the call is refused.
    EXPECT_EQ(finished, 1) << c.label;
    EXPECT_EQ(client->Error(), c.expected) << c.label;
    EXPECT_FALSE(client->DeletionReceipt().has_value()) << c.label;
    // Reinstalls the fixture's secrets before the next case, and before the local `refusing` goes
    // out of scope.
    Core::ArenaSecretsPort::Install(&secrets);
    client->SetWorldUploadBusy(false);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DeletionTest, AFailedOrSilentReplyLeavesTheStateAsItWas) {
  // Set beforehand so that a reply which wrongly cleared or replaced the state would show.
  client->Connection().DeletionState = "accepted";
  struct Case {
    const char* label;
    LoopbackHttpsServer::Route reply;
    std::string expected;
  };
  // The first case differs from a good reply only in the capital S, so member names must match by
  // case. The second is valid JSON but not an object. The third shows that a 401 here reports the
  // password without signing out.
  const std::vector<Case> cases = {
      {"a reply without status", Reply(R"({"Status":"gone"})"), std::string(ArenaServerClient::UnreadableDeletionText)},
      {"no JSON object", Reply("[]"), std::string(ArenaServerClient::UnreadableDeletionText)},
      {"a rejected password", Reply("{}", 401), "Oturum veya parola geçersiz. Yeniden giriş yapın."},
  };
  for (const Case& c : cases) {
    server.Answer(RequestPath, c.reply);
    ASSERT_TRUE(Run(client->DeleteAccount(Password, true, Count()))) << c.label;
    EXPECT_EQ(client->Error(), c.expected) << c.label;
    EXPECT_EQ(client->Connection().DeletionState, "accepted") << c.label;
    EXPECT_TRUE(client->Configured()) << c.label;
  }
  // Each case really reached the server, so the errors come from the replies and not from an early
  // refusal.
  EXPECT_EQ(Sent(RequestPath).size(), cases.size());
}

}  // namespace
}  // namespace QuarnHalvane::Server
