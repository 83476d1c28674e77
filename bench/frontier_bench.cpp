#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/save/frontier_network_state.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_network.h"

namespace {

using QuarnHalvane::Core::FrontierHeadquarters;
using QuarnHalvane::Core::FrontierNetworkState;
using QuarnHalvane::Frontier::FrontierLayout;
using QuarnHalvane::Frontier::FrontierNetwork;
using QuarnHalvane::Frontier::FrontierSite;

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

}  // namespace
