/*
 * Answers a production source's questions from two lists kept since construction and from
 * constants, so a benchmark that registers it spends its time in the code being measured and not
 * in working out rates.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/resource_amount.h"
#include "economy/production/production_source.h"

namespace QuarnHalvane::Bench {

// A production source with fixed hourly rates and no energy: what the production benchmarks
// register in place of buildings.
class FixedRateSource final : public Economy::IProductionSource {
 public:
  FixedRateSource(std::vector<Core::ResourceAmount> production, std::vector<Core::ResourceAmount> consumption)
      : production(std::move(production)), consumption(std::move(consumption)) {}

  // Hands out a reference to the member, not a copy, so it is good only while the source lives.
  const std::vector<Core::ResourceAmount>& GetProductionPerHour() const override { return production; }
  const std::vector<Core::ResourceAmount>& GetConsumptionPerHour() const override { return consumption; }
  float GetEnergyConsumption() const override { return 0.0f; }
  float GetEnergyOutput() const override { return 0.0f; }
  // The same id for every instance, so two sources can't be told apart by it.
  std::string EnergyConsumerId() const override { return "mine"; }
  Economy::EnergyCutOrder EnergyCut() const override { return Economy::EnergyCutOrder::CriticalPassive; }
  std::vector<Core::ResourceAmount> EnergyFuelPerHour() const override { return {}; }
  std::string EnergyAllocationId() const override { return {}; }

 private:
  std::vector<Core::ResourceAmount> production;
  std::vector<Core::ResourceAmount> consumption;
};

}  // namespace QuarnHalvane::Bench
