/*
 * Builds small UI trees, renders them through the canvas pass and compares the pixels read back
 * with colours worked out by hand. The fixture holds a tree and a driver that renders it; a test
 * adds objects, asks the driver for a picture and probes it at screen points with y up. What is
 * not drawn over stays black, so cut or hidden parts are expected as zeros. Several tests render,
 * change one thing and render again, so they also cover what the pass and the graphics keep
 * between frames. Others compare whole pictures exactly, where a shortcut such as skipping or
 * uploading again must not alter a pixel.
 */
#include "engine/ui/canvas_render_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "testing/temp_dir.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::TempDir;
using QuarnHalvane::Testing::UiDriver;
using QuarnHalvane::Testing::UiTree;

// The literal coordinates in the tests follow from this size. The centre is (195, 422), so a
// centred 200 × 200 view spans 95 … 295 × 322 … 522; a change here moves them all.
constexpr int kWidth = 390;
constexpr int kHeight = 844;

// The pixel at a screen point (y up).
Color32 PixelAt(const Engine::Image& image, int x, int y) { return image.At(x, image.height - 1 - y); }

// Alpha is not compared. The tolerance absorbs rounding: half of 255 is 127.5 and may come back as
// 127 or 128.
void ExpectColour(Color32 actual, Color32 expected, const char* what, int tolerance = 2) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// Pixels inside the screen rectangle whose three channels are all at least `floor`.
int BrightPixels(const Engine::Image& image, Rect screen, int floor = 200) {
  int count = 0;
  // The upper edges are exclusive: a rectangle from 95 with width 200 visits x = 95 … 294.
  for (int y = static_cast<int>(screen.YMin()); y < static_cast<int>(screen.YMax()); ++y)
    for (int x = static_cast<int>(screen.XMin()); x < static_cast<int>(screen.XMax()); ++x) {
      const Color32 c = PixelAt(image, x, y);
      // Needing all three channels keeps coloured panels out of the count: {51, 153, 255} fails on
      // red, so what is left is near-white text.
      if (c.r >= floor && c.g >= floor && c.b >= floor) ++count;
    }
  return count;
}

class CanvasRenderPassTest : public ::testing::Test {
 protected:
  // Without a parent the image lands in the middle of the screen, which is where the tests probe
  // for it.
  Image& AddImage(const std::string& name, Vector2 size, Color color, RectTransform* parent = nullptr) {
    RectTransform& rect = ui.AddSized(name, size, parent);
    auto* image = rect.GetGameObject().AddComponent<Image>();
    image->SetColor(color);
    return *image;
  }

  Text& AddText(const std::string& name, const std::string& content, int size, RectTransform& parent) {
    RectTransform& rect = ui.Add(name, &parent);
    // Anchors on the parent's opposite corners with no size of its own make the label fill its
    // parent, so resizing a row resizes its label too.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto* text = rect.GetGameObject().AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(size);
    text->SetAlignment(TextAnchor::MiddleCenter);
    return *text;
  }

  // A 32 × 32 frame: a 4-pixel dark rim around white, sliced at 8 pixels.
  std::shared_ptr<const Sprite> FramedSprite() {
    // Four bytes a pixel, all 255. The loop below darkens three channels of the rim and leaves
    // alpha opaque; row 1, x 2 starts at byte (32 + 2) × 4 = 136.
    std::vector<uint8_t> pixels(32 * 32 * 4, 255);
    for (int row = 0; row < 32; ++row)
      for (int x = 0; x < 32; ++x)
        if (row < 4 || row >= 28 || x < 4 || x >= 28)
          for (int channel = 0; channel < 3; ++channel) pixels[(row * 32 + x) * 4 + channel] = 64;
    // The texture is made on the driver's own renderer, not through PixelTextures, so the pass
    // finds no pixels for its id and hands the id on unchanged.
    const TextureResult texture = driver.Renderer().CreateTexture(32, 32, pixels, TextureFilter::Linear);
    EXPECT_TRUE(texture.ok) << texture.error;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture.texture;
    sprite->textureSize = {32, 32};
    sprite->rect = {0, 0, 32, 32};
    // Wider than the 4-pixel rim, so the corner slices hold the whole rim and the middle slice
    // that stretches is plain white, ready to take the tint.
    sprite->border = {8, 8, 8, 8};
    return sprite;
  }

