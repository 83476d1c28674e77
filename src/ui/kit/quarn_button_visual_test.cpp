/*
 * Tests the plate at two levels. The first tests call DrawPlate and Fill on a bare VertexHelper
 * and read sizes and colours back from the vertices, cut into layers by the fixed vertex count of
 * a fill. The fixture further down builds a kit button in a UI tree, changes its caption, colour,
 * sprite or pointer state and looks at the resulting meshes. Both rely on the order in which Fill
 * writes: the centre first, then the outline from the bottom right corner.
 */
#include "ui/kit/quarn_button_visual.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Rect;
using Look = QuarnButtonVisual::Look;

// The centre and 32 outline points make 33.
constexpr size_t FillVertices = QuarnButtonVisual::OutlinePoints + 1;

struct Layer {
  Rect bounds;
  Engine::Color bottom;  // colour of the lowest outline point
  Engine::Color top;
};

// The five fills of a plate, in drawing order.
std::vector<Layer> Layers(Rect rect, const Look& look) {
  Engine::UI::VertexHelper vertices;
  std::array<Engine::Vector2, QuarnButtonVisual::OutlinePoints> points{};
  QuarnButtonVisual::DrawPlate(vertices, points, rect, look);
  std::vector<Layer> layers;
  const auto& all = vertices.Mesh().vertices;
  for (size_t start = 0; start + FillVertices <= all.size(); start += FillVertices) {
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    Layer layer;
    // Starts at the second vertex: the centre carries the halfway colour and says nothing about
    // the bounds.
    for (size_t i = start + 1; i < start + FillVertices; ++i) {
      const auto& v = all[i];
      // The colours must be taken before yMin and yMax are updated, or the comparisons could not
      // succeed. Among points of equal height the first one counts.
      if (v.position.y < yMin) layer.bottom = v.color;
      if (v.position.y > yMax) layer.top = v.color;
      xMin = std::min(xMin, v.position.x);
      xMax = std::max(xMax, v.position.x);
      yMin = std::min(yMin, v.position.y);
      yMax = std::max(yMax, v.position.y);
    }
    layer.bounds = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    layers.push_back(layer);
  }
  // A fan has 32 triangles, hence 96 indices per fill; a partial fill skipped by the loop would
  // upset this total.
  EXPECT_EQ(vertices.IndexCount(), layers.size() * QuarnButtonVisual::OutlinePoints * 3);
  return layers;
}

// The radius a fill used: how far its first outline point (below the bottom-right corner's
// centre) lies in from the right edge.
float RadiusOfShadow(Rect rect, const Look& look) {
  Engine::UI::VertexHelper vertices;
  std::array<Engine::Vector2, QuarnButtonVisual::OutlinePoints> points{};
  QuarnButtonVisual::DrawPlate(vertices, points, rect, look);
  // Vertex 1 belongs to the first fill, which covers the rectangle without inset and so uses the
  // plate's radius unreduced.
  return rect.XMax() - vertices.Mesh().vertices.at(1).position.x;
}

TEST(QuarnButtonVisualTest, RadiusAndUnderlineFollowTheButtonSize) {
  struct Case {
    Rect rect;
    float scale;
    float radius;
    float underline;
  };
  // The first case meets the scale limits, as 0.23 × 44 = 10.12 exceeds 10 and 0.16 × 200 = 32
  // exceeds 24. The second is bound by its size: 0.23 × 30 = 6.9 and 0.16 × 60 = 9.6. The third
  // has a scale of about 2.769, whose 27.69 stays just under 0.23 × 122 = 28.06.
  const Case cases[] = {{{0, 0, 200, 44}, 1, 10, 24},
                        {{0, 0, 60, 30}, 1, 6.9f, 9.6f},
                        {{0, 0, 500, 122}, 1080.0f / 390, 27.6923f, 66.4615f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rect.width << " x " << c.rect.height);
    Look look{c.scale, {0.1f, 0.3f, 0.6f, 1}, true, false, false};
    EXPECT_NEAR(RadiusOfShadow(c.rect, look), c.radius, 1e-3);
    const auto layers = Layers(c.rect, look);
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_NEAR(layers[4].bounds.width, c.underline, 1e-3);
    EXPECT_NEAR(layers[4].bounds.Center().x, c.rect.Center().x, 1e-3);
    EXPECT_NEAR(layers[4].bounds.y, 1.2f * c.scale, 1e-3);
  }
}

