/*
 * Tests what ClientBuildTransport207 adds to a request on the way out and how it judges the reply
 * on the way back. ScriptedWebTransport records what is sent and answers from its script. The
 * reply table runs each answer through the update check and the rejection check together, because
 * the two decide whether a pending command is kept or cleared. The cached build and the settings
 * are process-wide state, which the header order and language tests set before they look.
 */
#include "server/client_build_transport_207.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "server/client_build_protocol_207.h"
#include "server/resource_reward_wire_208.h"
#include "server/web_request.h"
#include "testing/client_build_seam.h"
#include "testing/scripted_web_transport.h"

namespace QuarnHalvane::Server {
namespace {

using Headers = std::vector<WebHeader>;

WebRequest Post(std::string url) {
  WebRequest request;
  request.Url = std::move(url);
  return request;
}

TEST(ClientBuildTransport207Test, AttachNestsProtectedPathsAndAddsItsHeadersInOrder) {
  // Fills the cache, so Attach takes 1207 and doesn't ask for the installed build.
  Testing::ClientBuildSeam::SetCachedBuild("1207");
  // Compared as a list, so the order counts and has to follow the order in which Attach sets the
  // headers.
  const Headers nested = {{"X-Quarn-Resource-Rewards", "1"},
                          {"X-Quarn-Resource-Encounter", "1"},
                          {"X-Quarn-DSSA-Materials", "1"},
                          {"X-Quarn-DSSA-XP", "1"},
                          {"X-Quarn-Client-Build", "1207"}};
  // Addresses that get no prefix get neither versioning header, but the other three still go out.
  const Headers plain = {{"X-Quarn-DSSA-Materials", "1"}, {"X-Quarn-DSSA-XP", "1"}, {"X-Quarn-Client-Build", "1207"}};
  struct Case {
    const char* url;
    const char* sent;
    const Headers* headers;
  };
  const Case cases[] = {
      {"https://game.example/arena/state",
       "https://game.example/resource-encounter208/v1/resource-rewards208/v1/arena/state", &nested},
      {"https://game.example:8443/account/login?x=1",
       "https://game.example:8443/resource-encounter208/v1/resource-rewards208/v1/account/login?x=1", &nested},
      // Already versioned: not nested twice under the rewards prefix.
      {"https://game.example/resource-rewards208/v1/arena/world",
       "https://game.example/resource-encounter208/v1/resource-rewards208/v1/arena/world", &nested},
      {"https://game.example/account-deletion/status", "https://game.example/account-deletion/status", &plain},
      {"https://game.example/quarn/arena/state", "https://game.example/quarn/arena/state", &plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Testing::ScriptedWebTransport transport;
    WebRequest request = Post(c.url);
    ASSERT_EQ(ClientBuildTransport207::Attach(request), std::nullopt);
    // Added after Attach, so it is expected at the end of the list.
    request.SetRequestHeader("Authorization", "Bearer t");
    transport.Send(std::move(request));
    ASSERT_EQ(transport.Requests().size(), 1u);
    EXPECT_EQ(transport.Requests()[0].Url, c.sent);
    Headers expected = *c.headers;
    expected.push_back({"Authorization", "Bearer t"});
    EXPECT_EQ(transport.Requests()[0].Headers, expected);
  }
}

TEST(ClientBuildTransport207Test, AttachRefusesAnAddressThatIsNotAbsoluteAndChangesNothing) {
  // A path alone, an empty string, a host without a scheme and a host with a space: none reads as
  // an absolute address.
  for (const char* url : {"/arena/state", "", "game.example/arena", "https://bad host/arena"}) {
    SCOPED_TRACE(url);
    WebRequest request = Post(url);
    EXPECT_EQ(ClientBuildTransport207::Attach(request), "Invalid server URL.");
    // Attach returns before it writes anything, so neither a changed address nor some of the
    // headers may be left behind.
    EXPECT_EQ(request.Url, url);
    EXPECT_TRUE(request.Headers.empty());
  }
}

TEST(ClientBuildTransport207Test, WithoutAKnownBuildNoBuildHeaderGoesOut) {
  // With a configured number Attach would send the header, so there would be nothing to test.
  if (ClientBuildTransport207::ReadInstalledBuild()) GTEST_SKIP() << "this build was configured with a build number";
  WebRequest request = Post("https://game.example/arena/state");
  ASSERT_EQ(ClientBuildTransport207::Attach(request), std::nullopt);
  EXPECT_EQ(request.RequestHeader("X-Quarn-Client-Build"), nullptr);
  EXPECT_NE(request.RequestHeader("X-Quarn-DSSA-XP"), nullptr);
}

TEST(ClientBuildTransport207Test, BuildHeaderValuesLieInThePositive32BitRange) {
  struct Case {
    int64_t build;
    std::optional<std::string> value;
  };
  // Both sides of each bound: 0 fails and 1 passes; 2147483647 passes and 2147483648, which no
  // longer fits a signed 32-bit integer, fails.
  const Case cases[] = {
      {0, std::nullopt}, {-1, std::nullopt}, {1, "1"}, {2147483647, "2147483647"}, {2147483648, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    EXPECT_EQ(ClientBuildProtocol207::HeaderValue(c.build), c.value);
  }
}

// One reply and the two verdicts on it. Both can be false, as for a 500, which proves neither an
// outdated build nor a refused command.
struct ReplyCase {
  const char* what;
  const char* url;
  int64_t status;
  Headers headers;
  std::string body;
  bool update;
  bool rejection;
};

TEST(ClientBuildTransport207Test, RepliesThatDemandANewerClientAreToldFromRejections) {
  // The first address carries both prefixes, the second the rewards prefix alone and the third
  // none, so each check can be met by itself.
  const char* attached = "https://game.example/resource-encounter208/v1/resource-rewards208/v1/arena/colony";
  const char* rewards = "https://game.example/resource-rewards208/v1/arena/colony";
  const char* plain = "https://game.example/account-deletion/status";
  // In lower case, since header names are matched without regard to case; otherwise the 200 row
  // with the echo would demand an update.
  const Headers echo = {{"x-quarn-resource-encounter", "1"}};
  const ReplyCase cases[] = {
      {"200 to a nested path with the echo", attached, 200, echo, "{}", false, false},
      {"200 to a nested path without the echo", attached, 200, {}, "{}", true, false},
      {"200 with another echo", attached, 200, {{"X-Quarn-Resource-Encounter", "2"}}, "{}", true, false},
      {"404 to a nested path without the echo", attached, 404, {}, "", true, false},
      {"405 with the echo but no rewards header: the rewards check never applies", attached, 405, echo, "", false,
       false},
      {"500 without the echo", attached, 500, {}, "", false, false},
      {"a rewards path answered 404 without its header", rewards, 404, {}, "", true, false},
      {"a rewards path answered 404 with its header",
       rewards,
       404,
       {{"X-Quarn-Resource-Rewards", "1"}},
       "",
       false,
       false},
      {"426 whatever its body", plain, 426, {}, "not json", true, false},
      {"400 asking for an update", attached, 400, echo, R"({"code":"client_update_required"})", true, false},
      {"400 with a numeric code", attached, 400, echo, R"({"code":5})", false, true},
      {"400 with another member", attached, 400, echo, R"({"error":"x"})", false, true},
      {"400 that is not JSON", attached, 400, echo, "<html>", false, true},
      {"400 with an array", attached, 400, echo, R"(["client_update_required"])", false, true},
      {"400 with an empty body", plain, 400, {}, "", false, true},
      {"200 to a plain path", plain, 200, {}, R"({"code":"client_update_required"})", false, false},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::ScriptedWebTransport transport;
    // The reply must be scripted before Send, because RequiresUpdate answers false for an
    // operation that isn't done.
    transport.Script(Testing::ScriptedWebTransport::Reply(c.status, c.body, c.headers));
    const std::unique_ptr<WebOperation> sent = transport.Send(Post(c.url));
    EXPECT_EQ(ClientBuildTransport207::RequiresUpdate(sent.get()), c.update);
    // Works from status and body alone, so the missing echo that turns a 200 into an update demand
    // plays no part here.
    EXPECT_EQ(ClientBuildProtocol207::IsValidationRejection(c.status, &c.body), c.rejection);
  }
  EXPECT_FALSE(ClientBuildTransport207::RequiresUpdate(nullptr));
}

TEST(ClientBuildTransport207Test, TheUpdateTextFollowsTheLanguageSetting) {
  struct Case {
    int english;
    bool expectEnglish;
  };
  // Only 1 selects English; 2 shows that another value gives the Turkish text just as 0 does.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.english);
    Engine::Settings::Shared().SetInt("quarn.ui.english", c.english);
    EXPECT_EQ(ClientBuildTransport207::UpdateMessage(), ResourceRewardWire208::Message(c.expectEnglish));
  }
  // The protocol class keeps its own text, so both languages are checked word for word, apart from
  // the message above.
  EXPECT_EQ(ClientBuildProtocol207::UpdateMessage(true),
            "Update the game, then retry the same pending action. Do not delete or reset your save.");
  EXPECT_EQ(ClientBuildProtocol207::UpdateMessage(false),
            "Oyunu güncelle, ardından aynı bekleyen işlemi yeniden dene. Kaydını silme veya sıfırlama.");
}

}  // namespace
}  // namespace QuarnHalvane::Server