  // Must stay above the driver, which is built from this tree's frames; members are made in this
  // order and destroyed in reverse.
  UiTree ui{{kWidth, kHeight}};
  UiDriver driver{ui.Frames()};
};

// Covers a sliced sprite, a tint, a button and two texts in one picture. Positions are in canvas
// units and double on screen: the 160 × 300 panel becomes 320 × 600 pixels around (195, 422).
TEST_F(CanvasRenderPassTest, PanelLabelAndButtonDrawOnAPhoneSizedScreen) {
  ui.Canvas().SetScaleFactor(2);  // 195 × 422 canvas units
  Image& panel = AddImage("Panel", {160, 300}, Color(0.2f, 0.6f, 1.0f));
  panel.SetSprite(FramedSprite());
  panel.SetType(ImageType::Sliced);
  RectTransform& panelRect = *panel.GetRectTransform();

  RectTransform& header = ui.AddSized("Header", {140, 30}, &panelRect);
  // On screen the header's centre is 422 + 2 × 120 = 662, so it covers y from 632 to 692.
  header.SetAnchoredPosition({0, 120});
  Text& label = AddText("Label", "Koloni Şehri", 16, header);
  label.SetColor(Color::White());

  Image& buttonImage = AddImage("BuildButton", {120, 40}, Color(0.1f, 0.1f, 0.1f), &panelRect);
  // The button's centre is at y = 422 − 200 = 222 and it spans 75 … 315 × 182 … 262. The probe at
  // (100, 222) hits its face to the left of the centred caption.
  buttonImage.GetRectTransform()->SetAnchoredPosition({0, -100});
  buttonImage.GetGameObject().AddComponent<Button>();
  AddText("Caption", "Build", 18, *buttonImage.GetRectTransform());

  TempDir temp;
  const std::string path = (temp.Path() / "panel.png").string();
  const PngWriteResult written = driver.RenderPng(path);
  // Stops here on failure, because file_size throws for a file that does not exist.
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  const Engine::Image pixels = driver.Renderer().ReadPixels();
  // The probes rely on both sizes: PixelAt turns y over using the image's height.
  ASSERT_EQ(pixels.width, kWidth);
  ASSERT_EQ(pixels.height, kHeight);

  // The panel spans 35 … 355 × 122 … 722 on screen.
  ExpectColour(PixelAt(pixels, 195, 300), Color32{51, 153, 255, 255}, "panel inside");
  // Two pixels in from the panel's left edge at 35. The rim's 64 scales the tint: 51 × 64 / 255 ≈
  // 13, 153 × 64 / 255 ≈ 38, and 255 gives 64.
  ExpectColour(PixelAt(pixels, 37, 300), Color32{13, 38, 64, 255}, "panel rim", 3);  // the rim, tinted
  ExpectColour(PixelAt(pixels, 30, 300), Color32{0, 0, 0, 255}, "outside the panel");
  ExpectColour(PixelAt(pixels, 100, 222), Color32{26, 26, 26, 255}, "button face");

  const Rect labelRect = ScreenRectOf(*label.GetRectTransform());
  const Rect captionRect = ScreenRectOf(*buttonImage.GetRectTransform());
  EXPECT_GT(BrightPixels(pixels, labelRect), 60);
  EXPECT_GT(BrightPixels(pixels, captionRect), 40);
  // The rectangle covers y from 330 to 530, above the button's top at 262 and below the header's
  // bottom at 632. With no bright pixel here, the counts above can only come from the texts.
  EXPECT_EQ(BrightPixels(pixels, Rect(60, 330, 270, 200)), 0);  // plain panel between them

  // Hiding the label takes its pixels away.
  label.SetEnabled(false);
  // The panel still fills the label's rectangle, but its red of 51 is under the floor, so the
  // count drops to zero.
  EXPECT_EQ(BrightPixels(driver.RenderPixels(), labelRect), 0);
}

