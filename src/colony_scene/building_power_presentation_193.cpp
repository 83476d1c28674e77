/*
 * Turns a building type's energy supply into a light level of 0, 0.5 or 1. `Resolve` sums requests
 * and grants over the producing buildings and the jobs, then leaves the grading to `LightLevel`;
 * generators bypass the sums. `JobBuildingId` names the building type a job belongs to.
 */
#include "colony_scene/building_power_presentation_193.h"

#include <cmath>

#include "core/building_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"

namespace QuarnHalvane::ColonyScene {

float BuildingPowerPresentation193::LightLevel(double requested, double granted) {
  // Comparisons with NaN are false, so without this check a NaN request could fall through to 0.5.
  if (std::isnan(requested) || std::isnan(granted)) return 0;
  // Tested before the grant, so that asking for nothing counts as fully lit even when nothing is
  // granted.
  if (requested <= 0) return 1;
  if (granted <= 0) return 0;
  // Float noise in the distribution must not dim a building that gets what it asks for.
  if (requested <= granted + 0.000001) return 1;
  // The size of the shortfall does not matter: 9 of 10 and 1 of 10 both give 0.5.
  return 0.5f;
}

float BuildingPowerPresentation193::Resolve(const Economy::EnergyGrid* grid,
                                            const Economy::EnergyDistributionResult* distribution,
                                            const std::vector<const Economy::BuildingInstance*>* buildings,
                                            const std::vector<const Economy::EnergyConsumer*>& jobs, bool serviceSite) {
  if (!grid || !distribution) return serviceSite ? 1.0f : 0.0f;
  if (!buildings && !serviceSite) return 0;
  double requested = 0;
  double granted = 0;
  if (buildings) {
    bool counted = false;
    bool generator = false;
    bool fuelled = false;
    for (const Economy::BuildingInstance* building : *buildings) {
      if (!building || !building->IsBuilt() || !building->IsProducing()) continue;
      counted = true;
      if (building->GetEnergyOutput() > 0) {
        generator = true;
        // One fuelled generator is enough to light the whole type.
        fuelled = fuelled || grid->IsFuelled(building);
      }
      requested += grid->EffectiveDraw(building);
      granted += distribution->For(building->UniqueId());
    }
    // A service site goes on without a producing building; with no jobs either, its request stays
    // 0 and it is fully lit.
    if (!counted && !serviceSite) return 0;
    // A power plant is lit by its fuel, not by its draw.
    if (generator) return fuelled ? 1.0f : 0.0f;
  }
  for (const Economy::EnergyConsumer* job : jobs) {
    if (!job) continue;
    requested += job->Request();
    granted += distribution->For(job->Id());
  }
  return LightLevel(requested, granted);
}

std::optional<std::string> BuildingPowerPresentation193::JobBuildingId(
    const Economy::EnergyConsumer& job, const std::map<std::string, std::string, std::less<>>& laneBuildings) {
  if (auto lane = laneBuildings.find(job.Id()); lane != laneBuildings.end()) return lane->second;
  switch (job.Cut()) {
    case Economy::EnergyCutOrder::ArsenalDismantle:
    case Economy::EnergyCutOrder::ArsenalCraft:
      return "OreProcessing";
    case Economy::EnergyCutOrder::Research:
      return "ResearchCenter";
    case Economy::EnergyCutOrder::DefenceRepair:
      return "DefenseControl";
    default:
      return std::nullopt;
  }
}

}  // namespace QuarnHalvane::ColonyScene
