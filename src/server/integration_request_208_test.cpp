#include "server/integration_request_208.h"

#include <gtest/gtest.h>

#include "server/web_request.h"
#include "testing/scripted_web_transport.h"

namespace QuarnHalvane::Server {
namespace {

TEST(IntegrationRequest208Test, TheIntegrationRulesAreOffInThisGame) { EXPECT_FALSE(IntegrationRequest208::Enabled); }

TEST(IntegrationRequest208Test, OnlyTheIntegrationOriginIsAnEndpoint) {
  struct Case {
    const char* address;
    bool allowed;
  };
  const Case cases[] = {
      {"https://127.0.0.1:38443", true},    {"https://127.0.0.1:38443/", true},
      {"https://127.0.0.1:38443//", false}, {"https://127.0.0.1:38443/arena", false},
      {"http://127.0.0.1:38443", false},    {"https://localhost:38443", false},
      {"https://127.0.0.1:38444", false},   {"HTTPS://127.0.0.1:38443", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IntegrationRequest208::EndpointAllowed(c.address), c.allowed);
  }
}

TEST(IntegrationRequest208Test, RequestsMustBeVersionedUnderAProtectedRootOrDeletions) {
  struct Case {
    const char* address;
    bool allowed;
  };
  const Case cases[] = {
      {"https://127.0.0.1:38443/resource-rewards208/v1/arena/state", true},
      {"https://127.0.0.1:38443/resource-rewards208/v1/account", true},
      {"https://127.0.0.1:38443/account-deletion/status", true},
      {"https://127.0.0.1:38443/arena/state", false},
      {"https://127.0.0.1:38443/resource-rewards208/v1/arenas", false},
      {"https://127.0.0.1:38443/resource-rewards208/v1", false},
      {"https://127.0.0.1:38443/account-deletion", false},
      {"https://127.0.0.1:38443/resource-rewards208/v1/arena/state?x=1", false},
      {"https://127.0.0.1:38443/resource-rewards208/v1/arena/state#f", false},
      {"https://127.0.0.1:38443/resource-rewards208/v1/arena\\state", false},
      {"https://127.0.0.1:38443@evil.example/resource-rewards208/v1/arena", false},
      {"https://127.0.0.1:384430/resource-rewards208/v1/arena", false},
      {"https://127.0.0.1:38443/resource-rewards208/v1/../arena", false},
      {"https://127.0.0.2:38443/resource-rewards208/v1/arena", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IntegrationRequest208::RequestAllowed(c.address), c.allowed);
  }
}

TEST(IntegrationRequest208Test, SendHandsThePreparedRequestToTheTransportUnchanged) {
  Testing::ScriptedWebTransport transport;
  WebRequest request;
  request.Url = "https://game.example/x";
  request.Body = "{}";
  request.TimeoutSeconds = 12;
  request.Headers = {{"B", "2"}, {"A", "1"}};
  const auto operation = IntegrationRequest208::Send(request, transport);
  ASSERT_EQ(transport.Requests().size(), 1u);
  EXPECT_EQ(transport.Requests()[0].Url, request.Url);
  EXPECT_EQ(transport.Requests()[0].Headers, request.Headers);
  EXPECT_EQ(transport.Requests()[0].Body, "{}");
  EXPECT_EQ(transport.Requests()[0].TimeoutSeconds, 12);
  EXPECT_FALSE(operation->IsDone());
}

}  // namespace
}  // namespace QuarnHalvane::Server
