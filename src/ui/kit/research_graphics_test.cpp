/*
 * Checks the graphics through the vertices they produce and the hub through the sizes and anchors
 * it sets. A stroke is four vertices, the first two astride its start and the last two astride its
 * end, so vertex counts give stroke counts and the mean of a pair gives an end point. Drawing
 * functions are called on a bare VertexHelper where possible; the hub, touch and link cases build
 * a small UI tree, because they read real rectangles. A change to the corner order in
 * ResearchLines::Line would break most position checks here.
 */
#include "ui/kit/research_graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;
using Engine::UI::VertexHelper;

// Wide enough for expected values written to four decimals, such as 0.7815.
constexpr float Near = 1e-3f;

// Index 1 and index 6 share a height and mirror each other about x = 0.5, so a reversed direction
// would swap them and fail.
TEST(ResearchGraphicsTest, BranchPointsStartAtTheTopAndRunClockwise) {
  const struct {
    int index;
    Vector2 at;
  } cases[] = {{0, {0.5f, 0.86f}}, {1, {0.7815f, 0.7245f}}, {6, {0.2185f, 0.7245f}}, {3, {0.656f, 0.1757f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const Vector2 at = ResearchConstellationGraphic::BranchPoint(c.index);
    EXPECT_NEAR(at.x, c.at.x, Near);
    EXPECT_NEAR(at.y, c.at.y, Near);
  }
}

TEST(ResearchGraphicsTest, TheHubTurnsSquareWithNodesAQuarterWideAndIgnoresTinyWidthChanges) {
  Testing::UiTree ui{{800, 800}};
  Engine::UI::RectTransform& hub = ui.AddSized("Hub", {340, 120});
  auto* layout = hub.GetGameObject().AddComponent<ResearchHubLayout>();
  Engine::UI::RectTransform& top = ui.Add("Node0", &hub);
  Engine::UI::RectTransform& last = ui.Add("Node6", &hub);
  layout->SetNode(0, &top);
  layout->SetNode(6, &last);
  // Called directly, so the result does not depend on a frame being run. The hub starts at 340 by
  // 120 and has no layout element; Place must add one.
  layout->Place();
  const auto* element = hub.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  ASSERT_NE(element, nullptr);
  EXPECT_FLOAT_EQ(element->PreferredHeight(), 340);
  EXPECT_FLOAT_EQ(element->MinHeight(), 340);
  // 0.265 * 340 = 90.1, from the width alone.
  EXPECT_NEAR(top.SizeDelta().x, 90.1f, Near);
  EXPECT_NEAR(top.SizeDelta().y, 90.1f, Near);
  EXPECT_NEAR(top.AnchorMin().y, 0.86f, Near);
  // Equal anchors are what make the size delta checked above the node's whole size.
  EXPECT_EQ(top.AnchorMin(), top.AnchorMax());
  EXPECT_NEAR(last.AnchorMin().x, 0.2185f, Near);

  // Under a tenth of a unit the layout leaves everything as it was.
  hub.SetSizeDelta({340.05f, 340});
  layout->Place();
  // The width moved by 0.05, below the 0.1 tolerance, and the remembered width must not creep
  // along, or many small changes could add up unnoticed.
  EXPECT_FLOAT_EQ(layout->LastWidth(), 340);
  EXPECT_NEAR(top.SizeDelta().x, 90.1f, Near);
  hub.SetSizeDelta({200, 340});
  layout->Place();
  // 0.265 * 200 = 53; the height of 340 set on the hub plays no part.
  EXPECT_NEAR(top.SizeDelta().x, 53, Near);
  EXPECT_FLOAT_EQ(element->PreferredHeight(), 200);
}

// The strokes a circle draws after its fan and three full rims.
size_t ArcStrokes(float progress) {
  VertexHelper vh;
  ResearchCircleGraphic::Draw(vh, {0, 0, 100, 100}, progress, Engine::Color::White());
  // One centre vertex, 81 rim vertices and three full arcs of 80 strokes with four vertices each,
  // 1042 in all. This must follow any change to the fixed part of ResearchCircleGraphic::Draw.
  const size_t fixed = 1 + 81 + 3 * 80 * 4;
  return (vh.VertexCount() - fixed) / 4;
}

TEST(ResearchGraphicsTest, TheProgressArcRunsClockwiseFromTwelveAndEndsAtItsPortion) {
  // The cases cover nothing to draw (0 and -1), whole steps, the cap at a full turn (3 gives 80),
  // and a sliver: 0.001 * 80 = 0.08 still rounds up to one stroke.
  EXPECT_EQ(ArcStrokes(0), 0u);
  EXPECT_EQ(ArcStrokes(-1), 0u);
  EXPECT_EQ(ArcStrokes(0.5f), 40u);
  EXPECT_EQ(ArcStrokes(1), 80u);
  EXPECT_EQ(ArcStrokes(3), 80u);
  EXPECT_EQ(ArcStrokes(0.001f), 1u);

  VertexHelper vh;
  ResearchLines::Arc(vh, {0, 0}, 10, 2, Engine::Color::White(), 0.5f);
  const auto& v = vh.Mesh().vertices;
  // Half a turn is 40 strokes of four vertices.
  ASSERT_EQ(v.size(), 160u);
  // The first stroke starts at 12 o'clock and heads right; the last ends at 6 o'clock.
  EXPECT_NEAR((v[0].position.x + v[1].position.x) / 2, 0, Near);
  EXPECT_NEAR((v[0].position.y + v[1].position.y) / 2, 10, Near);
  // Vertex 2 belongs to the first stroke's far end; a positive x shows that the arc leaves the top
  // clockwise.
  EXPECT_GT(v[2].position.x, 0);
  EXPECT_NEAR((v[158].position.x + v[159].position.x) / 2, 0, Near);
  EXPECT_NEAR((v[158].position.y + v[159].position.y) / 2, -10, Near);

  // A portion between steps ends its last stroke exactly there.
  VertexHelper part;
  ResearchLines::Arc(part, {0, 0}, 10, 2, Engine::Color::White(), 0.25f + 0.5f / 80);
  const auto& p = part.Mesh().vertices;
  // The portion comes to 20.5 steps, so 21 strokes are drawn and the last is half as long as the
  // others.
  ASSERT_EQ(p.size(), 21u * 4);
  const double end = std::numbers::pi / 2 - (20.5 * 2 * std::numbers::pi / 80);
  // Vertices 82 and 83 are the far end of the 21st stroke, which begins at vertex 80.
  EXPECT_NEAR((p[82].position.x + p[83].position.x) / 2, 10 * std::cos(end), Near);
  EXPECT_NEAR((p[82].position.y + p[83].position.y) / 2, 10 * std::sin(end), Near);
}

TEST(ResearchGraphicsTest, ABranchCircleTakesTouchesInsideItsCircleOnly) {
  Testing::UiTree ui{{400, 400}};
  Engine::UI::RectTransform& node = ui.AddSized("Node", {100, 100});
  auto* circle = node.GetGameObject().AddComponent<ResearchCircleGraphic>();
  // Places the node in the middle of the 400 by 400 tree, so its centre is at (200, 200) and its
  // touch radius is 50.
  ui.Layout();
  EXPECT_TRUE(circle->Raycast({200, 200}));
  EXPECT_TRUE(circle->Raycast({200, 249}));
  // 35 * 35 * 2 = 2450, just inside 50 * 50 = 2500.
  EXPECT_TRUE(circle->Raycast({235, 235}));
  // A corner of the square, outside the circle, and a point beyond the square.
  EXPECT_FALSE(circle->Raycast({155, 155}));
  // Inside the square, which reaches 250, but 46 * 46 * 2 = 4232 is beyond the circle.
  EXPECT_FALSE(circle->Raycast({246, 246}));
  EXPECT_FALSE(circle->Raycast({200, 260}));
}

TEST(ResearchGraphicsTest, NodeAccentsPulseWhenActionableAndStayDimWhenDormant) {
  using State = ResearchNodeAccent::State;
  // Away from zero, where the sine would vanish and the pulse would be a plain 0.62.
  const double time = 0.4;
  const float pulse = static_cast<float>(0.62 + 0.22 * std::sin(0.8));
  const struct {
    const char* name;
    State state;
    float alpha;
  } cases[] = {
      {"still", {}, 0.55f},
      {"milestone", {.milestone = true}, 0.55f},
      {"available", {.available = true}, pulse},
      {"active", {.active = true}, pulse},
      {"capstone", {.capstone = true}, pulse},
      {"dormant and available", {.available = true, .dormant = true}, 0.24f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ResearchNodeAccent::AlphaAt(c.state, time), c.alpha, 1e-5);
    VertexHelper vh;
    ResearchNodeAccent::Draw(vh, {0, 0, 100, 60}, c.state, {1, 0, 0, 1}, time);
    // The outer border is drawn first, so vertex 0 carries its alpha; the tint is fully opaque.
    EXPECT_NEAR(vh.Mesh().vertices[0].color.a, c.alpha, 1e-5);
    const size_t borders = (c.state.milestone || c.state.capstone) ? 2 : 1;
    // Eight strokes for each border and one for the light: an active node without a second border
    // has 9 strokes, 36 vertices.
    EXPECT_EQ(vh.VertexCount(), (borders * 8 + (c.state.active ? 1 : 0)) * 4);
  }
  // The light of a running node runs along the top, a fifth of the way across after 1.11 s.
  VertexHelper vh;
  // This time makes 1.2 sweeps, so the whole sweep must be dropped and 0.2 of the width of 100
  // remains.
  ResearchNodeAccent::Draw(vh, {0, 0, 100, 60}, {.active = true}, {1, 0, 0, 1}, 1 / 0.18 * 1.2);
  const auto& light = vh.Mesh().vertices;
  // The light is the last stroke drawn, hence the last four vertices.
  const size_t first = light.size() - 4;
  // Vertices 0 and 2 of a stroke are opposite corners, so their mean is its middle; the two y
  // values below add up to twice the top edge at 60.
  EXPECT_NEAR((light[first].position.x + light[first + 2].position.x) / 2, 20, 1e-2);
  EXPECT_NEAR(light[first].position.y + light[first + 1].position.y, 120, 1e-3);
}

TEST(ResearchGraphicsTest, LinksAreSolidWhenMetDashedWhenNotAndSkipAGoneNode) {
  Testing::UiTree ui{{400, 800}};
  Engine::UI::RectTransform& area = ui.AddSized("Paths", {300, 600});
  auto* links = area.GetGameObject().AddComponent<ResearchLinksGraphic>();
  links->SetColor({0, 1, 0, 1});
  Engine::UI::RectTransform& upper = ui.AddSized("Upper", {100, 100}, &area);
  // Left of the area's middle, which sends the link to the left rail; the nodes' facing edges lie
  // at y = 100 and y = -100.
  upper.SetAnchoredPosition({-70, 150});
  Engine::UI::RectTransform& lower = ui.AddSized("Lower", {100, 100}, &area);
  lower.SetAnchoredPosition({-70, -150});
  ui.Layout();

  links->SetEdges({{&upper, &lower, true}});
  const auto& met = links->Mesh().vertices;
  // Six route points make five legs, and a met link draws each leg as one stroke.
  ASSERT_EQ(met.size(), 5u * 4);
  EXPECT_NEAR(met[0].color.a, ResearchLinksGraphic::MetAlpha, 1e-6);
  // From the bottom of the upper node (left of the middle, so the left rail) to the top of the
  // lower one.
  const auto route = ResearchLinksGraphic::Route({-70, 100}, {-70, -100}, -146);
  EXPECT_NEAR((met[0].position.y + met[1].position.y) / 2, route[0].y, Near);
  // Vertex 8 opens the third leg, the one along the rail: -150 + 4 = -146.
  EXPECT_NEAR((met[8].position.x + met[9].position.x) / 2, -146, Near);
  EXPECT_NEAR((met[19].position.y + met[18].position.y) / 2, route[5].y, Near);

  links->SetEdges({{&upper, &lower, false}});
  const auto& dashed = links->Mesh().vertices;
  // Legs of 10, 76, 178, 76 and 12 give 2 + 9 + 20 + 9 + 2 dashes.
  EXPECT_EQ(dashed.size(), 42u * 4);
  EXPECT_NEAR(dashed[0].color.a, ResearchLinksGraphic::UnmetAlpha, 1e-6);

  Engine::Object::Destroy(&lower.GetGameObject());
  ui.Frames().Step(0.02);
  links->SetVerticesDirty();
  // With one end gone the edge is skipped, and as it is the only one the cleared mesh stays empty.
  EXPECT_TRUE(links->Mesh().vertices.empty());
}

}  // namespace
}  // namespace QuarnHalvane::UI