// Three squares share the screen's centre, so the colour there tells which canvas was drawn last.
TEST_F(CanvasRenderPassTest, CanvasesDrawBySortingOrderAndNestedOverridesSortApart) {
  AddImage("Green", {100, 100}, Color(0, 1, 0));
  GameObject* overlay = GameObject::Create("Overlay");
  Canvas* overlayCanvas = overlay->AddComponent<Canvas>();
  RectTransform& red = RectTransform::Require(*GameObject::Create("Red", overlay));
  red.SetSizeDelta({100, 100});
  red.GetGameObject().AddComponent<Image>()->SetColor(Color(1, 0, 0));
  // Renders anew on each call, so it sees the sorting changes made just before it.
  const auto centre = [&] { return PixelAt(driver.RenderPixels(), kWidth / 2, kHeight / 2); };

  // The pass sorts stably, so canvases of equal order keep the order in which they became live,
  // and the overlay came second.
  ExpectColour(centre(), Color32{255, 0, 0, 255}, "equal orders: the later canvas on top");
  overlayCanvas->SetSortingOrder(-1);
  ExpectColour(centre(), Color32{0, 255, 0, 255}, "overlay below");

  // A nested canvas in the overlay that overrides sorting comes above the main canvas.
  RectTransform& nested = RectTransform::Require(*GameObject::Create("Nested", overlay));
  nested.SetSizeDelta({100, 100});
  Canvas* nestedCanvas = nested.GetGameObject().AddComponent<Canvas>();
  RectTransform& blue = RectTransform::Require(*GameObject::Create("Blue", &nested.GetGameObject()));
  blue.SetSizeDelta({50, 50});
  blue.GetGameObject().AddComponent<Image>()->SetColor(Color(0, 0, 1));
  // Blue is still drawn inside the overlay, whose order of −1 puts all of it beneath the green
  // square.
  ExpectColour(centre(), Color32{0, 255, 0, 255}, "nested without override sorts with its parent");
  // From here the nested canvas is a group of its own with order 3; its parent's −1 no longer
  // holds it down.
  nestedCanvas->SetOverrideSorting(true);
  nestedCanvas->SetSortingOrder(3);
  ExpectColour(centre(), Color32{0, 0, 255, 255}, "nested override on top");
  // 40 pixels right of the centre is outside blue, which reaches 25, but inside the green and red
  // squares, which reach 50. Green there shows that only the nested canvas rose.
  ExpectColour(PixelAt(driver.RenderPixels(), kWidth / 2 + 40, kHeight / 2), Color32{0, 255, 0, 255},
               "the rest of the overlay stays below");
}

TEST_F(CanvasRenderPassTest, CanvasGroupAlphaAndRendererColourMultiply) {
  Image& image = AddImage("White", {100, 100}, Color(1, 1, 1));
  auto* group = image.GetGameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  image.SetRendererColor(Color(1, 0.5f, 1, 1));
  // Red and blue are 255 × 0.5 ≈ 128; green is halved by the group and again by the renderer
  // colour, 255 × 0.25 ≈ 64.
  ExpectColour(PixelAt(driver.RenderPixels(), kWidth / 2, kHeight / 2), Color32{128, 64, 128, 255}, "half over black");
  group->SetAlpha(0);
  // Compared exactly: at zero alpha the pass returns before drawing, so the background is
  // untouched.
  EXPECT_EQ(PixelAt(driver.RenderPixels(), kWidth / 2, kHeight / 2), (Color32{0, 0, 0, 255}));
}

