#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "economy/production/energy_cut_order.h"

namespace QuarnHalvane::Economy {

// One claim on the grid: a building's draw or a running job's commitment.
class EnergyConsumer {
 public:
  // A negative (or not a number) request is stored as 0.
  EnergyConsumer(std::string id, EnergyCutOrder cut, double request, int64_t startedAt = 0);

  const std::string& Id() const { return id; }
  EnergyCutOrder Cut() const { return cut; }
  double Request() const { return request; }
  // Unix seconds of the job's start; 0 for buildings.
  int64_t StartedAt() const { return startedAt; }
  bool IsFlexible() const { return cut == EnergyCutOrder::FlexibleResource; }

 private:
  std::string id;
  EnergyCutOrder cut;
  double request;
  int64_t startedAt;
};

// What one solve granted. Immutable once built.
class EnergyDistributionResult {
 public:
  using AllocationMap = std::map<std::string, double, std::less<>>;

  EnergyDistributionResult() = default;
  EnergyDistributionResult(double supply, double requested, double commitmentMultiplier, AllocationMap allocations,
                           std::vector<std::string> stopped, double criticalShortfall);

  // Nothing allocated, nothing stopped, nothing requested.
  static const EnergyDistributionResult& Empty();

  double Supply() const { return supply; }
  double Requested() const { return requested; }
  // 1 − the waste heat saving at the time of the solve.
  double CommitmentMultiplier() const { return commitmentMultiplier; }
  double Allocated() const { return allocated; }
  const AllocationMap& Allocations() const { return allocations; }
  // Consumers stopped entirely, in the order they were stopped.
  const std::vector<std::string>& Stopped() const { return stopped; }
  double CriticalShortfall() const { return criticalShortfall; }

  // Demand the allocations left uncovered, never below 0.
  double Shortfall() const;
  // The allocation of the id; 0 when absent.
  double For(std::string_view id) const;
  // Whether the consumer receives what a job of that nominal commitment needs; a commitment of
  // 0 is always covered.
  bool Covers(std::string_view id, double nominalCommitment) const;

 private:
  double supply = 0;
  double requested = 0;
  double commitmentMultiplier = 1;
  double allocated = 0;
  AllocationMap allocations;
  std::vector<std::string> stopped;
  double criticalShortfall = 0;
};

// A consumer as the solve reads it, naming the id it was given.
struct EnergyClaim {
  std::string_view id;
  EnergyCutOrder cut = EnergyCutOrder::CriticalPassive;
  double request = 0;
  int64_t startedAt = 0;
};

// The stateless solve: critical consumers first, then the flexible mines give up energy evenly,
// then whole jobs stop in cut order.
class EnergyDistribution {
 public:
  // Below this a deficit or a cut counts as nothing.
  static constexpr double Epsilon = 1e-9;

  static EnergyDistributionResult Solve(double supply, std::span<const EnergyConsumer> consumers,
                                        double commitmentMultiplier);
  // Lowers the entries evenly, pass by pass, until the deficit is met or nothing is left to
  // take; returns the deficit left (0 once it falls to Epsilon or below).
  static double TakeFromMines(std::span<double> allocation, double deficit);
  // Stop order of jobs: lower cut first, then the newest start, then the id in ordinal order.
  // Negative when left stops before right.
  static int CompareStopOrder(const EnergyConsumer& left, const EnergyConsumer& right);

  // The solve itself, for callers that key the result themselves: what each claim is granted, in
  // claim order, and the positions of the stopped claims in the order they were stopped. Returns
  // the critical shortfall. Requests are taken as they are (not below 0).
  static double SolveClaims(double supply, std::span<const EnergyClaim> claims, std::vector<double>& granted,
                            std::vector<size_t>& stopped);
};

}  // namespace QuarnHalvane::Economy
