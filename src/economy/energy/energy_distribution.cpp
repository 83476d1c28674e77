/*
 * Decides which claims on a limited supply are met. Solve turns its consumers into claims, lets
 * SolveClaims fill two lists by position, and only then keys the grants by id for an
 * EnergyDistributionResult. SolveClaims serves critical claims first. What the others ask beyond
 * the remaining supply is taken from the mines through TakeFromMines, and after that from whole
 * jobs in CompareStop order.
 */
#include "economy/energy/energy_distribution.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QuarnHalvane::Economy {

// Comparing a value that is not a number gives false, so it takes the 0 branch just as a negative
// one does.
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
  // The parameter of the same name was moved from above, so the sum has to read the member. Ids
  // are unique in the map, so a consumer replaced in Solve counts in requested but not here.
  for (const auto& [id, amount] : this->allocations) allocated += amount;
}

const EnergyDistributionResult& EnergyDistributionResult::Empty() {
  static const EnergyDistributionResult empty;
  return empty;
}

double EnergyDistributionResult::Shortfall() const { return std::max(0.0, requested - allocated); }

double EnergyDistributionResult::For(std::string_view id) const {
  // The map's transparent comparator accepts the view directly, without building a string for the
  // lookup.
  const auto found = allocations.find(id);
  return found == allocations.end() ? 0.0 : found->second;
}

bool EnergyDistributionResult::Covers(std::string_view id, double nominalCommitment) const {
  // The tolerance absorbs rounding in the products. With a multiplier of 0.95, a nominal 100 needs
  // a grant of 95.
  return For(id) + 1e-6 >= commitmentMultiplier * nominalCommitment;
}

double EnergyDistribution::TakeFromMines(std::span<double> allocation, double deficit) {
  // Each pass either meets the deficit or empties an entry, which ends the loop. With {10, 2} and
  // 6 missing, the first pass asks 3 of each and leaves {7, 0} with 1 missing; the second leaves
  // {6, 0}.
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
    if (taken <= Epsilon) return deficit <= Epsilon ? 0.0 : deficit;
  }
  return 0.0;
}

namespace {

int CompareStop(std::string_view leftId, EnergyCutOrder leftCut, int64_t leftStart, std::string_view rightId,
                EnergyCutOrder rightCut, int64_t rightStart) {
  // The numeric values of the enumerators are the cut order, so renumbering them changes which
  // jobs stop first.
  const auto left = static_cast<int32_t>(leftCut);
  const auto right = static_cast<int32_t>(rightCut);
  if (left != right) return left < right ? -1 : 1;
  // The newest job is stopped first.
  if (leftStart != rightStart) return leftStart > rightStart ? -1 : 1;
  const int byId = leftId.compare(rightId);
  return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

}  // namespace

int EnergyDistribution::CompareStopOrder(const EnergyConsumer& left, const EnergyConsumer& right) {
  return CompareStop(left.Id(), left.Cut(), left.StartedAt(), right.Id(), right.Cut(), right.StartedAt());
}

EnergyDistributionResult EnergyDistribution::Solve(double supply, std::span<const EnergyConsumer> consumers,
                                                   double commitmentMultiplier) {
  if (consumers.empty()) return EnergyDistributionResult(supply, 0.0, commitmentMultiplier, {}, {}, 0.0);
  std::vector<EnergyClaim> claims;
  claims.reserve(consumers.size());
  double requested = 0.0;
  for (const EnergyConsumer& consumer : consumers) {
    // A claim only views the consumer's id, so the consumers must stay in place until the solve is
    // over.
    claims.push_back({consumer.Id(), consumer.Cut(), consumer.Request(), consumer.StartedAt()});
    requested += consumer.Request();
  }
  std::vector<double> granted;
  std::vector<size_t> stoppedAt;
  const double criticalShortfall = SolveClaims(supply, claims, granted, stoppedAt);
  // Keyed by id only now, so that a later consumer with the same id replaces an earlier one.
  EnergyDistributionResult::AllocationMap allocations;
  // Grants are matched to consumers by position, so claims must be built in consumer order.
  for (size_t i = 0; i < consumers.size(); ++i) allocations.insert_or_assign(consumers[i].Id(), granted[i]);
  std::vector<std::string> stopped;
  stopped.reserve(stoppedAt.size());
  for (size_t i : stoppedAt) stopped.push_back(consumers[i].Id());
  return EnergyDistributionResult(supply, requested, commitmentMultiplier, std::move(allocations), std::move(stopped),
                                  criticalShortfall);
}

double EnergyDistribution::SolveClaims(double supply, std::span<const EnergyClaim> claims, std::vector<double>& granted,
                                       std::vector<size_t>& stopped) {
  granted.assign(claims.size(), 0.0);
  stopped.clear();
  double critical = 0.0;
  for (const EnergyClaim& claim : claims)
    if (claim.cut == EnergyCutOrder::CriticalPassive) critical += claim.request;

  if (supply < critical) {
    // A supply of 30 for critical requests of 40 and 20 gives a ratio of 0.5: they get 20 and 10,
    // and the shortfall is 30.
    const double ratio = supply / critical;
    for (size_t i = 0; i < claims.size(); ++i) {
      const EnergyClaim& claim = claims[i];
      if (claim.cut == EnergyCutOrder::CriticalPassive) {
        granted[i] = claim.request * ratio;
      } else if (claim.cut != EnergyCutOrder::FlexibleResource && claim.request > 0.0) {
        // Everything that is not critical keeps its grant of 0 from the start; only jobs that
        // asked for something are listed as stopped.
        stopped.push_back(i);
      }
    }
    return critical - supply;
  }

  // Mines and jobs keep their order; the jobs are then walked in stop order. The solve calls
  // nothing back, so one set of buffers per thread serves every solve.
  thread_local std::vector<size_t> mines;
  thread_local std::vector<size_t> jobs;
  thread_local std::vector<double> mineShares;
  mines.clear();
  jobs.clear();
  mineShares.clear();
  double others = 0.0;
  for (size_t i = 0; i < claims.size(); ++i) {
    const EnergyClaim& claim = claims[i];
    if (claim.cut == EnergyCutOrder::CriticalPassive) {
      granted[i] = claim.request;
      continue;
    }
    others += claim.request;
    granted[i] = claim.request;
    (claim.cut == EnergyCutOrder::FlexibleResource ? mines : jobs).push_back(i);
  }
  // Supply covers the critical claims from here on, so this deficit is at most what the others ask
  // and can be met by cutting them.
  double deficit = others - (supply - critical);
  if (deficit <= 0.0) return 0.0;

  for (size_t i : mines) mineShares.push_back(claims[i].request);
  deficit = TakeFromMines(mineShares, deficit);
  for (size_t k = 0; k < mines.size(); ++k) granted[mines[k]] = mineShares[k];

  // Jobs equal in cut, start and id keep their claim order, which makes the result repeatable.
  std::stable_sort(jobs.begin(), jobs.end(), [&](size_t a, size_t b) {
    return CompareStop(claims[a].id, claims[a].cut, claims[a].startedAt, claims[b].id, claims[b].cut,
                       claims[b].startedAt) < 0;
  });
  for (size_t i : jobs) {
    if (!(deficit > 0.0)) break;
    if (!(claims[i].request > 0.0)) continue;
    // A stopped job loses its whole request, even when less would have done.
    granted[i] = 0.0;
    stopped.push_back(i);
    // The deficit may drop below 0 here. The surplus is not handed back to the mines or to jobs
    // stopped earlier.
    deficit -= claims[i].request;
  }
  return 0.0;
}

}  // namespace QuarnHalvane::Economy
