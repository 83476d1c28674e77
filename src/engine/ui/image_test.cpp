/*
 * Checks the meshes, preferred sizes and pixel snapping of image graphics, the order in which mesh
 * modifiers run, and the list of live graphics. Most cases build a UiTree, add a rectangle with an
 * Image, change a property and read Mesh() again, expecting the new geometry. Mesh positions are
 * in the rectangle's local space around its centre, so a 200 × 100 image runs from (-100, -50) to
 * (100, 50).
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::UiTree;

// A 32 × 32 sprite with a 9-pixel frame, like the kit's rounded surface.
std::shared_ptr<const Sprite> Rounded(float pixelsPerUnit = 100) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = TextureId{7};
  sprite->textureSize = {32, 32};
  sprite->rect = {0, 0, 32, 32};
  // The frame takes 9 + 9 = 18 of the 32 pixels on each axis, which is where the expected
  // preferred sizes of 18 and 32 come from.
  sprite->border = {9, 9, 9, 9};
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

// Starts each test with a 200 × 100 image that is already laid out and shows the rounded sprite as
// Simple, the default type. The image pointer refers to a component inside the tree, so it is of
// use only while ui lives.
class ImageTest : public ::testing::Test {
 protected:
  ImageTest() {
    RectTransform& rect = ui.AddSized("Image", {200, 100});
    image = rect.GetGameObject().AddComponent<Image>();
    image->SetSprite(Rounded());
    ui.Layout();
  }

  UiTree ui;
  Image* image = nullptr;
};

TEST_F(ImageTest, SimpleIsOneQuadOverTheRectangle) {
  const UIMesh& mesh = image->Mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.indices.size(), 6u);
  // Vertex 0 is the quad's lower-left corner and vertex 2 its upper-right; the other tests rely on
  // the same order.
  EXPECT_EQ(mesh.vertices[0].position, Vector2(-100, -50));
  EXPECT_EQ(mesh.vertices[2].position, Vector2(100, 50));
  EXPECT_EQ(mesh.vertices[2].uv, Vector2(1, 1));
  EXPECT_EQ(image->MainTexture(), TextureId{7});
}

TEST_F(ImageTest, AnOutlineDrawsFourShiftedCopiesOfTheMeshUnderIt) {
  image->SetColor({1, 1, 1, 0.5f});
  auto* outline = image->GetGameObject().AddComponent<Outline>();
  outline->SetEffectColor({0, 1, 0, 0.8f});
  outline->SetEffectDistance({1, -1});
  const UIMesh& mesh = image->Mesh();
  // Four copies and the original make 5 quads: 5 * 4 = 20 vertices and 5 * 6 = 30 indices.
  ASSERT_EQ(mesh.vertices.size(), 20u);
  ASSERT_EQ(mesh.indices.size(), 30u);
  // The copies come first, so the original is drawn over them.
  EXPECT_EQ(mesh.vertices[0].position, Vector2(-99, -51));
  // Vertex 12 opens the fourth copy, shifted by (-1, 1), the opposite of the first copy's (1, -1).
  EXPECT_EQ(mesh.vertices[12].position, Vector2(-101, -49));
  // The effect's alpha is multiplied by the graphic's: 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(mesh.vertices[0].color.a, 0.4f, 1e-6f);
  EXPECT_EQ(mesh.vertices[0].color.g, 1);
  EXPECT_EQ(mesh.vertices[16].position, Vector2(-100, -50));
  EXPECT_EQ(mesh.vertices[16].color, Color(1, 1, 1, 0.5f));
  // The first 4 * 6 = 24 indices belong to the copies, so index 24 is the original's first and
  // must point at its first vertex, 16.
  EXPECT_EQ(mesh.indices[24], 16u);
  // Switching it off gives the plain mesh back.
  outline->SetEnabled(false);
  // No explicit dirty call here: disabling the effect has to cause the rebuild.
  EXPECT_EQ(image->Mesh().vertices.size(), 4u);
}

TEST_F(ImageTest, SlicedIsNineQuadsOrEightWithoutTheCentre) {
  image->SetType(ImageType::Sliced);
  const UIMesh& mesh = image->Mesh();
  // Nine separate quads that share no vertices: 9 * 4 = 36, with 9 * 6 = 54 indices.
  ASSERT_EQ(mesh.vertices.size(), 36u);
  EXPECT_EQ(mesh.indices.size(), 54u);
  // The lower-left corner quad is the border's size and the border's UVs.
  EXPECT_EQ(mesh.vertices[0].position, Vector2(-100, -50));
  // The sprite's density equals the reference one, so 9 border pixels are 9 units: -100 + 9 = -91
  // and -50 + 9 = -41.
  EXPECT_EQ(mesh.vertices[2].position, Vector2(-91, -41));
  EXPECT_NEAR(mesh.vertices[2].uv.x, 9.0f / 32, 1e-6);

  image->SetFillCenter(false);
  // Leaving out the middle quad takes away 4 vertices and 6 indices.
  EXPECT_EQ(image->Mesh().vertices.size(), 32u);
  EXPECT_EQ(image->Mesh().indices.size(), 48u);
}

TEST_F(ImageTest, SlicedBordersShrinkWhenTheRectangleIsSmallerThanTheFrame) {
  image->SetType(ImageType::Sliced);
  image->GetRectTransform()->SetSizeDelta({12, 100});
  const UIMesh& mesh = image->Mesh();
  // The two borders want 9 + 9 = 18 units but only 12 are there, so each gets 6. The rectangle
  // starts at -6, which puts the inner edge of the left border at 0.
  EXPECT_NEAR(mesh.vertices[2].position.x, -6 + 6, 1e-4);  // the left border takes half of 12
}

TEST_F(ImageTest, SlicedWithoutBorderDrawsSimple) {
  // A copy is needed because the sprite is shared as const and could not be edited through the
  // pointer.
  auto plain = std::make_shared<Sprite>(*Rounded());
  plain->border = {};
  image->SetSprite(plain);
  image->SetType(ImageType::Sliced);
  // With a zero border OnPopulateMesh takes the simple branch although the type is Sliced, hence 4
  // vertices and not 36.
  EXPECT_EQ(image->Mesh().vertices.size(), 4u);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  image->SetPreserveAspect(true);
  const UIMesh& mesh = image->Mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // The square sprite is limited by the height of 100, so it is drawn 100 × 100. The pivot in the
  // middle keeps it centred, from -50 to 50 on both axes.
  EXPECT_EQ(mesh.vertices[0].position, Vector2(-50, -50));
  EXPECT_EQ(mesh.vertices[2].position, Vector2(50, 50));
}

TEST_F(ImageTest, MeshFollowsColourAndSizeChanges) {
  image->SetColor({1, 0, 0, 1});
  EXPECT_EQ(image->Mesh().vertices[0].color, Color(1, 0, 0, 1));
  image->GetRectTransform()->SetSizeDelta({300, 100});
  EXPECT_EQ(image->Mesh().vertices[0].position, Vector2(-150, -50));
}

TEST_F(ImageTest, SpriteWithoutTextureSizeOrDensityStaysFinite) {
  // Both zeros are possible divisors: the density when pixels are scaled to units, the texture
  // size when pixels are turned into UVs.
  auto odd = std::make_shared<Sprite>(*Rounded(0));
  odd->textureSize = {0, 0};
  image->SetSprite(odd);
  image->SetType(ImageType::Sliced);
  for (const UIVertex& vertex : image->Mesh().vertices) {
    EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));
    EXPECT_TRUE(std::isfinite(vertex.uv.x) && std::isfinite(vertex.uv.y));
  }
  // A density of 0 counts as the reference one, so the borders give 9 + 9 = 18.
  EXPECT_FLOAT_EQ(image->PreferredWidth(), 18);
}

TEST_F(ImageTest, MovingTheGraphicResnapsItsMesh) {
  image->GetRectTransform()->SetSizeDelta({10, 10});
  EXPECT_FLOAT_EQ(image->Mesh().vertices[0].position.x, -5);
  image->GetRectTransform()->SetAnchoredPosition({0.4f, 0});  // corners at 495.4 … 505.4
  // The left corner at 495.4 snaps to 495 while the rectangle's centre is at 500.4, so in local
  // space it lies at 495 - 500.4 = -5.4. The mesh therefore depends on the position as well as the
  // size.
  EXPECT_NEAR(image->Mesh().vertices[0].position.x, -5.4f, 1e-4);
}

// One expected value serves both axes, since the sprite is square and its border the same on all
// sides.
struct PreferredCase {
  ImageType type;
  float pixelsPerUnit;
  float expected;
};

TEST(ImagePreferredSize, FromTheSpritePixelsOrItsBorder) {
  // Halving or doubling the density shows the scaling: 32 * 100 / 200 = 16 for the whole sprite
  // and 18 * 100 / 50 = 36 for the border.
  for (const PreferredCase& c : {PreferredCase{ImageType::Simple, 100, 32}, PreferredCase{ImageType::Sliced, 100, 18},
                                 PreferredCase{ImageType::Simple, 200, 16}, PreferredCase{ImageType::Sliced, 50, 36}}) {
    UiTree ui;
    RectTransform& rect = ui.AddSized("Image", {200, 100});
    auto* image = rect.GetGameObject().AddComponent<Image>();
    image->SetSprite(Rounded(c.pixelsPerUnit));
    image->SetType(c.type);
    // Asked through LayoutUtility and not the image itself, so the values are checked as layout
    // gets them.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), c.expected) << c.pixelsPerUnit;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rect), c.expected) << c.pixelsPerUnit;
  }
}

TEST(ImagePreferredSize, LayoutGroupSizesAnImageToItsSprite) {
  UiTree ui;
  RectTransform& column = ui.AddSized("Column", {300, 300});
  auto* group = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
  // The group sets the child's size but does not stretch it over the spare room of the 300 × 300
  // column, so what remains is the preferred size.
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  RectTransform& icon = ui.Add("Icon", &column);
  icon.GetGameObject().AddComponent<Image>()->SetSprite(Rounded());
  ui.Layout();
  EXPECT_EQ(icon.Rect().Size(), Vector2(32, 32));
}

TEST(RawImageTest, UvRectAndPreferredSize) {
  UiTree ui;
  RectTransform& rect = ui.AddSized("Raw", {100, 50});
  auto* raw = rect.GetGameObject().AddComponent<RawImage>();
  raw->SetTexture(TextureId{3}, {256, 128});
  // The right half of the texture: the preferred width is 256 * 0.5 = 128 and the height 128 * 1 =
  // 128, while the quad's UVs run from x = 0.5 to 0.5 + 0.5 = 1.
  raw->SetUvRect({0.5f, 0, 0.5f, 1});
  EXPECT_FLOAT_EQ(raw->PreferredWidth(), 128);
  EXPECT_FLOAT_EQ(raw->PreferredHeight(), 128);
  const UIMesh& mesh = raw->Mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].uv, Vector2(0.5f, 0));
  EXPECT_EQ(mesh.vertices[2].uv, Vector2(1, 1));
  EXPECT_EQ(raw->MainTexture(), TextureId{3});
}

// Moves every vertex right by its amount, to show the order modifiers run in.
class Shift final : public Behaviour, public IMeshModifier {
 public:
  explicit Shift(float amount) : amount(amount) {}
  void ModifyMesh(VertexHelper& vertices) override {
    // The doubling is what makes the order visible; with additions alone either order would give
    // the same sum.
    for (UIVertex& vertex : vertices.Mesh().vertices) vertex.position.x = vertex.position.x * 2 + amount;
  }

 private:
  float amount;
};

TEST(GraphicMeshModifier, ModifiersRewriteTheMeshInComponentOrderWhileEnabled) {
  UiTree ui;
  RectTransform& rect = ui.AddSized("Graphic", {10, 10});
  auto* image = rect.GetGameObject().AddComponent<Image>();
  auto* first = rect.GetGameObject().AddComponent<Shift>(1.0f);
  rect.GetGameObject().AddComponent<Shift>(100.0f);
  // Shift does not mark the graphic dirty itself, so the test does it after each change to the
  // modifiers.
  image->SetVerticesDirty();
  // The corner at -5 becomes -5 * 2 + 1 = -9 and then -9 * 2 + 100 = 82. The other order would
  // give 181.
  EXPECT_FLOAT_EQ(image->Mesh().vertices[0].position.x, ((-5 * 2) + 1) * 2 + 100);
  first->SetEnabled(false);
  image->SetVerticesDirty();
  EXPECT_FLOAT_EQ(image->Mesh().vertices[0].position.x, -5 * 2 + 100);
}

TEST(GraphicPixelRect, CornersSnapToWholeScreenPixels) {
  UiTree ui({1000, 800});
  RectTransform& rect = ui.AddSized("Graphic", {10.4f, 10});
  auto* image = rect.GetGameObject().AddComponent<Image>();
  ui.Layout();
  const Rect adjusted = image->GetPixelAdjustedRect();  // 494.8 … 505.2 on screen
  // The screen corners 494.8 and 505.2 round to 495 and 505; seen from the centre at 500 these are
  // -5 and 5.
  EXPECT_FLOAT_EQ(adjusted.XMin(), -5);
  EXPECT_FLOAT_EQ(adjusted.XMax(), 5);
}

// The live graphics, which raycasts and drawing walk, stay in the order they went live however
// many leave between two reads, a sheet's worth included, and none left is still listed.
TEST(GraphicLiveListTest, KeepsTheLiveGraphicsInTheOrderTheyWentLive) {
  UiTree ui;
  std::vector<Image*> images;
  for (int i = 0; i < 300; ++i)
    images.push_back(ui.Add("Image" + std::to_string(i)).GetGameObject().AddComponent<Image>());
  // Picks out this test's graphics by name, as the list is static and not tied to one tree. A null
  // entry fails the expectation and is then skipped, so the test goes on instead of crashing.
  const auto listed = [] {
    std::vector<const Graphic*> mine;
    for (const Graphic* graphic : Graphic::LiveGraphics()) {
      EXPECT_NE(graphic, nullptr);
      if (graphic != nullptr && graphic->GetGameObject().Name().starts_with("Image")) mine.push_back(graphic);
    }
    return mine;
  };
  std::vector<const Graphic*> expected(images.begin(), images.end());
  EXPECT_EQ(listed(), expected);

  // Most of them leave unread, then one comes back and one more goes.
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) images[i]->SetEnabled(false);
  // Image 7 was switched off just above, as 7 is no multiple of 3. Coming back counts as going
  // live anew, so it belongs at the end and not in its old place.
  images[7]->SetEnabled(true);
  // Image 9 was still live; it leaves through its inactive object instead of its own enabled flag.
  images[9]->GetGameObject().SetActive(false);
  expected.clear();
  for (int i = 0; i < 300; ++i)
    if (i % 3 == 0 && i != 9) expected.push_back(images[i]);
  expected.push_back(images[7]);
  EXPECT_EQ(listed(), expected);

  // One destroyed leaves the list; the rest keep their places.
  Object::Destroy(&images[0]->GetGameObject());
  // The list is read only after a frame has been stepped, so the destruction has been carried out
  // by then.
  ui.Frames().Step(0.02);
  // Image 0 is a multiple of 3 and thus still at the front of the expected list.
  expected.erase(expected.begin());
  EXPECT_EQ(listed(), expected);
}

}  // namespace
}  // namespace Engine::UI
