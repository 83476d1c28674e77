/*
 * Covers the id parser, the picture lookup and the silhouettes. ShipIllustrationTest works with
 * real files: Place copies a shipped picture into a temporary data folder, and the loader counts
 * each path on its way to AssetPictures. The silhouette tests remove the loader so that no picture
 * is found, read the graphic's mesh and turn it back into drawing units, where Has looks for
 * single triangles with the coordinates the drawing code uses.
 */
#include "ui/kit/shipyard_ship_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/rect_transform.h"
#include "testing/temp_dir.h"
#include "testing/ui_tree.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Vector2;

// Ids with a valid tier keep their class. The refused ones break the rules in turn: letter case,
// stray spaces, a sign, a leading zero, a tier out of range, a second at-sign or an unknown name.
TEST(ShipyardShipArtTest, ClassForUnitMatchesIdsExactlyAndTakesOnlyPlainTiersOneToTen) {
  const struct {
    const char* id;
    int classIndex;
  } cases[] = {
      {"Unit_Raider", 0},
      {"Unit_Guardian", 1},
      {"Unit_Warship", 2},
      {"Unit_Hauler", 3},
      {"Unit_Robot", 4},
      {"Unit_Salvager", 5},
      {"Unit_SpyDrone", 6},
      {"Unit_Ark", 7},
      {"Unit_Warship@3", 2},
      {"Unit_Robot@1", 4},
      {"Unit_Raider@10", 0},
      {"Unit_Ark@1", 7},
      {"", -1},
      {"unit_raider", -1},
      {"Unit_Raider ", -1},
      {"Unit_Warship@11", -1},
      {"Unit_Warship@x", -1},
      {"Unit_Ark@2", -1},
      {"Unit_Ark@01", -1},
      {"Unit_Raider@0", -1},
      {"Unit_Raider@03", -1},
      {"Unit_Raider@+3", -1},
      {"Unit_Raider@-3", -1},
      {"Unit_Raider@ 3", -1},
      {"Unit_Raider@3 ", -1},
      {"Unit_Raider@", -1},
      {"Unit_Raider@3@4", -1},
      {"Unit_Raider@4294967299", -1},  // wraps to 3 in 32 bits
      {"@3", -1},
      {"Unit_Cruiser@3", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ShipyardShipArt::ClassForUnit(c.id), c.classIndex) << c.id;
}

// Pictures as files of a data folder of the test's own, read by the kit's loader; every path
// asked for is counted.
class ShipIllustrationTest : public ::testing::Test {
 protected:
  ShipIllustrationTest() {
    Engine::Log::SetEchoToStderr(false);
    Engine::Assets::SetRoot(folder.Path());
    AssetPictures::Install();
    // Set last, so that this counting function is the loader in force; a path is counted whether
    // or not a picture is found.
    KitResources::SetLoader([this](std::string_view path) {
      ++loads[std::string(path)];
      return AssetPictures::Load(path);
    });
  }
  // The loader captures this and the root points into folder, so both are reset before the members
  // are destroyed.
  ~ShipIllustrationTest() override {
    KitResources::SetLoader(nullptr);
    AssetPictures::ClearCache();
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  }
  // Any shipped picture serves as an illustration.
  void Place(const std::string& path, const char* shipped = "QuarnNavigationIcons/back.png") {
    // copy_file throws when the target exists, so each path can be placed once per test.
    const std::filesystem::path target = folder.Path() / (path + ".png");
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(Engine::Assets::BuildRoot() / shipped, target);
  }

  Testing::TempDir folder;
  // Reading with [] adds a missing path with count 0, so size() covers paths a test has merely
  // looked up as well as those asked for.
  std::map<std::string, int> loads;
};

TEST_F(ShipIllustrationTest, CurrentArtIsKeptTheOlderArtIsAskedForEachTimeAndOnlyCombatClassesHaveIt) {
  Place("Ships204/raider");
  Place("Ships119/warship", "QuarnNavigationIcons/close.png");
  Place("Ships119/hauler");
  // A current picture that does not decode counts as missing.
  std::filesystem::create_directories(folder.Path() / "Ships204");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(folder.Path() / "Ships204/warship.png") << "not a picture";

  const auto raider = ShipyardShipArt::LoadIllustration(0);
  ASSERT_NE(raider, nullptr);
  EXPECT_EQ(ShipyardShipArt::LoadIllustration("Unit_Raider@4"), raider);
  // Two lookups, one request: the second came from the cache, and the tier in the id made no
  // difference.
  EXPECT_EQ(loads["Ships204/raider"], 1);
  EXPECT_EQ(loads["Ships119/raider"], 0);

  const auto warship = ShipyardShipArt::LoadIllustration(2);
  ASSERT_NE(warship, nullptr);
  // This call bypasses the counting loader, so it adds nothing to loads, and the counts below stay
  // at one per lookup.
  EXPECT_EQ(warship, AssetPictures::Load("Ships119/warship"));
  EXPECT_EQ(ShipyardShipArt::LoadIllustration("Unit_Warship"), warship);
  EXPECT_EQ(loads["Ships204/warship"], 2);
  EXPECT_EQ(loads["Ships119/warship"], 2);

  // The hauler has no older art to fall back on, the robot no art at all.
  EXPECT_EQ(ShipyardShipArt::LoadIllustration(3), nullptr);
  EXPECT_EQ(loads["Ships204/hauler"], 1);
  EXPECT_EQ(loads["Ships119/hauler"], 0);
  const size_t asked = loads.size();
  for (int index : {4, -1, 8, 1000}) EXPECT_EQ(ShipyardShipArt::LoadIllustration(index), nullptr) << index;
  EXPECT_EQ(ShipyardShipArt::LoadIllustration("Unit_Robot"), nullptr);
  EXPECT_EQ(loads.size(), asked);

  // A new loader forgets what was kept.
  KitResources::SetLoader(nullptr);
  EXPECT_EQ(ShipyardShipArt::LoadIllustration(0), nullptr);
}

TEST_F(ShipIllustrationTest, TheGraphicShowsTheOlderArtWhileItLastsAndTheSilhouetteOtherwise) {
  Place("Ships119/warship");
  Testing::UiTree ui{{200, 200}};
  auto* art = ui.AddSized("Ship", {120, 60}).GetGameObject().AddComponent<ShipyardShipArt>();
  art->SetColor({1, 1, 1, 0.5f});
  art->SetClassIndex(2);
  ui.Frames().Step();
  const auto picture = AssetPictures::Load("Ships119/warship");
  ASSERT_NE(picture, nullptr);
  const auto& fitted = art->Mesh().vertices;
  EXPECT_EQ(art->MainTexture(), picture->texture);
  ASSERT_EQ(fitted.size(), 4u);
  EXPECT_EQ(fitted[0].color, (Color{1, 1, 1, 0.5f}));
  EXPECT_NEAR(fitted[2].position.x - fitted[0].position.x, 60, 0.01);  // a square picture in 120 × 60

  const int before = loads["Ships119/warship"];
  ui.Frames().StepFrames(3);
  // At least 3, one from each frame's Update; a mesh rebuild would ask once more.
  EXPECT_GE(loads["Ships119/warship"], before + 3);  // asked for again every frame

  // Gone from the folder and forgotten: the silhouette comes back at the next frame.
  std::filesystem::remove(folder.Path() / "Ships119/warship.png");
  // Removing the file is not enough while AssetPictures still holds the picture.
  AssetPictures::ClearCache();
  ui.Frames().Step();
  const auto& silhouette = art->Mesh().vertices;  // drawing builds the mesh before it binds the texture
  EXPECT_EQ(art->MainTexture(), Engine::NoTexture);
  // More than the picture's quad: the warship hull has 2 × 11 + 1 = 23 triangles, so 69 vertices.
  ASSERT_GT(silhouette.size(), 4u);
  EXPECT_EQ(silhouette[0].color.a, 1);  // the silhouette keeps its own colours
}

// A silhouette's triangles, in the drawing's own units.
struct Shape {
  std::vector<Vector2> points;
  Color color;
};

// Undoes the drawing's mapping by subtracting the centre and dividing by the size, so the size
// formula must match the one in the drawing code; 200 × 100 gives 0.88 × 175 = 154. The shapes are
// copies, as the mesh does not outlive the local ui.
std::vector<Shape> Silhouette(int classIndex, Engine::Rect rect) {
  KitResources::SetLoader(nullptr);
  Testing::UiTree ui{{400, 400}};
  auto* art = ui.AddSized("Ship", {rect.width, rect.height}).GetGameObject().AddComponent<ShipyardShipArt>();
  art->SetClassIndex(classIndex);
  const Engine::UI::UIMesh& mesh = art->Mesh();
  const Engine::Rect drawn = art->GetPixelAdjustedRect();
  const float size = 0.88f * std::min(drawn.width, 1.75f * drawn.height);
  std::vector<Shape> shapes;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Shape shape;
    for (size_t k = 0; k < 3; ++k) {
      const Vector2 p = mesh.vertices[mesh.indices[i + k]].position;
      shape.points.push_back((p - drawn.Center()) * (1 / size));
    }
    shape.color = mesh.vertices[mesh.indices[i]].color;
    shapes.push_back(shape);
  }
  return shapes;
}

