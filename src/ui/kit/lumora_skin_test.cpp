/*
 * Checks the skin's colour and name rules, the children it adds to panels, and the vertices of
 * gradient and outline. Rules and geometry helpers are called directly; the tree tests build
 * panels through UiBuilder::Panel, which already applies the skin, and step a frame where a
 * LateUpdate must run. Expected colours and positions are worked out from the same constants the
 * skin uses, so a change to a mix, inset or scale there has to be carried over here.
 */
#include "ui/kit/lumora_skin.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::UI::RectTransform;

// Leaves alpha out on purpose: outline vertices carry a ring's opacity, and the expected colours
// are often given without one.
void ExpectRgb(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5);
  EXPECT_NEAR(actual.g, expected.g, 1e-5);
  EXPECT_NEAR(actual.b, expected.b, 1e-5);
}

TEST(LumoraSkinTest, AccentMapsPanelColours) {
  struct Case {
    Color color;
    Color accent;
  };
  // One case per branch, plus two ways to reach ice. (0.1, 0.1, 0.1) is grey but not above 0.15 in
  // red, and (0.1, 0.3, 0.6) fails the green test because 0.3 is below 1.12 × 0.6 = 0.672.
  const Case cases[] = {
      {{0.9f, 0.5f, 0.2f}, LumoraSkin::Gold},     {{0.9f, 0.2f, 0.2f}, {1, 0.27f, 0.31f}},
      {{0.2f, 0.6f, 0.3f}, {0.3f, 0.88f, 0.67f}}, {{0.3f, 0.3f, 0.31f}, {0.42f, 0.51f, 0.63f}},
      {{0.1f, 0.1f, 0.1f}, LumoraSkin::Ice},      {{0.1f, 0.3f, 0.6f}, LumoraSkin::Ice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.color.r << " " << c.color.g << " " << c.color.b);
    ExpectRgb(LumoraSkin::Accent(c.color), c.accent);
  }
}

TEST(LumoraSkinTest, NamingRules) {
  struct Case {
    const char* name;
    bool plain;
    bool window;
  };
  // The pairs mark the edges of the matching: "Accent" against "AccentBar" and "accent" for whole,
  // case-sensitive names, "Drawer" against "DrawerRow" for windows. "WorldMapSheet" satisfies both
  // rules at once.
  const Case cases[] = {{"ScrollViewport", true, false}, {"Dimmer", true, false},       {"SliderTrack", true, false},
                        {"Accent", true, false},         {"AccentBar", false, false},   {"accent", false, false},
                        {"ColonySheet", false, true},    {"Drawer", false, true},       {"DrawerRow", false, false},
                        {"MailDetail", false, true},     {"UtilityCard", false, false}, {"WorldMapSheet", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LumoraSkin::Plain(c.name), c.plain);
    EXPECT_EQ(LumoraSkin::Window(c.name), c.window);
  }
}

// Installs a loader that knows only the starfield, so window panels get a backdrop without real
// art.
class SkinTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    space = std::make_shared<Engine::Sprite>();
    space->texture = {77};
    space->textureSize = {512, 512};
    space->rect = {0, 0, 512, 512};
    // Reads the space member at each call, so the loader must not outlive the fixture; TearDown()
    // removes it.
    KitResources::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      return path == "LumoraUI/Space" ? space : nullptr;
    });
  }
  void TearDown() override { KitResources::SetLoader(nullptr); }

  std::shared_ptr<Engine::Sprite> space;
  Testing::UiTree tree{{390, 844}};
};

