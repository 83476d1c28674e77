#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace QuarnHalvane::Economy {
class BuildingInstance;
}

namespace QuarnHalvane::UI {

// HudHooks: where the building routing leads. A built building whose dedicated screen is empty
// gets the generic sheet; OpenServiceSite answers whether it opened a site's screen (an empty
// slot leaves the player where they are). ShowArsenal and OpenExploration open panels outside the
// HUD with the action that returns to the building; DrawFusionOverdrive appends to the open
// sheet. SetSelvinBuilding tells the tutorial guide which building's screen shows.
struct BuildingRouteHooks {
  std::function<bool(const std::string& id)> OpenServiceSite;
  std::function<void(const std::string& buildingId)> SetSelvinBuilding;
  std::function<void(const Economy::BuildingInstance* building)> OpenShipyard;
  std::function<void()> OpenResearch;
  std::function<void(const Economy::BuildingInstance* building, int32_t tab)> OpenUnitOperations;
  std::function<void(std::function<void()> back)> ShowArsenal;
  std::function<void(std::function<void()> back)> OpenExploration;
  std::function<void()> OpenEnergy;
  std::function<void()> OpenDefense;
  std::function<void()> OpenFleets;
  std::function<void(const Economy::BuildingInstance* building)> DrawFusionOverdrive;
};

}  // namespace QuarnHalvane::UI
