/*
 * Builds small UI trees through UiBuilder's static methods and checks the components, sizes and
 * colours that come out. The canvas scaler's reference width drives much of it: button heights,
 * label sizes and the scale are read through an object's canvas, so tests either add a scaler or
 * rely on having none. Fonts come from shared static state set by Configure, which makes the order
 * and the final state of the font test matter to tests that run after it. The closing test goes
 * one step further and renders a panel to pixels.
 */
#include "ui/kit/ui_builder.h"

#include <gtest/gtest.h>

#include "core/colony_hud_theme.h"
#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_tree.h"
#include "ui/kit/lumora_skin.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::UI::RectTransform;

// GoogleTest constructs a new fixture for each test, so scalers and objects added to the tree do
// not carry over. The fonts given to UiBuilder::Configure are static and do carry over.
class UiBuilderTest : public ::testing::Test {
 protected:
  // A canvas whose scaler has the given reference width, and a container under it.
  RectTransform& CanvasOfWidth(float referenceWidth) {
    // The scaler sits on the canvas object while tests work on its descendants, so a lookup has to
    // climb the parents to find it. Call this once per test, since each call adds another scaler.
    auto* scaler = tree.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
    scaler->SetReferenceResolution({referenceWidth, referenceWidth * 1.8f});
    return tree.Add("Content");
  }

  // Starts without a scaler; tests that use it directly cover the unscaled behaviour.
  Testing::UiTree tree{{1080, 1920}};
};

TEST_F(UiBuilderTest, RoundedSpriteIsWhiteWithSoftRoundedCorners) {
  const auto& sprite = UiBuilder::Rounded();
  ASSERT_TRUE(sprite);
  // A second call must return the same sprite, so panels can share one texture and be compared by
  // sprite.
  EXPECT_EQ(sprite, UiBuilder::Rounded());
  const Engine::UI::PixelTexture* texture = Engine::UI::PixelTextures::Find(sprite->texture);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->name, "UI rounded surface");
  EXPECT_EQ(texture->width, 32);
  EXPECT_EQ(texture->height, 32);
  EXPECT_FALSE(texture->readable);
  EXPECT_EQ(texture->wrap, Engine::UI::TextureWrap::Clamp);
  // Nine pixels on each side leave a 32 - 18 = 14 pixel middle that can stretch while the corners
  // keep their shape.
  for (float side : {sprite->border.left, sprite->border.bottom, sprite->border.right, sprite->border.top})
    EXPECT_EQ(side, 9);
  EXPECT_EQ(sprite->pixelsPerUnit, 100);

  struct Case {
    int x, y;
    float alpha;
  };
  // The expected values fit corner circles centred 8 pixels in, with alpha = 8.5 - distance,
  // clamped to 0..1 and measured from the pixel centre. Pixel (2,2) is 5.5 away on both axes, so
  // 7.7782 in all, which gives about 0.72. Pixel (1,1) is 9.19 away and gives 0, and (3,3) is 6.36
  // away and gives 1.
  for (const Case& c : {Case{0, 0, 0}, Case{16, 16, 1}, Case{0, 16, 1}, Case{16, 0, 1}, Case{31, 31, 0},
                        Case{31, 16, 1}, Case{1, 1, 0}, Case{2, 2, 8.5f - 7.7782f}, Case{3, 3, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    // Alpha is stored in eight bits, so the computed value may be off by half a step.
    EXPECT_NEAR(texture->AlphaAt(c.x, c.y), c.alpha, 0.5f / 255);
  }
  // Steps over whole four-byte pixels and reads the first channel. It must be 255 even where alpha
  // is 0, so the soft edge differs in alpha and not in colour.
  for (int i = 0; i < 32 * 32 * 4; i += 4) EXPECT_EQ(texture->rgba[i], 255);
  // Symmetric in both axes.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      EXPECT_EQ(texture->AlphaAt(x, y), texture->AlphaAt(31 - x, y));
      EXPECT_EQ(texture->AlphaAt(x, y), texture->AlphaAt(x, 31 - y));
    }
}

