#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "live/minigames/mini_playback.h"
#include "live/minigames/mini_progress.h"
#include "live/minigames/mini_simulation.h"

namespace {

using namespace QuarnHalvane::Live;

// The player sweeps the field and asks for the skill now and then, as the recorded runs do.
MiniInput Sweep(std::int64_t n) {
  const std::int64_t phase = n % 100;
  return MiniInput{static_cast<std::int32_t>(1000 + (phase <= 50 ? phase : 100 - phase) * 160), n % 7 == 6};
}

// A late Seal Protocol run that cannot be lost: tier 10, past tick 7200 with hazards, periodic
// gates and the endless growth running.
MiniState LateRun() {
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 1, 10);
  s.Hp = Engine::Decimal(900000000);
  for (std::int64_t n = 0; s.Tick < 7500; ++n) MiniSimulation::Input(s, Sweep(n));
  return s;
}

// One tick at a time from tick 7500, starting over from the same state every minute of play
// so that every measurement sees the same stretch of the run.
void BM_SealProtocolLateTicks(benchmark::State& state) {
  const MiniState start = LateRun();
  MiniState s = start;
  std::int64_t n = 0;
  std::int64_t bodies = 0;
  for (auto _ : state) {
    if (s.Tick >= start.Tick + 3600) s = start;
    const MiniInput input = Sweep(n++ / 3);
    MiniSimulation::Step(s, Engine::Decimal(input.X) / Engine::Decimal(100), false);
    bodies += static_cast<std::int64_t>(s.Bodies.size());
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bodies"] = static_cast<double>(bodies) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SealProtocolLateTicks)->Unit(benchmark::kMicrosecond);

// A ten-minute run (36000 ticks) replayed input by input, as the server replays it.
void BM_SealProtocolTenMinuteReplay(benchmark::State& state) {
  for (auto _ : state) {
    MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 1, 10);
    s.Hp = Engine::Decimal(900000000);
    for (std::int64_t n = 0; n < 12000; ++n) MiniSimulation::Input(s, Sweep(n));
    benchmark::DoNotOptimize(s.Tick);
  }
}
BENCHMARK(BM_SealProtocolTenMinuteReplay)->Unit(benchmark::kMillisecond);

// A late Shield Ricochet run that cannot be lost: past tick 7200, with the pattern pressure,
// five shooters and the shot cap of 7. The sweeping shield misses most shots, so none of the
// perfect streaks that heal it back down to 100 ever runs long. Slow shots falling in a column
// from the top (one catch takes them all, so the field stays fair) keep the cap nearly full
// for the whole measured minute, and every fairness check meets their landings.
MiniState LateShieldRun() {
  MiniState s = MiniSimulation::Create(MiniKind::ShieldRicochet, 1, 1);
  s.Hp = Engine::Decimal(900000000);
  for (std::int64_t n = 0; s.Tick < 7500; ++n) MiniSimulation::Input(s, Sweep(n));
  for (std::int32_t y = 150; MiniSimulation::ProjectileUsage(s) < MiniSimulation::ProjectileCap(s) - 1; ++y) {
    MiniBody& slow = MiniSimulation::Add(s, MiniBodyKind::Shot, Engine::Decimal(50), Engine::Decimal(y));
    slow.Chain = slow.Id;
    slow.Vy = Engine::Decimal::FromScaled(-15, 1);
    slow.Radius = Engine::Decimal::FromScaled(15, 1);
    slow.Damage = Engine::Decimal(25);
  }
  return s;
}

void BM_ShieldRicochetLateTicks(benchmark::State& state) {
  const MiniState start = LateShieldRun();
  MiniState s = start;
  std::int64_t n = 0;
  std::int64_t shots = 0;
  std::int64_t full = 0;
  for (auto _ : state) {
    if (s.Tick >= start.Tick + 3600 || !s.Active()) s = start;
    const MiniInput input = Sweep(n++ / 3);
    MiniSimulation::Step(s, Engine::Decimal(input.X) / Engine::Decimal(100), false);
    const std::int32_t usage = MiniSimulation::ProjectileUsage(s);
    shots += usage;
    full += usage >= MiniSimulation::ProjectileCap(s);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["ticks/s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
  state.counters["shots"] = static_cast<double>(shots) / iterations;
  state.counters["at cap"] = static_cast<double>(full) / iterations;
}
BENCHMARK(BM_ShieldRicochetLateTicks)->Unit(benchmark::kMicrosecond);

// Ten minutes of Shield Ricochet (36000 ticks) replayed input by input.
void BM_ShieldRicochetTenMinuteReplay(benchmark::State& state) {
  for (auto _ : state) {
    MiniState s = MiniSimulation::Create(MiniKind::ShieldRicochet, 1, 1);
    s.Hp = Engine::Decimal(900000000);
    for (std::int64_t n = 0; n < 12000; ++n) MiniSimulation::Input(s, Sweep(n));
    benchmark::DoNotOptimize(s.Tick);
  }
}
BENCHMARK(BM_ShieldRicochetTenMinuteReplay)->Unit(benchmark::kMillisecond);

// The server's work for one full batch of 40 inputs late in a Seal Protocol run (the heavier
// game), its clock in step with the inputs.
void BM_MiniProgressAdvanceLateBatch(benchmark::State& state) {
  constexpr std::int64_t kStart = 1772452800;  // a Monday
  MiniAccount account;
  MiniProgress::Refresh(account, kStart, 0);
  std::int64_t banked = 0;
  MiniProgress::Start(account, "late", MiniKind::SealProtocol, kStart, 1, 10, 0, false, banked);
  MiniRun& run = account.Runs.at("late");
  run.State = LateRun();
  run.AcceptedInputs = run.State.Tick / 3;
  const MiniAccount start = account;
  std::vector<MiniInput> batch;
  for (std::int64_t n = 0; n < 40; ++n) batch.push_back(Sweep(run.AcceptedInputs + n));
  const std::optional<std::vector<MiniInput>> inputs = batch;
  const std::int64_t now = kStart + (run.AcceptedInputs + 40) / 20;
  for (auto _ : state) {
    state.PauseTiming();
    account = start;
    MiniRun& played = account.Runs.at("late");
    state.ResumeTiming();
    MiniProgress::Advance(account, played, inputs, played.AcceptedInputs, now);
    benchmark::DoNotOptimize(played.State.Tick);
  }
  state.counters["ticks"] = account.Runs.at("late").State.Tick - start.Runs.at("late").State.Tick;
}
BENCHMARK(BM_MiniProgressAdvanceLateBatch)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of the real-time driver late in a run.
void BM_MiniPlaybackFrame(benchmark::State& state) {
  const MiniState start = LateRun();
  MiniPlayback playback(start);
  std::int64_t n = 0;
  std::int64_t completed = 0;
  for (auto _ : state) {
    if (playback.State().Tick >= start.Tick + 3600) {
      state.PauseTiming();
      playback = MiniPlayback(start);
      state.ResumeTiming();
    }
    playback.Advance(
        1.0 / 60, [&] { return Sweep(n++); }, [&](const MiniInput&) { ++completed; });
  }
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_MiniPlaybackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
