#pragma once

namespace QuarnHalvane::ColonyScene {

// A native 3D model of a scene building, as the presentation bridge drives it: a component on
// the building's object beside its GroundPilotBuilding.
class IColonyNativePresentation {
 public:
  virtual ~IColonyNativePresentation() = default;
  // Recomputes whether the type is built and applies it.
  virtual void RefreshState() = 0;
  // Shows the model when present and lights it at the level (0, 0.5 or 1).
  virtual void ApplyPresentationState(bool present, float level) = 0;
  virtual void StopTapAnimation() = 0;
};

}  // namespace QuarnHalvane::ColonyScene
