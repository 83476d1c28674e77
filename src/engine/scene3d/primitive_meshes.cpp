/*
 * Builds the cube, cylinder and sphere from loose points and triangles, each shape once, on the
 * first request for it. The shape functions need not care about winding: they pass a point inside
 * the solid, and the builder turns each triangle away from it. This works because the solids are
 * convex and contain the origin. The finished mesh is moved into a shared constant that later
 * calls return again.
 */
#include "engine/scene3d/primitive_meshes.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene3d/space_math.h"

namespace Engine {
namespace {

using Space::Cross;
using Space::Dot;

struct Builder {
  SimpleMesh mesh;

  // Adds a point even if an equal one exists, and returns its index for use in triangles.
  int Point(Vector3 position) {
    mesh.vertices.push_back({position, Color::White(), {}});
    return static_cast<int>(mesh.vertices.size()) - 1;
  }
  // A triangle turned to face away from `inside`; a degenerate one is left out.
  void Triangle(int a, int b, int c, Vector3 inside) {
    const Vector3 pa = mesh.vertices[a].position;
    const Vector3 pb = mesh.vertices[b].position;
    const Vector3 pc = mesh.vertices[c].position;
    const Vector3 normal = Cross(pb - pa, pc - pa);
    // The length is twice the triangle's area. Only the indices are left out; the points already
    // added stay in the mesh.
    if (Space::Length(normal) < 1e-9f) return;
    const Vector3 centre = (pa + pb + pc) / 3.0f;
    // On the cube's x = −0.5 side the corners give a normal along +x; its dot product with the
    // centre's offset is −0.5, so b and c swap and the normal becomes −x. On the x = 0.5 side it
    // is +0.5 and the order stays.
    if (Dot(normal, centre - inside) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  // The corners must follow one another round the edge, as the quad is split along a to c.
  void Quad(int a, int b, int c, int d, Vector3 inside) {
    Triangle(a, b, c, inside);
    Triangle(a, c, d, inside);
  }
};

// A face's corners are its own points, so that each face keeps a flat colour of its own.
SimpleMesh MakeCube() {
  Builder b;
  const Vector3 centre{};
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      Vector3 corners[4];
      const float u[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
      const float v[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
      for (int i = 0; i < 4; ++i) {
        float p[3];
        p[axis] = side;
        p[(axis + 1) % 3] = u[i];
        p[(axis + 2) % 3] = v[i];
        corners[i] = {p[0], p[1], p[2]};
      }
      // C++ does not fix the order in which these arguments are evaluated; that may renumber the
      // points, but each corner still gets its own index.
      b.Quad(b.Point(corners[0]), b.Point(corners[1]), b.Point(corners[2]), b.Point(corners[3]), centre);
    }
  }
  return std::move(b.mesh);
}

SimpleMesh MakeCylinder() {
  Builder b;
  const int sides = PrimitiveMeshes::CylinderSides;
  const float step = 2 * std::numbers::pi_v<float> / sides;
  // With i = sides the angle is a full turn, which closes the ring to within float rounding.
  const auto rim = [&](int i, float y) { return Vector3{0.5f * std::cos(step * i), y, 0.5f * std::sin(step * i)}; };
  for (int i = 0; i < sides; ++i) {
    const Vector3 axis{0, 0, 0};
    b.Quad(b.Point(rim(i, -1)), b.Point(rim(i + 1, -1)), b.Point(rim(i + 1, 1)), b.Point(rim(i, 1)), axis);
    // The caps are judged from the axis point at mid height: both face outwards.
    b.Triangle(b.Point({0, 1, 0}), b.Point(rim(i, 1)), b.Point(rim(i + 1, 1)), axis);
    b.Triangle(b.Point({0, -1, 0}), b.Point(rim(i + 1, -1)), b.Point(rim(i, -1)), axis);
  }
  return std::move(b.mesh);
}

SimpleMesh MakeSphere() {
  Builder b;
  const int rings = PrimitiveMeshes::SphereRings;
  const int sides = PrimitiveMeshes::CylinderSides;
  const float pi = std::numbers::pi_v<float>;
  const auto at = [&](int ring, int side) {
    // The poles exactly, so that their triangles fold away instead of leaving slivers.
    if (ring == 0) return Vector3{0, 0.5f, 0};
    if (ring == rings) return Vector3{0, -0.5f, 0};
    // Multiplied first, in floats: ring / rings in integers would be 0. Ring 6 of 12 gives π / 2,
    // the equator.
    const float polar = pi * ring / rings;
    const float around = 2 * pi * side / sides;
    return Vector3{0.5f * std::sin(polar) * std::cos(around), 0.5f * std::cos(polar),
                   0.5f * std::sin(polar) * std::sin(around)};
  };
  // At the top pole a and b coincide and the first triangle is dropped, at the bottom c and d and
  // the second: 12 × 24 × 2 − 48 = 528 triangles remain.
  for (int ring = 0; ring < rings; ++ring)
    for (int side = 0; side < sides; ++side)
      b.Quad(b.Point(at(ring, side)), b.Point(at(ring, side + 1)), b.Point(at(ring + 1, side + 1)),
             b.Point(at(ring + 1, side)), {});
  return std::move(b.mesh);
}

}  // namespace

const std::shared_ptr<const SimpleMesh>& PrimitiveMeshes::Cube() {
  // A local static is initialised once, even when threads make the first call together.
  static const std::shared_ptr<const SimpleMesh> mesh = std::make_shared<const SimpleMesh>(MakeCube());
  return mesh;
}

const std::shared_ptr<const SimpleMesh>& PrimitiveMeshes::Cylinder() {
  static const std::shared_ptr<const SimpleMesh> mesh = std::make_shared<const SimpleMesh>(MakeCylinder());
  return mesh;
}

const std::shared_ptr<const SimpleMesh>& PrimitiveMeshes::Sphere() {
  static const std::shared_ptr<const SimpleMesh> mesh = std::make_shared<const SimpleMesh>(MakeSphere());
  return mesh;
}

}  // namespace Engine
