/*
 * Reads a line-based text model into a shared template, builds a tree of objects from it and draws
 * that tree as flat-shaded triangles. Load fetches the text and Parse checks it, stopping at the
 * first bad line; Instantiate then creates one object per part and hands the renderer their
 * handles in part order. The renderer pairs part i of the template with handle i, so moving a
 * part's object moves its faces. Drawing indexes vertices without checks, relying on those made by
 * Parse.
 */
#include "engine/scene3d/model_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/render/renderer.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"

namespace Engine {

namespace {

// The line's words, split at spaces and tabs; at most `capacity` kept, the count returned.
size_t SplitWords(std::string_view line, std::string_view* words, size_t capacity) {
  size_t count = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (count < capacity) words[count] = line.substr(i, end - i);
    // Words past the capacity are still counted, so a caller comparing the count notices a line
    // that is too long.
    ++count;
    i = end;
  }
  return count;
}

// The whole word must be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan", which
// is why the finite test is needed.
bool ReadFloat(std::string_view word, float& out) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A number too large for an int fails through the error code.
bool ReadInt(std::string_view word, int& out) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Exactly six hex digits without a prefix, red first: "ff8000" gives 1, about 0.502 and 0. Alpha
// is set to 1.
bool ReadColour(std::string_view word, Color& out) {
  if (word.size() != 6) return false;
  unsigned value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value, 16);
  if (ec != std::errc() || ptr != end) return false;
  out = {static_cast<float>((value >> 16) & 0xFF) / 255.0f, static_cast<float>((value >> 8) & 0xFF) / 255.0f,
         static_cast<float>(value & 0xFF) / 255.0f, 1};
  return true;
}

// The caller must have checked that three words are there. On failure the earlier components may
// already be written.
bool ReadVector(const std::string_view* words, Vector3& out) {
  return ReadFloat(words[0], out.x) && ReadFloat(words[1], out.y) && ReadFloat(words[2], out.z);
}

ModelReadResult Refuse(size_t line, std::string_view what) {
  ModelReadResult result;
  result.error = "line " + std::to_string(line) + ": " + std::string(what);
  return result;
}

}  // namespace

bool ModelTemplate::HasFaces() const {
  return std::any_of(parts.begin(), parts.end(), [](const ModelPart& part) { return !part.faces.empty(); });
}

ModelReadResult ModelReader::Parse(std::string_view text, std::string name) {
  auto model = std::make_shared<ModelTemplate>();
  model->name = std::move(name);
  bool header = false;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::string_view words[12];
    const size_t count = SplitWords(line, words, 12);
    // The count is tested first because words[0] is an empty view on a blank line and front()
    // needs a character. Blank and comment lines may also stand before the header.
    if (count == 0 || words[0].front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    const std::string_view kind = words[0];
    if (!header) {
      if (kind != "quarn-model" || count != 2 || words[1] != "1") return Refuse(lineNumber, "not a model of version 1");
      header = true;
    } else if (kind == "part") {
      // The keyword, name, parent and nine numbers make twelve, exactly the size of the word
      // array; a thirteenth word makes the count 13 and is refused.
      if (count != 12) return Refuse(lineNumber, "a part takes a name, a parent and nine numbers");
      if (static_cast<int>(model->parts.size()) >= MaxParts) return Refuse(lineNumber, "too many parts");
      ModelPart part;
      part.name = std::string(words[1]);
      const int index = static_cast<int>(model->parts.size());
      // Allowing only earlier parts rules out cycles and lets Instantiate build the tree in one
      // pass. The third part, index 2, may name -1, 0 or 1.
      if (!ReadInt(words[2], part.parent) || part.parent < -1 || part.parent >= index)
        return Refuse(lineNumber, "the parent must be an earlier part or -1");
      if (!ReadVector(words + 3, part.position) || !ReadVector(words + 6, part.rotation) ||
          !ReadVector(words + 9, part.scale))
        return Refuse(lineNumber, "a number is not a finite number");
      model->parts.push_back(std::move(part));
    } else if (kind == "v") {
      if (model->parts.empty()) return Refuse(lineNumber, "a vertex before any part");
      if (count != 4) return Refuse(lineNumber, "a vertex takes three numbers");
      // Vertices and faces belong to the part line last read.
      ModelPart& part = model->parts.back();
      if (static_cast<int>(part.vertices.size()) >= MaxVerticesPerPart) return Refuse(lineNumber, "too many vertices");
      Vector3 vertex;
      if (!ReadVector(words + 1, vertex)) return Refuse(lineNumber, "a number is not a finite number");
      part.vertices.push_back(vertex);
    } else if (kind == "f") {
      if (model->parts.empty()) return Refuse(lineNumber, "a face before any part");
      if (count != 5) return Refuse(lineNumber, "a face takes three vertices and a colour");
      ModelPart& part = model->parts.back();
      ModelPart::Face face;
      const int vertices = static_cast<int>(part.vertices.size());
      // Indices count from 0 within the part and reach only vertices already read: after three
      // vertices, 0 to 2 are valid, and a face listed before its vertices is refused.
      const auto valid = [vertices](int v) { return v >= 0 && v < vertices; };
      if (!ReadInt(words[1], face.a) || !ReadInt(words[2], face.b) || !ReadInt(words[3], face.c) || !valid(face.a) ||
          !valid(face.b) || !valid(face.c))
        return Refuse(lineNumber, "a face names a vertex the part does not have");
      if (!ReadColour(words[4], face.color)) return Refuse(lineNumber, "a face colour is six hex digits");
      part.faces.push_back(face);
    } else {
      return Refuse(lineNumber, "unknown line '" + std::string(kind) + "'");
    }
    if (end == text.size()) break;
  }
  // Reached without a header when the text holds nothing but blank lines and comments.
  if (!header) return Refuse(lineNumber, "not a model of version 1");
  if (model->parts.empty()) return Refuse(lineNumber, "a model without parts");
  ModelReadResult result;
  result.ok = true;
  result.model = std::move(model);
  return result;
}