TEST(QuarnButtonVisualTest, DisabledPlateUsesTheGreyAccentAndNeverSinks) {
  const Rect rect{0, 0, 200, 44};
  // The fields are scale, face colour, interactable, hovered and pressed, in that order.
  const Look enabledPressed{1, {0.1f, 0.3f, 0.6f, 1}, true, false, true};
  const Look disabledPressed{1, {0.1f, 0.3f, 0.6f, 1}, false, false, true};
  const Look disabled{1, {0.1f, 0.3f, 0.6f, 1}, false, false, false};

  const auto down = Layers(rect, disabledPressed);
  const auto up = Layers(rect, disabled);
  ASSERT_EQ(down.size(), 5u);
  // Equal bounds in the five layers show that a press leaves a disabled plate's shape alone.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(down[i].bounds, up[i].bounds) << "layer " << i;
  // The underline has one colour throughout and takes the accent unmixed, so the grey can be read
  // from it directly.
  const auto underline = down[4].top;
  EXPECT_NEAR(underline.r, 0.38f, 1e-6);
  EXPECT_NEAR(underline.g, 0.43f, 1e-6);
  EXPECT_NEAR(underline.b, 0.49f, 1e-6);
  EXPECT_NEAR(underline.a, 0.18f, 1e-6);
  // Body top mixed 0.3 towards the grey accent from (0.05, 0.1, 0.16).
  EXPECT_NEAR(down[2].top.r, 0.05f + (0.38f - 0.05f) * 0.3f, 1e-5);

  // An enabled press sinks the body: depth 1 instead of 3.5, top lowered by 1.5.
  const auto sunk = Layers(rect, enabledPressed);
  EXPECT_NEAR(sunk[2].bounds.y, 1.8f + 1, 1e-4);
  EXPECT_NEAR(sunk[2].bounds.YMax(), 44 - 1.8f - 1.5f, 1e-4);
  EXPECT_NEAR(up[2].bounds.y, 1.8f + 3.5f, 1e-4);
  // The rim keeps its place but for its raised bottom (a quarter of the depth).
  EXPECT_NEAR(sunk[1].bounds.y, 0.7f + 0.25f, 1e-4);
  EXPECT_NEAR(sunk[1].bounds.YMax(), up[1].bounds.YMax(), 1e-4);
}

TEST(QuarnButtonVisualTest, HoverLightensTheBodyAndTinyPlatesDrawNothing) {
  const Rect rect{0, 0, 200, 44};
  const auto plain = Layers(rect, {1, {0.1f, 0.3f, 0.6f, 1}, true, false, false});
  const auto hover = Layers(rect, {1, {0.1f, 0.3f, 0.6f, 1}, true, true, false});
  // Layer 2 is the body, whose top colour moves 6% of the way to white.
  EXPECT_NEAR(hover[2].top.r, plain[2].top.r + (1 - plain[2].top.r) * 0.06f, 1e-5);
  // Each side is tried just under the limit of 8 while the other is ample, so either one alone
  // must stop the drawing.
  EXPECT_TRUE(Layers({0, 0, 7.9f, 44}, {}).empty());
  EXPECT_TRUE(Layers({0, 0, 44, 7.9f}, {}).empty());
}

TEST(QuarnButtonVisualTest, FillShadesBottomToTopAroundAWhiteCentreUv) {
  Engine::UI::VertexHelper vertices;
  std::array<Engine::Vector2, QuarnButtonVisual::OutlinePoints> points{};
  // The rectangle spans 10 to 50 across and 20 to 30 up. Running from black to white makes red
  // equal to the height fraction, 0.5 at the centre.
  QuarnButtonVisual::Fill(vertices, points, {10, 20, 40, 10}, 50, {0, 0, 0, 1}, {1, 1, 1, 1});
  const auto& all = vertices.Mesh().vertices;
  ASSERT_EQ(all.size(), FillVertices);
  EXPECT_NEAR(all[0].color.r, 0.5f, 1e-6);
  for (const auto& v : all) {
    EXPECT_EQ(v.uv, Engine::Vector2(0.5f, 0.5f));
    EXPECT_NEAR(v.color.r, (v.position.y - 20) / 10, 1e-5);
  }
  // The radius is held to half the smaller side.
  EXPECT_NEAR(all[1].position.x, 50 - 5, 1e-4);
  vertices.Clear();
  QuarnButtonVisual::Fill(vertices, points, {0, 0, 0, 10}, 3, {}, {});
  EXPECT_EQ(vertices.VertexCount(), 0u);
}

}  // namespace
}  // namespace QuarnHalvane::UI

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

