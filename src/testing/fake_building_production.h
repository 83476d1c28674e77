#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "economy/building_production.h"
#include "economy/modifier_service.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Testing {

// Production as the building manager sees it, without producing anything: it counts the
// settles, keeps the registered sources in order and owns a real modifier service.
class FakeBuildingProduction final : public Economy::IBuildingProduction {
 public:
  void Tick() override {
    ++ticks;
    if (onTick) onTick();
  }
  void Register(Economy::IProductionSource* source) override {
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
  }
  bool Unregister(Economy::IProductionSource* source) override { return std::erase(sources, source) > 0; }
  Economy::ModifierService& ColonyModifiers() override { return modifiers; }
  Engine::Event<int64_t>& EconomyBoundaryReached() override { return boundary; }

  int32_t ticks = 0;
  // Runs inside Tick: lets a test change the colony between a check and its action.
  std::function<void()> onTick;
  std::vector<Economy::IProductionSource*> sources;
  Economy::ModifierService modifiers;
  Engine::Event<int64_t> boundary;
};

}  // namespace QuarnHalvane::Testing
