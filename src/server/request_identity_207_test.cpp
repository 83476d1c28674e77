/*
 * Checks when a captured identity stops being current, and how a lease adds the permit of a
 * boundary to that answer. Scope stands in for the client: a test captures an identity from it,
 * changes one of its members and asks again. Permit and Boundary do the same for the permit side,
 * with flags that a test can flip after the capture.
 */
#include "server/request_identity_207.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/arena_remote_client.h"
#include "server/i_client_request_boundary_207.h"
#include "server/request_lease_207.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {
namespace {

// A client's state as its requests see it; tests change it between capture and check.
class Scope final : public IRequestScope207 {
 public:
  int64_t epoch = 0;
  std::unique_ptr<ArenaConnection> connection = std::make_unique<ArenaConnection>();
  std::string url = "https://game.example/base";
  std::optional<std::string> player = "p1";
  std::optional<std::string> bearer = "tok";
  std::optional<std::string> profile = "prof";
  std::optional<std::string> account = "p1";
  IClientRequestBoundary207* boundary = nullptr;

  // The lambda takes its argument by reference, so the views point into the scope's own members
  // and not into a temporary. Assigning to a member may invalidate views handed out earlier, which
  // is why an identity has to keep copies.
  RequestSituation207 Situation() const override {
    auto view = [](const std::optional<std::string>& value) {
      return value ? std::optional<std::string_view>(*value) : std::nullopt;
    };
    return {epoch, connection.get(), url, view(player), view(bearer), view(profile), view(account)};
  }
  IClientRequestBoundary207* RequestBoundary() const override { return boundary; }
};

TEST(RequestIdentity207Test, ARequestStaysCurrentOnlyWhileItsSituationHolds) {
  struct Case {
    const char* what;
    std::function<void(Scope&)> change;
    bool current;
  };
  // Each row changes the scope after the capture. The replacement connection record is built while
  // the old one still exists, so its address must differ; that row shows that the object's address
  // is compared and not its contents.
  const Case cases[] = {
      {"nothing changed", [](Scope&) {}, true},
      {"a trailing slash added", [](Scope& s) { s.url = "https://game.example/base/"; }, true},
      {"the host in capitals", [](Scope& s) { s.url = "https://GAME.example/base"; }, true},
      {"another port", [](Scope& s) { s.url = "https://game.example:8443/base"; }, false},
      {"another path", [](Scope& s) { s.url = "https://game.example/other"; }, false},
      {"no address", [](Scope& s) { s.url.clear(); }, false},
      {"a sign-out and in again as the same player", [](Scope& s) { ++s.epoch; }, false},
      {"another connection record with the same values",
       [](Scope& s) { s.connection = std::make_unique<ArenaConnection>(*s.connection); }, false},
      {"another player", [](Scope& s) { s.player = "p2"; }, false},
      {"no player", [](Scope& s) { s.player.reset(); }, false},
      {"a renewed token", [](Scope& s) { s.bearer = "tok2"; }, false},
      {"the token dropped", [](Scope& s) { s.bearer.reset(); }, false},
      {"relinked to another profile", [](Scope& s) { s.profile = "prof2"; }, false},
      {"the colony link gone",
       [](Scope& s) {
         s.profile.reset();
         s.account.reset();
       },
       false},
      {"another linked account", [](Scope& s) { s.account = "p3"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scope for every row keeps one row's change out of the next.
    Scope scope;
    const RequestIdentity207 identity(scope, nullptr);
    // Being current before the change shows that a later false comes from the change and not from
    // a bad capture.
    EXPECT_TRUE(identity.IsCurrent());
    c.change(scope);
    EXPECT_EQ(identity.IsCurrent(), c.current);
    // With no owner an identity is never cancelled, so a stale request and a cancelled one stay
    // distinguishable.
    EXPECT_FALSE(identity.Cancelled());
  }
}

TEST(RequestIdentity207Test, AbsentValuesEqualOnlyAbsentValues) {
  Scope scope;
  scope.player.reset();
  scope.profile.reset();
  scope.account.reset();
  const RequestIdentity207 identity(scope, nullptr);
  EXPECT_TRUE(identity.IsCurrent());
  // The player goes from absent to present but empty, which counts as a change.
  scope.player = "";
  EXPECT_FALSE(identity.IsCurrent());
}

TEST(RequestIdentity207Test, ARequestCapturedAtAnAddressThatIsNoneIsNeverCurrent) {
  Scope scope;
  // The text is the same at capture and at check, so only the flag computed at capture can make
  // this identity stale.
  scope.url = "/base";
  const RequestIdentity207 identity(scope, nullptr);
  EXPECT_FALSE(identity.IsCurrent());
}

TEST(RequestIdentity207Test, ClosingTheScreenCancelsItsRequests) {
  Scope scope;
  auto owner = std::make_shared<ClientRequestCancellation207>();
  const RequestIdentity207 identity(scope, owner);
  EXPECT_TRUE(identity.IsCurrent());
  // The identity shares the cancellation object with the screen, so cancelling it here is seen
  // without touching the scope.
  owner->Cancel();
  EXPECT_FALSE(identity.IsCurrent());
  EXPECT_TRUE(identity.Cancelled());
}

// Holds a reference to the boundary's flag and not a copy, so a permit already given can be
// withdrawn later. The boundary must outlive its permits.
class Permit final : public IClientRequestPermit207 {
 public:
  explicit Permit(const bool& current) : current(current) {}
  bool IsCurrent() const override { return current; }

 private:
  const bool& current;
};

class Boundary final : public IClientRequestBoundary207 {
 public:
  bool grant = true;
  bool current = true;
  std::string seenUrl;
  std::shared_ptr<const IClientRequestPermit207> Capture(const WebRequest& request) override {
    seenUrl = request.Url;
    // The null result stands for a boundary that refuses the request, which differs from a client
    // with no boundary.
    return grant ? std::make_shared<Permit>(current) : nullptr;
  }
};

TEST(RequestLease207Test, ABoundaryVetoesThroughItsPermit) {
  struct Case {
    const char* what;
    bool boundary;
    bool grant;
    bool permitCurrent;
    bool identityCurrent;
    bool current;
  };
  // In the rows without a boundary the grant and permit flags have no effect, since the scope
  // never points to the boundary object.
  const Case cases[] = {
      {"no boundary", false, false, false, true, true},
      {"no boundary, a stale identity", false, false, false, false, false},
      {"a current permit", true, true, true, true, true},
      {"a permit withdrawn", true, true, false, true, false},
      {"no permit given", true, false, false, true, false},
      {"a current permit, a stale identity", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scope scope;
    Boundary boundary;
    boundary.grant = c.grant;
    if (c.boundary) scope.boundary = &boundary;
    auto identity = std::make_shared<const RequestIdentity207>(scope, nullptr);
    WebRequest request;
    request.Url = "https://game.example/base/arena/state";
    // The lease asks for its permit here, so the flags must change only after this line to test a
    // withdrawal during the flight.
    const RequestLease207 lease(scope, identity, request);
    EXPECT_EQ(lease.Required(), c.boundary);
    if (c.boundary) {
      EXPECT_EQ(boundary.seenUrl, request.Url);
    }
    boundary.current = c.permitCurrent;
    // Another token makes the identity stale while the permit stays as it was.
    if (!c.identityCurrent) scope.bearer = "other";
    EXPECT_EQ(lease.IsCurrent(), c.current);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Server
