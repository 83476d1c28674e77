/*
 * Moves a creature round its spawn point and poses its parts from the clock alone. FindRig records
 * the parts with their rest poses, Bind fixes the spot, radius and facing, and each Update passes
 * clock plus Phase to Animate, which asks Sample for the pose and applies it. Parts and turn are
 * computed from the stored rest values, not from the last frame, so errors don't build up. Until
 * Bind is called only the parts move, and the root stays put.
 */
#include "ui/screens/world/world_creature_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/scene3d/scene_transform.h"
#include "ui/screens/world/world_atlas_scene.h"

namespace QuarnHalvane::UI {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr Vector3 Up{0, 1, 0};

// The unit triangle's corners in map axes, the sides' directions and their headings (degrees),
// the same for any radius.
struct Triangle {
  Vector2 corners[3];
  Vector2 sides[3];
  double headings[3];
  Triangle() {
    // Corners lie at 0, 120 and 240 degrees, which makes the side headings 150, -90 and 30: 120
    // degrees of turn at each corner.
    for (int k = 0; k < 3; ++k) {
      const double angle = k * 120.0 * Pi / 180.0;
      corners[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    for (int k = 0; k < 3; ++k) {
      const Vector2 along = corners[(k + 1) % 3] - corners[k];
      sides[k] = along / std::sqrt(along.x * along.x + along.y * along.y);
      headings[k] = std::atan2(sides[k].y, sides[k].x) * 180.0 / Pi;
    }
  }
};
const Triangle Walk;

// The difference of two headings in degrees, in −180 .. 180.
double SignedTurn(double from, double to) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: from 150 to
  // -90 gives -240, then 120.
  double turn = std::fmod(to - from, 360.0);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return turn;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Visits parents before their children; a child waiting to be destroyed is skipped with everything
// below it.
template <typename Visit>
void Descendants(Engine::GameObject& object, const Visit& visit) {
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    Engine::GameObject* child = object.Child(i);
    if (!child || child->IsDestroyPending()) continue;
    visit(*child);
    Descendants(*child, visit);
  }
}

}  // namespace

float WorldCreatureMotion::GaitPhase(std::string_view legName) {
  // The suffix must go first, or "Leg_R2.001" would count as ending in 1.
  const std::string_view name = legName.substr(0, legName.find('.'));
  // An odd count swings opposite to an even one: "Leg_R1" counts 2 and "Leg_L2" 0, so they share
  // phase 0, while "Leg_R2" and "Leg_L1" count 1 and get π.
  const int count = (StartsWith(name, "Leg_R") ? 1 : 0) + (!name.empty() && name.back() == '1' ? 1 : 0);
  return count % 2 == 1 ? static_cast<float>(Pi) : 0.0f;
}

WorldCreatureMotion::Pose WorldCreatureMotion::Sample(double seconds, float roamRadius) {
  double s = std::fmod(seconds, CycleSeconds);
  if (s < 0) s += CycleSeconds;
  // An infinite or NaN time leaves NaN here, which must not reach the cast to int below.
  if (!std::isfinite(s)) s = 0;
  // The clamp also covers a tiny negative time that rounds up to exactly 36 and would otherwise
  // give side 3.
  const int k = std::clamp(static_cast<int>(std::floor(s / LegSeconds)), 0, 2);
  const double local = s - k * LegSeconds;
  const Vector2 a = Walk.corners[k] * roamRadius;
  const Vector2 b = Walk.corners[(k + 1) % 3] * roamRadius;

  Pose pose;
  const double u = std::clamp(local / WalkSeconds, 0.0, 1.0);
  const double v = u * u * (3 - 2 * u);
  pose.Offset = a + (b - a) * static_cast<float>(v);
  // This is the slope of the easing curve, cut off at 1: the weight is full from about 1.7 s to
  // 6.3 s and zero at both ends, so the legs come to rest with the body.
  pose.Weight = local < WalkSeconds ? static_cast<float>(std::clamp(6 * u * (1 - u), 0.0, 1.0)) : 0.0f;
  // Stride follows the distance covered, four gait turns a side, so the legs slow down with the
  // walk. Each side ends on a whole turn, so nothing jumps at a corner or when the round restarts.
  pose.Stride = static_cast<float>((v + k) * 8 * Pi);
  if (local <= TurnFromSeconds) {
    pose.Direction = Walk.sides[k];
    return pose;
  }
  const double t = std::clamp((local - TurnFromSeconds) / (LegSeconds - TurnFromSeconds), 0.0, 1.0);
  const double w = 3 * t * t - 2 * t * t * t;
  const double from = Walk.headings[k];
  // Blending the angle along the shorter way keeps the direction a unit vector: 11 s into the
  // first side, w is 0.5 and the heading 150 + 60 = 210 degrees.
  const double heading = (from + w * SignedTurn(from, Walk.headings[(k + 1) % 3])) * Pi / 180.0;
  pose.Direction = {static_cast<float>(std::cos(heading)), static_cast<float>(std::sin(heading))};
  return pose;
}

void WorldCreatureMotion::Awake() { FindRig(); }

// Takes the parts' present pose as their rest pose, so it has to run before Animate has moved
// them. All legs are kept, but only the first body, head and tail met.
void WorldCreatureMotion::FindRig() {
  legs.clear();
  body = head = tail = {};
  const auto part = [](Engine::GameObject& object) {
    Part found;
    found.transform = &Engine::SceneTransform::Ensure(object);
    found.restRotation = found.transform->LocalRotation();
    found.restPosition = found.transform->LocalPosition();
    found.restScale = found.transform->LocalScale();
    return found;
  };
  Descendants(GetGameObject(), [&](Engine::GameObject& object) {
    const std::string_view name = object.Name();
    if (StartsWith(name, "Leg_")) {
      Part leg = part(object);
      leg.gaitPhase = GaitPhase(name);
      legs.push_back(leg);
    } else if (!body.transform && StartsWith(name, "BodyPivot")) {
      body = part(object);
    } else if (!head.transform && StartsWith(name, "HeadPivot")) {
      head = part(object);
    } else if (!tail.transform && StartsWith(name, "TailPivot")) {
      tail = part(object);
    }
  });
  // Set even when no part was found, so that a model without a rig is still animated as a whole.
  searched = true;
}

bool WorldCreatureMotion::HasArticulatedBody() const {
  return legs.size() > 3 && body.transform && head.transform && tail.transform;
}

void WorldCreatureMotion::Bind(Vector3 spawn, float roamRadius, double phase) {
  // Bind may come before Awake, and the facing below needs the head and body.
  if (!searched) FindRig();
  anchor = spawn;
  radius = roamRadius;
  Phase = phase;
  restRotation = Engine::SceneTransform::RotationOf(&GetGameObject());
  rootTransform = &Engine::SceneTransform::Ensure(GetGameObject());
  anchorHeight = WorldStageSpace::GroundHeight(spawn.x, -spawn.z);
  bound = true;
  // The facing is the level direction from body to head; without both pivots, or with one straight
  // above the other, it stays +z.
  forward = {0, 0, 1};
  if (head.transform && body.transform) {
    Vector3 along = head.transform->Position() - body.transform->Position();
    along.y = 0;
    const Vector3 unit = Engine::Space::Normalized(along);
    if (Engine::Space::Dot(unit, unit) >= 0.1f) forward = unit;
  }
  forwardDegrees = std::atan2(forward.x, forward.z) * 180.0 / Pi;
}

// Undoes just what Animate changes on each part; the next Animate poses them again.
void WorldCreatureMotion::ResetPose() {
  for (Part& leg : legs) leg.transform->SetLocalRotation(leg.restRotation);
  if (body.transform) {
    body.transform->SetLocalScale(body.restScale);
    body.transform->SetLocalPosition(body.restPosition);
  }
  if (head.transform) head.transform->SetLocalRotation(head.restRotation);
  if (tail.transform) tail.transform->SetLocalRotation(tail.restRotation);
}

void WorldCreatureMotion::Animate(double seconds) {
  if (!searched) return;
  const Pose pose = Sample(seconds, bound ? radius : 1.0f);
  walkingWeight = pose.Weight;
  const float weight = pose.Weight;

  if (bound) {
    const Vector2 home{anchor.x, -anchor.z};
    // Near the map's edge the creature is held at the border while its legs keep walking.
    const Vector2 q{std::clamp(home.x + pose.Offset.x, 0.0f, 1000.0f),
                    std::clamp(home.y + pose.Offset.y, 0.0f, 1000.0f)};
    Engine::SceneTransform& root = Engine::SceneTransform::Ensure(GetGameObject());
    // Keeps the spawn's height above the ground: with anchor.y 5 over ground at 3, a spot with
    // ground at 4 gives 6.
    root.SetPosition(
        {q.x, anchor.y + WorldStageSpace::GroundHeight(q.x, q.y) - WorldStageSpace::GroundHeight(home.x, home.y),
         -q.y});
    // A yaw about the vertical from the model's facing to the heading: opposite ones turn half
    // round, never upside down.
    const Vector3 heading{pose.Direction.x, 0, -pose.Direction.y};
    const double yaw =
        SignedTurn(std::atan2(forward.x, forward.z) * 180.0 / Pi, std::atan2(heading.x, heading.z) * 180.0 / Pi);
    root.SetRotation(Quaternion::AngleAxis(static_cast<float>(yaw), Up) * restRotation);
  }

  // The gait's two phases are 0 and π, whose swings are opposite: one turn and its inverse.
  const float stride = std::sin(pose.Stride);
  const Quaternion swing = Quaternion::AngleAxis(weight * 18 * stride, {1, 0, 0});
  for (Part& leg : legs)
    leg.transform->SetLocalRotation(leg.restRotation * (leg.gaitPhase == 0 ? swing : swing.Inverse()));
  // The absolute value lifts the body twice per gait turn, once for each diagonal's swing.
  const float bounce = weight * 0.025f * std::fabs(stride);
  if (body.transform) {
    const float breath = 1 + 0.009f * static_cast<float>(std::sin(1.9 * seconds));
    body.transform->SetLocalScale(body.restScale * breath);
    // Turned by the rest rotation, so the bounce runs along the body's own z axis.
    body.transform->SetLocalPosition(body.restPosition + body.restRotation.Rotate({0, 0, bounce}));
  }
  if (head.transform) {
    const float nod = weight * 2 * stride;
    // The sway fades out as the walk fades in, so the head nods when walking and sways when
    // standing.
    const float sway = 3 * static_cast<float>(std::sin(0.75 * seconds)) * (1 - weight);
    head.transform->SetLocalRotation(head.restRotation * Quaternion::AngleAxis(nod, {1, 0, 0}) *
                                     Quaternion::AngleAxis(sway, {0, 0, 1}));
  }
  if (tail.transform) {
    const float wag = 7 * static_cast<float>(std::sin(1.3 * seconds));
    tail.transform->SetLocalRotation(tail.restRotation * Quaternion::AngleAxis(wag, {0, 0, 1}));
  }
}

// Reverses the sign flip of Animate: map y is minus the stage's z.
Vector2 WorldCreatureMotion::DisplayPosition() const {
  const Vector3 at = Engine::SceneTransform::TransformPoint(&GetGameObject(), {});
  return {at.x, -at.z};
}

// The unscaled clock keeps creatures moving at normal speed whatever the game's time scale.
void WorldCreatureMotion::Update() { Animate(GetRuntime().Time().UnscaledTime() + Phase); }

}  // namespace QuarnHalvane::UI
