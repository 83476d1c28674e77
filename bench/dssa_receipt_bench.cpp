#include <benchmark/benchmark.h>

#include <string>

#include "combat/squad_slot.h"
#include "combat/squad_snapshot.h"
#include "core/save/dssa_battle_receipt.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace {

using namespace QuarnHalvane;
using Combat::Squads::SquadSlot;
using Combat::Squads::SquadSnapshot;

// A receipt of five squads a side and 900 frames (three minutes at a frame every 0.2 s), each
// with an attack per squad, as the server sends it.
std::string ServerReceiptText() {
  Core::DssaBattleReceipt receipt;
  receipt.Request = "r-bench";
  receipt.Stage = 750;
  for (int i = 0; i < 5; ++i) {
    receipt.Players.push_back(
        SquadSnapshot::FromLevel("CAP_B0" + std::to_string(i + 1), static_cast<SquadSlot>(i), 299, 0.1, 5));
    receipt.Enemies.push_back(
        SquadSnapshot::FromLevel("CAP_P0" + std::to_string(i + 1), static_cast<SquadSlot>(i), 299, 0, 5));
  }
  for (int f = 0; f < 900; ++f) {
    Core::ArenaFrame& frame = receipt.Frames.List.emplace_back();
    frame.Time = f * 0.2;
    for (int s = 0; s < 10; ++s) {
      frame.Attacks.push_back({s, (s + 5) % 10, 123.456 + f, s % 3 == 0});
      frame.Health.push_back(11928.0 - f * 10.5 - s);
      frame.Robots.push_back(0);
      frame.Shields.push_back(s % 4 == 0);
    }
  }
  receipt.Victory = true;
  return Engine::Json::WriteCompact(Engine::Json::ToJson(receipt, Engine::Json::Profile::Server));
}

// The goal: under 1 ms to read and check the receipt from its parsed document.
void BM_DssaReceiptReadAndCheck(benchmark::State& state) {
  const auto parsed = Engine::Json::Parse(ServerReceiptText());
  if (!parsed.ok) {
    state.SkipWithError("the receipt does not parse");
    return;
  }
  for (auto _ : state) {
    Core::CheckedDssaReceipt receipt;
    Engine::Json::ReadContext context;
    const bool read = receipt.ReadJson(parsed.Value, context);
    if (!read || !receipt) state.SkipWithError("the receipt was not kept");
    benchmark::DoNotOptimize(receipt);
  }
}
BENCHMARK(BM_DssaReceiptReadAndCheck)->Unit(benchmark::kMicrosecond);

// The check alone, on a receipt already read.
void BM_DssaReceiptCheck(benchmark::State& state) {
  Core::DssaBattleReceipt receipt;
  if (!Engine::Json::FromJsonText(ServerReceiptText(), receipt).ok) {
    state.SkipWithError("the receipt does not read");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(receipt.Fault());
}
BENCHMARK(BM_DssaReceiptCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