// Buttons on wide canvases get a minimum height of 122, while plain rows and narrow canvases keep
// the requested height.
TEST_F(UiBuilderTest, FixedHeightGrowsOnlyButtonsOnWideCanvases) {
  struct Case {
    float referenceWidth;
    bool button;
    float requested;
    float expected;
  };
  // Widths 1000 and 1080 both turn 44 into 122, so the minimum is a fixed number and not scaled by
  // width. The pair 1000 and 999 pins the inclusive threshold, and 150 shows that a taller request
  // is not reduced.
  const Case cases[] = {{1080, true, 44, 122}, {1080, true, 150, 150}, {1080, false, 44, 44},
                        {390, true, 44, 44},   {1000, true, 44, 122},  {999, true, 44, 44}};
  for (const Case& c : cases) {
    // A tree per case, because the scaler is added to the canvas and a shared tree would keep
    // those of earlier cases.
    Testing::UiTree local{{1080, 1920}};
    local.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>()->SetReferenceResolution(
        {c.referenceWidth, 1920});
    RectTransform& object = local.Add("Row");
    // The button has to be there before FixedHeight runs, since the height is chosen during that
    // call.
    if (c.button) object.GetGameObject().AddComponent<Engine::UI::Button>();
    Engine::UI::LayoutElement& element = UiBuilder::FixedHeight(object.GetGameObject(), c.requested);
    SCOPED_TRACE(::testing::Message() << c.referenceWidth << (c.button ? " button " : " plain ") << c.requested);
    // Equal minimum and preferred heights with no flexible height give the row one fixed size in a
    // layout group.
    EXPECT_EQ(element.MinHeight(), c.expected);
    EXPECT_EQ(element.PreferredHeight(), c.expected);
    EXPECT_EQ(element.FlexibleHeight(), 0);
  }
}

TEST_F(UiBuilderTest, LabelSizesGrowToTheWideMinimumOnWideCanvasesOnly) {
  struct Case {
    float referenceWidth;
    int requested;
    int expected;
  };
  // On a wide canvas 36 is a floor: 12 is raised to it, while 37 and 40 pass unchanged. A width of
  // 0 stands for a canvas with no scaler at all, which behaves like a narrow one.
  const Case cases[] = {{1080, 12, 36}, {1080, 36, 36}, {1080, 37, 37}, {1080, 40, 40}, {390, 12, 12}, {0, 12, 12}};
  for (const Case& c : cases) {
    Testing::UiTree local{{1080, 1920}};
    if (c.referenceWidth > 0)
      local.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>()->SetReferenceResolution(
          {c.referenceWidth, 1920});
    // The extra level under the card makes the size lookup go through more than the direct parent.
    RectTransform& parent = UiBuilder::Create("Inner", local.Add("Card"));
    SCOPED_TRACE(::testing::Message() << c.referenceWidth << " " << c.requested);
    EXPECT_EQ(UiBuilder::LabelFontSize(parent.GetGameObject(), c.requested), c.expected);
  }
}

TEST_F(UiBuilderTest, LabelsOnAWideCanvasUseTheWideMinimumAndLetPointersThrough) {
  RectTransform& content = CanvasOfWidth(1080);
  struct Case {
    int requested;
    int expected;
  };
  // The same floor as LabelFontSize, checked on the finished text to show that Label applies it.
  for (const Case& c : {Case{12, 36}, Case{36, 36}, Case{40, 40}}) {
    Engine::UI::Text& text = UiBuilder::Label("Line", content, c.requested, {1, 1, 1, 1}, Engine::FontStyle::Normal,
                                              Engine::UI::TextAnchor::UpperLeft);
    EXPECT_EQ(text.FontSize(), c.expected) << c.requested;
    // A label that took raycasts would catch the pointer in front of the button it is drawn on.
    EXPECT_FALSE(text.RaycastTarget());
    EXPECT_TRUE(text.SupportRichText());
    EXPECT_EQ(text.HorizontalOverflow(), Engine::HorizontalWrapMode::Wrap);
    EXPECT_EQ(text.VerticalOverflow(), Engine::VerticalWrapMode::Overflow);
  }
}