TEST_F(SkinTreeTest, SurfaceDressesByNameAndColour) {
  RectTransform& root = tree.AddSized("Root", {390, 844});
  struct Case {
    const char* name;
    Color color;
    bool surface;
    bool backdrop;
  };
  // The first three are each refused for a different reason: "Dimmer" in the name, alpha 0.1 below
  // 0.2, and a channel of 0.95 above 0.9. The last two are dressed, but only the sheet counts as a
  // window.
  const Case cases[] = {{"ShopDimmer", {0.1f, 0.2f, 0.3f, 1}, false, false},
                        {"Faint", {0.1f, 0.2f, 0.3f, 0.1f}, false, false},
                        {"White", {0.95f, 0.95f, 0.95f, 1}, false, false},
                        {"ColonySheet", {0.05f, 0.1f, 0.15f, 1}, true, true},
                        {"UtilityCard", {0.1f, 0.2f, 0.3f, 1}, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::UI::Image& panel = UiBuilder::Panel(c.name, root, c.color);
    Engine::GameObject& object = panel.GetGameObject();
    EXPECT_EQ(object.GetComponent<LumoraSurface>() != nullptr, c.surface);
    EXPECT_EQ(object.FindChild("Frame") != nullptr, c.surface);
    EXPECT_EQ(object.FindChild("LumoraBackdrop") != nullptr, c.backdrop);
    // The order matters as much as the presence: stars first, outline over them.
    if (c.backdrop) {
      EXPECT_EQ(object.Child(0)->Name(), "LumoraBackdrop");
      EXPECT_EQ(object.Child(1)->Name(), "Frame");
    }
  }
}

// Panel() has already added both children, so the two direct calls must find them by name and do
// nothing. The frame is asked for first to show that the order of the repeated calls is
// irrelevant.
TEST_F(SkinTreeTest, FrameAndBackdropAreAddedOnce) {
  RectTransform& root = tree.AddSized("Root", {390, 844});
  Engine::UI::Image& panel = UiBuilder::Panel("ColonySheet", root, {0.05f, 0.1f, 0.15f, 1});
  RectTransform& owner = *panel.GetRectTransform();
  LumoraSkin::Frame(owner);
  LumoraSkin::Backdrop(owner);
  EXPECT_EQ(panel.GetGameObject().ChildCount(), 2u);
}

TEST_F(SkinTreeTest, MissingStarfieldLeavesWindowsWithoutBackdrop) {
  KitResources::SetLoader(nullptr);
  RectTransform& root = tree.AddSized("Root", {390, 844});
  Engine::UI::Image& panel = UiBuilder::Panel("ColonySheet", root, {0.05f, 0.1f, 0.15f, 1});
  // The outline must not depend on the art: a failed load skips the starfield alone.
  EXPECT_EQ(panel.GetGameObject().FindChild("LumoraBackdrop"), nullptr);
  EXPECT_NE(panel.GetGameObject().FindChild("Frame"), nullptr);
}

// The starfield comes from whichever loader is installed when a window is made.
TEST_F(SkinTreeTest, WindowsTakeTheStarfieldOfTheLoaderInstalledNow) {
  RectTransform& root = tree.AddSized("Root", {390, 844});
  // Makes a new window panel and reports the texture of its backdrop, or nullopt if it got none.
  // Each call needs a name that Window() accepts, otherwise the result is nullopt whatever the
  // loader returns.
  auto backdropTexture = [&](const char* name) -> std::optional<Engine::TextureId> {
    Engine::GameObject& panel = UiBuilder::Panel(name, root, {0.05f, 0.1f, 0.15f, 1}).GetGameObject();
    Engine::GameObject* backdrop = panel.FindChild("LumoraBackdrop");
    if (!backdrop) return std::nullopt;
    return backdrop->GetComponent<Engine::UI::RawImage>()->Texture();
  };
  EXPECT_EQ(backdropTexture("ColonySheet"), space->texture);

  // Same sprite with another texture id, so the id alone tells which loader was asked.
  auto other = std::make_shared<Engine::Sprite>(*space);
  other->texture = {78};
  // Captures a local by reference, which holds because the loader is replaced again before the
  // test ends.
  KitResources::SetLoader([&](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
    return path == "LumoraUI/Space" ? other : nullptr;
  });
  EXPECT_EQ(backdropTexture("MailDetail"), other->texture);

  KitResources::SetLoader(nullptr);
  EXPECT_EQ(backdropTexture("Drawer"), std::nullopt);
}

TEST_F(SkinTreeTest, BackdropCoversItsRectangleCentred) {
  // Taller than the square texture: the full height is used and the width is cropped to 390 / 844
  // = 0.462, leaving 0.269 on each side.
  const Engine::Rect uv = LumoraBackdropFit::CoverUv({390, 844}, {512, 512});
  EXPECT_NEAR(uv.width, 390.0f / 844, 1e-5);
  EXPECT_NEAR(uv.x, (1 - 390.0f / 844) / 2, 1e-5);
  EXPECT_NEAR(uv.height, 1, 1e-6);
  // Wider than the texture: aspect 2 against 1 keeps half the height, starting a quarter of the
  // way up.
  const Engine::Rect wide = LumoraBackdropFit::CoverUv({1000, 500}, {512, 512});
  EXPECT_NEAR(wide.height, 0.5f, 1e-6);
  EXPECT_NEAR(wide.y, 0.25f, 1e-6);

  RectTransform& root = tree.AddSized("Root", {390, 844});
  Engine::UI::Image& panel = UiBuilder::Panel("ColonySheet", root, {0.05f, 0.1f, 0.15f, 1});
  // Taking 3 off each side of 396 × 850 leaves 390 × 844, the size worked out above.
  panel.GetRectTransform()->SetSizeDelta({396, 850});  // the backdrop is inset by 3
  // The crop is set in LateUpdate(), so it needs a frame to pass after the resize.
  tree.Frames().Step(0.05);
  auto* raw = panel.GetGameObject().FindChild("LumoraBackdrop")->GetComponent<Engine::UI::RawImage>();
  EXPECT_NEAR(raw->UvRect().width, 390.0f / 844, 1e-4);
}

TEST_F(SkinTreeTest, GradientRunsFromLowAtTheBottomToHighAtTheTop) {
  RectTransform& root = tree.AddSized("Root", {390, 844});
  // The strongest channel, 0.6, gives (0.6 − 0.1) / 0.36 = 1.39, which is clamped to a brightness
  // of 1. The alpha of 0.8 is there to show that the gradient leaves it alone.
  Engine::UI::Image& panel = UiBuilder::Panel("UtilityCard", root, {0.1f, 0.3f, 0.6f, 0.8f});
  panel.GetRectTransform()->SetSizeDelta({100, 50});
  auto* surface = panel.GetComponent<LumoraSurface>();
  // Without a button: tint = accent (ice), mixes 0.07 + 0.04 b and 0.18 + 0.09 b, b = 1.
  const auto [low, high] = surface->Gradient();
  const Color navy = LumoraSkin::Navy, ice = LumoraSkin::Ice;
  ExpectRgb(low,
            {navy.r + (ice.r - navy.r) * 0.11f, navy.g + (ice.g - navy.g) * 0.11f, navy.b + (ice.b - navy.b) * 0.11f});
  ExpectRgb(high,
            {navy.r + (ice.r - navy.r) * 0.27f, navy.g + (ice.g - navy.g) * 0.27f, navy.b + (ice.b - navy.b) * 0.27f});
  const Engine::UI::UIMesh& mesh = panel.Mesh();
  // Without this, an empty mesh would pass the loop below unchecked.
  ASSERT_FALSE(mesh.vertices.empty());
  const Engine::Rect rect = panel.GetRectTransform()->Rect();
  for (const auto& vertex : mesh.vertices) {
    const float f = (vertex.position.y - rect.YMin()) / rect.height;
    // Follows the squared ramp: a vertex halfway up has only a quarter of the change.
    EXPECT_NEAR(vertex.color.r, low.r + (high.r - low.r) * f * f, 1e-4);
    EXPECT_NEAR(vertex.color.a, 0.8f, 1e-6);
  }

  surface->SetPalette({1, 0, 0, 1}, {0, 0, 1, 1});
  // SetPalette() marks the graphic dirty, so asking for the mesh again yields one with the new
  // colours.
  const Engine::UI::UIMesh& fixed = panel.Mesh();
  for (const auto& vertex : fixed.vertices)
    if (vertex.position.y == rect.YMin()) ExpectRgb(vertex.color, {1, 0, 0});
}

TEST_F(SkinTreeTest, WindowsUseTheDarkWindowGradient) {
  RectTransform& root = tree.AddSized("Root", {390, 844});
  // This colour maps to the green accent, which would tint an ordinary panel; a window has to
  // ignore it.
  auto* surface = UiBuilder::Panel("ColonySheet", root, {0.3f, 0.6f, 0.2f, 1}).GetComponent<LumoraSurface>();
  const auto [low, high] = surface->Gradient();
  ExpectRgb(low, LumoraSkin::Navy);
  ExpectRgb(high, {0.055f, 0.12f, 0.195f});
}

TEST_F(SkinTreeTest, DisabledButtonPanelSwitchesGradientAndFrameWithinAFrame) {
  RectTransform& root = tree.AddSized("Root", {390, 844});
  Engine::UI::Image& panel = UiBuilder::Panel("Action", root, {0.1f, 0.3f, 0.6f, 1});
  panel.GetRectTransform()->SetSizeDelta({200, 44});
  // Added after the panel was dressed, so the frame already exists and has to find the button by
  // itself during the next step.
  auto* button = panel.GetGameObject().AddComponent<Engine::UI::Button>();
  button->SetTargetGraphic(&panel);
  auto* frame = panel.GetGameObject().FindChild("Frame")->GetComponent<HudFrame>();
  tree.Frames().Step(0.05);
  const Color enabledLow = panel.GetComponent<LumoraSurface>()->Gradient()[0];
  // An enabled button uses the fixed low mix of 0.17, whatever the panel's brightness.
  ExpectRgb(enabledLow, {LumoraSkin::Navy.r + (LumoraSkin::Ice.r - LumoraSkin::Navy.r) * 0.17f,
                         LumoraSkin::Navy.g + (LumoraSkin::Ice.g - LumoraSkin::Navy.g) * 0.17f,
                         LumoraSkin::Navy.b + (LumoraSkin::Ice.b - LumoraSkin::Navy.b) * 0.17f});
  ASSERT_FALSE(frame->Mesh().vertices.empty());
  // The first vertex belongs to the outer ring and so carries the edge colour; its reduced alpha
  // is not compared.
  ExpectRgb(frame->Mesh().vertices[0].color, LumoraSkin::Ice);

  // Changes no colour on the image, so the new look depends on the frame noticing the button's
  // state on the next step.
  button->SetInteractable(false);
  tree.Frames().Step(0.05);
  ExpectRgb(frame->Mesh().vertices[0].color, {0.24f, 0.29f, 0.36f});
  // The disabled tint (0.35, 0.39, 0.44) is neutral: mixes 0.1 and 0.23.
  const Color disabledLow = panel.GetComponent<LumoraSurface>()->Gradient()[0];
  ExpectRgb(disabledLow, {LumoraSkin::Navy.r + (0.35f - LumoraSkin::Navy.r) * 0.1f,
                          LumoraSkin::Navy.g + (0.39f - LumoraSkin::Navy.g) * 0.1f,
                          LumoraSkin::Navy.b + (0.44f - LumoraSkin::Navy.b) * 0.1f});
  const Engine::Rect rect = panel.GetRectTransform()->Rect();
  // Gradient() is computed on demand and would be right even with an old mesh. The vertices show
  // that the frame had the panel's own mesh rebuilt too.
  for (const auto& vertex : panel.Mesh().vertices)
    if (vertex.position.y == rect.YMin()) ExpectRgb(vertex.color, disabledLow);
}

TEST(HudFrameTest, PathCornersAndRadius) {
  const Engine::Rect rect{0, 0, 100, 50};
  const auto points = HudFrame::Path(rect, 8, 1);
  // The corner radius of 7.65: the cut of 8 less 0.35 of the inset 1. Point 0 therefore lies at x
  // = 100 − 1 − 7.65 = 91.35.
  const float rho = 8 - 0.35f;
  // Corner 0 starts straight below the bottom-right centre; corner 1 straight right of the
  // top-right one.
  EXPECT_NEAR(points[0].x, 100 - 1 - rho, 1e-4);
  EXPECT_NEAR(points[0].y, 1, 1e-4);
  EXPECT_NEAR(points[6].x, 99, 1e-4);
  EXPECT_NEAR(points[6].y, 50 - 1 - rho, 1e-4);
  // Points 12 and 18 open the top-left and bottom-left corners, touching the inset top edge at 49
  // and the left edge at 1.
  EXPECT_NEAR(points[12].y, 49, 1e-4);
  EXPECT_NEAR(points[18].x, 1, 1e-4);
  // A tiny cut never goes below radius 2.
  EXPECT_NEAR(HudFrame::Path(rect, 1, 0)[0].x, 98, 1e-4);
}

class HudFrameSizeTest : public ::testing::Test {
 protected:
  // Puts the frame straight on the sized object instead of on a child, so its mesh can be examined
  // without a skinned panel around it.
  HudFrame& FrameOf(Engine::Vector2 size) {
    RectTransform& rect = tree.AddSized("Owner", size);
    auto* frame = rect.GetGameObject().AddComponent<HudFrame>();
    return *frame;
  }
  Testing::UiTree tree{{2000, 2000}};
};

TEST_F(HudFrameSizeTest, WideFramesScaleAndTinyOnesDrawNothing) {
  // The first is too low (10 under 14), the second too narrow (11 under 12); either limit alone
  // leaves the mesh empty.
  EXPECT_TRUE(FrameOf({40, 10}).Mesh().vertices.empty());
  EXPECT_TRUE(FrameOf({11, 40}).Mesh().vertices.empty());

  // 1000 wide: s = 2.3, cut = min(18.4, 0.13 × 400) = 18.4; the outer ring's inset is 0.8 s.
  HudFrame& wide = FrameOf({1000, 400});
  const auto& vertices = wide.Mesh().vertices;
  // Stops the test before the indexing below if the ring is missing.
  ASSERT_GE(vertices.size(), 48u);
  const float rho = 18.4f - 0.35f * 0.8f * 2.3f;
  // The rectangle is centred on the origin, so its right edge is at 500 and its bottom at −200.
  // The first point lies one radius left of where the corner's curve would meet the right side.
  EXPECT_NEAR(vertices[0].position.x, 500 - 0.8f * 2.3f - rho, 1e-3);
  EXPECT_NEAR(vertices[0].position.y, -200 + 0.8f * 2.3f, 1e-3);
  // No owner: the edge colour at full opacity, 0.4 on the outer ring.
  EXPECT_NEAR(vertices[0].color.a, 0.4f, 1e-6);
  // Two rings of 24 pairs and one highlight line; no button ticks.
  EXPECT_EQ(vertices.size(), 48u + 4u);

  HudFrame& chrome = FrameOf({300, 100});
  chrome.SetCommandChrome(true);
  // Command chrome adds a second ring of 48 vertices and four corner marks of 4 each to the usual
  // ring and highlight, 116 in total.
  EXPECT_EQ(chrome.Mesh().vertices.size(), 48u * 2 + 4u * 4 + 4u);
}

}  // namespace
}  // namespace QuarnHalvane::UI
