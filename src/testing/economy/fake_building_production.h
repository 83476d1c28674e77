#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "economy/production/building_production.h"
#include "economy/production/modifier_service.h"
#include "economy/production/offline_report.h"
#include "economy/production/production_source.h"
#include "economy/production/resource_totals.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Testing {

// Production as the building manager sees it, reduced to its bookkeeping: it keeps the
// registered sources in order, owns a real modifier service, records every settle in `calls`
// and credits the sources' gross output per hour for the seconds it covers (no storage, energy
// or consumption). Tests read from it when each rate counted.
class FakeBuildingProduction final : public Economy::IBuildingProduction {
 public:
  explicit FakeBuildingProduction(Core::GameClock* clock) : clock(clock), lastProductionTimestamp(clock->Now()) {}

  void Tick() override {
    ++ticks;
    calls.push_back("tick@" + std::to_string(clock->Now()));
    if (onTick) onTick();
    Produce(lastProductionTimestamp + clock->ElapsedSince(lastProductionTimestamp));
  }
  Economy::OfflineReport SettleUpTo(int64_t timestamp) override {
    calls.push_back("settle@" + std::to_string(timestamp));
    const int64_t end = std::min(timestamp, lastProductionTimestamp + clock->ElapsedSince(lastProductionTimestamp));
    if (end <= lastProductionTimestamp) return Economy::OfflineReport::Empty();
    const int64_t seconds = end - lastProductionTimestamp;
    return Economy::OfflineReport(seconds, seconds, Produce(end), {});
  }
  Economy::OfflineReport ApplyOfflineProgress(int64_t capSeconds) override {
    calls.push_back("offline:" + std::to_string(capSeconds));
    const int64_t elapsed = clock->ElapsedSince(lastProductionTimestamp);
    if (elapsed <= 0) return Economy::OfflineReport::Empty();
    const int64_t credited = std::min(elapsed, std::max<int64_t>(0, capSeconds));
    const int64_t end = lastProductionTimestamp + elapsed;
    const Economy::ResourceTotals granted = Produce(lastProductionTimestamp + credited);
    lastProductionTimestamp = end;
    return Economy::OfflineReport(elapsed, credited, granted, {});
  }
  int64_t LastProductionTimestamp() const override { return lastProductionTimestamp; }
  int64_t OfflineCapSeconds() const override { return offlineCapSeconds; }

  void Register(Economy::IProductionSource* source) override {
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
  }
  bool Unregister(Economy::IProductionSource* source) override { return std::erase(sources, source) > 0; }
  Economy::ModifierService& ModifierService() override { return modifiers; }
  Engine::Event<int64_t>& EconomyBoundaryReached() override { return boundary; }

  Core::GameClock* clock;
  int32_t ticks = 0;
  // Runs inside Tick: lets a test change the colony between a check and its action.
  std::function<void()> onTick;
  std::vector<std::string> calls;
  std::vector<Economy::IProductionSource*> sources;
  int64_t lastProductionTimestamp;
  int64_t offlineCapSeconds = 43'200;
  // Everything credited so far.
  Economy::ResourceTotals produced;
  Economy::ModifierService modifiers;
  Engine::Event<int64_t> boundary;

 private:
  Economy::ResourceTotals Produce(int64_t end) {
    Economy::ResourceTotals granted;
    if (end <= lastProductionTimestamp) return granted;
    const double hours = static_cast<double>(end - lastProductionTimestamp) / 3600.0;
    for (const Economy::IProductionSource* source : sources)
      for (const Core::ResourceAmount& amount : source->GetProductionPerHour())
        granted.Add(amount.resource, amount.amount * hours);
    produced.Merge(granted);
    lastProductionTimestamp = end;
    return granted;
  }
};

}  // namespace QuarnHalvane::Testing