TEST_F(UiBuilderTest, BoldLabelsTakeTheSemiboldFontWhenTheThemeHasOne) {
  RectTransform& content = tree.Add("Content");
  auto loaded = Engine::Font::Load(Engine::FontFaces::DejaVuSans());
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // The test keeps its own shared pointer so that it can compare fonts by identity after the theme
  // has been replaced.
  std::shared_ptr<Engine::Font> semibold = std::move(loaded.font);

  Core::ColonyHudTheme theme;
  theme.semibold = semibold;
  UiBuilder::Configure(&theme);
  EXPECT_EQ(UiBuilder::Font(), Engine::UI::Text::DefaultFont());  // no regular font: the default
  Engine::UI::Text& bold = UiBuilder::Label("Bold", content, 14, {1, 1, 1, 1}, Engine::FontStyle::Bold,
                                            Engine::UI::TextAnchor::MiddleCenter);
  EXPECT_EQ(bold.GetFont(), semibold);
  // The semibold face already carries the weight, so the style goes back to Normal and no bold
  // style is applied on top.
  EXPECT_EQ(bold.GetFontStyle(), Engine::FontStyle::Normal);
  // Only the bold request may swap the face; italic keeps the regular font and its own style.
  Engine::UI::Text& italic = UiBuilder::Label("Italic", content, 14, {1, 1, 1, 1}, Engine::FontStyle::Italic,
                                              Engine::UI::TextAnchor::MiddleCenter);
  EXPECT_EQ(italic.GetFont(), UiBuilder::Font());
  EXPECT_EQ(italic.GetFontStyle(), Engine::FontStyle::Italic);

  UiBuilder::Configure(nullptr);  // no theme: nothing changes
  EXPECT_EQ(UiBuilder::Semibold(), semibold);

  // Unlike a null theme, an empty one does replace the fonts, and bold labels fall back to the
  // regular font with the Bold style. Ending on it also leaves no semibold face behind for later
  // tests.
  UiBuilder::Configure(&(theme = Core::ColonyHudTheme{}));
  Engine::UI::Text& plain = UiBuilder::Label("Bold", content, 14, {1, 1, 1, 1}, Engine::FontStyle::Bold,
                                             Engine::UI::TextAnchor::MiddleCenter);
  EXPECT_EQ(plain.GetFont(), UiBuilder::Font());
  EXPECT_EQ(plain.GetFontStyle(), Engine::FontStyle::Bold);
}

TEST_F(UiBuilderTest, TextButtonTintsItsFaceAndCarriesACentredBoldCaption) {
  RectTransform& content = tree.Add("Content");
  Engine::UI::Text* caption = nullptr;
  Engine::UI::Button& button =
      UiBuilder::TextButton("Confirm", content, {0.1f, 0.3f, 0.6f, 1}, {1, 1, 1, 1}, 16, &caption);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetGameObject().Name(), "Caption");
  EXPECT_EQ(caption->Alignment(), Engine::UI::TextAnchor::MiddleCenter);
  // Holds only while no semibold font is configured; with one, Label would report the Normal
  // style.
  EXPECT_EQ(caption->GetFontStyle(), Engine::FontStyle::Bold);
  // The tree has no scaler, so 16 is not raised to the wide minimum of 36.
  EXPECT_EQ(caption->FontSize(), 16);
  EXPECT_EQ(caption->GetRectTransform()->OffsetMin(), Engine::Vector2(12, 12));
  EXPECT_EQ(button.TargetGraphic(), button.GetComponent<Engine::UI::Image>());
  const Engine::UI::ColorBlock& colors = button.Colors();
  EXPECT_EQ(colors.highlightedColor, (Engine::Color{1.15f, 1.15f, 1.15f, 1}));
  EXPECT_EQ(colors.pressedColor, (Engine::Color{0.8f, 0.8f, 0.8f, 1}));
  EXPECT_EQ(colors.disabledColor, (Engine::Color{0.8f, 0.85f, 0.9f, 1}));
  EXPECT_EQ(colors.fadeDuration, 0.05f);
  // The selected colour is the one tint TextButton is expected to leave at the engine's default.
  EXPECT_EQ(colors.selectedColor, Engine::UI::ColorBlock{}.selectedColor);
  auto* shadow = caption->GetComponent<Engine::UI::Shadow>();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->EffectDistance(), Engine::Vector2(0, -1));
  EXPECT_EQ(shadow->EffectColor(), (Engine::Color{0.005f, 0.015f, 0.025f, 0.72f}));
}

TEST_F(UiBuilderTest, FixedHeightWithoutScalerKeepsTheHeight) {
  RectTransform& object = tree.Add("Row");
  // Even a button keeps 44 here, because without a scaler the canvas does not count as wide.
  object.GetGameObject().AddComponent<Engine::UI::Button>();
  EXPECT_EQ(UiBuilder::FixedHeight(object.GetGameObject(), 44).PreferredHeight(), 44);
  EXPECT_EQ(UiBuilder::Scale(object.GetGameObject()), 1);
}

TEST_F(UiBuilderTest, ScaleFollowsTheNearestScaler) {
  RectTransform& content = CanvasOfWidth(1080);
  RectTransform& deep = UiBuilder::Create("Deep", UiBuilder::Create("Mid", content));
  // The scale is the reference width over 390, so 1080 gives about 2.77. It is found from two
  // levels below the content.
  EXPECT_NEAR(UiBuilder::Scale(deep.GetGameObject()), 1080.0f / 390, 1e-5);
  EXPECT_TRUE(UiBuilder::IsWide(deep.GetGameObject()));
}

