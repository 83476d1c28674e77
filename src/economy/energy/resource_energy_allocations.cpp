/*
 * Keeps one power share and lock for each flexible mine and moves them to and from the save data.
 * Shares pass through one clamp whether they come from a caller or a save, so a stored share is
 * between 0 and 1.
 */
#include "economy/energy/resource_energy_allocations.h"

#include <algorithm>
#include <cmath>

namespace QuarnHalvane::Economy {

double ResourceEnergyAllocationState::Clamp01(double value) {
  // Tested first, because std::clamp would hand a NaN back unchanged.
  if (std::isnan(value)) return 1.0;
  return std::clamp(value, 0.0, 1.0);
}

ResourceEnergyAllocations::ResourceEnergyAllocations()
    : entries{ResourceEnergyAllocationState(std::string(Ids[0])), ResourceEnergyAllocationState(std::string(Ids[1])),
              ResourceEnergyAllocationState(std::string(Ids[2])), ResourceEnergyAllocationState(std::string(Ids[3]))} {}

ResourceEnergyAllocationState* ResourceEnergyAllocations::Get(std::string_view buildingId) {
  for (ResourceEnergyAllocationState& entry : entries)
    if (entry.BuildingId() == buildingId) return &entry;
  return nullptr;
}

const ResourceEnergyAllocationState* ResourceEnergyAllocations::Get(std::string_view buildingId) const {
  // The cast only reuses the search, which changes no entry, and the result is const again.
  return const_cast<ResourceEnergyAllocations*>(this)->Get(buildingId);
}

bool ResourceEnergyAllocations::IsFlexible(std::string_view buildingId) {
  return std::find(Ids.begin(), Ids.end(), buildingId) != Ids.end();
}

void ResourceEnergyAllocations::StartNew() {
  for (ResourceEnergyAllocationState& entry : entries) {
    entry.SetAllocation01(ResourceEnergyAllocationState::DefaultAllocation01);
    entry.SetLocked(false);
  }
}

Core::EnergyAllocationSaveData ResourceEnergyAllocations::Capture() const {
  Core::EnergyAllocationSaveData data;
  auto& rows = data.Resources.emplace();
  for (const ResourceEnergyAllocationState& entry : entries)
    rows.push_back(Core::ResourceEnergyAllocationSaveData{entry.BuildingId(), entry.Allocation01(), entry.Locked()});
  return data;
}

void ResourceEnergyAllocations::LoadFrom(const Core::EnergyAllocationSaveData* data) {
  // Runs before the null check, so a missing save gives defaults instead of the previous session's
  // shares.
  StartNew();
  if (data == nullptr || !data->Resources) return;
  for (const Core::ResourceEnergyAllocationSaveData& row : *data->Resources) {
    if (!row.BuildingId || row.BuildingId->empty()) continue;
    ResourceEnergyAllocationState* entry = Get(*row.BuildingId);
    if (entry == nullptr) continue;
    // If a mine has several rows, the last one wins.
    entry->SetAllocation01(row.Allocation01);
    entry->SetLocked(row.Locked);
  }
}

}  // namespace QuarnHalvane::Economy
