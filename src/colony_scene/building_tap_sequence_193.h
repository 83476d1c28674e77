#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/scene3d/space_math.h"

namespace QuarnHalvane::ColonyScene {

// One moving part of a native building model: a pivot under the model's root that swings by an
// angle and slides by a distance along one axis of its own frame at rest.
struct MotionBinding {
  Engine::Handle<Engine::SceneTransform> pivot;
  Engine::Vector3 localAxis{0, 1, 0};
  float rotationDegrees = 0;
  // In the pivot's parent space, signed.
  float translationDistance = 0;
  float cycles = 1;
  bool hasRest = false;
  Engine::Vector3 restPosition;
  Engine::Quaternion restRotation;

  // Records the pivot's local pose once; later calls keep the first record.
  void CaptureRest();
  // Turns by `turn` of the full angle and slides out by `travel` of the full distance.
  void Apply(float turn, float travel);
  void Restore();
};

// One tap over a model's moving parts: five seconds of swings that fade in and out and end at
// rest. Every way back to idle puts all parts back at rest.
class BuildingTapSequence193 {
 public:
  static constexpr double DurationSeconds = 5;
  // Of the tap, spent fading in and again fading out.
  static constexpr double FadeFraction = 0.18;

  BuildingTapSequence193() = default;
  // Records every part's rest pose at once.
  explicit BuildingTapSequence193(std::vector<MotionBinding> motions);

  // False when running already, with nothing to move, or at a time that is not a number.
  bool TryStart(double now);
  // Poses the parts for the time; false (and at rest) once the tap is over or the clock ran back.
  bool Advance(double now);
  void Stop();
  bool IsActive() const { return active; }
  const std::vector<MotionBinding>& Bindings() const { return bindings; }

 private:
  std::vector<MotionBinding> bindings;
  double startedAt = 0;
  bool active = false;
};

}  // namespace QuarnHalvane::ColonyScene
