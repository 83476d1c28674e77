/*
 * Runs the transport against real servers on the loopback address and checks the outcome, what the
 * server received and what the log says. Prepared builds the requests and WaitDone polls them to
 * their end. Trust comes either from a pin aimed at the server's address, which gives the request
 * its own certificate check, or from an authority handed to the transport, which leaves the check
 * to libcurl.
 */
#include "server/curl_web_transport.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "server/client_build_transport_207.h"
#include "server/internal_test_tls.h"
#include "testing/client_build_seam.h"
#include "testing/curl_web_transport_seam.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/loopback_https_server.h"
#include "testing/test_certificate.h"

namespace QuarnHalvane::Server {
namespace {

using Testing::LoopbackHttpsServer;
using Testing::TestCertificate;

// These two go out with the prepared requests so that ExpectQuietLog has something definite to
// search the log for.
constexpr const char* Secret = "secret-token-7f3a";
constexpr const char* SecretBody = R"({"password":"secret-body-91c2"})";

// Polls as a frame would; a transfer that never ends fails the test instead of hanging it.
bool WaitDone(const WebOperation& operation) {
  // At least 10000 * 2 ms = 20 s in all, longer than the default time-out of 10 s in Prepared, so
  // a stalled transfer times out before the wait gives up.
  for (int i = 0; i < 10000 && !operation.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return operation.IsDone();
}

// A request prepared as the server client prepares one: Attach, the transport rules, then the
// caller's own headers, body and time-out.
WebRequest Prepared(const std::string& url, double timeout = 10) {
  WebRequest request;
  request.Operation = "state";
  request.Url = url;
  EXPECT_EQ(ClientBuildTransport207::Attach(request), std::nullopt);
  // Gives the request a certificate check when its address has a pin, and leaves it null
  // otherwise; the tests rely on both.
  InternalTestTls::Configure(request);
  request.SetRequestHeader("Authorization", std::string("Bearer ") + Secret);
  request.SetRequestHeader("Content-Type", "application/json");
  request.Body = SecretBody;
  request.TimeoutSeconds = timeout;
  return request;
}

// The path at which the server sees a request made for "/arena/state", once Attach has rewritten
// it.
const std::string NestedState = "/resource-encounter208/v1/resource-rewards208/v1/arena/state";

// No line of the transport's log carries a token, a body or an address.
void ExpectQuietLog(const Engine::LogCapture& log, const std::string& origin) {
  for (const Engine::LogEntry& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find(Secret), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("secret-body"), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find(origin), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("resource-rewards208"), std::string::npos) << entry.message;
  }
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
  // The port field stays 0, so the system picks a free port, which getsockname then reads back.
  // The socket never listens, and closing it gives the port up, so a connection there is refused.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socket);
  // The port is held in network byte order and has to be turned before it goes into an address.
  return ntohs(address.sin_port);
}

TEST(CurlWebTransportTest, APinnedCertificatePassesAndTheServerGetsTheRequestWhole) {
  // Attach sends this build along; the check near the end expects it in a header.
  Testing::ClientBuildSeam::SetCachedBuild("42");
  const TestCertificate certificate;
  LoopbackHttpsServer server(certificate);
  server.Answer(NestedState, {200, {{"X-Quarn-Resource-Encounter", "1"}}, R"({"ok":true})", false});
  // Has to precede Prepared, which looks up the pin while building the request.
  Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), certificate.Pin());
  Engine::LogCapture log;
  CurlWebTransport transport;

  WebRequest request = Prepared(server.Origin() + "/arena/state");
  ASSERT_NE(request.Certificate, nullptr);
  // Kept aside because the request is moved into Send.
  const std::vector<WebHeader> sentHeaders = request.Headers;
  const std::unique_ptr<WebOperation> operation = transport.Send(std::move(request));
  ASSERT_TRUE(WaitDone(*operation));

  const WebResponse& response = operation->Response();
  EXPECT_EQ(response.Outcome, WebOutcome::Success) << response.TransportError;
  EXPECT_EQ(response.Status, 200);
  EXPECT_EQ(response.Body, R"({"ok":true})");
  // Asked for in lower case though served in mixed case: header names are compared without regard
  // to case.
  ASSERT_NE(response.Header("x-quarn-resource-encounter"), nullptr);
  EXPECT_FALSE(ClientBuildTransport207::RequiresUpdate(operation.get()));

