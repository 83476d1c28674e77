/*
 * Checks address comparison, identity matching, verification and the choice of endpoint for shared
 * world sessions. The tests build sessions directly and need no server, since Verify takes the
 * reply's values as arguments. They follow a session's path: it is created unverified, verified by
 * a matching reply, and only then ready for the linked player.
 */
#include "server/shared_world_session_207.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Server {
namespace {

TEST(SharedWorldSession207Test, SameEndpointComparesEveryPartOfTheAddress) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Host letters may differ in case, while path and user info may not: "/Base" and "OP@" make
  // another endpoint. A missing port equals the scheme's default, so no port and 443 agree under
  // https. Query and fragment have to match exactly, and an address without a scheme is no
  // endpoint. The two spellings of the IPv6 loopback address differ because literals are not
  // brought to one form.
  const Case cases[] = {
      {"https://game.example/base", "https://game.example/base/", true},
      {"https://game.example/base//", "https://game.example/base", true},
      {"https://Game.EXAMPLE/base", "https://game.example/base", true},
      {"https://game.example", "https://game.example:443/", true},
      {"https://xn--bcher-kva.example/", "https://XN--BCHER-KVA.example", true},
      {"https://game.example/base", "https://game.example:8443/base", false},
      {"https://game.example/base", "http://game.example/base", false},
      {"https://game.example/base", "https://game.example/other", false},
      {"https://game.example/base", "https://game.example/Base", false},
      {"https://game.example/base?a=1", "https://game.example/base?a=2", false},
      {"https://game.example/base?a=1", "https://game.example/base", false},
      {"https://game.example/base#x", "https://game.example/base", false},
      {"https://op@game.example/base", "https://game.example/base", false},
      {"https://op@game.example/base", "https://OP@game.example/base", false},
      {"https://10.0.0.1/", "https://10.0.0.1", true},
      {"https://[::1]:8443/", "https://[0:0:0:0:0:0:0:1]:8443/", false},
      // A host that is no IDNA name is no endpoint, not even the same as itself.
      {"https://xn--a.example/", "https://xn--a.example/", false},
      {"https://a--b.example/", "https://a--b.example/", true},
      {"https://dev_box.example/", "https://DEV_BOX.example", true},
      {"/base", "/base", false},
      {"", "", false},
      {"https://game.example/", "game.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(SharedWorldSession207::SameEndpoint(c.a, c.b), c.same);
    // The comparison has to give the same answer in both directions.
    EXPECT_EQ(SharedWorldSession207::SameEndpoint(c.b, c.a), c.same);
  }
}

TEST(SharedWorldSession207Test, MatchesNeedsEveryIdentityValuePresentAndEqual) {
  // Both trailing slashes go when the session is built, as the next line shows.
  const SharedWorldSession207 session("https://game.example//", "p1", "tok", "prof");
  EXPECT_EQ(session.Url(), "https://game.example");
  struct Case {
    const char* what;
    const char* url;
    const char* player;
    const char* bearer;
    const char* profile;
    bool matches;
  };
  // After the first row, each one changes a single value, so a failure points to the comparison
  // that was lost. Player names are compared with case, unlike the host in the first row.
  const Case cases[] = {
      {"the same identity", "https://GAME.example", "p1", "tok", "prof", true},
      {"another server", "https://game.example:444", "p1", "tok", "prof", false},
      {"another player", "https://game.example", "p2", "tok", "prof", false},
      {"another token", "https://game.example", "p1", "tok2", "prof", false},
      {"another profile", "https://game.example", "p1", "tok", "prof2", false},
      {"player letters in another case", "https://game.example", "P1", "tok", "prof", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(session.Matches(c.url, c.player, c.bearer, c.profile), c.matches);
  }
  // Empty values never match, even each other.
  EXPECT_FALSE(
      SharedWorldSession207("https://game.example", "p1", "tok", "").Matches("https://game.example", "p1", "tok", ""));
  EXPECT_FALSE(SharedWorldSession207("https://game.example", "", "tok", "prof")
                   .Matches("https://game.example", "", "tok", "prof"));
  EXPECT_FALSE(SharedWorldSession207("https://game.example", "p1", "", "prof")
                   .Matches("https://game.example", "p1", "", "prof"));
  // Without an address a session matches no server, even when account, token and profile agree.
  EXPECT_FALSE(
      SharedWorldSession207(std::nullopt, "p1", "tok", "prof").Matches("https://game.example", "p1", "tok", "prof"));
}

TEST(SharedWorldSession207Test, OnlyAVerifiedSessionOfTheLinkedPlayerIsReady) {
  const SharedWorldSession207 request("https://game.example", "p1", "tok", "prof");
  // All values match here; the session is refused only because it has not been verified.
  EXPECT_FALSE(request.Ready("https://game.example", "p1", "tok", "prof", ""));

  struct VerifyCase {
    const char* what;
    const char* account;
    std::optional<std::string_view> profile;
    bool success;
    bool verified;
  };
  // The reply has to succeed and name p1 twice, as account and as the profile's player. A missing
  // profile is refused, not skipped, and "p2" in both places agrees with itself but not with the
  // session.
  const VerifyCase verifies[] = {
      {"a reply for this account", "p1", "p1", true, true}, {"a failed reply", "p1", "p1", false, false},
      {"another profile player", "p1", "p2", true, false},  {"no profile", "p1", std::nullopt, true, false},
      {"another account", "p2", "p2", true, false},
  };
  for (const VerifyCase& c : verifies) {
    SCOPED_TRACE(c.what);
    const std::optional<SharedWorldSession207> verified = request.Verify(c.account, c.profile, c.success);
    // Stops before the dereference below if the outcome is not the expected one.
    ASSERT_EQ(verified.has_value(), c.verified);
    if (verified) {
      EXPECT_TRUE(verified->Verified());
    }
  }
  // Empty names on both sides are equal, yet they verify nothing.
  EXPECT_FALSE(SharedWorldSession207("https://game.example", "", "tok", "prof").Verify("", "", true));

  // Dereferenced unchecked, relying on the first row above, which uses the same arguments.
  const SharedWorldSession207 verified = *request.Verify("p1", "p1", true);
  // An empty linked account and the player's own are both accepted; another player's is not. The
  // last check shows that a verified session still compares the token on each call.
  EXPECT_TRUE(verified.Ready("https://game.example/", "p1", "tok", "prof", ""));
  EXPECT_TRUE(verified.Ready("https://game.example/", "p1", "tok", "prof", "p1"));
  EXPECT_FALSE(verified.Ready("https://game.example/", "p1", "tok", "prof", "p2"));
  EXPECT_FALSE(verified.Ready("https://game.example/", "p1", "tok2", "prof", ""));
}

TEST(SharedWorldSession207Test, OnlyADevelopmentIntegrationBuildUsesTheVerifiedAddress) {
  struct Case {
    const char* application;
    bool development;
    bool integration;
  };
  // Both conditions are needed: the integration id without development, or development with
  // another id, stays on the production address. The id has to match in full, so the shorter one
  // without its last part does not count.
  const Case cases[] = {
      {"com.tolmane.quarnhalvane.integration", true, true},
      {"com.tolmane.quarnhalvane.integration", false, false},
      {"com.tolmane.quarnhalvane.desktop", true, false},
      {"com.tolmane.quarnhalvane", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.application);
    EXPECT_EQ(SharedWorldSession207::Integration(c.application, c.development), c.integration);
    EXPECT_EQ(SharedWorldSession207::SelectEndpoint(c.application, c.development, "https://prod", "https://verified"),
              c.integration ? "https://verified" : "https://prod");
  }
}

}  // namespace
}  // namespace QuarnHalvane::Server