// Corners are compared in order, so a triangle listed from another corner does not match;
// positions may differ by less than 0.001.
bool Has(const std::vector<Shape>& shapes, std::vector<Vector2> points, Color color) {
  for (const Shape& shape : shapes) {
    bool same = shape.color == color;
    for (size_t k = 0; same && k < 3; ++k)
      same = std::abs(shape.points[k].x - points[k].x) < 1e-3f && std::abs(shape.points[k].y - points[k].y) < 1e-3f;
    if (same) return true;
  }
  return false;
}

// Repeated here because the drawing's own constants are local to its source file; a changed colour
// must be changed in both.
const Color Light{0.47f, 0.64f, 0.72f, 1};
const Color Dark{0.25f, 0.40f, 0.50f, 1};
const Color Glow{0.31f, 0.82f, 1, 1};
const Color Amber{1, 0.69f, 0.24f, 1};

TEST(ShipSilhouetteTest, CombatHullsDifferInWidthTailFinsAndGun) {
  // -1 and 9 are unknown classes: as wide as the warship, but with the short tail and neither fins
  // nor gun.
  const struct {
    int classIndex;
    float halfWidth;
    float tail;
    bool fins;
    bool gun;
  } cases[] = {
      {0, 0.17f, -0.33f, false, false},  {1, 0.29f, -0.33f, true, false},  {2, 0.23f, -0.43f, true, true},
      {-1, 0.23f, -0.33f, false, false}, {9, 0.23f, -0.33f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.classIndex);
    const auto shapes = Silhouette(c.classIndex, {0, 0, 200, 100});
    for (const float s : {-1.0f, 1.0f}) {
      const float b = c.halfWidth * s;
      EXPECT_TRUE(Has(shapes, {{0.48f, 0}, {-0.2f, b}, {c.tail, 0}}, Dark));
      EXPECT_TRUE(Has(shapes, {{-0.25f, 0.62f * b}, {-0.4f, 0.62f * b}, {-0.47f, 0.48f * b}}, Glow));
      // Compared with the flag, so a fin on a hull that should have none fails too.
      EXPECT_EQ(Has(shapes, {{0.03f, 0.8f * b}, {0.3f, 0.55f * b}, {-0.24f, 0.95f * b}}, Light), c.fins);
      EXPECT_EQ(Has(shapes, {{0.35f, 0.075f * s}, {0.42f, 0.07f * s}, {0.35f, 0.095f * s}}, Amber), c.gun);
    }
    // The keel last, over both halves.
    ASSERT_FALSE(shapes.empty());
    // A list of the last shape alone, so the keel must come last and not merely be present.
    EXPECT_TRUE(Has({shapes.back()}, {{0.48f, 0}, {-0.35f, -0.012f}, {-0.35f, 0.012f}}, Light));
    // The lower half first.
    EXPECT_LT(shapes.front().points[1].y, 0);
  }
}