// Groups and masks apply to everything below their object, within one canvas and across a
// nested one that sorts apart, from objects above the canvas too; and to nothing beside it.
TEST_F(CanvasRenderPassTest, GroupsAndMasksReachTheirSubtreeOnly) {
  GameObject* outer = GameObject::Create("Outer");
  // This group sits above the canvas, so the pass meets it only by walking up from the canvas root
  // before drawing.
  outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* root = GameObject::Create("Root", outer);
  RectTransform& screen = RectTransform::Require(*root);
  root->AddComponent<Canvas>();
  // Anchors and pivot at the lower left make the rectangle an offset from the parent's lower-left
  // corner. Under the root these numbers are also screen pixels.
  const auto place = [&](const std::string& name, Rect rect, GameObject* parent) -> RectTransform& {
    RectTransform& placed = RectTransform::Require(*GameObject::Create(name, parent));
    placed.SetAnchorMin({0, 0});
    placed.SetAnchorMax({0, 0});
    placed.SetPivot({0, 0});
    placed.SetAnchoredPosition(rect.Position());
    placed.SetSizeDelta(rect.Size());
    return placed;
  };
  const auto white = [&](const std::string& name, Rect rect, GameObject* parent) {
    place(name, rect, parent).GetGameObject().AddComponent<Image>()->SetColor(Color(1, 1, 1));
  };
  // A mask over 0 … 100 × 0 … 100 holds a white square twice its size.
  RectTransform& masked = place("Masked", Rect(0, 0, 100, 100), root);
  masked.GetGameObject().AddComponent<RectMask2D>();
  white("Inside", Rect(0, 0, 200, 200), &masked.GetGameObject());
  // Its sibling, drawn after it, is not cut by it.
  white("Beside", Rect(100, 250, 60, 60), root);
  // Expected at 0.8 × 255 = 204. If the outer group still counted, it would be 102.
  GameObject& ignoring = place("Ignoring", Rect(200, 0, 60, 60), root).GetGameObject();
  auto* own = ignoring.AddComponent<CanvasGroup>();
  own->SetAlpha(0.8f);
  own->SetIgnoreParentGroups(true);
  white("Alone", Rect(0, 0, 60, 60), &ignoring);
  GameObject& switchedOff = place("SwitchedOff", Rect(300, 0, 60, 60), root).GetGameObject();
  auto* off = switchedOff.AddComponent<CanvasGroup>();
  off->SetAlpha(0.1f);
  // Disabled, the group must add nothing and the square stays at the outer 128; with its 0.1
  // counted it would be about 13.
  off->SetEnabled(false);
  white("Plain", Rect(0, 0, 60, 60), &switchedOff);
  // A nested canvas that sorts apart, under the mask, keeps the mask and the outer group.
  GameObject& nested = place("Nested", Rect(0, 0, 100, 100), &masked.GetGameObject()).GetGameObject();
  Canvas* nestedCanvas = nested.AddComponent<Canvas>();
  nestedCanvas->SetOverrideSorting(true);
  nestedCanvas->SetSortingOrder(5);
  // Spans x 20 … 40 and would reach y = 300 without the mask. Drawn at half alpha over the grey
  // square it gives red 0.5 × 255 + 0.5 × 128 ≈ 191 and green and blue 0.5 × 128 = 64.
  place("Tall", Rect(20, 0, 20, 300), &nested).GetGameObject().AddComponent<Image>()->SetColor(Color(1, 0, 0));
  (void)screen;

  const Engine::Image pixels = driver.RenderPixels();
  struct Probe {
    const char* what;
    int x, y;
    Color32 expected;
  };
  // The first probe uses x = 70 to stay clear of the red strip, which would mix into its colour.
  const Probe probes[] = {
      {"inside the mask, at the outer group's alpha", 70, 50, Color32{128, 128, 128, 255}},
      {"the masked square outside its mask", 150, 150, Color32{0, 0, 0, 255}},
      {"the sibling after the mask", 130, 280, Color32{128, 128, 128, 255}},
      {"a group that ignores its parents", 230, 30, Color32{204, 204, 204, 255}},
      {"under a disabled group", 330, 30, Color32{128, 128, 128, 255}},
      {"the nested canvas inside the mask, over the square", 30, 50, Color32{191, 64, 64, 255}},
      {"the nested canvas outside the mask", 30, 200, Color32{0, 0, 0, 255}},
  };
  for (const Probe& probe : probes) ExpectColour(PixelAt(pixels, probe.x, probe.y), probe.expected, probe.what);
}

