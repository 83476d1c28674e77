#pragma once

#include <memory>
#include <optional>

#include "engine/scene3d/scene_renderer.h"

namespace Engine {

// A solid mesh shaded face by face by the key light of its layer: each face takes the ambient
// share of its colour plus what the light gives it, then the renderer's emission. Faces turned
// away from the camera are left out and the rest are drawn farthest first, so that a closed
// mesh needs no depth buffer. Without a light on its layer it is drawn at the ambient share
// plus half the colour.
class LitMeshRenderer final : public SceneRenderer {
 public:
  static constexpr float Ambient = 0.35f;

  const std::shared_ptr<const SimpleMesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<const SimpleMesh> value) { mesh = std::move(value); }
  // Added to every face after the light, alpha ignored.
  Color Emission() const { return emission; }
  void SetEmission(Color value) { emission = value; }

  // The colour a face with this outward normal (scene space) is drawn in.
  Color FaceColor(Vector3 normal, Color vertexColor) const;

  void AppendTriangles(const Camera& camera, Mesh& into) const override;
  bool AppendsConcurrently() const override { return true; }
  TextureId Texture() const override;
  std::optional<Bounds> WorldBounds() const override;

 private:
  struct Lighting;
  Color Shade(const Lighting& lighting, Vector3 normal, Color base) const;

  std::shared_ptr<const SimpleMesh> mesh;
  Color emission{0, 0, 0, 0};
};

}  // namespace Engine
