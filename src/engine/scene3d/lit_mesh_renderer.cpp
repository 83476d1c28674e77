#include "engine/scene3d/lit_mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/key_light.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/scene3d/space_math.h"

namespace Engine {
namespace {

float Channel(float base, float light, float lit, float glow) {
  return std::clamp(base * (LitMeshRenderer::Ambient + light * lit) + glow, 0.0f, 1.0f);
}

}  // namespace

// The light of a layer as one draw sees it.
struct LitMeshRenderer::Lighting {
  bool lit = false;
  float intensity = 0;
  Vector3 towards;  // unit vector towards the light
  Color tone = Color::White();

  static Lighting Of(int layer) {
    Lighting lighting;
    if (const KeyLight* light = KeyLight::For(layer)) {
      lighting.lit = true;
      lighting.intensity = light->Intensity();
      lighting.towards = -Space::Normalized(light->Direction());
      lighting.tone = light->LightColor();
    }
    return lighting;
  }
};

Color LitMeshRenderer::FaceColor(Vector3 normal, Color vertexColor) const {
  return Shade(Lighting::Of(Layer()), normal, vertexColor * DrawnColor());
}

Color LitMeshRenderer::Shade(const Lighting& lighting, Vector3 normal, Color base) const {
  const float lit = lighting.lit ? lighting.intensity * std::max(0.0f, Space::Dot(normal, lighting.towards)) : 0.5f;
  const Color tone = lighting.tone;
  return {Channel(base.r, tone.r, lit, emission.r), Channel(base.g, tone.g, lit, emission.g),
          Channel(base.b, tone.b, lit, emission.b), base.a};
}

void LitMeshRenderer::AppendTriangles(const Camera& camera, Mesh& into) const {
  if (!mesh) return;
  const AffineMatrix toWorld = SceneTransform::LocalToWorld(&GetGameObject());
  const int count = static_cast<int>(mesh->vertices.size());
  // Kept from draw to draw: a scene's many small meshes would each allocate them every frame.
  thread_local std::vector<Vector3> world;
  world.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) world[i] = toWorld.MultiplyPoint(mesh->vertices[i].position);

  // The camera's view and the light are read once: each walks the object tree.
  const Camera::Projection view = camera.CurrentProjection();
  const Vector3 forward = view.inverseRotation.Inverse().Forward();
  const Vector3 eye = view.position;
  const Lighting lighting = Lighting::Of(Layer());
  const Color tint = DrawnColor();
  struct Face {
    int first;
    float depth;
    Vector3 normal;
  };
  // A mirrored placement turns the winding inside out.
  const Vector3 x = toWorld.columns[0], y = toWorld.columns[1], z = toWorld.columns[2];
  const bool mirrored = Space::Dot(Space::Cross(x, y), z) < 0;
  thread_local std::vector<Face> faces;
  faces.clear();
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const int a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    Vector3 normal = Space::Cross(world[b] - world[a], world[c] - world[a]);
    if (mirrored) normal = -normal;
    normal = Space::Normalized(normal);
    if (Space::Dot(normal, forward) >= 0) continue;
    const Vector3 centre = (world[a] + world[b] + world[c]) / 3.0f;
    const float depth = Space::Dot(centre - eye, forward);
    // A face off every finite place draws nothing, and would leave the sort without an order.
    if (!std::isfinite(depth)) continue;
    faces.push_back({static_cast<int>(t), depth, normal});
  }
  // Farthest first, ties in the mesh's order: a stable sort's order, without its buffer.
  std::sort(faces.begin(), faces.end(),
            [](const Face& l, const Face& r) { return l.depth != r.depth ? l.depth > r.depth : l.first < r.first; });

  // A corner shared by faces (a quad's two) is carried to the screen once.
  thread_local std::vector<Vector2> screen;
  thread_local std::vector<uint8_t> placed;
  screen.resize(static_cast<size_t>(count));
  placed.assign(static_cast<size_t>(count), 0);
  into.vertices.reserve(into.vertices.size() + faces.size() * 3);
  into.indices.reserve(into.indices.size() + faces.size() * 3);
  for (const Face& face : faces) {
    const int first = static_cast<int>(into.vertices.size());
    // The corners of a face mostly share one colour, and so its shade.
    const Color* shadedFrom = nullptr;
    Color shaded;
    for (int k = 0; k < 3; ++k) {
      const int index = mesh->indices[face.first + k];
      const SimpleMesh::Vertex& vertex = mesh->vertices[index];
      if (!placed[index]) {
        const Vector3 point = view.WorldToScreenPoint(world[index]);
        screen[index] = {point.x, point.y};
        placed[index] = 1;
      }
      if (shadedFrom == nullptr || !(vertex.color == *shadedFrom)) {
        shaded = Shade(lighting, face.normal, vertex.color * tint);
        shadedFrom = &vertex.color;
      }
      into.vertices.push_back({screen[index], shaded, vertex.uv});
      into.indices.push_back(first + k);
    }
  }
}

TextureId LitMeshRenderer::Texture() const { return mesh ? mesh->texture : NoTexture; }

std::optional<Bounds> LitMeshRenderer::WorldBounds() const {
  if (!mesh || mesh->vertices.empty()) return std::nullopt;
  const AffineMatrix toWorld = SceneTransform::LocalToWorld(&GetGameObject());
  Bounds box{toWorld.MultiplyPoint(mesh->vertices.front().position), {}};
  for (const SimpleMesh::Vertex& vertex : mesh->vertices) box.Encapsulate(toWorld.MultiplyPoint(vertex.position));
  return box;
}

}  // namespace Engine
