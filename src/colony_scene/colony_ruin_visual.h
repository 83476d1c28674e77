#pragma once

namespace Engine {
class GameObject;
}

namespace QuarnHalvane::ColonyScene {

class GroundPilotBuilding;

// The ruin a scene building shows while its type is not built: the current generation's model
// when one exists for the type, else an older ruin that is already there, else the older
// generation's model.
class ColonyRuinVisual {
 public:
  static constexpr const char* RootName = "Unbuilt ruins";
  static constexpr const char* NativeMarker196 = "Native fractured structure196";
  static constexpr const char* ReplacedName = "Replaced legacy ruin196";
  static constexpr const char* CurrentFolder = "ColonyRuins196/";
  static constexpr const char* OlderFolder = "ColonyRuins122/";

  // The ruin object under the view, or null when there is none and no model for it.
  static Engine::GameObject* Ensure(GroundPilotBuilding* view);
};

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