TEST(ShipSilhouetteTest, CiviliansCarryContainersAndTheRobotIsPlates) {
  for (int classIndex : {3, 5, 6, 7}) {
    SCOPED_TRACE(classIndex);
    const auto shapes = Silhouette(classIndex, {0, 0, 200, 100});
    EXPECT_TRUE(Has(shapes, {{0.43f, 0}, {0.16f, 0.16f}, {-0.38f, 0}}, Light));
    // Its left edge is -0.3 + 0.15 × 2 = 0 and its right edge -0.18 + 0.15 × 2 = 0.12.
    EXPECT_TRUE(Has(shapes, {{0.0f, -0.10f}, {0.12f, -0.10f}, {0.12f, -0.27f}}, Dark));  // container 2, lower half
    EXPECT_TRUE(Has(shapes, {{-0.3f, 0.10f}, {-0.18f, 0.27f}, {-0.3f, 0.27f}}, Light));
    EXPECT_TRUE(Has({shapes.back()}, {{0.28f, -0.035f}, {0.43f, 0}, {0.28f, 0.035f}}, Amber));
  }
  const auto robot = Silhouette(4, {0, 0, 200, 100});
  EXPECT_TRUE(Has(robot, {{-0.07f, -0.02f}, {-0.07f, 0.025f}, {0.07f, 0.025f}}, Amber));  // the chest light
  EXPECT_TRUE(Has(robot, {{-0.08f, 0.16f}, {-0.08f, 0.185f}, {0.08f, 0.185f}}, Glow));    // the visor
  // This is the combat hull's keel; its absence shows that the robot took its own branch.
  EXPECT_FALSE(Has(robot, {{0.48f, 0}, {-0.35f, -0.012f}, {-0.35f, 0.012f}}, Light));
}

TEST(ShipSilhouetteTest, TheDrawingIsSizedByTheNarrowerOfWidthAndHeight) {
  // A wide rectangle is limited by 1.75 × its height, a tall one by its width.
  for (const Engine::Rect rect : {Engine::Rect{0, 0, 300, 60}, Engine::Rect{0, 0, 80, 200}}) {
    KitResources::SetLoader(nullptr);
    Testing::UiTree ui{{400, 400}};
    auto* art = ui.AddSized("Ship", {rect.width, rect.height}).GetGameObject().AddComponent<ShipyardShipArt>();
    art->SetClassIndex(0);
    const auto& vertices = art->Mesh().vertices;
    ASSERT_FALSE(vertices.empty());
    const Engine::Rect drawn = art->GetPixelAdjustedRect();
    // 300 × 60 gives 0.88 × 105 = 92.4, with the bow 44.35 right of the centre; 80 × 200 gives
    // 70.4 and 33.79.
    const float size = 0.88f * std::min(rect.width, 1.75f * rect.height);
    EXPECT_NEAR(vertices[0].position.x, drawn.Center().x + 0.48f * size, 0.01);  // the bow
    EXPECT_NEAR(vertices[0].position.y, drawn.Center().y, 0.01);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