ModelReadResult ModelReader::Load(std::string_view relativePath) {
  const std::string path = std::string(relativePath) + Extension;
  const FileReadResult bytes = Assets::ReadInside(Assets::Root(), path);
  if (!bytes.ok) {
    ModelReadResult result;
    // Tells a file that could not be read from one that was read but refused.
    result.missing = true;
    result.error = "cannot read '" + path + "'";
    return result;
  }
  // The model is named after the last path segment: "props/gate" becomes "gate".
  const size_t slash = relativePath.find_last_of('/');
  ModelReadResult result =
      Parse(bytes.bytes, std::string(slash == std::string_view::npos ? relativePath : relativePath.substr(slash + 1)));
  if (!result.ok) result.error = path + ", " + result.error;
  return result;
}

GameObject* ModelReader::Instantiate(const std::shared_ptr<const ModelTemplate>& model, GameObject* parent, int layer) {
  if (!model) return nullptr;
  GameObject* root = GameObject::Create(model->name, parent);
  SceneTransform::Ensure(*root);
  std::vector<Handle<GameObject>> parts;
  parts.reserve(model->parts.size());
  std::vector<GameObject*> made;
  made.reserve(model->parts.size());
  for (const ModelPart& part : model->parts) {
    // Parents come before their children in the template, so the object looked up here has already
    // been made; -1 hangs the part from the root.
    GameObject* above = part.parent < 0 ? root : made[static_cast<size_t>(part.parent)];
    GameObject* object = GameObject::Create(part.name, above);
    SceneTransform& transform = SceneTransform::Ensure(*object);
    transform.SetLocalPosition(part.position);
    transform.SetLocalRotation(Quaternion::Euler(part.rotation.x, part.rotation.y, part.rotation.z));
    transform.SetLocalScale(part.scale);
    made.push_back(object);
    parts.emplace_back(object);
  }
  auto* renderer = root->AddComponent<ModelRenderer>();
  renderer->SetLayer(layer);
  renderer->SetModel(model, std::move(parts));
  return root;
}

// Handle i must belong to part i of the model. If the lists differ in length, drawing and bounds
// use the shorter one.
void ModelRenderer::SetModel(std::shared_ptr<const ModelTemplate> value, std::vector<Handle<GameObject>> partObjects) {
  model = std::move(value);
  parts = std::move(partObjects);
  size_t faces = 0;
  if (model)
    for (const ModelPart& part : model->parts) faces += part.faces.size();
  // A draw adds at most one entry per face, so this room is enough for sorting without growing the
  // buffer each frame.
  scratch.reserve(faces);
}

void ModelRenderer::SetDaylight(Vector3 towardsLight, float ambientLevel, float intensity) {
  light = Space::Normalized(towardsLight);
  // clamp would let NaN through, so finiteness is tested first. A level that is not finite counts
  // as 0 here, while such an intensity counts as 1 below.
  ambient = std::clamp(std::isfinite(ambientLevel) ? ambientLevel : 0.0f, 0.0f, 1.0f);
  strength = std::isfinite(intensity) ? std::max(0.0f, intensity) : 1.0f;
}