// Four rows of 150 make 600 units of content in a 200-unit viewport. At the top, red covers y 372
// … 522 and green 222 … 372, so each cut-off probe lies on a row that would show there without the
// mask.
TEST_F(CanvasRenderPassTest, AScrollViewsMaskClipsItsRowsAndScrollingBringsThemIn) {
  RectTransform& view = ui.AddSized("View", {200, 200});  // 95 … 295 × 322 … 522
  auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
  RectTransform& viewport = ui.Add("Viewport", &view);
  viewport.SetAnchorMin({0, 0});
  viewport.SetAnchorMax({1, 1});
  viewport.SetSizeDelta({0, 0});
  viewport.GetGameObject().AddComponent<RectMask2D>();
  RectTransform& content = ui.Add("Content", &viewport);
  // Stretched along the viewport's top edge with the pivot on it, so the content grows downwards
  // as its rows add height.
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->SetChildControlWidth(true);
  column->SetChildControlHeight(true);
  // Otherwise spare height could be shared out among the rows, and they would not keep their
  // preferred height.
  column->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
  for (const Color& colour : colours) {
    // The size is left at zero because the column controls both the width and the height of its
    // children.
    Image& row = AddImage("Row", {0, 0}, colour, &content);
    row.GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(150);
  }
  scroll->SetContent(&content);
  scroll->SetViewport(&viewport);

  Engine::Image pixels = driver.RenderPixels();
  ExpectColour(PixelAt(pixels, 195, 500), Color32{255, 0, 0, 255}, "first row inside");
  ExpectColour(PixelAt(pixels, 195, 340), Color32{0, 255, 0, 255}, "second row inside");
  ExpectColour(PixelAt(pixels, 195, 300), Color32{0, 0, 0, 255}, "second row below the viewport is cut");
  ExpectColour(PixelAt(pixels, 195, 100), Color32{0, 0, 0, 255}, "later rows are cut");

  // Zero is the bottom: the last row now covers y 322 … 472 and the blue one 472 … 622, so the
  // probe at 530 would be blue if it were not cut.
  scroll->SetVerticalNormalizedPosition(0);
  pixels = driver.RenderPixels();
  ExpectColour(PixelAt(pixels, 195, 340), Color32{255, 255, 0, 255}, "last row scrolled in");
  ExpectColour(PixelAt(pixels, 195, 530), Color32{0, 0, 0, 255}, "the scrolled content above is cut");
}

