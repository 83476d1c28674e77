/*
 * Stands in for a building in energy tests by returning its public fields through the
 * IProductionSource interface. A test sets the fields directly, even after registering the source,
 * and the next call returns the new values. Unless made by Mine, a source is a critical passive
 * load without an allocation id.
 */
#pragma once

// Test-only: a production source whose energy figures a test sets directly.

#include <string>
#include <utility>
#include <vector>

#include "core/resource_amount.h"
#include "economy/production/production_source.h"

namespace QuarnHalvane::Economy {

class FakeEnergySource : public IProductionSource {
 public:
  // The parameters hide the members of the same name, so std::move(id) moves from the argument.
  FakeEnergySource(std::string id, float draw, float output = 0.0f) : id(std::move(id)), draw(draw), output(output) {}

  // A flexible mine of the kind: cut FlexibleResource, the kind as its allocation id.
  static FakeEnergySource Mine(std::string id, std::string kind, float draw) {
    FakeEnergySource mine(std::move(id), draw);
    mine.cut = EnergyCutOrder::FlexibleResource;
    mine.allocationId = std::move(kind);
    return mine;
  }

  // The reference points into this object, so it lasts only as long as the source does.
  const std::vector<Core::ResourceAmount>& GetProductionPerHour() const override { return production; }
  const std::vector<Core::ResourceAmount>& GetConsumptionPerHour() const override { return consumption; }
  float GetEnergyConsumption() const override { return draw; }
  float GetEnergyOutput() const override { return output; }
  std::string EnergyConsumerId() const override { return id; }
  EnergyCutOrder EnergyCut() const override { return cut; }
  std::vector<Core::ResourceAmount> EnergyFuelPerHour() const override { return fuel; }
  std::string EnergyAllocationId() const override { return allocationId; }

  std::string id;
  float draw;
  float output;
  EnergyCutOrder cut = EnergyCutOrder::CriticalPassive;
  std::string allocationId;
  std::vector<Core::ResourceAmount> production;
  std::vector<Core::ResourceAmount> consumption;
  std::vector<Core::ResourceAmount> fuel;
};

}  // namespace QuarnHalvane::Economy