void ModelRenderer::AppendTriangles(const Camera& camera, Mesh& into) const {
  if (!model) return;
  const Camera::Projection view = camera.CurrentProjection();
  const Vector3 forward = view.inverseRotation.Inverse().Forward();
  const Color tint = DrawnColor();
  // Clearing keeps the reserved capacity.
  scratch.clear();
  const size_t count = std::min(parts.size(), model->parts.size());
  for (size_t i = 0; i < count; ++i) {
    const ModelPart& part = model->parts[i];
    const GameObject* object = parts[i].Get();
    if (part.faces.empty() || !object || !object->ActiveInHierarchy()) continue;
    const AffineMatrix toWorld = SceneTransform::LocalToWorld(object);
    for (const ModelPart::Face& face : part.faces) {
      const Vector3 a = toWorld.MultiplyPoint(part.vertices[static_cast<size_t>(face.a)]);
      const Vector3 b = toWorld.MultiplyPoint(part.vertices[static_cast<size_t>(face.b)]);
      const Vector3 c = toWorld.MultiplyPoint(part.vertices[static_cast<size_t>(face.c)]);
      // The winding decides which side is the front. Seen along +z, the corners (-1, -1), (-1, 1),
      // (1, 1) give the normal (0, 0, -1), whose dot with forward is -1, so the face is drawn. The
      // negated test below also drops a NaN normal.
      const Vector3 normal = Space::Normalized(Space::Cross(b - a, c - a), 0);
      // Turned away, edge-on or degenerate: it covers no pixel worth drawing.
      if (!(Space::Dot(normal, forward) < -1e-4f)) continue;
      const float lambert = std::max(0.0f, Space::Dot(normal, light));
      // The light fills only what ambient leaves: ambient 0.4, strength 1 and lambert 0.5 give 0.4
      // + 0.6 * 0.5 = 0.7. A strength above 1 reaches full brightness before the face points
      // straight at the light.
      const float shade = std::clamp(ambient + (1 - ambient) * strength * lambert, 0.0f, 1.0f);
      const Vector3 sa = view.WorldToScreenPoint(a), sb = view.WorldToScreenPoint(b), sc = view.WorldToScreenPoint(c);
      Drawn drawn;
      drawn.points[0] = {sa.x, sa.y};
      drawn.points[1] = {sb.x, sb.y};
      drawn.points[2] = {sc.x, sc.y};
      // Shade leaves alpha alone, so transparency comes from the tint.
      drawn.color = Color{face.color.r * shade, face.color.g * shade, face.color.b * shade, 1} * tint;
      // The sum is three times the mean depth and sorts the same way without a division.
      drawn.depth = sa.z + sb.z + sc.z;
      // std::sort is not stable, so this number settles ties and keeps equal faces from swapping
      // between frames.
      drawn.order = static_cast<int>(scratch.size());
      scratch.push_back(drawn);
    }
  }
  // Far to near; equal depths keep the model's own order.
  std::sort(scratch.begin(), scratch.end(),
            [](const Drawn& x, const Drawn& y) { return x.depth != y.depth ? x.depth > y.depth : x.order < y.order; });
  into.vertices.reserve(into.vertices.size() + scratch.size() * 3);
  into.indices.reserve(into.indices.size() + scratch.size() * 3);
  for (const Drawn& drawn : scratch) {
    // The mesh may already hold other triangles, so indices start at its current size: with 4
    // vertices present, this face uses 4, 5 and 6. Corners are not shared, since each face has its
    // own colour.
    const int first = static_cast<int>(into.vertices.size());
    for (const Vector2& point : drawn.points) into.vertices.push_back({point, drawn.color, {}});
    for (int k = 0; k < 3; ++k) into.indices.push_back(first + k);
  }
}

std::optional<Bounds> ModelRenderer::WorldBounds() const {
  if (!model) return std::nullopt;
  std::optional<Bounds> box;
  const size_t count = std::min(parts.size(), model->parts.size());
  for (size_t i = 0; i < count; ++i) {
    const ModelPart& part = model->parts[i];
    const GameObject* object = parts[i].Get();
    // Skips the same parts as drawing does, so a hidden part does not widen the box. If no part
    // remains, the result is empty.
    if (part.faces.empty() || !object || !object->ActiveInHierarchy()) continue;
    const AffineMatrix toWorld = SceneTransform::LocalToWorld(object);
    for (const Vector3& vertex : part.vertices) {
      const Vector3 world = toWorld.MultiplyPoint(vertex);
      // The first vertex seeds the box; starting from a default one would draw the scene's origin
      // into it.
      if (!box)
        box = Bounds{world, {}};
      else
        box->Encapsulate(world);
    }
  }
  return box;
}

}  // namespace Engine
