/*
 * Shares a supply of energy among consumers and reports who got how much. Solve serves critical
 * passive consumers first; if the supply can't cover them, they split it in proportion and the
 * rest get nothing. Otherwise a deficit is taken from the flexible consumers through
 * TakeFromMines, and what they can't give is met by stopping whole jobs in the order of
 * CompareStopOrder. The grants end up in an EnergyDistributionResult, which is read by consumer
 * id.
 */
#include "economy/energy_distribution.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QuarnHalvane::Economy {

// A negative or NaN request fails the comparison and is stored as 0, so the sums in Solve never
// shrink through a consumer.
EnergyConsumer::EnergyConsumer(std::string id, EnergyCutOrder cut, double request, int64_t startedAt)
    : id(std::move(id)), cut(cut), request(request > 0.0 ? request : 0.0), startedAt(startedAt) {}

EnergyDistributionResult::EnergyDistributionResult(double supply, double requested, double commitmentMultiplier,
                                                   AllocationMap allocations, std::vector<std::string> stopped,
                                                   double criticalShortfall)
    : supply(supply),
      requested(requested),
      commitmentMultiplier(commitmentMultiplier),
      allocations(std::move(allocations)),
      stopped(std::move(stopped)),
      criticalShortfall(criticalShortfall) {
  // The parameter of the same name was moved from above, so the loop has to read the member
  // through this.
  for (const auto& [id, amount] : this->allocations) allocated += amount;
}

const EnergyDistributionResult& EnergyDistributionResult::Empty() {
  static const EnergyDistributionResult empty;
  return empty;
}

double EnergyDistributionResult::Shortfall() const { return std::max(0.0, requested - allocated); }

// An unknown id reads as 0, just like a stopped job; the two can't be told apart here.
double EnergyDistributionResult::For(std::string_view id) const {
  const auto found = allocations.find(id);
  return found == allocations.end() ? 0.0 : found->second;
}

bool EnergyDistributionResult::Covers(std::string_view id, double nominalCommitment) const {
  // With a multiplier of 0.95 a nominal 100 needs an allocation of 95. The small tolerance keeps
  // rounding in the distribution from failing a job that got its full request.
  return For(id) + 1e-6 >= commitmentMultiplier * nominalCommitment;
}

// Lowers the entries in place and returns the deficit they could not cover. Entries 2, 10, 10 with
// a deficit of 12: the first pass asks 4 of each and gets 2 + 4 + 4, the second asks 1 of the
// remaining two, leaving 0, 5, 5. A pass either covers the deficit or empties a giver, so the loop
// ends.
double EnergyDistribution::TakeFromMines(std::span<double> allocation, double deficit) {
  while (deficit > Epsilon) {
    size_t givers = 0;
    for (double entry : allocation)
      if (entry > Epsilon) ++givers;
    if (givers == 0) return deficit;
    // Every giver is asked for the same part of the deficit as it stood at the pass's start.
    const double part = deficit / static_cast<double>(givers);
    double taken = 0.0;
    for (double& entry : allocation) {
      if (!(entry > Epsilon)) continue;
      const double give = std::min(part, entry);
      entry -= give;
      taken += give;
    }
    deficit -= taken;
    // Ends the loop when a pass makes no real progress, which rounding could otherwise repeat
    // forever.
    if (taken <= Epsilon) return deficit <= Epsilon ? 0.0 : deficit;
  }
  return 0.0;
}

