// One frame of a late Seal Protocol weekly run as the player plays it: a quarter second of play
// (15 ticks, 5 inputs), the stage drawn into its 720 × 1100 picture and the header refreshed;
// every fourth frame a batch goes out and the server's answer is taken in. Goal: under 8 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_data_folder.h"
#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_save.h"
#include "engine/core/routine.h"
#include "engine/io/assets.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_simulation.h"
#include "server/arena_credential_store.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/shipped_game_data.h"
#include "ui/kit/asset_pictures.h"
#include "ui/screens/minigames/mini_game_player.h"

namespace {

using namespace QuarnHalvane;
using Live::MiniInput;
using Live::MiniKind;
using Live::MiniSimulation;
using Live::MiniState;

constexpr const char* RunId = "bench-run";

// A server that takes every batch at once.
class AcceptingClient final : public Server::ArenaRemoteClient {
 public:
  std::optional<std::string> error;
  Server::ArenaRemoteView view;
  Server::ArenaConnection connection;
  uint64_t serial = 0;
  int64_t now = 0;

  bool Configured() const override { return true; }
  bool Busy() const override { return false; }
  bool BackgroundRefresh() const override { return false; }
  bool ColonyCommandBusy() const override { return false; }
  bool CaptainCommandBusy() const override { return false; }
  bool CanStartBackground() const override { return true; }
  bool HasPendingPvp() const override { return false; }
  const std::optional<std::string>& Error() const override { return error; }
  const Server::ArenaRemoteView* View() const override { return &view; }
  const Server::ArenaConnection& Connection() const override { return connection; }
  int64_t EstimatedServerNow() const override { return now; }
  uint64_t ViewSerial() const override { return serial; }
  Engine::Routine ColonyCommand(std::string, Engine::Json::Value, std::function<void()>, std::string,
                                std::function<bool()>) override {
    return {};
  }

 protected:
  Engine::Routine Post(std::string operation, Engine::Json::Value payload) override {
    if (operation == "mini-input") {
      const Engine::Json::Value* from = payload.Find("from");
      const Engine::Json::Value* inputs = payload.Find("inputs");
      view.MiniGames->Runs[RunId].AcceptedInputs =
          static_cast<int32_t>(from->AsInt64() + static_cast<int64_t>(inputs->AsArray().size()));
      ++serial;
    }
    co_return;
  }
};

// The player sweeps the field and asks for the skill now and then, as the recorded runs do.
MiniInput Sweep(std::int64_t n) {
  const std::int64_t phase = n % 100;
  return MiniInput{static_cast<std::int32_t>(1000 + (phase <= 50 ? phase : 100 - phase) * 160), n % 7 == 6};
}

// Past tick 7200, tier 10, with a full squad and the endless growth running; it cannot be lost.
MiniState LateRun() {
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 1, 10);
  s.Hp = Engine::Decimal(900000000);
  for (std::int64_t n = 0; s.Tick < 7500; ++n) MiniSimulation::Input(s, Sweep(n));
  s.Robots = std::max(s.Robots, 20);
  return s;
}

void BM_MiniGameLateSealFrame(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Engine::UI::Canvas::SetScreenSize({390, 844});
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  UI::AssetPictures::Install();
  Bench::BenchDataFolder folder("mini_game_frame");
  // The game's own helper threads: as many as the machine's cores allow.
  Testing::FrameDriver frames(0);
  Session::GameSession* session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  frames.Step(0.05);
  Core::ColonyLinkSave link = session->ColonyLink()->State();
  link.Profile = "bench-profile";
  session->ColonyLink()->Adopt(link);

  Server::ArenaCredentialStore::Install();
  AcceptingClient client;
  client.connection.Url = "https://127.0.0.1:9";
  client.connection.PlayerId = "p1";
  if (!client.connection.SetBearer("bench-token")) state.SkipWithError("no bearer");
  const int64_t week = Live::MiniCalendar::Week(1767225600);
  client.now = Live::MiniCalendar::Sunday(week) - 2 * 86'400;
  client.view.PlayerId = "p1";
  client.view.MiniGames.emplace();
  Core::MiniRun run;
  run.Id = RunId;
  run.Kind = MiniKind::SealProtocol;
  run.Week = week;
  run.StartedAt = client.now - 600;
  run.Ordinal = 1;
  run.State = LateRun();
  client.view.MiniGames->Runs[RunId] = run;
  session->SetRemote(&client);

  UI::MiniGamePlayer& player = UI::MiniGamePlayer::Launch(*session, run.Kind, &run, {});
  int64_t bodies = 0;
  for (auto _ : state) {
    frames.Step(0.25);
    bodies += static_cast<int64_t>(player.Simulation().Bodies.size());
  }
  if (player.Finished())
    state.SkipWithError(("the run ended: " + std::to_string(static_cast<int>(player.Simulation().End))).c_str());
  state.counters["bodies"] =
      static_cast<double>(bodies) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  Engine::Object::Destroy(&player.GetGameObject());
  session->SetRemote(nullptr);
  frames.Step(0.05);
}
BENCHMARK(BM_MiniGameLateSealFrame)->Unit(benchmark::kMillisecond);

}  // namespace
