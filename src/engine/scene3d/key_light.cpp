/*
 * Keeps the enabled lights in the order they were enabled and picks the first whose mask covers a
 * layer, so a light switched off and on again goes behind the others.
 */
#include "engine/scene3d/key_light.h"

#include <algorithm>

#include "engine/scene3d/scene_transform.h"

namespace Engine {
namespace {

std::vector<const KeyLight*>& LiveLights() {
  static std::vector<const KeyLight*> live;
  return live;
}

}  // namespace

Vector3 KeyLight::Direction() const { return SceneTransform::RotationOf(&GetGameObject()).Forward(); }

float KeyLight::Exposure(Vector3 normal) const {
  // Direction leads away from the light, hence the minus: travel (0, 0, 1) against normal (0, 0,
  // -1) gives the full intensity.
  return intensity * std::max(0.0f, -Space::Dot(normal, Space::Normalized(Direction())));
}

const KeyLight* KeyLight::For(int layer) {
  for (const KeyLight* light : LiveLights())
    if (light->Lights(layer)) return light;
  return nullptr;
}

void KeyLight::OnEnable() { LiveLights().push_back(this); }

void KeyLight::OnDisable() { std::erase(LiveLights(), this); }

}  // namespace Engine
