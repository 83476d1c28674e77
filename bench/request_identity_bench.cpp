// RequestIdentity207::IsCurrent, which every routine waiting on a server reply checks once a
// frame (the goal: under 2 µs). The client's address is either the very text the request was
// captured with (the usual case) or an equivalent one (a trailing "/", capitals in the host),
// which takes the full endpoint comparison through the address reader and IDNA.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "server/arena_remote_client.h"
#include "server/request_identity_207.h"

namespace {

using namespace QuarnHalvane::Server;

class Client final : public IRequestScope207 {
 public:
  std::string url = "https://play.quarn.example:8443/world";
  std::string player = "player-5c1e2f0a";
  std::string bearer = std::string(180, 't');
  std::string profile = "profile-77a1";

  RequestSituation207 Situation() const override { return {3, &connection, url, player, bearer, profile, player}; }

 private:
  ArenaConnection connection;
};

void Run(benchmark::State& state, const char* currentUrl) {
  Client client;
  const auto owner = std::make_shared<ClientRequestCancellation207>();
  const RequestIdentity207 identity(client, owner);
  if (currentUrl) client.url = currentUrl;
  if (!identity.IsCurrent()) state.SkipWithError("the identity should stay current");
  for (auto _ : state) benchmark::DoNotOptimize(identity.IsCurrent());
}

void BM_RequestIdentityIsCurrentSameAddress(benchmark::State& state) { Run(state, nullptr); }
BENCHMARK(BM_RequestIdentityIsCurrentSameAddress);

void BM_RequestIdentityIsCurrentEquivalentAddress(benchmark::State& state) {
  Run(state, "https://PLAY.Quarn.example:8443/world/");
}
BENCHMARK(BM_RequestIdentityIsCurrentEquivalentAddress);

}  // namespace
