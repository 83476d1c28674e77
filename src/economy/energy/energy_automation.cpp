/*
 * Finds power for a starting job by capping what the mines may draw. TryMakeRoom works in a loop
 * with the grid: it lowers ceilings in the job's hold, the grid takes them into account, and the
 * next shortfall decides whether another pass is needed. The holds map is the state all methods
 * share, and subscribers hear of changes only after it is settled.
 */
#include "economy/energy/energy_automation.h"

#include <algorithm>
#include <utility>

#include "economy/energy/resource_energy_allocations.h"

namespace QuarnHalvane::Economy {

namespace {

// Shortfalls up to this size count as none, so rounding left from splitting the gap doesn't cost
// another pass.
constexpr double Tolerance = 1e-6;

}  // namespace

EnergyAutomation::EnergyAutomation(const ResourceEnergyAllocations* preferences, VipLevelHook vipLevel,
                                   DistributeHook distribute, FullDrawHook fullDrawOf, ShortfallHook shortfall)
    : preferences(preferences),
      vipLevel(std::move(vipLevel)),
      distribute(std::move(distribute)),
      fullDrawOf(std::move(fullDrawOf)),
      shortfall(std::move(shortfall)) {}

bool EnergyAutomation::IsAvailable() const { return vipLevel && vipLevel() >= RequiredVipLevel; }

std::vector<std::string> EnergyAutomation::HeldJobs() const {
  std::vector<std::string> jobs;
  jobs.reserve(holds.size());
  for (const auto& [jobId, hold] : holds) jobs.push_back(jobId);
  return jobs;
}

double EnergyAutomation::CeilingFor(std::string_view buildingId) const {
  if (buildingId.empty()) return 1.0;
  double ceiling = 1.0;
  for (const auto& [jobId, hold] : holds) {
    const auto found = hold.find(buildingId);
    if (found != hold.end()) ceiling = std::min(ceiling, found->second);
  }
  return ceiling;
}

bool EnergyAutomation::IsHolding(std::string_view jobId) const {
  return !jobId.empty() && holds.find(jobId) != holds.end();
}

bool EnergyAutomation::Covered(std::string_view consumerId, double needed) const {
  return distribute && distribute().Covers(consumerId, needed);
}

double EnergyAutomation::Gap() const { return shortfall ? shortfall() : 0.0; }

bool EnergyAutomation::TryMakeRoom(std::string_view jobId, std::string_view consumerId, double needed) {
  if (jobId.empty()) return false;
  if (!(needed > 0.0) || consumerId.empty() || !distribute || preferences == nullptr) return false;
  bool covered = Covered(consumerId, needed);
  // Coverage alone isn't enough: a job can be covered while total demand still tops supply, and
  // then the mines are lowered too.
  if (covered && (!shortfall || shortfall() <= Tolerance)) return true;
  if (!vipLevel || vipLevel() < RequiredVipLevel) return covered;

  // A fresh hold takes part in CeilingFor at once, so every pass sees what the last one lowered.
  const auto earlier = holds.find(jobId);
  // Remembered before the erase, because losing the old hold is itself a change to announce. The
  // old ceilings go first so that the passes don't start from mines already lowered for this same
  // job.
  const bool hadHold = earlier != holds.end();
  if (hadHold) holds.erase(earlier);
  Hold& hold = holds.try_emplace(std::string(jobId)).first->second;
  for (int32_t pass = 0; pass < MaxPasses; ++pass) {
    if (!shortfall) break;
    const double gap = shortfall();
    if (gap <= Tolerance) break;
    if (!TakeFromMines(hold, gap)) break;
  }
  covered = Covered(consumerId, needed);
  if (covered) {
    changed.Raise();
    return true;
  }
  // A job that stays uncovered keeps no ceilings, not even those it held before the call.
  const auto placed = holds.find(jobId);
  const bool placedAny = placed != holds.end() && !placed->second.empty();
  if (placed != holds.end()) holds.erase(placed);
  if (hadHold || placedAny) changed.Raise();
  return false;
}

bool EnergyAutomation::TakeFromMines(Hold& hold, double gap) const {
  if (!(gap > 0.0) || preferences == nullptr || !fullDrawOf) return false;
  struct Candidate {
    std::string_view id;
    double draw;
    double current;
  };
  std::vector<Candidate> candidates;
  for (std::string_view id : ResourceEnergyAllocations::Ids) {
    const ResourceEnergyAllocationState* state = preferences->Get(id);
    if (state == nullptr || state->Locked()) continue;
    const double draw = fullDrawOf(id);
    if (!(draw > 0.0)) continue;
    // What the mine may draw now, including the ceilings of the hold being filled: a full draw of
    // 20 with share 0.5 and ceiling 0.8 gives 10.
    const double current = draw * std::min(CeilingFor(id), state->Allocation01());
    // A drained mine is left out, or it would take up a part of the gap it can't give.
    if (!(current > 1e-9)) continue;
    candidates.push_back({id, draw, current});
  }
  if (candidates.empty()) return false;
  const double part = gap / static_cast<double>(candidates.size());
  bool lowered = false;
  for (const Candidate& candidate : candidates) {
    // A mine gives no more than it draws, so a remainder may wait for the next pass. With a gap of
    // 12 and draws of 10 and 2, each part is 6: the first falls to 0.4, the second to 0, and 4 are
    // left.
    const double cut = std::min(part, candidate.current);
    if (!(cut > 1e-9)) continue;
    const double ceiling = std::max(0.0, (candidate.current - cut) / candidate.draw);
    const auto found = hold.find(candidate.id);
    if (found == hold.end()) {
      hold.emplace(std::string(candidate.id), ceiling);
      lowered = true;
    } else if (ceiling < found->second) {
      // Within a hold a ceiling only falls; a pass that lowers none returns false and ends the
      // loop.
      found->second = ceiling;
      lowered = true;
    }
  }
  return lowered;
}

bool EnergyAutomation::Release(std::string_view jobId) {
  if (jobId.empty()) return false;
  const auto found = holds.find(jobId);
  if (found == holds.end()) return false;
  holds.erase(found);
  changed.Raise();
  return true;
}

bool EnergyAutomation::RetainOnly(std::span<const std::string> liveJobIds) {
  if (holds.empty()) return false;
  const size_t before = holds.size();
  std::erase_if(holds, [&](const auto& entry) {
    return std::find(liveJobIds.begin(), liveJobIds.end(), entry.first) == liveJobIds.end();
  });
  if (holds.size() == before) return false;
  changed.Raise();
  return true;
}

void EnergyAutomation::ReleaseAll() {
  if (holds.empty()) return;
  holds.clear();
  changed.Raise();
}

std::string EnergyAutomation::ConsumerIdFor(std::string_view buildingId) const {
  return consumerIdOf ? consumerIdOf(buildingId) : std::string(buildingId);
}

std::vector<Core::EnergyAutomationHoldSaveData> EnergyAutomation::Capture() const {
  std::vector<Core::EnergyAutomationHoldSaveData> rows;
  // Both maps are sorted, so rows come out by job id, then building id. A job with an empty hold
  // yields no row.
  for (const auto& [jobId, hold] : holds)
    for (const auto& [buildingId, ceiling] : hold) rows.push_back({jobId, buildingId, ceiling});
  return rows;
}

void EnergyAutomation::LoadFrom(std::span<const Core::EnergyAutomationHoldSaveData> rows) {
  holds.clear();
  for (const Core::EnergyAutomationHoldSaveData& row : rows) {
    if (!row.JobId || row.JobId->empty() || !row.BuildingId || row.BuildingId->empty()) continue;
    // The building isn't checked against the mine list, so other ids keep their ceiling too. When
    // a job and building pair repeats, the last row wins.
    holds[*row.JobId].insert_or_assign(*row.BuildingId, ResourceEnergyAllocationState::Clamp01(row.Ceiling01));
  }
  changed.Raise();
}

}  // namespace QuarnHalvane::Economy
