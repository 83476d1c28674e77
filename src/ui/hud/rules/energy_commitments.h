#pragma once

#include <map>
#include <span>
#include <string>

#include "economy/production/energy_cut_order.h"

namespace QuarnHalvane::Economy {
class EnergyConsumer;
class EnergyGrid;
class ResourceEnergyAllocationState;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class HudContext;

// The small energy rules the colony screens share: the commitment summary, a job kind's demand
// and whether an energy draft differs from the applied shares.
struct EnergyCommitments {
  static constexpr double DraftTolerance = 0.00001;

  // The fixed buildings' draw, then the running jobs' demand.
  static std::string CommitmentSummary(const HudContext& context, const Economy::EnergyGrid& grid);
  // The summed request of the jobs of one kind.
  static double JobDemand(std::span<const Economy::EnergyConsumer> jobs, Economy::EnergyCutOrder kind);
  // Whether the drafts differ from the applied shares: a share by more than DraftTolerance or a
  // lock. A building the drafts leave out keeps its applied state.
  static bool DraftChanged(const std::map<std::string, double>& shareDraft,
                           const std::map<std::string, bool>& lockDraft,
                           std::span<const Economy::ResourceEnergyAllocationState> applied);
};

}  // namespace QuarnHalvane::UI
