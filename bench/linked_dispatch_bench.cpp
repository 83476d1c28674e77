// The live refresh of the frontier's dispatch cards, which the HUD runs four times a second, over
// a busy document: 600 spawns and 1,000 colonies.
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

#include "core/save/test_world_state.h"
#include "hud_over_session.h"
#include "server/arena_credential_store.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/scripted_web_transport.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/frontier_screen.h"

namespace {

namespace Core = QuarnHalvane::Core;
namespace UI = QuarnHalvane::UI;

// 600 spawns (every third a resource) and 1,000 colonies, the player's last.
Core::TestWorldState Busy() {
  Core::TestWorldState state;
  state.SettledAt = 5000;
  state.Frontier.emplace();
  for (int i = 0; i < 600; ++i) {
    Core::FrontierSpawn spawn;
    spawn.Id = "frontier-spawn-" + std::to_string(i);
    spawn.Kind = i % 3 == 0 ? "resource" : "creature";
    if (i % 3 == 0) spawn.Resource = "Metal";
    spawn.Level = 1 + i % 5;
    spawn.Sector = i % 64;
    spawn.X = 10 + i % 900;
    spawn.Y = 20 + (i * 7) % 900;
    spawn.ExpiresAt = 9'000'000'000;
    spawn.Remaining = 400;
    spawn.Capacity = 1000;
    state.Frontier->Spawns.push_back(spawn);
  }
  for (int i = 0; i < 1000; ++i) {
    Core::TestColony colony;
    colony.Id = i == 999 ? "p-1" : "colony-" + std::to_string(i);
    colony.X = i % 1000;
    colony.Y = (i * 13) % 1000;
    colony.Buildings.insert_or_assign("CommandCenter", 5);
    state.Colonies.push_back(colony);
  }
  return state;
}

// A HUD signed in to the shared world with the busy document; requests go to a transport that
// never answers, so the first poll stays in flight and no other starts.
struct SignedInHud {
  SignedInHud() : base("linked_dispatch_bench") {
    QuarnHalvane::Server::ArenaCredentialStore::Install();
    client.connection.Url = "https://world-test.quarn.invalid";
    client.connection.PlayerId = "p-1";
    client.connection.SetBearer("bench-token-5c2e91");
    client.configured = true;
    base.hud->SetRemote(&client);
    base.hud->SharedWorld().SetTransport(&transport);
    base.hud->Context().HooksOf<UI::ReopenHooks>().ShowWorldMap();
    base.frames.Step(0.05);
    base.hud->SharedWorld().SetHomeState(Busy(), "p-1");
  }
  ~SignedInHud() { base.hud->SetRemote(nullptr); }
  bool Open() const { return base.hud->Feature<UI::FrontierScreen>().FrontierFullscreen(); }
  std::function<void()> Live() const { return base.hud->Context().Sheets().RefreshDetails(); }

  QuarnHalvane::Bench::HudOverSession base;
  QuarnHalvane::Testing::FakeArenaRemoteClient client;
  QuarnHalvane::Testing::ScriptedWebTransport transport;
};

// The linked gather card's live refresh with nothing changed. Goal: under 100 µs.
void BM_LinkedDispatchRefresh(benchmark::State& state) {
  SignedInHud hud;
  hud.base.hud->Context().HooksOf<UI::FrontierHooks>().ShowLinkedDispatch("frontier-spawn-300", "gather", std::nullopt);
  const std::function<void()> live = hud.Live();
  if (!hud.Open() || !live) state.SkipWithError("the card did not open");
  for (auto _ : state) live();
}
BENCHMARK(BM_LinkedDispatchRefresh)->Unit(benchmark::kMicrosecond);

// The resource site card's live refresh with nothing changed. Goal: under 20 µs.
void BM_ResourceSiteRefresh(benchmark::State& state) {
  SignedInHud hud;
  hud.base.hud->Context().HooksOf<UI::FrontierHooks>().ShowFrontierSpawn("frontier-spawn-300", false);
  const std::function<void()> live = hud.Live();
  if (!hud.Open() || !live) state.SkipWithError("the card did not open");
  for (auto _ : state) live();
}
BENCHMARK(BM_ResourceSiteRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
