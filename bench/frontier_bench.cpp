#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/save/frontier_network_state.h"
#include "frontier/frontier_ecology.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_network.h"
#include "frontier/frontier_protocols.h"
#include "frontier/harvest_rules.h"

namespace {

using QuarnHalvane::Core::FrontierHeadquarters;
using QuarnHalvane::Core::FrontierNetworkState;
using QuarnHalvane::Frontier::FrontierEcology;
using QuarnHalvane::Frontier::FrontierLayout;
using QuarnHalvane::Frontier::FrontierNetwork;
using QuarnHalvane::Frontier::FrontierProtocols;
using QuarnHalvane::Frontier::FrontierSite;
using QuarnHalvane::Frontier::HarvestRules;

constexpr int64_t EcologyStart = 1'700'000'000;

std::vector<int32_t> AllSectors() {
  std::vector<int32_t> sectors;
  for (int32_t sector = 0; sector < FrontierLayout::SectorCount; ++sector) sectors.push_back(sector);
  return sectors;
}

// Every sector open and 40 active players: about 580 spawns made and placed from nothing.
void BM_FrontierEcologyReconcileFillsTheFrontier(benchmark::State& state) {
  const std::vector<int32_t> open = AllSectors();
  const std::vector<int32_t> levels = {5, 12, 18, 24, 30};
  std::size_t spawns = 0;
  for (auto _ : state) {
    FrontierEcology ecology(FrontierLayout::Shared(), {});
    ecology.Reconcile(EcologyStart, &open, 40, 40, &levels);
    spawns = ecology.State().Spawns.size();
    benchmark::DoNotOptimize(spawns);
  }
  state.counters["spawns"] = static_cast<double>(spawns);
}
BENCHMARK(BM_FrontierEcologyReconcileFillsTheFrontier)->Unit(benchmark::kMillisecond);

// A full frontier of over 600 spawns with 40 fleets gathering: a pass a minute later has
// nothing to make, only jobs to advance and pools to count.
void BM_FrontierEcologyReconcileFullFrontier(benchmark::State& state) {
  const std::vector<int32_t> open = AllSectors();
  FrontierEcology filled(FrontierLayout::Shared(), {});
  filled.Reconcile(EcologyStart, &open, 40, 525, nullptr);
  int32_t fleets = 0;
  for (const auto& spawn : filled.State().Spawns) {
    if (spawn.Kind != "resource" || fleets == 40) continue;
    const std::string fleet = "fleet-" + std::to_string(fleets++);
    if (filled.Arrive(fleet, spawn.Id, EcologyStart, 1'000'000, Engine::Decimal(1'234), true)) {
      state.SkipWithError("a fleet could not arrive");
      return;
    }
  }
  const auto settled = filled.State();
  std::size_t spawns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FrontierEcology ecology(FrontierLayout::Shared(), settled);
    state.ResumeTiming();
    ecology.Reconcile(EcologyStart + 60, &open, 40, 525, nullptr);
    spawns = ecology.State().Spawns.size();
    benchmark::DoNotOptimize(spawns);
  }
  state.counters["spawns"] = static_cast<double>(spawns);
  state.counters["jobs"] = static_cast<double>(settled.Gathering.size());
}
BENCHMARK(BM_FrontierEcologyReconcileFullFrontier)->Unit(benchmark::kMicrosecond);

// A day of a harvest field with 30 fleets gathering and 60 queued, in one settlement cut at
// every second a visit fills.
void BM_HarvestSettleDay(benchmark::State& state) {
  QuarnHalvane::Core::HarvestField start;
  start.Id = "harvest-1";
  start.CreatedAt = start.SettledAt = EcologyStart;
  start.ExpiresAt = EcologyStart + HarvestRules::Lifetime;
  for (int32_t i = 0; i < 90; ++i) {
    const std::string owner = "player-" + std::to_string(i);
    start.Shares[owner] = {12, 4, 20'000 + 997 * i, 0};
    const Engine::Decimal perHour(3'600 + 360 * (i % 7));
    if (HarvestRules::Arrive(start, "fleet-" + std::to_string(i), owner, EcologyStart, 9'000 + 1'301 * i, perHour)) {
      state.SkipWithError("a fleet could not arrive");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    QuarnHalvane::Core::HarvestField field = start;
    state.ResumeTiming();
    HarvestRules::Settle(field, start.ExpiresAt);
    benchmark::DoNotOptimize(field.Visits.data());
  }
}
BENCHMARK(BM_HarvestSettleDay)->Unit(benchmark::kMicrosecond);

// Built once per process; the settlement slots are most of the work.
void BM_FrontierLayoutCreate(benchmark::State& state) {
  for (auto _ : state) {
    FrontierLayout layout = FrontierLayout::Create();
    benchmark::DoNotOptimize(layout.Sites().data());
  }
}
BENCHMARK(BM_FrontierLayoutCreate)->Unit(benchmark::kMillisecond);

// The whole frontier held: eight alliances, one row of sectors each, rooted in its outer
// column.
void BM_FrontierNetworkRefreshFullMap(benchmark::State& state) {
  const FrontierLayout& layout = FrontierLayout::Shared();
  FrontierNetworkState network;
  for (int32_t row = 0; row < 8; ++row) {
    const std::string alliance = "alliance-" + std::to_string(row);
    const int32_t root = row * 8;
    FrontierHeadquarters hq;
    hq.Alliance = alliance;
    hq.Root = root;
    for (const FrontierSite& site : layout.Sites()) {
      if (site.Kind == "hq-site" && site.Sector == root) hq.SiteId = site.Id;
    }
    hq.Work = FrontierNetwork::CompleteWork;
    hq.Established = true;
    network.Headquarters.push_back(hq);
    for (int32_t column = 0; column < 8; ++column) {
      auto& sector = network.Sectors[static_cast<std::size_t>(root + column)];
      sector.Owner = alliance;
      sector.Garrison = {alliance + "-fleet"};
    }
  }
  FrontierNetwork rules(layout, network);
  int64_t now = 1'700'000'000;
  for (auto _ : state) {
    rules.Refresh(++now);
    benchmark::DoNotOptimize(rules.State().Sectors.data());
  }
}
BENCHMARK(BM_FrontierNetworkRefreshFullMap)->Unit(benchmark::kMicrosecond);

// The tiers a frontier screen shows: three protocols of each of 64 alliances' webs. Four
// alliances hold a quadrant each, 16 sectors rooted in its corner, with 30 nodes on and three
// tier-3 protocols; the other 60 keep webs naming nodes they no longer hold (argument 0). With
// argument 1 all 64 webs are the holders', every bound node live: the most a tier costs.
void BM_FrontierProtocolTiers(benchmark::State& state) {
  const FrontierLayout& layout = FrontierLayout::Shared();
  constexpr int64_t now = 1'700'000'000;
  FrontierNetworkState network;
  std::vector<QuarnHalvane::Core::FrontierWebState> webs;
  for (int32_t turn = 0; turn < 4; ++turn) {
    const std::string alliance = "alliance-" + std::to_string(turn);
    const std::string prefix = "web-" + std::to_string(turn) + "-";
    FrontierHeadquarters hq;
    hq.Alliance = alliance;
    hq.SiteId = "hq-" + std::to_string(turn) + "-0--1";
    hq.Root = layout.Find(hq.SiteId)->Sector;
    hq.Work = FrontierNetwork::CompleteWork;
    hq.Established = true;
    network.Headquarters.push_back(hq);
    QuarnHalvane::Core::FrontierWebState web;
    std::array<std::vector<std::string>, 6> byClass;
    for (const FrontierSite& site : layout.Sites()) {
      if (site.Id.rfind(prefix, 0) != 0) continue;
      network.Sectors[static_cast<std::size_t>(site.Sector)].Owner = alliance;
      if (site.Kind != "node") continue;
      web.ActiveNodes.push_back(site.Id);
      byClass[static_cast<std::size_t>(site.Class)].push_back(site.Id);
    }
    // The bound nodes are the last switched on, so that finding them walks the whole list.
    std::reverse(web.ActiveNodes.begin(), web.ActiveNodes.end());
    for (const int32_t recipe : {0, 2, 4}) {
      QuarnHalvane::Core::FrontierProtocol protocol;
      protocol.Recipe = recipe;
      protocol.Slot = recipe / 2;
      protocol.EndsAt = std::numeric_limits<int64_t>::max();
      for (const int32_t cls : {recipe, (recipe + 1) % 6}) {
        const auto& nodes = byClass[static_cast<std::size_t>(cls)];
        protocol.Nodes.insert(protocol.Nodes.end(), nodes.begin(), nodes.begin() + 3);
      }
      web.Protocols.push_back(protocol);
    }
    webs.push_back(web);
  }
  network.SettledAt = now;
  FrontierNetwork rules(layout, network);
  rules.Refresh(now);
  std::vector<std::pair<std::string, QuarnHalvane::Core::FrontierWebState>> alliances;
  for (int32_t i = 0; i < 64; ++i) {
    const bool holder = state.range(0) == 1 || i < 4;
    alliances.emplace_back(holder ? "alliance-" + std::to_string(i % 4) : "former-" + std::to_string(i),
                           webs[static_cast<std::size_t>(i % 4)]);
  }
  int64_t tiers = 0;
  for (auto _ : state) {
    tiers = 0;
    for (const auto& [alliance, web] : alliances) {
      for (const auto& protocol : web.Protocols)
        tiers += FrontierProtocols::Tier(layout, rules, web, alliance, protocol, now);
    }
    benchmark::DoNotOptimize(tiers);
  }
  state.counters["tiers"] = static_cast<double>(tiers);
}
BENCHMARK(BM_FrontierProtocolTiers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
