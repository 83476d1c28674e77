// The world upload of a late-game colony: the save holding everything the upload keeps beside
// the colony (the cached view with its world, the world checkpoint and the stored upload) against
// the same save without them, and the canonical digest of the stored upload's body.
//
// Goals (release): the save with the three within 3.5 times the save without them; the
// canonical digest of the body under 30 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "server/arena_response_decoder_141.h"
#include "server/arena_world_transfer_140.h"
#include "server/colony_economy_snapshot.h"
#include "server/world_save_acknowledgement_207.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;
namespace Json = Engine::Json;

struct LateGameUpload {
  LateGameUpload() {
    Engine::Log::SetEchoToStderr(false);
    colony = QuarnBench::LateGameColony(*Testing::ShippedDatabase(), true);
    world = colony.ToJsonText(Json::Profile::Server);

    Core::ArenaRemoteView view;
    view.PlayerId = "p1";
    view.WorldRevision = 40;
    view.Progress.emplace().Vip = 9;
    view.Quests.emplace();
    view.WorldJson = world;
    view.WorldHash = *Server::ArenaWorldTransfer140::Hash(world);
    const std::string reply = Json::ToJsonText(view, Json::Profile::Server);
    cachedView =
        Server::ArenaResponseDecoder141::Decode(reply, std::string("p1"), std::nullopt, std::nullopt).Result.View;

    Json::Value save = Server::ColonyEconomySnapshot::ServerDocument(colony);
    checkpoint = save;
    save.AsObject().Remove("Arena");
    save.AsObject().Remove("Quests");
    Json::Object made;
    made.Set("requestId", "0123456789abcdef0123456789abcdef");
    made.Set("revision", 40);
    made.Set("save", std::move(save));
    body = Json::Value(std::move(made));
  }
  Core::GameSaveData colony;
  std::string world;
  std::optional<Core::ArenaRemoteView> cachedView;
  Json::Value checkpoint;
  Json::Value body;
};

const LateGameUpload& Fixture() {
  static const LateGameUpload fixture;
  return fixture;
}

// 0: a signed-in connection holding none of the three; 1: the cached view with its world, the
// checkpoint and the stored upload, each a whole late-game world.
void BM_SaveWithUploadState(benchmark::State& state) {
  const LateGameUpload& f = Fixture();
  Core::GameSaveData data = f.colony;
  Core::ArenaConnection connection;
  connection.Url = "https://game.example.com";
  connection.PlayerId = "p1";
  if (state.range(0) == 1) {
    if (!f.cachedView) state.SkipWithError("the view did not decode");
    connection.CachedView = f.cachedView;
    connection.WorldCheckpoint = f.checkpoint;
    connection.WorldCheckpointRevision = 40;
    connection.PendingProgress = f.body;
  }
  data.Arena.emplace().Connection = std::move(connection);
  std::string text;
  for (auto _ : state) {
    text.clear();
    data.WriteSaveText(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["save_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveWithUploadState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CanonicalDigestOfLateGameUpload(benchmark::State& state) {
  const LateGameUpload& f = Fixture();
  for (auto _ : state) {
    std::string digest = Server::WorldSaveAcknowledgement207::CanonicalDigestV1(&f.body);
    benchmark::DoNotOptimize(digest.data());
  }
  state.counters["body_bytes"] = static_cast<double>(Json::WriteCompact(f.body).size());
}
BENCHMARK(BM_CanonicalDigestOfLateGameUpload)->Unit(benchmark::kMillisecond);

void BM_DigestOfLateGameUpload(benchmark::State& state) {
  const LateGameUpload& f = Fixture();
  for (auto _ : state) {
    std::string digest = Server::WorldSaveAcknowledgement207::Digest(&f.body);
    benchmark::DoNotOptimize(digest.data());
  }
}
BENCHMARK(BM_DigestOfLateGameUpload)->Unit(benchmark::kMillisecond);

}  // namespace
