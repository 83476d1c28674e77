// The colony economy merge of one server reply over a late-game colony whose reply changed one
// section ("Resources"): the whole TryApplyColonyEconomy (the capture in the server's form, the
// reply read, the three-way merge with the PvP reconciliation, the link gate, the final check,
// the apply to the live services), and each step on its own so that its share shows. The colony
// is the session's own composition restored from the save; capture and apply are the session's,
// and nothing is saved.
//
// Goal (release): TryApplyColonyEconomy under 150 ms. Measured on the shared build machine: 30 ms
// whole; the capture 5.6 ms, the reply read 0.7 ms, the merge 24 ms, the final check 0.2 ms and
// the apply 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "server/colony_economy_apply.h"
#include "server/colony_economy_snapshot.h"
#include "session/session_test_support.h"
#include "session/wiring/server_economy_wiring.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;
using Engine::Json::Value;

// The session's side over a restored late-game colony, without the save before the capture.
struct LiveSession final : Server::IColonyEconomySession {
  std::unique_ptr<Testing::SessionColony> colony;
  Core::GameSaveData CaptureForAccountMigration() override {
    return QuarnHalvane::Session::ServerEconomyWiring::CaptureForServer(colony->services, colony->clock.Clock().Now());
  }
  bool StageCloudWorld(const std::string&, int64_t, const Value*, bool, bool) override { return false; }
  bool ApplyServerColonyEconomy(const Value*, const Value& merged) override {
    return QuarnHalvane::Session::ServerEconomyWiring::ApplyServerColonyEconomy(colony->services, merged);
  }
  bool HasColonyLink() const override { return true; }
  bool ColonyLinkNetworkBusy() const override { return false; }
};

struct Reply {
  Reply() {
    Engine::Log::SetEchoToStderr(false);
    const auto database = Testing::ShippedDatabase();
    session.colony = std::make_unique<Testing::SessionColony>(*database, QuarnBench::SavedAt,
                                                              QuarnBench::LateGameColony(*database, true));
    capture = session.CaptureForAccountMigration();
    checkpoint = Server::ColonyEconomySnapshot::ServerDocument(capture);
    server = checkpoint;
    Value& amounts = *server.AsObject().Find("Resources")->Find("Amounts");
    amounts.AsObject().Set("Metal", Value(5'000.0));
    world = Engine::Json::WriteCompact(server);
    connection.PlayerId = "player-1";
    view.ColonyEconomyProtocol = 1;
    view.PlayerId = "player-1";
    view.WorldRevision = 43;
    view.WorldJson = world;
  }
  LiveSession session;
  Core::GameSaveData capture;
  Value checkpoint;
  Value server;
  std::string world;
  Core::ArenaConnection connection;
  Core::ArenaRemoteView view;
};

Reply& Fixture() {
  static Reply reply;
  return reply;
}

void BM_TryApplyColonyEconomy(benchmark::State& state) {
  Reply& r = Fixture();
  for (auto _ : state) {
    state.PauseTiming();
    Core::ArenaConnection connection = r.connection;
    connection.WorldCheckpoint = r.checkpoint;
    connection.AppliedWorldRevision = connection.WorldCheckpointRevision = 42;
    std::optional<std::string> error;
    state.ResumeTiming();
    Server::ColonyEconomyClient client{connection, &r.view, error, r.session};
    if (!Server::ColonyEconomyApply::TryApplyColonyEconomy(client, false)) {
      state.SkipWithError(error.value_or("staged").c_str());
      break;
    }
  }
  state.counters["world_bytes"] = static_cast<double>(r.world.size());
}
BENCHMARK(BM_TryApplyColonyEconomy)->Unit(benchmark::kMillisecond);

void BM_CaptureAsServerDocument(benchmark::State& state) {
  Reply& r = Fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(Server::ColonyEconomySnapshot::ServerDocument(r.session.CaptureForAccountMigration()));
}
BENCHMARK(BM_CaptureAsServerDocument)->Unit(benchmark::kMillisecond);

void BM_ReadResponse(benchmark::State& state) {
  Reply& r = Fixture();
  std::optional<Value> world;
  std::string error;
  for (auto _ : state) {
    Server::ColonyEconomySnapshot::TryReadResponse(1, r.world, "player-1", "player-1", world, error);
    benchmark::DoNotOptimize(world);
  }
}
BENCHMARK(BM_ReadResponse)->Unit(benchmark::kMillisecond);

void BM_TryMergeOneChangedSection(benchmark::State& state) {
  Reply& r = Fixture();
  std::optional<Value> merged;
  std::string error;
  for (auto _ : state) {
    if (!Server::ColonyEconomySnapshot::TryMerge(&r.checkpoint, &r.checkpoint, &r.server, merged, error, "player-1")) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(merged);
  }
}
BENCHMARK(BM_TryMergeOneChangedSection)->Unit(benchmark::kMillisecond);

void BM_FinalCheckOfEveryClientSection(benchmark::State& state) {
  Reply& r = Fixture();
  const Engine::Json::Object& merged = r.server.AsObject();
  for (auto _ : state) {
    bool same = true;
    for (const Engine::Json::Member& section : merged)
      if (!Server::ColonyEconomySnapshot::Exempt(section.Name))
        same = Server::ColonyEconomySnapshot::Equivalent(r.checkpoint.Find(section.Name), &section.Value) && same;
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_FinalCheckOfEveryClientSection)->Unit(benchmark::kMillisecond);

void BM_ApplyToTheLiveServices(benchmark::State& state) {
  Reply& r = Fixture();
  std::optional<Value> merged;
  std::string error;
  if (!Server::ColonyEconomySnapshot::TryMerge(&r.checkpoint, &r.checkpoint, &r.server, merged, error, "player-1")) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    if (!r.session.ApplyServerColonyEconomy(&r.checkpoint, *merged)) {
      state.SkipWithError("refused");
      break;
    }
  }
}
BENCHMARK(BM_ApplyToTheLiveServices)->Unit(benchmark::kMillisecond);

}  // namespace
