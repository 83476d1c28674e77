/*
 * Maps unit ids to class numbers, finds the picture for a class and draws either it or a
 * silhouette of flat triangles. LoadIllustration keeps pictures from the first folder in a cache
 * shared by all instances. Each instance remembers in shown what its mesh was built with; Update
 * compares that with a new lookup and marks the vertices dirty when they differ, and
 * OnPopulateMesh refreshes it. Without a picture, the class number picks one of three hull
 * functions, which draw through Silhouette in units relative to the rectangle; the graphic's
 * colour plays no part there.
 */
#include "ui/kit/shipyard_ship_art.h"

#include <algorithm>
#include <string>

#include "engine/render/sprite_mesh.h"
#include "ui/kit/fitted_illustration.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;

namespace {

// The numbers also index ArtNames and the cache, so this table and ArtNames must agree.
constexpr std::pair<std::string_view, int> UnitClasses[] = {
    {"Unit_Raider", 0}, {"Unit_Guardian", 1}, {"Unit_Warship", 2},  {"Unit_Hauler", 3},
    {"Unit_Robot", 4},  {"Unit_Salvager", 5}, {"Unit_SpyDrone", 6}, {"Unit_Ark", 7},
};
constexpr int ArkClass = 7;
constexpr int RobotClass = 4;
constexpr int LastCombatClass = 2;

std::array<std::shared_ptr<const Engine::Sprite>, ShipyardShipArt::ClassCount>& Illustrations() {
  static std::array<std::shared_ptr<const Engine::Sprite>, ShipyardShipArt::ClassCount> cache;
  return cache;
}

// 1..10 written as plain digits; anything else (signs, spaces, leading zeros, overflow) is 0.
int ParseTier(std::string_view text) {
  // Two characters at most keep the value below 100, so the int cannot overflow; refusing a
  // leading zero also rules out a bare 0.
  if (text.empty() || text.size() > 2 || text.front() == '0') return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value <= 10 ? value : 0;
}

const Color Light{0.47f, 0.64f, 0.72f, 1};
const Color Dark{0.25f, 0.40f, 0.50f, 1};
const Color Shadow{0.10f, 0.20f, 0.29f, 1};
const Color Glow{0.31f, 0.82f, 1, 1};
const Color Amber{1, 0.69f, 0.24f, 1};

// Flat triangles in drawing units: the rectangle's centre plus the point times the size.
class Silhouette {
 public:
  // One scale for both axes keeps the proportions. A 300 × 60 rectangle gives 0.88 × min(300, 105)
  // = 92.4, limited by its height; 80 × 200 gives 70.4, limited by its width.
  Silhouette(Engine::UI::VertexHelper& vertices, Engine::Rect rect)
      : vertices(vertices), centre(rect.Center()), size(0.88f * std::min(rect.width, 1.75f * rect.height)) {}

  // Every triangle gets three vertices of its own, so each can carry its own flat colour.
  void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const auto start = static_cast<uint32_t>(vertices.VertexCount());
    for (Vector2 point : {a, b, c}) vertices.AddVert({centre + point * size, color, {0, 0}});
    vertices.AddTriangle(start, start + 1, start + 2);
  }
  // Split on its rising diagonal: (lower-left, upper-left, upper-right), (upper-right,
  // lower-right, lower-left).
  void Plate(float x, float y, float width, float height, Color color) {
    const Vector2 lowerLeft{x, y}, upperLeft{x, y + height}, upperRight{x + width, y + height},
        lowerRight{x + width, y};
    Triangle(lowerLeft, upperLeft, upperRight, color);
    Triangle(upperRight, lowerRight, lowerLeft, color);
  }

 private:
  Engine::UI::VertexHelper& vertices;
  Vector2 centre;
  float size;
};

// A class without a branch of its own, -1 included, gets half-width 0.23, the short tail and no
// fins.
void CombatHull(Silhouette& draw, int classIndex) {
  const float c = classIndex == 0 ? 0.17f : classIndex == 1 ? 0.29f : 0.23f;
  const float tail = classIndex == 2 ? -0.43f : -0.33f;
  const bool finned = classIndex == 1 || classIndex == 2;
  // The hull is drawn as two mirrored halves, the lower one first; coordinates built on b widen
  // with the class, those built on s do not.
  for (const float s : {-1.0f, 1.0f}) {
    const float b = c * s;
    draw.Triangle({0.48f, 0}, {-0.2f, b}, {tail, 0}, Dark);
    draw.Triangle({0.48f, 0}, {-0.05f, 0.42f * b}, {-0.2f, b}, Light);
    draw.Triangle({-0.05f, 0.42f * b}, {-0.37f, 0.35f * b}, {-0.2f, b}, Shadow);
    draw.Triangle({0.14f, 0.035f * s}, {-0.28f, b}, {-0.39f, 0.9f * b}, Dark);
    draw.Triangle({0.14f, 0.035f * s}, {-0.39f, 0.9f * b}, {-0.15f, 0.027f * s}, Shadow);
    draw.Triangle({-0.25f, 0.62f * b}, {-0.4f, 0.62f * b}, {-0.47f, 0.48f * b}, Glow);
    draw.Triangle({0.08f, 0.027f * s}, {0.23f, 0}, {-0.12f, 0}, Amber);
    if (finned) {
      draw.Triangle({0.03f, 0.8f * b}, {0.3f, 0.55f * b}, {-0.24f, 0.95f * b}, Light);
      draw.Triangle({0.3f, 0.55f * b}, {0.33f, 0.5f * b}, {0.03f, 0.7f * b}, Glow);
    }
    if (classIndex == 2) {
      draw.Triangle({-0.05f, 0.09f * s}, {0.35f, 0.075f * s}, {0.14f, 0.105f * s}, Light);
      draw.Triangle({0.35f, 0.075f * s}, {0.42f, 0.07f * s}, {0.35f, 0.095f * s}, Amber);
    }
  }
  draw.Triangle({0.48f, 0}, {-0.35f, -0.012f}, {-0.35f, 0.012f}, Light);
}

