/*
 * Checks the text model format from reading to drawing: small models are written inline, parsed,
 * turned into objects and drawn into a mesh whose counts and colours are compared. The parser
 * tests need no scene, while the drawing tests share a fixture that fixes the screen size and
 * makes the camera. Faces differ in colour, so a vertex colour tells which face was drawn, in what
 * order and how brightly. The last test puts line colours through the same fixture.
 */
#include "engine/scene3d/model_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

// A unit cube around the origin on a part lifted by 2, each face its own colour, wound outward.
constexpr const char* Cube = R"(quarn-model 1
# a test cube
part Base -1 0 0 0 0 0 0 1 1 1
part Cube 0 0 2 0 0 0 0 1 1 1
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
f 0 2 1 ff0000
f 0 3 2 ff0000
f 4 5 6 00ff00
f 4 6 7 00ff00
f 0 4 7 0000ff
f 0 7 3 0000ff
f 1 2 6 ffff00
f 1 6 5 ffff00
f 3 7 6 00ffff
f 3 6 2 00ffff
f 0 1 5 ff00ff
f 0 5 4 ff00ff
)";

TEST(ModelReaderTest, ReadsPartsTheirPlacesAndFaces) {
  const ModelReadResult read = ModelReader::Parse(Cube, "Cube");
  // Stops here on failure, since the lines below read through the model pointer, which is null for
  // a refused text.
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.model->parts.size(), 2u);
  const ModelPart& cube = read.model->parts[1];
  EXPECT_EQ(cube.name, "Cube");
  // Parts are counted from 0 in file order, so 0 is Base.
  EXPECT_EQ(cube.parent, 0);
  EXPECT_FLOAT_EQ(cube.position.y, 2);
  EXPECT_EQ(cube.vertices.size(), 8u);
  ASSERT_EQ(cube.faces.size(), 12u);
  // The third face line is the first green one: 00ff00 gives g = 255 / 255 = 1 and r = 0.
  EXPECT_FLOAT_EQ(cube.faces[2].color.g, 1);
  EXPECT_FLOAT_EQ(cube.faces[2].color.r, 0);
  EXPECT_TRUE(read.model->HasFaces());
}

TEST(ModelReaderTest, RefusesABrokenModelSayingWhichLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"", "line 1"},
      {"quarn-model 2\npart A -1 0 0 0 0 0 0 1 1 1\n", "line 1"},
      {"quarn-model 1\n", "line 2"},
      {"quarn-model 1\nv 0 0 0\n", "line 2"},
      {"quarn-model 1\npart A 0 0 0 0 0 0 0 1 1 1\n", "line 2"},                            // parent not earlier
      {"quarn-model 1\npart A -1 0 0 0 0 0 0 1 1\n", "line 2"},                             // a number short
      {"quarn-model 1\npart A -1 0 nan 0 0 0 0 1 1 1\n", "line 2"},                         // not finite
      {"quarn-model 1\npart A -1 0 0 0 0 0 0 1 1 1\nv 0 0 0\nf 0 0 1 ffffff\n", "line 4"},  // no vertex 1
      {"quarn-model 1\npart A -1 0 0 0 0 0 0 1 1 1\nv 0 0 0\nf 0 0 0 fffff\n", "line 4"},   // colour
      {"quarn-model 1\npart A -1 0 0 0 0 0 0 1 1 1\nv 1 2 3x\n", "line 3"},
      {"quarn-model 1\npart A -1 0 0 0 0 0 0 1 1 1\nwhat\n", "line 3"},
  };
  for (const Case& c : cases) {
    const ModelReadResult read = ModelReader::Parse(c.text, "Broken");
    EXPECT_FALSE(read.ok) << c.text;
    EXPECT_FALSE(read.model) << c.text;
    EXPECT_NE(read.error.find(c.line), std::string::npos) << c.text << " → " << read.error;
  }
}

class ModelRendererTest : public ::testing::Test {
 protected:
  // A 2 : 1 screen, so the camera's half height of 5 units gives a half width of 10.
  void SetUp() override { UI::Canvas::SetScreenSize({200, 100}); }
  // Looking along +z from z = -10, 20 × 10 units.
  Camera* MakeCamera() {
    GameObject* object = GameObject::Create("Camera");
    SceneTransform::Ensure(*object).SetLocalPosition({0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    return camera;
  }
  QuarnHalvane::Testing::FrameDriver driver;
};

TEST_F(ModelRendererTest, AnInstanceHasItsNamedPartsAndDrawsOnlyTheFacesTurnedToTheCamera) {
  Camera* camera = MakeCamera();
  const ModelReadResult read = ModelReader::Parse(Cube, "Cube");
  ASSERT_TRUE(read.ok) << read.error;
  GameObject* root = ModelReader::Instantiate(read.model, nullptr, 5);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "Cube");
  // The path starts below the root, which is itself called Cube after the model, so this finds the
  // part and not the root.
  GameObject* part = root->Find("Base/Cube");
  ASSERT_NE(part, nullptr);
  auto* renderer = root->GetComponent<ModelRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->Layer(), 5);
  // The light comes from the camera's side and meets the front face straight on: 0.5 + (1 − 0.5) ×
  // 1 × 1 = 1.
  renderer->SetDaylight({0, 0, -1}, 0.5f, 1);

