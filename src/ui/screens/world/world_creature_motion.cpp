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

// Corner k of the unit triangle, in map axes.
Vector2 Corner(int k) {
  const double angle = (k % 3) * 120.0 * Pi / 180.0;
  return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// The unit direction of the triangle's side from corner k to the next: the same for any radius.
Vector2 Side(int k) {
  const Vector2 along = Corner(k + 1) - Corner(k);
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  return along / length;
}

double AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * 180.0 / Pi; }

// The difference of two headings in degrees, in −180 .. 180.
double SignedTurn(double from, double to) {
  double turn = std::fmod(to - from, 360.0);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return turn;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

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
  const std::string_view name = legName.substr(0, legName.find('.'));
  const int count = (StartsWith(name, "Leg_R") ? 1 : 0) + (!name.empty() && name.back() == '1' ? 1 : 0);
  return count % 2 == 1 ? static_cast<float>(Pi) : 0.0f;
}

WorldCreatureMotion::Pose WorldCreatureMotion::Sample(double seconds, float roamRadius) {
  double s = std::fmod(seconds, CycleSeconds);
  if (s < 0) s += CycleSeconds;
  if (!std::isfinite(s)) s = 0;
  const int k = std::clamp(static_cast<int>(std::floor(s / LegSeconds)), 0, 2);
  const double local = s - k * LegSeconds;
  const Vector2 a = Corner(k) * roamRadius;
  const Vector2 b = Corner(k + 1) * roamRadius;

  Pose pose;
  const double u = std::clamp(local / WalkSeconds, 0.0, 1.0);
  const double v = u * u * (3 - 2 * u);
  pose.Offset = a + (b - a) * static_cast<float>(v);
  pose.Weight = local < WalkSeconds ? static_cast<float>(std::clamp(6 * u * (1 - u), 0.0, 1.0)) : 0.0f;
  pose.Stride = static_cast<float>((v + k) * 8 * Pi);
  const Vector2 d = Side(k);
  if (local <= TurnFromSeconds) {
    pose.Direction = d;
    return pose;
  }
  const double t = std::clamp((local - TurnFromSeconds) / (LegSeconds - TurnFromSeconds), 0.0, 1.0);
  const double w = 3 * t * t - 2 * t * t * t;
  const double heading = (AngleOf(d) + w * SignedTurn(AngleOf(d), AngleOf(Side(k + 1)))) * Pi / 180.0;
  pose.Direction = {static_cast<float>(std::cos(heading)), static_cast<float>(std::sin(heading))};
  return pose;
}

void WorldCreatureMotion::Awake() { FindRig(); }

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
  searched = true;
}

bool WorldCreatureMotion::HasArticulatedBody() const {
  return legs.size() > 3 && body.transform && head.transform && tail.transform;
}

void WorldCreatureMotion::Bind(Vector3 spawn, float roamRadius, double phase) {
  if (!searched) FindRig();
  anchor = spawn;
  radius = roamRadius;
  Phase = phase;
  restRotation = Engine::SceneTransform::RotationOf(&GetGameObject());
  bound = true;
  forward = {0, 0, 1};
  if (head.transform && body.transform) {
    Vector3 along = head.transform->Position() - body.transform->Position();
    along.y = 0;
    const Vector3 unit = Engine::Space::Normalized(along);
    if (Engine::Space::Dot(unit, unit) >= 0.1f) forward = unit;
  }
}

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
    const Vector2 q{std::clamp(home.x + pose.Offset.x, 0.0f, 1000.0f),
                    std::clamp(home.y + pose.Offset.y, 0.0f, 1000.0f)};
    Engine::SceneTransform& root = Engine::SceneTransform::Ensure(GetGameObject());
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

  for (Part& leg : legs) {
    const float swing = weight * 18 * std::sin(pose.Stride + leg.gaitPhase);
    leg.transform->SetLocalRotation(leg.restRotation * Quaternion::AngleAxis(swing, {1, 0, 0}));
  }
  const float bounce = weight * 0.025f * std::fabs(std::sin(pose.Stride));
  if (body.transform) {
    const float breath = 1 + 0.009f * static_cast<float>(std::sin(1.9 * seconds));
    body.transform->SetLocalScale(body.restScale * breath);
    body.transform->SetLocalPosition(body.restPosition + body.restRotation.Rotate({0, 0, bounce}));
  }
  if (head.transform) {
    const float nod = weight * 2 * std::sin(pose.Stride);
    const float sway = 3 * static_cast<float>(std::sin(0.75 * seconds)) * (1 - weight);
    head.transform->SetLocalRotation(head.restRotation * Quaternion::AngleAxis(nod, {1, 0, 0}) *
                                     Quaternion::AngleAxis(sway, {0, 0, 1}));
  }
  if (tail.transform) {
    const float wag = 7 * static_cast<float>(std::sin(1.3 * seconds));
    tail.transform->SetLocalRotation(tail.restRotation * Quaternion::AngleAxis(wag, {0, 0, 1}));
  }
}

Vector2 WorldCreatureMotion::DisplayPosition() const {
  const Vector3 at = Engine::SceneTransform::TransformPoint(&GetGameObject(), {});
  return {at.x, -at.z};
}

void WorldCreatureMotion::Update() { Animate(GetRuntime().Time().UnscaledTime() + Phase); }

}  // namespace QuarnHalvane::UI
