// The reply to an alliance command over a late-game colony: alliance help on three running
// constructions and one donation of Metal and Velix. Measured: the whole apply (the reply's world
// parsed, every check, the spend, the speed-ups and the new checkpoint), the save excluded (the
// stand-in session's save does nothing).
//
// Goal (release): under 60 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "server/alliance_world_apply_207.h"
#include "server/arena_server_client_test_support.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;
namespace Json = Engine::Json;

struct AllianceReply {
  AllianceReply() {
    Engine::Log::SetEchoToStderr(false);
    Json::Value before =
        Json::Parse(QuarnBench::LateGameColony(*Testing::ShippedDatabase(), true).ToJsonText(Json::Profile::Server))
            .Value;
    Json::Object& world = before.AsObject();
    // Three constructions running in the checkpoint, each 600 s shorter on the server.
    Json::Value after = before;
    Json::Array& was = world.Find("Buildings")->AsArray();
    Json::Array& now = after.AsObject().Find("Buildings")->AsArray();
    for (std::size_t at = 0; at < 3; ++at) {
      was[at].AsObject().Set("ConstructionStartTimestamp", 1'000);
      was[at].AsObject().Set("ConstructionEndTimestamp", 90'000);
      now[at] = was[at];
      now[at].AsObject().Set("ConstructionEndTimestamp", 89'400);
      keys.push_back("building:" + was[at].AsObject().Find("UniqueId")->AsString() + ":" +
                     std::to_string(was[at].AsObject().Find("Level")->AsInt64() + 1) + ":1000");
    }
    // The donation: 500 Metal and 10 Velix.
    Json::Object& amounts = after.AsObject().Find("Resources")->AsObject().Find("Amounts")->AsObject();
    metal = amounts.Find("Metal")->AsDouble();
    amounts.Set("Metal", metal - 500);
    const int64_t balance = after.AsObject().Find("Diamond")->AsObject().Find("Balance")->AsInt64();
    after.AsObject().Find("Diamond")->AsObject().Set("Balance", balance - 10);
    velix = balance;

    checkpoint = std::move(before);
    reply = Json::WriteCompact(after);
  }
  Json::Value checkpoint;
  std::string reply;
  std::vector<std::string> keys;
  double metal = 0;
  int64_t velix = 0;
};

void BM_AllianceWorldApply(benchmark::State& state) {
  static const AllianceReply fixture;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeRemoteSession session;
    session.stock = {{"Metal", fixture.metal}};
    session.velix = fixture.velix;
    for (const std::string& key : fixture.keys) session.jobs[key] = 50'000;
    Core::ArenaConnection connection;
    connection.PlayerId = "p1";
    connection.AppliedWorldRevision = 40;
    connection.WorldCheckpointRevision = 40;
    connection.WorldCheckpoint = fixture.checkpoint;
    Core::ArenaRemoteView view;
    view.PlayerId = "p1";
    view.WorldRevision = 41;
    view.ColonyPvpRevision = 41;
    view.ColonyPvpBaseRevision = 40;
    view.WorldJson = fixture.reply;
    std::optional<std::string> error;
    Server::AllianceWorldClient client{connection, &view, error, session, true, {}};
    state.ResumeTiming();

    const bool applied = Server::AllianceWorldApply207::TryApplyAllianceWorld(client);

    state.PauseTiming();
    if (!applied || session.helped.size() != 3) state.SkipWithError(error.value_or("the help was not applied").c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AllianceWorldApply)->Unit(benchmark::kMillisecond);

}  // namespace