TEST_F(UiBuilderTest, CreateAppendsAndStretchInsets) {
  RectTransform& parent = tree.AddSized("Parent", {200, 100});
  UiBuilder::Create("A", parent);
  RectTransform& b = UiBuilder::Create("B", parent);
  EXPECT_EQ(b.GetGameObject().SiblingIndex(), 1);
  UiBuilder::Stretch(b, 12);
  // Rectangles are read after a layout pass. An inset of 12 on each side turns 200 by 100 into 176
  // by 76.
  tree.Layout();
  const Testing::TopLeftBox box = Testing::BoxInParent(b);
  EXPECT_FLOAT_EQ(box.x, 12);
  EXPECT_FLOAT_EQ(box.top, 12);
  EXPECT_FLOAT_EQ(box.width, 176);
  EXPECT_FLOAT_EQ(box.height, 76);
}

TEST_F(UiBuilderTest, PanelIsASlicedRoundedSkinnedImage) {
  RectTransform& parent = tree.AddSized("Parent", {200, 100});
  Engine::UI::Image& panel = UiBuilder::Panel("UtilityCard", parent, {0.1f, 0.3f, 0.6f, 1});
  EXPECT_EQ(panel.GetSprite(), UiBuilder::Rounded());
  EXPECT_EQ(panel.Type(), Engine::UI::ImageType::Sliced);
  EXPECT_TRUE(panel.RaycastTarget());
  EXPECT_NE(panel.GetComponent<LumoraSurface>(), nullptr);
  // The skin adds its frame as a child object, so a panel has a child before its caller adds
  // content.
  EXPECT_NE(panel.GetGameObject().FindChild("Frame"), nullptr);

  Engine::UI::Image& divider = UiBuilder::Divider("Divider", parent, {0.2f, 0.3f, 0.4f, 1}, 2);
  // A divider is a plain line: it lets pointers through and carries no skin surface.
  EXPECT_FALSE(divider.RaycastTarget());
  EXPECT_EQ(divider.GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 2);
  EXPECT_EQ(divider.GetComponent<LumoraSurface>(), nullptr);
}

TEST_F(UiBuilderTest, GroupsControlChildrenAndExpandAcross) {
  RectTransform& parent = tree.AddSized("Parent", {200, 100});
  auto& vertical = UiBuilder::VerticalGroup(UiBuilder::Create("V", parent).GetGameObject(), 6, {1, 2, 3, 4});
  EXPECT_EQ(vertical.Spacing(), 6);
  EXPECT_EQ(vertical.Padding(), (Engine::UI::RectOffset{1, 2, 3, 4}));
  EXPECT_TRUE(vertical.ChildControlWidth() && vertical.ChildControlHeight());
  // Each group stretches its children across its own direction only: a vertical group in width, a
  // horizontal one in height.
  EXPECT_TRUE(vertical.ChildForceExpandWidth());
  EXPECT_FALSE(vertical.ChildForceExpandHeight());
  EXPECT_EQ(vertical.ChildAlignment(), Engine::UI::TextAnchor::UpperLeft);

  auto& horizontal = UiBuilder::HorizontalGroup(UiBuilder::Create("H", parent).GetGameObject(), 8, {});
  EXPECT_TRUE(horizontal.ChildControlWidth() && horizontal.ChildControlHeight());
  EXPECT_FALSE(horizontal.ChildForceExpandWidth());
  EXPECT_TRUE(horizontal.ChildForceExpandHeight());
  EXPECT_EQ(horizontal.ChildAlignment(), Engine::UI::TextAnchor::MiddleLeft);
}

}  // namespace
}  // namespace QuarnHalvane::UI

#include "engine/render/renderer.h"
#include "testing/ui_driver.h"

namespace QuarnHalvane::UI {
namespace {

// Checks the sliced sprite as drawn, where a wrong border or texture would show even though the
// component values look right.
TEST(UiBuilderDrawingTest, PanelsDrawTheRoundedSpriteWithTransparentCorners) {
  Testing::UiTree ui{{200, 200}};
  Testing::UiDriver driver{ui.Frames()};
  // Near-white, so the skin leaves it flat.
  Engine::UI::Image& panel = UiBuilder::Panel("Plain", ui.Add("Root"), {1, 1, 1, 1});
  panel.GetRectTransform()->SetSizeDelta({100, 100});  // 50 … 150 on both axes
  const Engine::Image pixels = driver.RenderPixels();
  EXPECT_EQ(pixels.At(100, 100).r, 255);  // centre
  EXPECT_EQ(pixels.At(50, 100).r, 255);   // middle of the left edge
  EXPECT_LT(pixels.At(50, 50).r, 40);     // the rounded-off corner shows the black behind
  // The panel covers 50 up to but not including 150, so 149 is the last pixel inside and lies in
  // the opposite corner.
  EXPECT_LT(pixels.At(149, 149).r, 40);
}

}  // namespace
}  // namespace QuarnHalvane::UI
