// The frontier's salvage fleet card of a signed-in player over the shipped game data on the
// phone's screen, with a shared world of 200 live debris fields: the card's live refresh, which
// the HUD runs four times a second while it is open.
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

#include "colony_link/colony_world_link.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/wallet/flux_service.h"
#include "engine/json/json_parse.h"
#include "hud_over_session.h"
#include "server/arena_credential_store.h"
#include "server/salvage_target_207.h"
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

constexpr int64_t Settled = 1'800'000'000;
constexpr int32_t Fields = 200;

// A HUD signed in to a server that speaks salvage, on the frontier, with Salvagers in the first
// march slot; the shared world's requests go to a transport that never answers.
struct SalvageHud {
  SalvageHud() : base("salvage_screens_bench") {
    QuarnHalvane::Server::ArenaCredentialStore::Install();
    client.connection.Url = "https://world-test.quarn.invalid";
    client.connection.PlayerId = "p-1";
    client.connection.SetBearer("bench-token-5c2e91");
    client.connection.WorldCheckpoint = Engine::Json::Parse(R"({"Salvage207":{"Protocol":1}})").Value;
    client.configured = true;
    base.hud->SetRemote(&client);
    base.hud->SharedWorld().SetTransport(&transport);
    Core::FleetSlotSaveData& slot = base.session->Fleet()->Slots.at(0);
    slot.State = Core::FleetSlotState::Allocated;
    slot.Entries = {{"Unit_Salvager", 1, 12, 0, std::nullopt}};
    base.session->Flux()->Refund(20);
    base.hud->Context().HooksOf<UI::ReopenHooks>().ShowWorldMap();
    base.frames.Step(0.05);

    Core::TestWorldState world;
    world.LayoutVersion = 4;
    world.SettledAt = Settled;
    Core::TestColony player;
    player.Id = "p-1";
    player.X = 500;
    player.Y = 500;
    player.LinkedProfile = base.session->ColonyLink()->State().Profile;
    world.Colonies = {player};
    for (int32_t id = 1; id <= Fields; ++id) {
      Core::DebrisFieldSaveData field;
      field.Id = id;
      field.Packed = (100 + id * 3) + (200 + id) * 1000;
      field.SpawnedAt = Settled - 60;
      field.ExpiresAt = Settled + 3600 + id;
      field.RemainingMetal = 1000 + id;
      field.RemainingIonex = 30;
      field.RemainingCrystal = 4;
      world.Debris.Fields.emplace_back(field);
    }
    // The last field of the document: the card's look-up walks them all.
    target = QuarnHalvane::Server::SalvageTarget207(world.LayoutVersion, *world.Debris.Fields.back()).Key();
    base.hud->SharedWorld().SetHomeState(world, "p-1");
  }
  ~SalvageHud() { base.hud->SetRemote(nullptr); }

  QuarnHalvane::Bench::HudOverSession base;
  QuarnHalvane::Testing::FakeArenaRemoteClient client;
  QuarnHalvane::Testing::ScriptedWebTransport transport;
  std::string target;
};

// One live refresh of the open salvage fleet card. Goal: under 50 µs.
void BM_SalvageFleetCardRefresh(benchmark::State& state) {
  SalvageHud hud;
  UI::HudContext& context = hud.base.hud->Context();
  context.HooksOf<UI::FrontierHooks>().ShowSalvageDispatch207(hud.target);
  const std::function<void()> refresh = context.Sheets().RefreshDetails();
  if (!refresh || !hud.base.hud->Feature<UI::FrontierScreen>().FrontierFullscreen())
    state.SkipWithError("the salvage fleet card did not open");
  for (auto _ : state) refresh();
}
BENCHMARK(BM_SalvageFleetCardRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
