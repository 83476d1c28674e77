#pragma once

namespace QuarnHalvane::ColonyScene {

class GroundPilotBuilding;

// The construction work around a scene building while it is being built or upgraded.
class ColonyConstructionVisual196 {
 public:
  static constexpr const char* RootName = "Construction work196";
  static constexpr const char* Folder = "ColonyConstruction196/";

  // Creates the work on first need (when active and a model exists) and shows or hides it.
  static void Apply(GroundPilotBuilding* plot, bool active);
  // Whether any of the buildings is constructing or upgrading; false without a list.
  template <class Buildings>
  static bool IsWorking(const Buildings* buildings) {
    if (!buildings) return false;
    for (const auto* building : *buildings)
      if (building && building->IsBusy()) return true;
    return false;
  }
};

}  // namespace QuarnHalvane::ColonyScene
