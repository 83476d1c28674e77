#pragma once

#include <cstdint>
#include <functional>

namespace QuarnHalvane::Core {
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class IProductionSource;

// What production asks of the colony's energy grid. The grid implements it; without one,
// production uses NeutralProductionEnergy (full efficiency, no fuel, consumption unchanged).
class IProductionEnergy {
 public:
  // Net production per hour of a resource.
  using NetPerHour = std::function<double(const Core::ResourceDefinition* resource)>;

  virtual ~IProductionEnergy() = default;

  virtual void Register(IProductionSource* source) = 0;
  // Whether the source was registered.
  virtual bool Unregister(IProductionSource* source) = 0;

  // Measures as of the timestamp (a window's start) until EvaluateNow.
  virtual void EvaluateAsOf(int64_t timestamp) = 0;
  virtual void EvaluateNow() = 0;

  // The share of its draw a source receives, 0..1; 1 for a source that draws nothing.
  virtual float EfficiencyFor(const IProductionSource& source) = 0;
  // A source's hourly consumption of one resource after any fuel saving.
  virtual double ConsumptionFor(const IProductionSource& source, const Core::ResourceDefinition* resource,
                                double amountPerHour) = 0;
  // Seconds until the first fuel runs out at the given net rates; -1 when none does.
  virtual int64_t SecondsUntilFuelRunsOut(const NetPerHour& netPerHour) = 0;

  // Production asks for every source's rates in a row while nothing changes; between these two
  // calls (which nest) a grid may answer from what it measured first.
  virtual void BeginQueries() {}
  virtual void EndQueries() {}
};

// No grid: every source gets full power, burns nothing and consumes what it states.
class NeutralProductionEnergy final : public IProductionEnergy {
 public:
  void Register(IProductionSource*) override {}
  bool Unregister(IProductionSource*) override { return false; }
  void EvaluateAsOf(int64_t) override {}
  void EvaluateNow() override {}
  float EfficiencyFor(const IProductionSource&) override { return 1.0f; }
  double ConsumptionFor(const IProductionSource&, const Core::ResourceDefinition*, double amountPerHour) override {
    return amountPerHour;
  }
  int64_t SecondsUntilFuelRunsOut(const NetPerHour&) override { return -1; }
};

}  // namespace QuarnHalvane::Economy