  Mesh mesh;
  renderer->AppendTriangles(*camera, mesh);
  // The camera is orthographic, so the cube's underside stays edge-on and undrawn although the
  // cube stands 2 units above the view's axis.
  ASSERT_EQ(mesh.indices.size(), 6u) << "only the front face, two triangles";
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.r, 1) << "the red face towards the camera, fully lit";
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.g, 0);

  // Turned half round, the green face shows; lit from above, it gets the ambient light alone.
  SceneTransform::Ensure(*part).SetLocalRotation(Quaternion::Euler(0, 180, 0));
  // The light is now at right angles to the face's normal, so the cosine is 0 and 0.5 + 0.5 × 1 ×
  // 0 = 0.5 remains.
  renderer->SetDaylight({0, 1, 0}, 0.5f, 1);
  // Triangles are appended, so without clearing, vertex 0 would still be the red one of the first
  // draw.
  mesh.Clear();
  renderer->AppendTriangles(*camera, mesh);
  ASSERT_EQ(mesh.indices.size(), 6u);
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.g, 0.5f);

  // A faded renderer carries its alpha; a hidden part draws nothing and bounds nothing.
  renderer->SetColor({1, 1, 1, 0.4f});
  mesh.Clear();
  renderer->AppendTriangles(*camera, mesh);
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.4f);
  const std::optional<Bounds> box = renderer->WorldBounds();
  ASSERT_TRUE(box);
  // Base has no vertices and must not stretch the box: with its origin counted, y would run from 0
  // to 2.5 and the centre would be 1.25.
  EXPECT_NEAR(box->center.y, 2, 1e-4f);
  EXPECT_NEAR(box->extents.x, 0.5f, 1e-4f);
  // Only the part is switched off. The renderer sits on the root and stays active, so it has to
  // look at its parts on each call.
  part->SetActive(false);
  mesh.Clear();
  renderer->AppendTriangles(*camera, mesh);
  EXPECT_TRUE(mesh.indices.empty());
  EXPECT_FALSE(renderer->WorldBounds());
}

TEST_F(ModelRendererTest, FacesAreDrawnFarToNear) {
  Camera* camera = MakeCamera();
  // Two squares facing the camera, the near one written first.
  const ModelReadResult read = ModelReader::Parse(R"(quarn-model 1
part Near -1 0 0 0 0 0 0 1 1 1
v 0 0 0
v 1 0 0
v 0 1 0
f 0 2 1 ff0000
part Far -1 0 0 5 0 0 0 1 1 1
v 0 0 0
v 1 0 0
v 0 1 0
f 0 2 1 0000ff
)",
                                                  "Pair");
  ASSERT_TRUE(read.ok) << read.error;
  GameObject* root = ModelReader::Instantiate(read.model, nullptr, 0);
  Mesh mesh;
  root->GetComponent<ModelRenderer>()->AppendTriangles(*camera, mesh);
  // Three vertices a triangle: 0 starts the first one drawn, 3 the second. The parts lie 10 and 15
  // units from the camera.
  ASSERT_EQ(mesh.vertices.size(), 6u);
  // The test sets no daylight, so it asks for some blue and some red, not for full brightness.
  EXPECT_GT(mesh.vertices[0].color.b, 0) << "the far triangle first";
  EXPECT_GT(mesh.vertices[3].color.r, 0);
}

TEST_F(ModelRendererTest, ALineFadesFromOnePointsColourToTheNext) {
  Camera* camera = MakeCamera();
  GameObject* object = GameObject::Create("Line");
  SceneTransform::Ensure(*object);
  auto* line = object->AddComponent<LineRenderer>();
  line->SetPoints({{-5, 0, 0}, {5, 0, 0}}, false);
  line->SetColor({0.5f, 1, 1, 1});
  line->SetPointColors({{1, 1, 1, 0}, {1, 1, 1, 1}});
  Mesh mesh;
  line->AppendTriangles(*camera, mesh);
  // More than the four vertices of one quad: the fade is made by cutting the line into pieces.
  ASSERT_GT(mesh.vertices.size(), 4u);
  const Color tail = mesh.vertices.front().color, head = mesh.vertices.back().color;
  EXPECT_LT(tail.a, 0.1f);
  EXPECT_GT(head.a, 0.9f);
  // The two colours multiply: 0.5 × 1 = 0.5.
  EXPECT_FLOAT_EQ(head.r, 0.5f) << "the line's own colour still tints it";

  // Colours that do not match the points are ignored: one quad in the line's colour.
  line->SetPointColors({{1, 0, 0, 1}});
  mesh.Clear();
  line->AppendTriangles(*camera, mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 1);
  // The ignored point colour has g = 0, so a 1 here can only come from the line's own colour.
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.g, 1);
}

}  // namespace
}  // namespace Engine
