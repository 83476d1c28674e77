/*
 * Adds up energy draws and requests for display, and compares an unsaved energy draft with the
 * applied allocations. The functions keep no state and read what they are given, so they can be
 * called in any order. Amounts are summed as doubles and shortened only when the text is built.
 */
#include "ui/hud/rules/energy_commitments.h"

#include <cmath>
#include <vector>

#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_source.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {

std::string EnergyCommitments::CommitmentSummary(const HudContext& context, const Economy::EnergyGrid& grid) {
  double fixed = 0;
  // Sources cut as FlexibleResource are left out of the fixed sum, and null entries are skipped.
  for (const Economy::IProductionSource* source : grid.Sources())
    if (source && source->EnergyCut() != Economy::EnergyCutOrder::FlexibleResource) fixed += grid.EffectiveDraw(source);
  double jobs = 0;
  for (const Economy::EnergyConsumer& job : grid.ActiveJobs()) jobs += job.Request();
  return context.L("Sabit binalar: ", "Fixed buildings: ") + HudContext::Compact(fixed) +
         context.L("\nAktif iş talebi: ", "\nActive job demand: ") + HudContext::Compact(jobs);
}

double EnergyCommitments::JobDemand(std::span<const Economy::EnergyConsumer> jobs, Economy::EnergyCutOrder kind) {
  double demand = 0;
  for (const Economy::EnergyConsumer& job : jobs)
    if (job.Cut() == kind) demand += job.Request();
  return demand;
}

bool EnergyCommitments::DraftChanged(const std::map<std::string, double>& shareDraft,
                                     const std::map<std::string, bool>& lockDraft,
                                     std::span<const Economy::ResourceEnergyAllocationState> applied) {
  // Walking the applied states means a draft for an unlisted building is ignored.
  for (const Economy::ResourceEnergyAllocationState& state : applied) {
    // With 0.5 applied, 0.500005 is no change but 0.49998 is. NaN needs its own test, since
    // comparing it with the tolerance yields false.
    if (auto share = shareDraft.find(state.BuildingId()); share != shareDraft.end()) {
      // A broken draft share is a change: it cannot be the applied one.
      if (!std::isfinite(share->second) || std::abs(share->second - state.Allocation01()) > DraftTolerance) return true;
    }
    if (auto lock = lockDraft.find(state.BuildingId()); lock != lockDraft.end() && lock->second != state.Locked())
      return true;
  }
  return false;
}

}  // namespace QuarnHalvane::UI