// A kit panel with a button and a caption graphic, dressed with the plate.
class ButtonPlateTest : public ::testing::Test {
 protected:
  ButtonPlateTest() {
    // The kit's builder attaches the plate itself, which is why the component is looked up below
    // and not added here.
    button = &UiBuilder::TextButton("Confirm", tree.AddSized("Root", {390, 844}), {0.1f, 0.3f, 0.6f, 1},
                                    Engine::Color::White(), 16, &caption);
    caption->SetText("Confirm");
    face = button->GetComponent<Engine::UI::Image>();
    face->GetRectTransform()->SetSizeDelta({200, 44});
    visual = button->GetComponent<QuarnButtonVisual>();
    frame = face->GetGameObject().FindChild("Frame")->GetComponent<HudFrame>();
    // One frame lets the resized button build its meshes before a test reads them.
    pointer.Frame();
  }
  using RectTransform = Engine::UI::RectTransform;

  // The tree must stay declared ahead of the pointer, which is constructed from it; members are
  // initialised in declaration order.
  Testing::UiTree tree{{390, 844}};
  Testing::UiPointer pointer{tree, 0.05};
  Engine::UI::Image* face = nullptr;
  Engine::UI::Text* caption = nullptr;
  Engine::UI::Button* button = nullptr;
  QuarnButtonVisual* visual = nullptr;
  HudFrame* frame = nullptr;
};

TEST_F(ButtonPlateTest, PlateReplacesTheSkinWhileTheCaptionShows) {
  EXPECT_TRUE(visual->UsesPlate());
  EXPECT_EQ(face->Mesh().vertices.size(), 5 * FillVertices);
  EXPECT_TRUE(frame->Mesh().vertices.empty());

  caption->SetText("  ");
  // Changing the text raises no pointer event, so it takes a frame for LateUpdate to notice that
  // the plate no longer applies.
  pointer.Frame();
  EXPECT_FALSE(visual->UsesPlate());
  EXPECT_FALSE(frame->Mesh().vertices.empty());
  EXPECT_NE(face->Mesh().vertices.size(), 5 * FillVertices);

  caption->SetText("Confirm");
  pointer.Frame();
  EXPECT_EQ(face->Mesh().vertices.size(), 5 * FillVertices);
  EXPECT_TRUE(frame->Mesh().vertices.empty());
}

TEST_F(ButtonPlateTest, OnlyOpaqueRoundedFacesTargetedByTheButtonGetThePlate) {
  // Just below the 0.9 limit. Each property is put back before the next is changed, so one
  // condition fails at a time, and UsesPlate reads live values without needing a frame.
  face->SetColor({0.1f, 0.3f, 0.6f, 0.85f});
  EXPECT_FALSE(visual->UsesPlate());
  face->SetColor({0.1f, 0.3f, 0.6f, 1});
  button->SetTargetGraphic(frame);
  EXPECT_FALSE(visual->UsesPlate());
  button->SetTargetGraphic(face);
  face->SetSprite(nullptr);
  EXPECT_FALSE(visual->UsesPlate());
  face->SetSprite(UiBuilder::Rounded());
  EXPECT_TRUE(visual->UsesPlate());
}

TEST_F(ButtonPlateTest, PressingSinksThePlateAndReleasingRaisesIt) {
  // Index 2 × 33 + 1 = 67 is the first outline point of the body, which lies on its bottom edge.
  const float restingBodyBottom = face->Mesh().vertices.at(2 * FillVertices + 1).position.y;
  pointer.Down({195, 422});
  EXPECT_TRUE(visual->Pressed());
  EXPECT_LT(face->Mesh().vertices.at(2 * FillVertices + 1).position.y, restingBodyBottom);
  pointer.Up({195, 422});
  EXPECT_FALSE(visual->Pressed());
  // Exact equality holds because the released plate is computed from the same inputs as the
  // resting one.
  EXPECT_EQ(face->Mesh().vertices.at(2 * FillVertices + 1).position.y, restingBodyBottom);
}

}  // namespace
}  // namespace QuarnHalvane::UI