// Rows of a panel and a label each, 37 units tall, in a 200 × 200 masked scroll view whose
// viewport spans 95 … 295 × 322 … 522 on screen.
TEST_F(CanvasRenderPassTest, RowsSkippedOutsideTheMaskDrawAsIfNothingWereSkipped) {
  RectTransform& view = ui.AddSized("View", {200, 200});
  auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
  RectTransform& viewport = ui.Add("Viewport", &view);
  viewport.SetAnchorMin({0, 0});
  viewport.SetAnchorMax({1, 1});
  viewport.SetSizeDelta({0, 0});
  auto* mask = viewport.GetGameObject().AddComponent<RectMask2D>();
  RectTransform& content = ui.Add("Content", &viewport);
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  // Twelve rows of 37 with eleven gaps of 3 come to 477 units, 277 more than the viewport; the
  // scroll positions below divide by that.
  column->SetSpacing(3);
  column->SetChildControlWidth(true);
  column->SetChildControlHeight(true);
  column->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<Text*> labels;
  for (int r = 0; r < 12; ++r) {
    // Each row gets its own red, so a row drawn in the wrong place changes the picture. Even the
    // last, at 0.75, stays under the bright floor, leaving only label pixels to be counted.
    Image& row = AddImage("Row" + std::to_string(r), {0, 0}, Color(0.2f + 0.05f * r, 0.3f, 0.5f), &content);
    row.GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(37);
    labels.push_back(
        &AddText("Label", "Metal deposit " + std::to_string(r) + "  <b>+25</b>", 15, *row.GetRectTransform()));
  }
  scroll->SetContent(&content);
  scroll->SetViewport(&viewport);
  const Rect inside(95, 322, 200, 200);
  const auto region = [&](const Engine::Image& image) {
    std::vector<Color32> pixels;
    for (int y = 322; y < 522; ++y)
      for (int x = 95; x < 295; ++x) pixels.push_back(PixelAt(image, x, y));
    return pixels;
  };

  // Top, bottom (the first rows out), back to the top, then up and down two units at a time
  // over a row's height, so that a label crosses each edge of the mask both ways: the masked
  // picture is the unmasked one cut to the viewport. The content overflows by 277 units.
  std::vector<float> positions = {1, 0, 1, 0.123f, 0.5f};
  for (int step = 0; step <= 40; ++step) {
    // Runs from 60.5 up to 100.5 at step 20 and back to 60.5. Those 40 units are one row plus its
    // gap, so the rows near an edge cross it in both directions.
    const float offset = 60.5f + 2 * static_cast<float>(step <= 20 ? step : 40 - step);
    positions.push_back(1 - offset / 277);
  }
  std::vector<std::vector<Color32>> unmasked;
  // Without the mask there is no clip, so the pass skips nothing; these pictures serve as the
  // reference for the same positions below.
  mask->SetEnabled(false);
  for (const float position : positions) {
    scroll->SetVerticalNormalizedPosition(position);
    unmasked.push_back(region(driver.RenderPixels()));
  }
  mask->SetEnabled(true);
  for (size_t i = 0; i < positions.size(); ++i) {
    scroll->SetVerticalNormalizedPosition(positions[i]);
    const Engine::Image pixels = driver.RenderPixels();
    // Equality alone would also hold for two pictures without any text, so this makes sure labels
    // are there.
    EXPECT_GT(BrightPixels(pixels, inside), 100) << "labels show at " << positions[i];
    // No tolerance: a row rebuilt after being skipped must match pixel for pixel. Comparing inside
    // EXPECT_TRUE keeps a failure from printing 40,000 pixels.
    EXPECT_TRUE(region(pixels) == unmasked[i]) << "at " << positions[i] << " (step " << i << ")";
  }
  // A label whose text changed while it was out of view shows the new text when back.
  scroll->SetVerticalNormalizedPosition(0);
  // This frame leaves the first row outside the mask before its text changes, so the new text
  // arrives while the row is being skipped.
  driver.RenderPixels();
  labels[0]->SetText("Metal deposit 0  <b>+999</b>");
  scroll->SetVerticalNormalizedPosition(1);
  const std::vector<Color32> masked = region(driver.RenderPixels());
  mask->SetEnabled(false);
  EXPECT_TRUE(masked == region(driver.RenderPixels()));
}

