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

}  // namespace QuarnHalvane::ColonyScene
