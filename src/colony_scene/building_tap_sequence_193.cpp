/*
 * Plays a timed swing and slide on a set of pivots, computing each pose from the clock and the
 * recorded rest pose, not from the previous frame, so errors do not build up. TryStart stamps the
 * start, Advance turns elapsed time into a faded turn and travel, and Stop puts the pivots back.
 * Rest poses have to be captured before the first movement, which the constructor does.
 */
#include "colony_scene/building_tap_sequence_193.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QuarnHalvane::ColonyScene {

void MotionBinding::CaptureRest() {
  Engine::SceneTransform* transform = pivot.Get();
  if (!transform || hasRest) return;
  restPosition = transform->LocalPosition();
  restRotation = transform->LocalRotation();
  hasRest = true;
}

void MotionBinding::Apply(float turn, float travel) {
  Engine::SceneTransform* transform = pivot.Get();
  if (!transform) return;
  CaptureRest();
  // An axis shorter than about 0.003 is too small to normalise reliably, so y stands in.
  const Engine::Vector3 axis = Engine::Space::Dot(localAxis, localAxis) > 0.00001f
                                   ? Engine::Space::Normalized(localAxis)
                                   : Engine::Vector3{0, 1, 0};
  transform->SetLocalRotation(restRotation * Engine::Quaternion::AngleAxis(rotationDegrees * turn, axis));
  // The axis is turned by the rest rotation, not the current one, so the swing does not bend the
  // slide.
  transform->SetLocalPosition(restPosition + restRotation.Rotate(axis) * (translationDistance * travel));
}

void MotionBinding::Restore() {
  Engine::SceneTransform* transform = pivot.Get();
  if (!transform || !hasRest) return;
  transform->SetLocalPosition(restPosition);
  transform->SetLocalRotation(restRotation);
}

BuildingTapSequence193::BuildingTapSequence193(std::vector<MotionBinding> motions) : bindings(std::move(motions)) {
  for (MotionBinding& binding : bindings) binding.CaptureRest();
}

bool BuildingTapSequence193::TryStart(double now) {
  if (active || bindings.empty() || !std::isfinite(now)) return false;
  if (std::none_of(bindings.begin(), bindings.end(), [](const MotionBinding& b) { return b.pivot.Get() != nullptr; }))
    return false;
  startedAt = now;
  active = true;
  return true;
}

bool BuildingTapSequence193::Advance(double now) {
  if (!active) return false;
  const double elapsed = now - startedAt;
  // Negated so that a NaN time fails the range test too and ends the tap.
  if (!(elapsed >= 0 && elapsed < DurationSeconds)) {
    Stop();
    return false;
  }
  const double p = elapsed / DurationSeconds;
  // Rises over the first 0.18 of the tap and falls over the last: p = 0.045 gives 0.25, smoothed
  // below to 0.0625 × 2.5 = 0.156.
  double w = std::clamp(std::min(p, 1 - p) / FadeFraction, 0.0, 1.0);
  w = w * w * (3 - 2 * w);
  for (MotionBinding& binding : bindings) {
    if (!binding.pivot) continue;
    const double phase = p * 2 * std::numbers::pi * std::max(0.25, static_cast<double>(binding.cycles));
    binding.Apply(static_cast<float>(w * std::sin(phase)), static_cast<float>(w * (0.5 - 0.5 * std::cos(phase))));
  }
  return true;
}

void BuildingTapSequence193::Stop() {
  for (MotionBinding& binding : bindings) binding.Restore();
  active = false;
}

}  // namespace QuarnHalvane::ColonyScene
