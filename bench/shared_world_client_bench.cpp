// The shared-world client's connection readers, which every world screen asks several times per
// redraw: a cached HomePlayerReady (a signed-in player, and a stored sign-in the server client
// refused) and HomeAdminEnabled, each under 100 ns.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "core/home_test_endpoint.h"
#include "hud_over_session.h"
#include "server/arena_remote_client.h"
#include "ui/hud/shared_world/shared_world_client.h"

namespace {

using namespace QuarnHalvane;

// A server client that only holds a connection: the readers ask nothing else of it.
class HeldClient final : public Server::ArenaRemoteClient {
 public:
  // Unlike the fixed answers below it, this one comes from a field, because being signed in or not
  // is what the benchmarks vary.
  bool Configured() const override { return configured; }
  bool Busy() const override { return false; }
  bool BackgroundRefresh() const override { return false; }
  bool ColonyCommandBusy() const override { return false; }
  bool CaptainCommandBusy() const override { return false; }
  bool CanStartBackground() const override { return false; }
  bool HasPendingPvp() const override { return false; }
  const std::optional<std::string>& Error() const override { return error; }
  // No world has been received, so the readers have only the connection to go by.
  const Server::ArenaRemoteView* View() const override { return nullptr; }
  const Server::ArenaConnection& Connection() const override { return connection; }
  Engine::Routine ColonyCommand(std::string, Engine::Json::Value, std::function<void()>, std::string,
                                std::function<bool()>) override {
    // Makes the body a coroutine that ends without sending anything or calling either of the
    // functions it was given.
    co_return;
  }

  // The defaults describe a client with no sign-in; Readers fills in the fields for the signed-in
  // case.
  bool configured = false;
  std::optional<std::string> error;
  Server::ArenaConnection connection;

 protected:
  Engine::Routine Post(std::string, Engine::Json::Value) override { co_return; }
};

// A refusing server client behind the accounts port.
class RefusingAccounts final : public UI::SharedWorldClient::IAccounts {
 public:
  // Refuses the sign-in offered to it, which leaves the client without a player connection in the
  // case that has none of its own.
  bool AdoptAuthenticatedSession(std::string_view, std::string_view, std::string_view) override { return false; }
  void ClearAuthenticatedSession() override {}
  // No address is offered either, so nothing here can stand in for the held connection.
  std::optional<std::string> VerifiedSharedWorldUrl() const override { return std::nullopt; }
  bool CanUploadWorld() const override { return false; }
  Engine::Routine UploadWorld() override { return Nothing(); }
  Engine::Routine CompleteCommittee() override { return Nothing(); }
  Engine::Routine CompleteAlliance() override { return Nothing(); }

 private:
  // One empty coroutine serves the upload and both completions, so each returns a valid routine
  // that does no work.
  static Engine::Routine Nothing() { co_return; }
};

struct Readers {
  explicit Readers(bool signedIn) : hud("shared-world-client") {
    // Signing in takes three things together: the configured flag, an https address on the public
    // host, and a player id. With false the client stays unconfigured and its connection keeps its
    // defaults.
    if (signedIn) {
      client.configured = true;
      client.connection.Url = "https://" + std::string(Core::HomeTestEndpoint::PublicHost);
      client.connection.PlayerId = "p-1";
    }
    // The connection is filled in before the HUD receives the client, so the first question
    // already sees its final state.
    hud.hud->SetRemote(&client);
    hud.hud->SharedWorld().SetAccounts(&accounts);
  }
  Bench::HudOverSession hud;
  HeldClient client;
  RefusingAccounts accounts;
};

void BM_HomePlayerReadySignedIn(benchmark::State& state) {
  Readers readers(true);
  UI::SharedWorldClient& client = readers.hud.hud->SharedWorld();
  // This first call also does the work that later calls find cached, which keeps it out of the
  // measurement. No return is needed after the skip, since the benchmark loop then runs zero
  // times.
  if (!client.HomePlayerReady()) state.SkipWithError("the player connection is not ready");
  for (auto _ : state) benchmark::DoNotOptimize(client.HomePlayerReady());
}
BENCHMARK(BM_HomePlayerReadySignedIn);

void BM_HomePlayerReadyNoSignIn(benchmark::State& state) {
  Readers readers(false);
  UI::SharedWorldClient& client = readers.hud.hud->SharedWorld();
  // The opposite check: a connection that counted as ready would mean timing the signed-in path
  // under this name.
  if (client.HomePlayerReady()) state.SkipWithError("a player connection is ready");
  for (auto _ : state) benchmark::DoNotOptimize(client.HomePlayerReady());
}
BENCHMARK(BM_HomePlayerReadyNoSignIn);

void BM_HomeAdminEnabled(benchmark::State& state) {
  Readers readers(true);
  UI::SharedWorldClient& client = readers.hud.hud->SharedWorld();
  // Asked once before the loop to leave first-call work out of the timing. Either answer is
  // accepted here.
  benchmark::DoNotOptimize(client.HomeAdminEnabled());
  for (auto _ : state) benchmark::DoNotOptimize(client.HomeAdminEnabled());
}
BENCHMARK(BM_HomeAdminEnabled);

}  // namespace
