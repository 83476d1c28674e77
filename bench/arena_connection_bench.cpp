// The server view of a late-game colony: its reply decoded with the whole world and its hash,
// a delta of three sections rebuilt onto that world and checked, and the colony's save with the
// view cached in its connection beside the same save without one.
//
// Goals (release): the whole decode under 60 ms; the delta with its hash check under 40 ms; the
// save with the cached view within 2.5 times the save without it.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "server/arena_response_decoder_141.h"
#include "server/arena_world_transfer_140.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;

struct LateGameView {
  LateGameView() {
    Engine::Log::SetEchoToStderr(false);
    colony = QuarnBench::LateGameColony(*Testing::ShippedDatabase(), true);
    world = colony.ToJsonText(Engine::Json::Profile::Server);
    hash = *Server::ArenaWorldTransfer140::Hash(world);

    Core::ArenaRemoteView view;
    view.PlayerId = "p1";
    view.WorldRevision = 40;
    view.Progress.emplace().Vip = 9;
    view.Quests.emplace();
    view.WorldJson = world;
    view.WorldHash = hash;
    whole = Engine::Json::ToJsonText(view, Engine::Json::Profile::Server);

    // Three sections change: the stores, the buildings and the research.
    Engine::Json::Object changed = *Server::ArenaWorldTransfer140::Parse(world).World;
    Engine::Json::Object sections;
    for (const char* name : {"Resources", "Buildings", "Research"}) {
      Engine::Json::Value section = *changed.Find(name);
      if (Engine::Json::Object* object = section.TryGetObject()) object->Set("Revision208", 41);
      if (Engine::Json::Array* array = section.TryGetArray(); array && !array->empty()) array->pop_back();
      sections.Set(name, section);
      changed.Set(name, std::move(section));
    }
    view.WorldJson.reset();
    view.WorldDeltaBase = hash;
    view.WorldDelta = Engine::Json::Value(std::move(sections));
    view.WorldHash = Server::ArenaWorldTransfer140::HashOf(std::move(changed));
    delta = Engine::Json::ToJsonText(view, Engine::Json::Profile::Server);
  }
  Core::GameSaveData colony;
  std::string world;
  std::string hash;
  std::string whole;
  std::string delta;
};

const LateGameView& Fixture() {
  static const LateGameView fixture;
  return fixture;
}

void BM_DecodeWholeLateGameView(benchmark::State& state) {
  const LateGameView& f = Fixture();
  for (auto _ : state) {
    auto decoded = Server::ArenaResponseDecoder141::Decode(f.whole, std::string("p1"), std::nullopt, std::nullopt);
    if (!decoded.Result.View) state.SkipWithError("the whole view did not decode");
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["reply_bytes"] = static_cast<double>(f.whole.size());
}
BENCHMARK(BM_DecodeWholeLateGameView)->Unit(benchmark::kMillisecond);

void BM_DecodeThreeSectionDelta(benchmark::State& state) {
  const LateGameView& f = Fixture();
  const std::optional<std::string> world = f.world;
  const std::optional<std::string> hash = f.hash;
  for (auto _ : state) {
    auto decoded = Server::ArenaResponseDecoder141::Decode(f.delta, std::string("p1"), world, hash);
    if (!decoded.Result.View) state.SkipWithError("the delta did not expand");
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["reply_bytes"] = static_cast<double>(f.delta.size());
}
BENCHMARK(BM_DecodeThreeSectionDelta)->Unit(benchmark::kMillisecond);

// 0: the connection without a cached view; 1: with the decoded late-game view cached. The
// arena section holds the live connection record, so a save writes it as it stands.
void BM_SaveWithCachedView(benchmark::State& state) {
  const LateGameView& f = Fixture();
  Core::GameSaveData data = f.colony;
  Core::ArenaConnection connection;
  connection.Url = "https://game.example.com";
  connection.PlayerId = "p1";
  if (state.range(0) == 1)
    connection.CachedView =
        Server::ArenaResponseDecoder141::Decode(f.whole, std::string("p1"), std::nullopt, std::nullopt).Result.View;
  data.Arena.emplace().Connection = std::move(connection);
  std::string text;
  for (auto _ : state) {
    text.clear();
    data.WriteSaveText(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["save_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveWithCachedView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
