/*
 * Drives the shared-world client through real HTTPS transfers against a local server, and checks
 * certificate pinning on its own with fixed times. A transfer test builds a certificate and a
 * server, scripts its answers, installs the rewriting transport, supplies player or operator
 * credentials, starts a state request and steps frames until the HUD stops waiting. It then
 * compares two sides: what the server received, and the state, error text and failure kind the
 * client kept. Credentials and answers have to be in place before the request starts.
 */
#include <gtest/gtest.h>
#include <openssl/asn1.h>
#include <openssl/x509.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/curl_web_transport.h"
#include "testing/curl_web_transport_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/shared_world_client_seam.h"
#include "testing/test_certificate.h"
#include "ui/hud/shared_world/home_pin.h"
#include "ui/hud/shared_world/shared_world_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Testing::LoopbackHttpsServer;
using Testing::TestCertificate;
using namespace SharedWorldTest;

// What remains of the player's state address once its base is replaced, so the server has to be
// scripted under exactly this path. The operator's request arrives under a different one,
// /home-test/state.
const std::string PlayerState = "/resource-encounter208/v1/resource-rewards208/v1/shared-world/state";

// The real HTTPS transport, with the game's two server addresses sent to the loopback server
// instead; the player's address is verified against the test's certificate authority, an
// operator request by its pin alone.
class LoopbackTransport final : public Server::IWebTransport {
 public:
  LoopbackTransport(std::string origin, const TestCertificate& certificate) : origin(std::move(origin)) {
    // The authority is registered before the first Send, since a player request without it would
    // fail verification against the test certificate.
    Testing::CurlWebTransportSeam::Trust(curl, certificate.Pem());
  }
  std::unique_ptr<Server::WebOperation> Send(Server::WebRequest request) override {
    for (std::string_view from : {PlayerBase, OperatorBase})
      if (request.Url.starts_with(from)) request.Url = origin + request.Url.substr(from.size());
    return curl.Send(std::move(request));
  }

 private:
  std::string origin;
  Server::CurlWebTransport curl;
};

std::optional<int64_t> UnixSeconds(const ASN1_TIME* time) {
  std::tm parts{};
  // OpenSSL reads a null time as the current time, so null is turned away first instead of
  // yielding a plausible but wrong bound.
  if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return std::nullopt;
  // Certificate times are UTC; mktime would shift them by the machine's time zone.
  return static_cast<int64_t>(timegm(&parts));
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

class SharedWorldLoopbackTest : public SharedWorldClientTest {
 protected:
  // Runs frames until the HUD is no longer waiting on a home request; the transfer itself runs
  // on the transport's thread.
  bool AwaitHome() {
    // The limit is real time, not stepped time, because the transfer runs at its own pace while
    // frames advance 0.02 seconds per turn however fast the loop spins.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Context().Busy().homeBusy && std::chrono::steady_clock::now() < deadline) {
      frames.Step(0.02);
      std::this_thread::yield();
    }
    return !Context().Busy().homeBusy;
  }
  void Through(const LoopbackHttpsServer& server, const TestCertificate& certificate) {
    // The client gets a raw pointer and the fixture keeps ownership. Restart points the client
    // back at the scripted transport, so this call has to follow it; that order also means the
    // previous loopback transport is no longer in use when it is replaced here.
    loopback = std::make_unique<LoopbackTransport>(server.Origin(), certificate);
    Client().SetTransport(loopback.get());
  }
  std::unique_ptr<LoopbackTransport> loopback;
};

TEST(HomePinTest, AcceptsItsCertificateOnlyWithinItsValidityBothBoundsIncluded) {
  const TestCertificate certificate;
  const std::vector<unsigned char>& der = certificate.Der();
  const std::optional<int64_t> notBefore = UnixSeconds(X509_get0_notBefore(certificate.Certificate()));
  const std::optional<int64_t> notAfter = UnixSeconds(X509_get0_notAfter(certificate.Certificate()));
  ASSERT_TRUE(notBefore && notAfter);
  std::vector<unsigned char> trailing = der;
  trailing.push_back(0);
  const std::vector<unsigned char> garbage = {0x30, 0x82, 0x01, 0x00, 0xde, 0xad};
  struct Case {
    const char* what;
    std::string expected;
    std::vector<unsigned char> bytes;
    int64_t now;
    bool accepted;
  };
  // Cases unrelated to time use a moment 60 seconds into the validity, so a refusal there can't
  // come from the clock. The bounds are tested from both sides: notAfter itself passes, notAfter +
  // 1 fails.
  const std::vector<Case> cases = {
      {"its pin", certificate.Pin(), der, *notBefore + 60, true},
      {"its pin in lower case", Lower(certificate.Pin()), der, *notBefore + 60, true},
      {"the first valid second", certificate.Pin(), der, *notBefore, true},
      {"the last valid second", certificate.Pin(), der, *notAfter, true},
      {"a second early", certificate.Pin(), der, *notBefore - 1, false},
      {"a second late", certificate.Pin(), der, *notAfter + 1, false},
      {"another hash", std::string(64, 'A'), der, *notBefore + 60, false},
      {"a short pin", certificate.Pin().substr(1), der, *notBefore + 60, false},
      {"bytes after the certificate", certificate.Pin(), trailing, *notBefore + 60, false},
      {"garbage", certificate.Pin(), garbage, *notBefore + 60, false},
      {"nothing", certificate.Pin(), {}, *notBefore + 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HomePin(c.expected).ValidateCertificate(c.bytes, c.now), c.accepted);
  }
}

