// The full-screen frontier map of a signed-in player over the shipped game data on the phone's
// screen: opening it, and the chrome refresh the HUD runs four times a second.
#include <benchmark/benchmark.h>

#include "colony_link/colony_world_link.h"
#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "hud_over_session.h"
#include "server/arena_credential_store.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/scripted_web_transport.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/frontier_screen.h"

namespace {

using QuarnHalvane::UI::FrontierScreen;

// A HUD signed in to the shared world; requests go to a transport that never answers, so the
// first poll stays in flight and no other starts.
struct SignedInHud {
  SignedInHud() : base("frontier_screen_bench") {
    QuarnHalvane::Server::ArenaCredentialStore::Install();
    client.connection.Url = "https://world-test.quarn.invalid";
    client.connection.PlayerId = "p-1";
    client.connection.SetBearer("bench-token-5c2e91");
    client.configured = true;
    base.hud->SetRemote(&client);
    base.hud->SharedWorld().SetTransport(&transport);
  }
  ~SignedInHud() { base.hud->SetRemote(nullptr); }
  void Open() { base.hud->Context().HooksOf<QuarnHalvane::UI::ReopenHooks>().ShowWorldMap(); }
  FrontierScreen& Screen() { return base.hud->Feature<FrontierScreen>(); }

  QuarnHalvane::Bench::HudOverSession base;
  QuarnHalvane::Testing::FakeArenaRemoteClient client;
  QuarnHalvane::Testing::ScriptedWebTransport transport;
};

// Opening the screen over the one opened before (which it replaces). Goal: under 40 ms.
void BM_FrontierScreenOpen(benchmark::State& state) {
  SignedInHud hud;
  hud.Open();
  hud.base.frames.Step(0.05);
  if (!hud.Screen().FrontierFullscreen()) state.SkipWithError("the frontier did not open");
  for (auto _ : state) {
    hud.Open();
    state.PauseTiming();
    hud.base.frames.Step(0.02);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FrontierScreenOpen)->Unit(benchmark::kMillisecond);

// One chrome refresh with nothing changed. Goal: under 20 µs.
void BM_RefreshFrontierChrome(benchmark::State& state) {
  SignedInHud hud;
  hud.Open();
  hud.base.frames.Step(0.05);
  if (!hud.Screen().FrontierFullscreen()) state.SkipWithError("the frontier did not open");
  for (auto _ : state) hud.Screen().RefreshFrontierChrome();
}
BENCHMARK(BM_RefreshFrontierChrome)->Unit(benchmark::kMicrosecond);

// The same with a document whose player's colony is linked to this save, so the strip reads the
// colony's stock and the fleet caption counts its slots. Goal: under 20 µs.
void BM_RefreshFrontierChromeLinked(benchmark::State& state) {
  SignedInHud hud;
  hud.Open();
  hud.base.frames.Step(0.05);
  const QuarnHalvane::ColonyLink::ColonyWorldLink* link = hud.base.session->ColonyLink();
  if (!hud.Screen().FrontierFullscreen() || !link) state.SkipWithError("the frontier did not open");
  QuarnHalvane::Core::TestWorldState world;
  QuarnHalvane::Core::TestColony& player = world.Colonies.emplace_back();
  player.Id = "p-1";
  player.Name = "Ayla";
  player.LinkedProfile = link ? link->State().Profile : std::string();
  hud.base.hud->SharedWorld().SetHomeState(world, "p-1");
  for (auto _ : state) hud.Screen().RefreshFrontierChrome();
}
BENCHMARK(BM_RefreshFrontierChromeLinked)->Unit(benchmark::kMicrosecond);

}  // namespace