  const std::vector<LoopbackHttpsServer::Received> received = server.Requests();
  // Exactly one, so nothing was sent twice.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Method, "POST");
  EXPECT_EQ(received[0].Path, NestedState);
  EXPECT_EQ(received[0].Body, SecretBody);
  // Every header Attach and the caller set arrived with its value. (The server keeps headers
  // sorted, so their order on the wire is held by the scripted transport's tests.)
  for (const WebHeader& header : sentHeaders) {
    SCOPED_TRACE(header.Name);
    const std::string* value = received[0].Header(header.Name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, header.Value);
  }
  EXPECT_EQ(*received[0].Header("X-Quarn-Client-Build"), "42");
  ExpectQuietLog(log, server.Origin());
}

TEST(CurlWebTransportTest, ARefusedCertificateEndsTheHandshakeBeforeAnyRequestLeaves) {
  struct Case {
    const char* what;
    TestCertificate::Options served;
    // Pin the served certificate (else another one's), or none at all.
    bool aim;
    bool ownPin;
  };
  // The two numbers are the validity bounds in seconds from now: -7200 to -3600 ended an hour ago,
  // 3600 to 7200 begins in an hour. Both of those rows carry the right pin, so the dates alone
  // must cause the refusal. The last row has no pin and falls to the ordinary chain check.
  const Case cases[] = {
      {"a wrong pin", {}, true, false},
      {"an expired certificate with its own pin", {"IP:127.0.0.1", -7200, -3600}, true, true},
      {"a certificate not yet valid with its own pin", {"IP:127.0.0.1", 3600, 7200}, true, true},
      {"an unpinned address with a self-signed certificate", {}, false, false},
  };
  const TestCertificate other;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TestCertificate certificate(c.served);
    LoopbackHttpsServer server(certificate);
    server.Answer(NestedState, {200, {{"X-Quarn-Resource-Encounter", "1"}}, "{}", false});
    // The aimed pin is shared by the whole test program, so the one from the row before has to go.
    Testing::InternalTestTlsSeam::Clear();
    if (c.aim)
      Testing::InternalTestTlsSeam::Aim("127.0.0.1", server.Port(), c.ownPin ? certificate.Pin() : other.Pin());
    Engine::LogCapture log;
    CurlWebTransport transport;
    const std::unique_ptr<WebOperation> operation = transport.Send(Prepared(server.Origin() + "/arena/state"));
    ASSERT_TRUE(WaitDone(*operation));
    EXPECT_EQ(operation->Response().Outcome, WebOutcome::CertificateRejected) << operation->Response().TransportError;
    // No reply was read, so there is no status to report.
    EXPECT_EQ(operation->Response().Status, 0);
    // The server would have recorded a request that got through the handshake; none may show up
    // here.
    EXPECT_TRUE(server.Requests().empty());
    // The line is already there once the operation is done, because the worker logs before it
    // publishes the response.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[CurlWebTransport] POST state: status 0, CertificateRejected"), 1);
    ExpectQuietLog(log, server.Origin());
  }
}

TEST(CurlWebTransportTest, FullVerificationAgainstTheTestsAuthorityChecksTheHostName) {
  struct Case {
    const char* what;
    const char* names;
    WebOutcome outcome;
    size_t received;
  };
  const Case cases[] = {
      {"the certificate names 127.0.0.1", "IP:127.0.0.1", WebOutcome::Success, 1},
      {"the certificate names another host", "DNS:other.test", WebOutcome::CertificateRejected, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Valid from an hour ago until a day from now, and trusted as its own authority below, so only
    // the name can decide.
    const TestCertificate certificate({c.names, -3600, 86400});
    LoopbackHttpsServer server(certificate);
    server.Answer(NestedState, {200, {{"X-Quarn-Resource-Encounter", "1"}}, "{}", false});
    CurlWebTransport transport;
    Testing::CurlWebTransportSeam::Trust(transport, certificate.Pem());
    WebRequest request = Prepared(server.Origin() + "/arena/state");
    // Makes sure that libcurl's own verification is under test, with no pin in its place.
    ASSERT_EQ(request.Certificate, nullptr);
    const std::unique_ptr<WebOperation> operation = transport.Send(std::move(request));
    ASSERT_TRUE(WaitDone(*operation));
    EXPECT_EQ(operation->Response().Outcome, c.outcome) << operation->Response().TransportError;
    EXPECT_EQ(server.Requests().size(), c.received);
  }
}

TEST(CurlWebTransportTest, ARedirectIsAFailedExchangeAndItsLocationIsNotFetched) {
  const TestCertificate certificate;
  LoopbackHttpsServer server(certificate);
  server.Answer(NestedState, {302, {{"Location", "/elsewhere"}}, "", false});
  // Has an answer ready, so a redirect followed by mistake would show up as a success and a second
  // request.
  server.Answer("/elsewhere", {200, {}, "{}", false});
  CurlWebTransport transport;
  Testing::CurlWebTransportSeam::Trust(transport, certificate.Pem());
  Engine::LogCapture log;
  const std::unique_ptr<WebOperation> operation = transport.Send(Prepared(server.Origin() + "/arena/state"));
  ASSERT_TRUE(WaitDone(*operation));
  EXPECT_EQ(operation->Response().Outcome, WebOutcome::Redirected);
  EXPECT_EQ(operation->Response().Status, 302);
  const std::vector<LoopbackHttpsServer::Received> received = server.Requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Path, NestedState);
  // The status of the redirect itself is logged, since that reply came whole.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[CurlWebTransport] POST state: status 302, Redirected"), 1);
  ExpectQuietLog(log, server.Origin());
}

