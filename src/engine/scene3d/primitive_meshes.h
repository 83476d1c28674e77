#pragma once

#include <memory>

#include "engine/scene3d/scene_renderer.h"

namespace Engine {

// The three solid shapes scenes are built from, in white, centred on the local origin, every
// triangle wound so that Cross(b − a, c − a) points out of the solid (what a lit renderer culls
// and shades by). Made once and shared.
class PrimitiveMeshes {
 public:
  // Edge 1: from −0.5 to 0.5 on each axis.
  static const std::shared_ptr<const SimpleMesh>& Cube();
  // Radius 0.5 about the vertical axis, height 2 (−1 to 1), 24 sides.
  static const std::shared_ptr<const SimpleMesh>& Cylinder();
  // Radius 0.5, 12 rings of 24 sides.
  static const std::shared_ptr<const SimpleMesh>& Sphere();

  static constexpr int CylinderSides = 24;
  static constexpr int SphereRings = 12;
};

}  // namespace Engine
