/*
 * Times the committee ledger over a save holding five weeks of play. FiveWeeks replays that play
 * through a ledger that writes into the save, and each benchmark then opens its own ledger over
 * the result. One benchmark adds records to a single ledger; the other two build a ledger in every
 * iteration and read it, without and with a crate catalogue. All of them share one parsed copy of
 * the rules.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "committee/committee_ledger.h"
#include "committee/committee_rules.h"
#include "economy/items/crate_catalog_179.h"
#include "engine/io/assets.h"

namespace {

using namespace QuarnHalvane;
using Committee::CommitteeLedger;

// A day number counted from 1 January 1970; times are this number times 86,400 seconds. Day 4 was
// a Monday and 20731 - 4 = 7 × 2961, so this is one too.
constexpr int64_t Monday = 20731;  // a Monday
constexpr int64_t Weeks = 5;

std::shared_ptr<const Committee::CommitteeRules> ShippedRules() {
  // The static is filled on the first call, so later calls, including those inside timed loops,
  // only copy a shared pointer. A refusal throws and leaves it unset, so the next call reads the
  // file again.
  static const auto rules = [] {
    std::ifstream file(Engine::Assets::BuildRoot() / Committee::CommitteeRules::ResourcePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    auto read = Committee::CommitteeRules::ReadText(text.str());
    if (!read.Rules) throw std::runtime_error(read.Refusal);
    return std::make_shared<const Committee::CommitteeRules>(std::move(*read.Rules));
  }();
  return rules;
}

// Five weeks of play: every day eligible, its quests done, fights, builds and production.
Core::CommitteeSave FiveWeeks() {
  Core::CommitteeSave save;
  CommitteeLedger ledger(
      &save, ShippedRules(), [] { return 4'000; }, Monday * 86'400, nullptr, nullptr);
  for (int64_t day = Monday; day < Monday + Weeks * 7; ++day) {
    ledger.Ensure(day, 12, true, 9);
    const int64_t noon = day * 86'400 + 43'200;
    for (int q = 0; q < 8; ++q) ledger.Quest("daily-" + std::to_string(q), noon);
    for (int f = 0; f < 6; ++f)
      ledger.Record("hunt:" + std::to_string(day) + ":" + std::to_string(f), "CreatureWin", noon, 1);
    ledger.Record("build:" + std::to_string(day), "BuildComplete", noon, 45);
    // Production runs from midnight to noon of the day. The callback's written return type
    // matters: without it the lambda would return a copy of the day instead of a reference to the
    // ledger's own.
    ledger.Production(
        "main", "Metal", day * 86'400, noon, 60'000,
        [&](int64_t d) -> const Core::CommitteeDay& { return ledger.Ensure(d, 12, true, 9); }, false);
  }
  return save;
}

void BM_RecordAndEvaluate(benchmark::State& state) {
  Core::CommitteeSave save = FiveWeeks();
  CommitteeLedger ledger(
      &save, ShippedRules(), [] { return 4'000; }, 1, nullptr, nullptr);
  // 20731 + 35 - 2 = 20764, the sixth day of the fifth week, so the save already holds play for
  // it.
  const int64_t last = Monday + Weeks * 7 - 2;  // a Saturday
  int64_t n = 0;
  for (auto _ : state) {
    // The counter gives each iteration a new id, craft:1, craft:2 and so on, so none repeats an
    // earlier record.
    const bool accepted = ledger.Record("craft:" + std::to_string(++n), "EquipmentCraft", last * 86'400 + 50'000, 3);
    benchmark::DoNotOptimize(accepted);
  }
}
BENCHMARK(BM_RecordAndEvaluate);

// The event screens build a ledger over the server's copy and read it four times a second.
void BM_ServerCopyView(benchmark::State& state) {
  Core::CommitteeSave copy = FiveWeeks();
  const int64_t today = Monday + Weeks * 7 - 2;
  for (auto _ : state) {
    // Built inside the loop on purpose, so that construction is timed together with the three
    // reads.
    const CommitteeLedger ledger(
        &copy, ShippedRules(), [] { return 9'999; }, 1, nullptr, nullptr);
    benchmark::DoNotOptimize(ledger.Points(today));
    benchmark::DoNotOptimize(ledger.WeeklyPoints(today));
    benchmark::DoNotOptimize(ledger.ContractComplete(today));
  }
}
BENCHMARK(BM_ServerCopyView);

// The same over the session's crate catalogue, which every new ledger copies and checks.
void BM_ServerCopyViewWithCatalogue(benchmark::State& state) {
  Core::CommitteeSave copy = FiveWeeks();
  const Core::CrateCatalogState179 catalogue = Economy::CrateCatalog179::CreateDefault();
  const int64_t today = Monday + Weeks * 7 - 2;
  for (auto _ : state) {
    const CommitteeLedger ledger(
        &copy, ShippedRules(), [] { return 9'999; }, 1, nullptr, &catalogue);
    benchmark::DoNotOptimize(ledger.Points(today));
    benchmark::DoNotOptimize(ledger.WeeklyPoints(today));
    benchmark::DoNotOptimize(ledger.ContractComplete(today));
  }
}
BENCHMARK(BM_ServerCopyViewWithCatalogue);

}  // namespace