TEST(CurlWebTransportTest, AStalledReplyEndsAtTheRequestsTimeOut) {
  const TestCertificate certificate;
  LoopbackHttpsServer server(certificate);
  // The last field makes the server hold back its reply after it has taken the request.
  server.Answer(NestedState, {200, {}, "", true});
  CurlWebTransport transport;
  Testing::CurlWebTransportSeam::Trust(transport, certificate.Pem());
  const std::unique_ptr<WebOperation> operation = transport.Send(Prepared(server.Origin() + "/arena/state", 0.3));
  ASSERT_TRUE(WaitDone(*operation));
  EXPECT_EQ(operation->Response().Outcome, WebOutcome::TimedOut);
  EXPECT_EQ(operation->Response().Status, 0);
  // The request did arrive, so the time-out was spent waiting for the reply and not on connecting.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(CurlWebTransportTest, NoConnectionAndABrokenHandshakeAreDistinctFailuresWithoutStatus) {
  // A plain HTTP server where TLS is expected.
  httplib::Server plain;
  plain.Post(".*", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  // Bound before the thread starts, so the port is known and the addresses below can be built from
  // it.
  const int plainPort = plain.bind_to_any_port("127.0.0.1");
  ASSERT_GT(plainPort, 0);
  std::thread listening([&] { plain.listen_after_bind(); });

  struct Case {
    const char* what;
    std::string url;
    WebOutcome outcome;
  };
  // The first two fail on the network, in connecting and in the handshake. The third never gets
  // that far: Send refuses the scheme on the spot and returns an operation that is already done.
  const Case cases[] = {
      {"a refused connection", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/arena/state",
       WebOutcome::ConnectionFailed},
      {"a server that speaks no TLS", "https://127.0.0.1:" + std::to_string(plainPort) + "/arena/state",
       WebOutcome::TlsFailed},
      {"an address that is not https", "http://127.0.0.1:" + std::to_string(plainPort) + "/arena/state",
       WebOutcome::TransferFailed},
  };
  CurlWebTransport transport;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<WebOperation> operation = transport.Send(Prepared(c.url));
    ASSERT_TRUE(WaitDone(*operation));
    EXPECT_EQ(operation->Response().Outcome, c.outcome) << operation->Response().TransportError;
    EXPECT_EQ(operation->Response().Status, 0);
  }
  // Ends the listening call in the other thread; without it the join would wait for ever.
  plain.stop();
  listening.join();
}

TEST(CurlWebTransportTest, DisposingARequestInFlightEndsItsTransfer) {
  const TestCertificate certificate;
  LoopbackHttpsServer server(certificate);
  server.Answer(NestedState, {200, {}, "", true});
  CurlWebTransport transport;
  Testing::CurlWebTransportSeam::Trust(transport, certificate.Pem());
  Engine::LogCapture log;
  // The 60 s time-out lies far beyond the waits below, so it cannot be what ends the transfer.
  std::unique_ptr<WebOperation> operation = transport.Send(Prepared(server.Origin() + "/arena/state", 60));
  // Waits until the server has the request, so that the operation is dropped in mid-exchange and
  // not while still queued.
  for (int i = 0; i < 5000 && server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_FALSE(operation->IsDone());
  operation.reset();
  // With the operation gone there is no response left to look at, so the worker's log line is the
  // sign that the transfer ended.
  const char* ended = "[CurlWebTransport] POST state: status 0, Cancelled";
  // The worker ends the transfer on its own thread some time after the reset, hence the polling,
  // for about 10 s at least before it gives up.
  for (int i = 0; i < 5000 && log.Count(Engine::LogLevel::Warning, ended) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, ended), 1);
}

}  // namespace
}  // namespace QuarnHalvane::Server
