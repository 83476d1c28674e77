#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/space_math.h"

namespace Engine {

class GameObject;

// A small low-poly model in the game's own text format: named parts in a tree, each with its
// place relative to its parent and its triangles, one flat colour a face.
//
//   quarn-model 1
//   part <name> <parent index or -1> <position x y z> <euler degrees x y z> <scale x y z>
//   v <x> <y> <z>                 (a vertex of the part above)
//   f <a> <b> <c> <rrggbb>        (a face over the part's vertices, outward by (b − a) × (c − a))
//
// Blank lines and lines starting with "#" are skipped. A part's parent comes before it.
struct ModelPart {
  struct Face {
    int a = 0;
    int b = 0;
    int c = 0;
    Color color = Color::White();
  };
  std::string name;
  int parent = -1;
  Vector3 position;
  Vector3 rotation;  // Euler degrees, as Quaternion::Euler takes them
  Vector3 scale{1, 1, 1};
  std::vector<Vector3> vertices;
  std::vector<Face> faces;
};

struct ModelTemplate {
  std::string name;
  std::vector<ModelPart> parts;
  // Whether any part has a face to draw.
  bool HasFaces() const;
};

struct ModelReadResult {
  bool ok = false;
  bool missing = false;  // no such file (rather than a broken one)
  std::shared_ptr<const ModelTemplate> model;
  std::string error;  // what was wrong, with its line, when not ok
};

struct ModelReader {
  static constexpr const char* Extension = ".qmodel";
  static constexpr int MaxParts = 256;
  static constexpr int MaxVerticesPerPart = 65536;

  static ModelReadResult Parse(std::string_view text, std::string name);
  // The model at that path inside the assets folder (the extension added).
  static ModelReadResult Load(std::string_view relativePath);
  // A copy of the model as objects under the parent: the root named after the model, a child
  // object per part in its place, and one model renderer on the root on that render layer.
  static GameObject* Instantiate(const std::shared_ptr<const ModelTemplate>& model, GameObject* parent, int layer);
};

// Draws every face of the model's live parts, each shaded by the daylight by its facing, faces
// turned away from the camera left out and the rest far to near (there is no depth buffer).
// The renderer's colour tints the faces, its alpha fades them.
class ModelRenderer final : public SceneRenderer {
 public:
  void SetModel(std::shared_ptr<const ModelTemplate> value, std::vector<Handle<GameObject>> partObjects);
  const std::shared_ptr<const ModelTemplate>& Model() const { return model; }
  // The direction towards the light and how it shades: ambient + (1 − ambient) × intensity ×
  // cos, clamped to 0 .. 1.
  void SetDaylight(Vector3 towardsLight, float ambientLevel, float intensity);

  void AppendTriangles(const Camera& camera, Mesh& into) const override;
  std::optional<Bounds> WorldBounds() const override;

 private:
  struct Drawn {
    Vector2 points[3];
    Color color;
    float depth = 0;
    int order = 0;
  };
  std::shared_ptr<const ModelTemplate> model;
  std::vector<Handle<GameObject>> parts;
  Vector3 light{0, 1, 0};
  float ambient = 0.36f;
  float strength = 1;
  mutable std::vector<Drawn> scratch;
};

}  // namespace Engine
