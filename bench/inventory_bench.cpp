// The inventory drawn whole on "all" with 30 cards (goal: under 5 ms), and its key items read
// with the hall keys of the server's world document already counted (goal: under 5 µs): the
// document is parsed once for each view the client accepts, never for a draw.
#include <benchmark/benchmark.h>

#include <string>

#include "arena/arena_session.h"
#include "core/save/arena_remote_view.h"
#include "core/save/arena_reward_save.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/quest_progress_save.h"
#include "hud_over_session.h"
#include "quests/quest_service.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/items/inventory_screens.h"

namespace {

using namespace QuarnHalvane;

// Ten speed-ups, ten packs of different sizes, six books, a tube and three key items.
struct StockedColony : Bench::HudOverSession {
  StockedColony() : HudOverSession("inventory") {
    Core::QuestJournal& journal = session->Quests()->Journal();
    for (int i = 1; i <= 5; ++i) {
      journal.TypedSpeedups["Construction"][i * 5] = i;
      journal.TypedSpeedups["Research"][i * 15] = i;
    }
    for (int i = 0; i < 10; ++i) journal.Packs["pack" + std::to_string(i)] = {.Metal = 1000 * (i + 1), .Ionex = 0};
    for (const char* book : {"BlueCaptainSkillBook", "PurpleCaptainPassiveSkillBook", "LegendaryCaptainSkillBook",
                             "CelestialCaptainSkillBook", "BookA", "BookB"})
      session->Captains()->SkillBooks[book] = 3;
    journal.FluxTubes = 2;
    session->Arena()->Rewards().Capture().Items["CaptainExperiencePaper"] = 4;
    session->Arena()->Rewards().Capture().Items["VipBadge"] = 1;
    session->Captains()->Hall.PlatinumKeys = 2;
  }
};

void OpenInventoryAll(benchmark::State& state) {
  StockedColony colony;
  UI::HudContext& context = colony.hud->Context();
  const std::function<void()> open = context.HooksOf<UI::MenuHooks>().OpenInventory;
  if (!open) state.SkipWithError("the inventory should have joined the HUD");
  for (auto _ : state) {
    open();
    // The sheet drawn last goes with its successor; let the frame take the old one away.
    state.PauseTiming();
    colony.frames.Step(0.02);
    state.ResumeTiming();
  }
}
BENCHMARK(OpenInventoryAll)->Unit(benchmark::kMillisecond);

void KeyItemsFromTheCachedCounts(benchmark::State& state) {
  // The client outlives the HUD that points at it.
  Testing::FakeArenaRemoteClient client;
  StockedColony colony;
  std::string world = R"({"Captains":{"Hall":{"PlatinumKeys":3,"DiamondKeys":2}},"Padding":")";
  world += std::string(200'000, 'x') + "\"}";
  client.EditView().WorldJson = world;
  client.EditView().Items = {{"FluxTube10", 2}, {"CaptainExperiencePaper", 1}, {"GeneralSpeedup5Minutes", 9}};
  colony.hud->SetRemote(&client);
  UI::InventoryScreens& screens = colony.hud->Feature<UI::InventoryScreens>();
  if (screens.InventoryKeyItems208().size() != 5) state.SkipWithError("five key items expected");
  for (auto _ : state) benchmark::DoNotOptimize(screens.InventoryKeyItems208());
}
BENCHMARK(KeyItemsFromTheCachedCounts)->Unit(benchmark::kMicrosecond);

}  // namespace
