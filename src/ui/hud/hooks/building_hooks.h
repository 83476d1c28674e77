#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace QuarnHalvane::Core {
struct BuildingDefinition;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Economy {
class BuildingInstance;
}
namespace Engine::UI {
class Button;
}

namespace QuarnHalvane::UI {

// HudHooks: the building screens and their neighbours. The building routing fills ShowBuilding,
// OpenBuildingType and OpenBuildings, the building information OpenBuildingInfo; the others
// belong to screens that join later, and a button whose slot is empty is drawn disabled.
// SplitFinishAction puts the premium finish beside a dock's speed-up button and returns the
// refresh that keeps it current (none leaves the dock without it). BuildingSummary draws a built
// building's hero, values and upgrade dock on the open sheet for another family's page of it;
// `reopen` redraws that page when the building's level or work changes.
struct BuildingHooks {
  std::function<void(const Economy::BuildingInstance* building)> ShowBuilding;
  std::function<void(const std::string& id)> OpenBuildingType;
  std::function<void()> OpenBuildings;
  std::function<void(const Core::BuildingDefinition* definition, const Economy::BuildingInstance* building)>
      OpenResourceFacility;
  std::function<void(const Economy::BuildingInstance* building)> OpenBuildingInfo;
  std::function<void()> OpenJobs;
  std::function<void(const std::string& buildingId, Engine::UI::Button* button)> RegisterTutorialAction;
  // The speed-up sheet of the building's own job (sub-unit -1) or of one sub-unit's.
  std::function<void(Economy::BuildingInstance* building, int32_t subUnit)> OpenBuildingSpeedups;
  std::function<std::function<void()>(Engine::UI::Button* speed, const std::string& job, std::function<void()> redraw)>
      SplitFinishAction;
  std::function<void(const Economy::BuildingInstance* building, std::function<void()> reopen)> BuildingSummary;
  // A built building's upgrade dock pinned below the open sheet, for another family's page of
  // it; returns the refresh that keeps the dock current, which the page runs with its own.
  std::function<std::function<void()>(const Economy::BuildingInstance* building, std::function<void()> reopen)>
      FacilityAction;
};

}  // namespace QuarnHalvane::UI
