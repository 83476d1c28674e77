#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"
#include "engine/scene3d/space_math.h"

namespace Engine {

// A directional light shining along its object's forward axis on the layers of its mask. Lit
// renderers shade each face by it; it casts no shadows.
class KeyLight final : public Behaviour {
 public:
  float Intensity() const { return intensity; }
  void SetIntensity(float value) { intensity = value; }
  Color LightColor() const { return color; }
  void SetLightColor(Color value) { color = value; }
  uint32_t CullingMask() const { return cullingMask; }
  void SetCullingMask(uint32_t value) { cullingMask = value; }
  bool Lights(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

  // The way the light travels, in scene space.
  Vector3 Direction() const;
  // How much of the light a face with this outward normal (scene space, unit length) takes:
  // Intensity × the cosine towards the light, 0 for a face turned away.
  float Exposure(Vector3 normal) const;

  // The first live light on the layer, or none.
  static const KeyLight* For(int layer);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float intensity = 1;
  Color color = Color::White();
  uint32_t cullingMask = ~0u;
};

}  // namespace Engine