// What a graphic tells of its drawing from the mesh built last, in table form: moved by whole
// pixels it moves along; changed in look or size it tells nothing until built again.
TEST_F(CanvasRenderPassTest, KeptBoundsFollowAMoveAndAreForgottenOnAChange) {
  Image& panel = AddImage("Panel", {120, 40}, Color(0.2f, 0.3f, 0.5f));
  Text& label = AddText("Label", "Metal deposit 7", 15, *panel.GetRectTransform());
  label.SetAlignment(TextAnchor::MiddleLeft);
  RectTransform& rect = *panel.GetRectTransform();
  // The kept bounds come from the last built mesh, so one frame has to be drawn first.
  driver.RenderPixels();

  struct Case {
    const char* what;
    Graphic* graphic;
    std::function<void()> change;
    bool told;
  };
  // The cases run in order on the same objects and their changes add up; the label's cases act
  // through the panel because the label fills it.
  const Case cases[] = {
      {"a moved panel", &panel, [&] { rect.SetAnchoredPosition(rect.AnchoredPosition() + Vector2(0, 30)); }, true},
      {"a moved label", &label, [&] { rect.SetAnchoredPosition(rect.AnchoredPosition() + Vector2(7, -50)); }, true},
      {"a recoloured panel", &panel, [&] { panel.SetColor(Color(1, 0, 0)); }, false},
      {"a resized panel", &panel,
       [&] {
         rect.SetSizeDelta({140, 40});
       },
       false},
      {"a label with new text", &label, [&] { label.SetText("Metal deposit 8"); }, false},
      {"a label in a resized row", &label,
       [&] {
         rect.SetSizeDelta({120, 60});
       },
       false},
  };
  for (const Case& c : cases) {
    // Builds again whatever the previous case changed, so that each case starts with bounds to
    // tell.
    driver.RenderPixels();
    const std::optional<Rect> before = c.graphic->KeptScreenBounds();
    ASSERT_TRUE(before) << c.what;
    const Rect screenBefore = ScreenRectOf(*c.graphic->GetRectTransform());
    c.change();
    // Settles the layout without drawing. A full render would rebuild the meshes and hide whether
    // the old bounds were forgotten.
    LayoutRebuilder::RebuildPending();
    const std::optional<Rect> after = c.graphic->KeptScreenBounds();
    EXPECT_EQ(after.has_value(), c.told) << c.what;
    if (!after || !c.told) continue;
    // The rectangle's own movement is the expected shift, so a case need not state it: the second
    // one gives (7, −50).
    const Vector2 moved = ScreenRectOf(*c.graphic->GetRectTransform()).Min() - screenBefore.Min();
    EXPECT_NEAR(after->x - before->x, moved.x, 1) << c.what;
    EXPECT_NEAR(after->y - before->y, moved.y, 1) << c.what;
    EXPECT_NEAR(after->width, before->width, 1) << c.what;
    EXPECT_NEAR(after->height, before->height, 1) << c.what;
  }
  // The bounds hold what is drawn: the label's glyphs as built afresh on another atlas, and the
  // panel's rectangle.
  driver.RenderPixels();
  // Taken before the glyphs are built for the other atlas below, so these are the bounds of what
  // the driver drew.
  const Rect glyphs = *label.KeptScreenBounds();
  // A second pass on the same renderer has an atlas of its own. It is declared after the fixture's
  // driver and so is gone before the renderer it uses.
  CanvasRenderPass fresh(driver.Renderer());
  for (const Engine::Mesh& mesh : label.GlyphMeshes(fresh.AtlasFor(Text::DefaultFont())))
    for (const Vertex& vertex : mesh.vertices) EXPECT_TRUE(glyphs.Contains(vertex.position));
  const Rect panelScreen = ScreenRectOf(rect);
  const Rect kept = *panel.KeptScreenBounds();
  // The bounds may be larger than the panel but never smaller: the pass skips a graphic whose
  // bounds miss the clip, so bounds that are too tight would drop a visible edge.
  EXPECT_LE(kept.XMin(), panelScreen.XMin());
  EXPECT_GE(kept.XMax(), panelScreen.XMax());
  EXPECT_LE(kept.YMin(), panelScreen.YMin());
  EXPECT_GE(kept.YMax(), panelScreen.YMax());
}

}  // namespace
}  // namespace Engine::UI