void CivilianHull(Silhouette& draw) {
  for (const float s : {-1.0f, 1.0f}) {
    draw.Triangle({0.43f, 0}, {0.16f, 0.16f * s}, {-0.38f, 0}, Light);
    draw.Triangle({-0.38f, 0}, {0.16f, 0.16f * s}, {-0.35f, 0.16f * s}, Dark);
    // Three containers per half, each 0.12 long and starting 0.15 after the last: j = 2 spans x
    // from 0 to 0.12.
    for (int j = 0; j < 3; ++j) {
      const float x0 = -0.3f + 0.15f * j, x1 = -0.18f + 0.15f * j;
      const float y0 = 0.10f * s, y1 = 0.27f * s;
      draw.Triangle({x0, y0}, {x1, y0}, {x1, y1}, Dark);
      draw.Triangle({x0, y0}, {x1, y1}, {x0, y1}, Light);
    }
    draw.Triangle({-0.36f, 0.06f * s}, {-0.48f, 0.07f * s}, {-0.36f, 0.12f * s}, Glow);
  }
  draw.Triangle({0.28f, -0.035f}, {0.43f, 0}, {0.28f, 0.035f}, Amber);
}

// The glowing strip and the amber one lie inside plates drawn earlier; drawn first, they would be
// covered.
void Robot(Silhouette& draw) {
  draw.Plate(-0.09f, 0.12f, 0.18f, 0.11f, Light);
  draw.Plate(-0.16f, -0.11f, 0.32f, 0.21f, Dark);
  draw.Plate(-0.08f, 0.16f, 0.16f, 0.025f, Glow);
  draw.Plate(-0.24f, -0.11f, 0.065f, 0.2f, Light);
  draw.Plate(0.175f, -0.11f, 0.065f, 0.2f, Light);
  draw.Plate(-0.13f, -0.26f, 0.1f, 0.14f, Light);
  draw.Plate(0.03f, -0.26f, 0.1f, 0.14f, Light);
  draw.Plate(-0.07f, -0.02f, 0.14f, 0.045f, Amber);
}

}  // namespace

int ShipyardShipArt::ClassForUnit(std::string_view unitId) {
  if (unitId.empty()) return -1;
  int tier = 0;
  if (const size_t at = unitId.find('@'); at != std::string_view::npos) {
    // Only the first at-sign splits the id, so a second one lands in the tier text and is refused
    // there: "3@4" gives 0.
    tier = ParseTier(unitId.substr(at + 1));
    if (tier == 0) return -1;
    unitId = unitId.substr(0, at);
  }
  for (const auto& [id, classIndex] : UnitClasses) {
    if (id != unitId) continue;
    // Tier 0 here means the id had no at-sign, since a bad tier has already returned.
    if (classIndex == ArkClass && tier != 0 && tier != 1) return -1;
    return classIndex;
  }
  return -1;
}

std::shared_ptr<const Engine::Sprite> ShipyardShipArt::LoadIllustration(int index) {
  if (index < 0 || index >= ClassCount || ArtNames[index].empty()) return nullptr;
  auto& cached = Illustrations()[index];
  if (cached) return cached;
  const std::string name(ArtNames[index]);
  // Only this folder's pictures enter the cache. The older picture is returned uncached, so this
  // lookup runs again each time and a newer picture takes over once it loads.
  if (auto found = KitResources::Load("Ships204/" + name)) {
    cached = found;
    return found;
  }
  if (index <= LastCombatClass) return KitResources::Load("Ships119/" + name);
  return nullptr;
}

std::shared_ptr<const Engine::Sprite> ShipyardShipArt::LoadIllustration(std::string_view unitId) {
  return LoadIllustration(ClassForUnit(unitId));
}

void ShipyardShipArt::ClearCache() { Illustrations() = {}; }

void ShipyardShipArt::SetClassIndex(int value) {
  // The value is not clamped: LoadIllustration returns null for one out of range, and the mesh
  // falls back to the combat hull.
  if (value == classIndex) return;
  classIndex = value;
  SetAllDirty();
}

Engine::TextureId ShipyardShipArt::MainTexture() const { return shown ? shown->texture : Engine::NoTexture; }

void ShipyardShipArt::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void ShipyardShipArt::Update() {
  Graphic::Update();
  if (Illustration() != shown) SetVerticesDirty();
}

void ShipyardShipArt::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  // Set before the branch, so MainTexture matches the mesh in both cases, with null recorded for
  // the silhouette.
  shown = Illustration();
  const Engine::Rect rect = GetPixelAdjustedRect();
  if (shown) {
    DrawFittedIllustration(vertices, rect, *shown, GetColor());
    return;
  }
  Silhouette draw(vertices, rect);
  if (classIndex == RobotClass) {
    Robot(draw);
  } else if (classIndex == 3 || (classIndex >= 5 && classIndex <= 7)) {
    CivilianHull(draw);
  } else {
    CombatHull(draw, classIndex);
  }
}

}  // namespace QuarnHalvane::UI