// A negative result means left is stopped first: the lower cut value goes first, then the later
// start, then the smaller id. With equal cuts, a job started at 500 stops before one started at
// 300.
int EnergyDistribution::CompareStopOrder(const EnergyConsumer& left, const EnergyConsumer& right) {
  const auto leftCut = static_cast<int32_t>(left.Cut());
  const auto rightCut = static_cast<int32_t>(right.Cut());
  if (leftCut != rightCut) return leftCut < rightCut ? -1 : 1;
  if (left.StartedAt() != right.StartedAt()) return left.StartedAt() > right.StartedAt() ? -1 : 1;
  const int byId = left.Id().compare(right.Id());
  return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

EnergyDistributionResult EnergyDistribution::Solve(double supply, std::span<const EnergyConsumer> consumers,
                                                   double commitmentMultiplier) {
  if (consumers.empty()) {
    return EnergyDistributionResult(supply, 0.0, commitmentMultiplier, {}, {}, 0.0);
  }
  double requested = 0.0;
  double critical = 0.0;
  for (const EnergyConsumer& consumer : consumers) {
    requested += consumer.Request();
    if (consumer.Cut() == EnergyCutOrder::CriticalPassive) critical += consumer.Request();
  }

  // Granted per consumer, in consumer order; keyed by id only at the end, so that a later
  // consumer with the same id replaces an earlier one.
  std::vector<double> granted(consumers.size(), 0.0);
  std::vector<std::string> stopped;
  double criticalShortfall = 0.0;

  if (supply < critical) {
    // Supply 30 against critical requests of 40 and 20 gives a ratio of 0.5, so grants of 20 and
    // 10 and a critical shortfall of 30.
    const double ratio = supply / critical;
    for (size_t i = 0; i < consumers.size(); ++i) {
      const EnergyConsumer& consumer = consumers[i];
      if (consumer.Cut() == EnergyCutOrder::CriticalPassive) {
        granted[i] = consumer.Request() * ratio;
      } else if (!consumer.IsFlexible() && consumer.Request() > 0.0) {
        // These are listed in consumer order, not stop order. Flexible consumers also get 0 here
        // but are not reported as stopped.
        stopped.push_back(consumer.Id());
      }
    }
    criticalShortfall = critical - supply;
  } else {
    std::vector<size_t> mines;
    std::vector<size_t> jobs;
    double others = 0.0;
    for (size_t i = 0; i < consumers.size(); ++i) {
      const EnergyConsumer& consumer = consumers[i];
      if (consumer.Cut() == EnergyCutOrder::CriticalPassive) {
        granted[i] = consumer.Request();
        continue;
      }
      others += consumer.Request();
      (consumer.IsFlexible() ? mines : jobs).push_back(i);
    }
    // What the critical consumers leave over is all the others can have: supply 100, critical 60
    // and others 70 make a deficit of 30.
    double deficit = others - (supply - critical);
    if (deficit <= 0.0) {
      for (size_t i : mines) granted[i] = consumers[i].Request();
      for (size_t i : jobs) granted[i] = consumers[i].Request();
    } else {
      std::vector<double> mineShares;
      mineShares.reserve(mines.size());
      for (size_t i : mines) mineShares.push_back(consumers[i].Request());
      deficit = TakeFromMines(mineShares, deficit);
      for (size_t k = 0; k < mines.size(); ++k) granted[mines[k]] = mineShares[k];

      // Sorts indices rather than consumers, so granted stays aligned with the input. Full ties
      // keep their input order.
      std::stable_sort(jobs.begin(), jobs.end(), [&](size_t a, size_t b) {
        return CompareStopOrder(consumers[a], consumers[b]) < 0;
      });
      for (size_t i : jobs) granted[i] = consumers[i].Request();
      // A deficit of 15 over jobs of 10, 20 and 5 in stop order stops the first two and keeps the
      // third. The 15 freed beyond need is not handed back to the flexible consumers.
      for (size_t i : jobs) {
        if (!(deficit > 0.0)) break;
        // Stopping a job that asks for nothing would free nothing, so it isn't listed as stopped.
        if (!(consumers[i].Request() > 0.0)) continue;
        // A stopped job loses its whole request, even when less would have done.
        granted[i] = 0.0;
        stopped.push_back(consumers[i].Id());
        deficit -= consumers[i].Request();
      }
    }
  }

  EnergyDistributionResult::AllocationMap allocations;
  for (size_t i = 0; i < consumers.size(); ++i) allocations.insert_or_assign(consumers[i].Id(), granted[i]);
  return EnergyDistributionResult(supply, requested, commitmentMultiplier, std::move(allocations), std::move(stopped),
                                  criticalShortfall);
}

}  // namespace QuarnHalvane::Economy