namespace Engine::UI {
namespace {

// The image keeps the removed texture's id throughout, so the second render shows what the pass
// does with an id that no longer has pixels or an upload.
TEST_F(CanvasRenderPassTest, ARemovedPixelTextureIsNoLongerDrawn) {
  PixelTexture red;
  red.width = 2;
  red.height = 2;
  red.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  const TextureId texture = PixelTextures::Add(std::move(red));
  RectTransform& rect = ui.AddSized("Picture", {100, 100});
  auto* image = rect.GetGameObject().AddComponent<RawImage>();
  image->SetTexture(texture, {2, 2});
  const Vector2 centre{kWidth / 2.0f, kHeight / 2.0f};
  ExpectColour(PixelAt(driver.RenderPixels(), int(centre.x), int(centre.y)), {255, 0, 0, 255}, "drawn");

  EXPECT_TRUE(PixelTextures::Remove(texture));
  EXPECT_EQ(PixelTextures::Find(texture), nullptr);
  // A second removal of the same id reports that there was nothing to remove.
  EXPECT_FALSE(PixelTextures::Remove(texture));
  // Its upload is gone with it: the image draws its plain colour.
  ExpectColour(PixelAt(driver.RenderPixels(), int(centre.x), int(centre.y)), {255, 255, 255, 255}, "removed");
}

// A picture kept as its file is let go once the pass has uploaded it; another pass (a
// screenshot's, a new start's) decodes it again and draws the same picture.
TEST_F(CanvasRenderPassTest, APictureLetGoOnceUploadedIsDecodedAgainForAnotherPass) {
  const FileReadResult file =
      FileSystem::ReadFile((Assets::BuildRoot() / "QuarnNavigationIcons" / "back.png").string());
  ASSERT_TRUE(file.ok) << file.error;
  PixelTexture kept;
  kept.name = "back";
  // Only the size and the file's bytes are filled in, not the decoded pixels, so the store has to
  // decode the picture when a pass first asks for it.
  ASSERT_TRUE(PngSize(file.bytes, kept.width, kept.height));
  kept.png = file.bytes;
  const Vector2 size{static_cast<float>(kept.width), static_cast<float>(kept.height)};
  const TextureId texture = PixelTextures::Add(std::move(kept));
  // Three times the picture's size, so one picture pixel covers nine on screen; the bound on the
  // background below uses that 9.
  RectTransform& rect = ui.AddSized("Picture", size * 3);
  rect.GetGameObject().AddComponent<RawImage>()->SetTexture(texture, size);

  const Engine::Image first = driver.RenderPixels();
  // The first render uploaded the picture and released its pixels. This driver's pass has no
  // upload yet and must get them from the file again.
  UiDriver another{ui.Frames()};
  const Engine::Image second = another.RenderPixels();
  EXPECT_TRUE(first.rgba == second.rgba);
  // The picture itself is there, not a plain colour: its clear parts show the black background.
  int background = 0;
  for (size_t i = 0; i + 3 < second.rgba.size(); i += 4)
    if (second.rgba[i] == 0 && second.rgba[i + 1] == 0 && second.rgba[i + 2] == 0) ++background;
  // A plain colour would leave exactly the screen minus the picture's area black. More black than
  // that means clear parts show through, and less than the whole screen means something was drawn.
  EXPECT_GT(background, kWidth * kHeight - static_cast<int>(size.x * size.y * 9));
  EXPECT_LT(background, kWidth * kHeight);
  // The store is reached through static calls and is not part of the fixture, so the texture would
  // otherwise remain after this test.
  PixelTextures::Remove(texture);
}

}  // namespace
}  // namespace Engine::UI
