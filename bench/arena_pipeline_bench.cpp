// The request pipeline's main-thread work: accepting a late-game view once the worker has
// decoded it (the save left out: the session's save is its own benchmark), and one frame of a
// routine that waits.
//
// Goals (release): accepting the view under 2 ms; a waiting routine's frame under 1 µs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/save/arena_remote_view.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/arena_world_transfer_140.h"
#include "testing/shipped_game_data.h"

namespace {

using namespace QuarnHalvane;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The whole view of a late-game colony, as the server sends it after a world change.
std::string LateGameReply() {
  const Core::GameSaveData colony = QuarnBench::LateGameColony(*Testing::ShippedDatabase(), true);
  const std::string world = colony.ToJsonText(Engine::Json::Profile::Server);
  Core::ArenaRemoteView view;
  view.PlayerId = "p1";
  view.WorldRevision = 40;
  view.Progress.emplace().Vip = 9;
  view.Quests.emplace();
  view.WorldJson = world;
  view.WorldHash = *Server::ArenaWorldTransfer140::Hash(world);
  return Engine::Json::ToJsonText(view, Engine::Json::Profile::Server);
}

// Iteration time: the frame in which the decoded view is accepted and applied. The request's
// start and the decode on the worker are outside it.
void BM_AcceptLateGameView(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  static const std::string reply = LateGameReply();
  Testing::ClientFixture f;
  double sendSeconds = 0;
  for (auto _ : state) {
    f.transport.Script(Testing::ScriptedWebTransport::Reply(200, reply, {{Testing::ClientFixture::Encounter, "1"}}));
    const Clock::time_point send = Clock::now();
    f.Run(f.client->Send("world", {}, {}));
    sendSeconds += Seconds(send);
    f.frames.GetRuntime().Tasks().WaitIdle();
    const Clock::time_point apply = Clock::now();
    f.frames.Step(0.016);
    state.SetIterationTime(Seconds(apply));
    if (!f.client->View() || f.client->Busy()) state.SkipWithError("the view was not accepted");
  }
  state.counters["send_ms"] = benchmark::Counter(sendSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_AcceptLateGameView)->UseManualTime()->Unit(benchmark::kMillisecond);

// Iteration time: one frame with the routines waiting in it, each checking that the colony
// link is still busy and its request still current; routine_ns is one routine's share.
void BM_WaitingRoutineFrame(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  constexpr int Waiting = 1000;
  Testing::ClientFixture f;
  f.session.linkBusy = true;
  for (int i = 0; i < Waiting; ++i) f.Run(f.client->Send("state", {}, {}));
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point frame = Clock::now();
    f.frames.Step(0.016);
    seconds += Seconds(frame);
  }
  if (f.frames.GetRuntime().RoutineCount() != Waiting) state.SkipWithError("the routines stopped waiting");
  state.counters["routine_ns"] = benchmark::Counter(seconds * 1e9 / Waiting, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WaitingRoutineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