// The operator's pin decides in the handshake: a refused certificate gets no byte of the
// request, so the bearer never left.
TEST_F(SharedWorldLoopbackTest, TheOperatorPinAcceptsItsCertificateAndRefusesOthersBeforeAnythingIsSent) {
  // The skip returns from the test, so nothing below runs in a build without operator files.
  if constexpr (!SharedWorldClient::OperatorFileBuilt) GTEST_SKIP() << "release builds have no operator connection";
  struct Case {
    const char* what;
    TestCertificate::Options options;
    bool rightPin;
    bool accepted;
  };
  // The two numbers are the validity bounds as offsets in seconds from now: -7200 and -3600 give a
  // certificate that ran out an hour ago. Both mistimed cases keep the right pin, so the dates
  // alone must cause the refusal.
  const std::vector<Case> cases = {
      {"its certificate", {}, true, true},
      {"a wrong hash", {}, false, false},
      {"an expired certificate", {"IP:127.0.0.1", -7200, -3600}, true, false},
      {"a certificate not yet valid", {"IP:127.0.0.1", 3600, 7200}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the recorded failures, the connection files and the HUD's state, so the count of one
    // failure below belongs to this case alone.
    Restart();
    const TestCertificate certificate(c.options);
    LoopbackHttpsServer server(certificate);
    server.Answer("/home-test/state", {200, {}, R"({"SettledAt":5})"});
    Through(server, certificate);
    // The accepted pin is written in lower case, which also covers case-insensitive matching
    // through the operator file and the handshake.
    WriteOperatorFile(OperatorToken40, c.rightPin ? Lower(certificate.Pin()) : std::string(64, '0'));
    ASSERT_TRUE(Client().HomeAdminEnabled());
    Start(Client().HomeRequest("state", std::nullopt, nullptr));
    ASSERT_TRUE(AwaitHome());
    const std::vector<LoopbackHttpsServer::Received> received = server.Requests();
    if (c.accepted) {
      ASSERT_EQ(received.size(), 1u);
      const std::string* authorization = received[0].Header("Authorization");
      ASSERT_TRUE(authorization);
      EXPECT_EQ(*authorization, "Bearer " + std::string(OperatorToken40));
      ASSERT_TRUE(Client().HomeState());
      EXPECT_EQ(Client().HomeState()->SettledAt, 5);
      EXPECT_EQ(Client().HomeError(), std::nullopt);
    } else {
      EXPECT_TRUE(received.empty());
      EXPECT_FALSE(Client().HomeState());
      ASSERT_EQ(recorded.size(), 1u);
      EXPECT_EQ(recorded[0].second, FrontierFailure208::Connection);
    }
  }
}

TEST_F(SharedWorldLoopbackTest, ARedirectIsNotFollowed) {
  const TestCertificate certificate;
  LoopbackHttpsServer server(certificate);
  server.Answer(PlayerState, {302, {{"Location", "/elsewhere"}}, ""});
  // A followed redirect would deliver a complete, usable state, so it would show up twice: as a
  // second request and as a home state.
  server.Answer("/elsewhere", {200, {}, R"({"State":{"SettledAt":9},"ColonyId":"c"})"});
  Through(server, certificate);
  SignInPlayer();
  Start(Client().HomeRequest("state", std::nullopt, nullptr));
  ASSERT_TRUE(AwaitHome());
  const std::vector<LoopbackHttpsServer::Received> received = server.Requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Path, PlayerState);
  EXPECT_FALSE(Client().HomeState());
  // The fixture starts the HUD with English off, hence the Turkish text. A redirect gets the
  // unreachable-server message, yet is recorded as a Notice rather than a Connection failure.
  EXPECT_EQ(Client().HomeError(),
            "Ev sunucusuna ulaşılamadı. İnternet bağlantını kontrol et; ev bilgisayarı ve sunucu açık olmalı.");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].second, FrontierFailure208::Notice);
}

TEST_F(SharedWorldLoopbackTest, AStalledReplyEndsAtTheTimeOutAsAConnectionFailure) {
  const TestCertificate certificate;
  LoopbackHttpsServer server(certificate);
  server.Answer(PlayerState, {200, {}, "", true});
  Through(server, certificate);
  // Well below the 20 seconds AwaitHome allows, so the client's own time-out ends the wait.
  Testing::SharedWorldClientSeam::SetTimeout(Client(), 0.3);
  SignInPlayer();
  Start(Client().HomeRequest("state", std::nullopt, nullptr));
  ASSERT_TRUE(AwaitHome());
  // The request did reach the server, and was not repeated. That is why the message expected next
  // calls the outcome uncertain, unlike the one for a redirect.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(Client().HomeError(), "Sunucuya ulaşılamadı. İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].second, FrontierFailure208::Connection);
}

}  // namespace
}  // namespace QuarnHalvane::UI
