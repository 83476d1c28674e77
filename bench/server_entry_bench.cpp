// The server entry's one-off work on the main thread, under the entry gate's loading screen:
// the reply of a late-game colony read as a view, and the save document built from it
// (ServerEntrySnapshot208::Prepare: the world read and hashed, the checks, the arena rebuilt).
//
// Goal (release): decode and Prepare together under 150 ms. Measured on the shared build machine
// over a 416 kB reply: 6.2 ms whole, the view's decode 0.7 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/save/arena_remote_view.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "server/arena_world_transfer_140.h"
#include "server/colony_economy_snapshot.h"
#include "server/server_entry_snapshot_208.h"
#include "session/session_test_support.h"
#include "session/wiring/server_economy_wiring.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;
using Engine::Json::Value;

struct Entry {
  Entry() {
    Engine::Log::SetEchoToStderr(false);
    const auto database = Testing::ShippedDatabase();
    Testing::SessionColony colony(*database, QuarnBench::SavedAt, QuarnBench::LateGameColony(*database, true));
    Value world = Server::ColonyEconomySnapshot::ServerDocument(
        Session::ServerEconomyWiring::CaptureForServer(colony.services, colony.clock.Clock().Now()));
    Engine::Json::Object link;
    link.Set("Profile", "0f8fad5bd9cb469fa16570867728950e");
    link.Set("Account", "player-1");
    world.AsObject().Set("ColonyLink", std::move(link));
    for (const char* section : {"Fleet", "Captains", "Flux", "WorldMap"})
      if (Value* member = world.AsObject().Find(section); member == nullptr || !member->IsObject())
        world.AsObject().Set(section, Engine::Json::Object());
    const std::string text = Engine::Json::WriteCompact(world);
    Engine::Json::Object view = Engine::Json::Parse(R"({"PlayerId":"player-1","Profile":{"PlayerId":"player-1"},)"
                                                    R"("Progress":{},"Quests":{},"WorldRevision":43,)"
                                                    R"("ColonyEconomyProtocol":1})")
                                    .Value.AsObject();
    view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(text));
    view.Set("WorldJson", text);
    reply = Engine::Json::WriteCompact(Value(std::move(view)));
    arena = Engine::Json::Parse(R"({"Connection":{"Url":"https://game.example","PlayerId":"player-1",)"
                                R"("ProtectedBearer":"v1:sealed","DeviceId":"dev"},"Rewards":{"Notices":[]}})")
                .Value;
  }
  std::string reply;
  Value arena;
};

Entry& Fixture() {
  static Entry entry;
  return entry;
}

void BM_DecodeAndPrepareEntry(benchmark::State& state) {
  Entry& e = Fixture();
  for (auto _ : state) {
    Core::ArenaRemoteView view;
    if (!Engine::Json::FromJsonText(e.reply, view).ok) {
      state.SkipWithError("unreadable reply");
      break;
    }
    benchmark::DoNotOptimize(Server::ServerEntrySnapshot208::Prepare(view, e.arena, "player-1"));
  }
  state.counters["reply_bytes"] = static_cast<double>(e.reply.size());
}
BENCHMARK(BM_DecodeAndPrepareEntry)->Unit(benchmark::kMillisecond);

void BM_DecodeEntryView(benchmark::State& state) {
  Entry& e = Fixture();
  for (auto _ : state) {
    Core::ArenaRemoteView view;
    benchmark::DoNotOptimize(Engine::Json::FromJsonText(e.reply, view).ok);
  }
}
BENCHMARK(BM_DecodeEntryView)->Unit(benchmark::kMillisecond);

}  // namespace
