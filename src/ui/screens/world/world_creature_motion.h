#pragma once

#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"
#include "engine/scene3d/space_math.h"

namespace Engine {
class SceneTransform;
}

namespace QuarnHalvane::UI {

// A creature of the map's stage walking a small triangle about its spawn point: 8 s along each
// side, easing in and out, then standing, then turning towards the next side, 36 s a round;
// legs swing in a diagonal gait, the body breathes and bounces, the head nods and the tail
// wags. The motion is a closed-form function of time and the creature's phase, so it needs no
// saved state and never drifts; time is a double, so it stays smooth after days of play.
// The rig is found by part names ("Leg_…", "BodyPivot…", "HeadPivot…", "TailPivot…"); a model
// without them moves and turns whole.
class WorldCreatureMotion final : public Engine::Behaviour {
 public:
  static constexpr double CycleSeconds = 36;
  static constexpr double LegSeconds = 12;
  static constexpr double WalkSeconds = 8;
  static constexpr double TurnFromSeconds = 10;

  // The motion at a time, in map axes (x right, y down the map), relative to the spawn point.
  struct Pose {
    Engine::Vector2 Offset;
    Engine::Vector2 Direction;  // unit
    float Weight = 0;           // 0 standing .. 1 walking at full speed
    float Stride = 0;           // radians of the gait
  };
  static Pose Sample(double seconds, float radius);
  // 0 or π: legs of one diagonal swing together ("Leg_R1.001" is read as "Leg_R1").
  static float GaitPhase(std::string_view legName);

  // Seconds added to the clock, so that neighbours do not walk in step.
  double Phase = 0;

  // Fixes the spot (in the stage's space), the roaming radius in cells and the phase; the
  // model's present turn becomes its rest turn.
  void Bind(Engine::Vector3 spawn, float roamRadius, double phase);
  // Every rig part back to its rest pose; the model's place and turn wait for the next Bind.
  void ResetPose();
  // Poses the model for that time (the clock plus Phase).
  void Animate(double seconds);

  float WalkingWeight() const { return walkingWeight; }
  // More than three legs and a body, head and tail.
  bool HasArticulatedBody() const;
  // The model's ground position in map cells.
  Engine::Vector2 DisplayPosition() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Part {
    Engine::SceneTransform* transform = nullptr;
    Engine::Quaternion restRotation;
    Engine::Vector3 restPosition;
    Engine::Vector3 restScale{1, 1, 1};
    float gaitPhase = 0;
  };
  void FindRig();

  std::vector<Part> legs;
  Part body, head, tail;
  bool searched = false;
  bool bound = false;
  Engine::Vector3 anchor;
  float radius = 1;
  Engine::Quaternion restRotation;
  Engine::Vector3 forward{0, 0, 1};
  double forwardDegrees = 0;
  float anchorHeight = 0;
  Engine::SceneTransform* rootTransform = nullptr;
  float walkingWeight = 0;
};

}  // namespace QuarnHalvane::UI
