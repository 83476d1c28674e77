#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QuarnHalvane::Economy {
class BuildingInstance;
class EnergyConsumer;
class EnergyDistributionResult;
class EnergyGrid;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::ColonyScene {

// The light level of a building type from the colony's energy supply.
class BuildingPowerPresentation193 {
 public:
  // 1 when everything asked for is granted (or nothing is asked), 0.5 for a part, 0 for none.
  static float LightLevel(double requested, double granted);
  // Generators are lit by their fuel; consumers by what they get of what they ask; the jobs
  // of the type add their requests and grants.
  static float Resolve(const Economy::EnergyGrid* grid, const Economy::EnergyDistributionResult* distribution,
                       const std::vector<const Economy::BuildingInstance*>* buildings,
                       const std::vector<const Economy::EnergyConsumer*>& jobs, bool serviceSite);
  // The building type that runs an energy job: its lane's owner, else by the job's kind; none
  // for a job of no building.
  static std::optional<std::string> JobBuildingId(const Economy::EnergyConsumer& job,
                                                  const std::map<std::string, std::string, std::less<>>& laneBuildings);
};

}  // namespace QuarnHalvane::ColonyScene
