/*
 * Checks rect transform geometry against rectangles worked out by hand, mostly on a 1000 × 800
 * canvas. The first tests cover placement from anchors, pivot and offsets, and the helpers that
 * set several values at once. Later ones read a rectangle, change something above it and read
 * again, so that an answer left over from before the change would fail. The screen tests do the
 * same with the root canvas and its scale factor, and end with an object outside any canvas.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::UiTree;

// Corners pass through several float multiplications and divisions, so they are compared within a
// thousandth of a unit rather than exactly.
constexpr float kTolerance = 1e-3f;

void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

void ExpectPoint(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

struct PlacementCase {
  const char* name;
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
  // Either offsets (when useOffsets) or anchored position and size delta.
  bool useOffsets;
  // With useOffsets, first is the lower-left offset and second the upper-right one; otherwise
  // first is the anchored position and second the size delta.
  Vector2 first;
  Vector2 second;
  Engine::Rect expectedWorld;  // on a 1000 × 800 canvas at scale 1
};

// Expected values follow from the anchors in canvas units. For the top-left control the anchor is
// (0, 800), so (8, −12) puts its upper-left corner at (8, 788), and 44 down from there is y = 744.
// For the fractional anchors, x runs from 390 + 1 to 511 − 1, which is 119 wide, and y from 800 −
// 36 to 800 − 3, which is 33 high.
const PlacementCase kPlacements[] = {
    {"stretched with padding 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, true, {10, 10}, {-10, -10}, {10, 10, 980, 780}},
    {"centred point anchor, moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     false,
     {50, -20},
     {200, 100},
     {450, 330, 200, 100}},
    {"top-left control", {0, 1}, {0, 1}, {0, 1}, false, {8, -12}, {44, 44}, {8, 744, 44, 44}},
    {"top-right control 48 in", {1, 1}, {1, 1}, {1, 1}, false, {-48, 0}, {44, 44}, {908, 756, 44, 44}},
    {"top strip, pivot at its top", {0, 1}, {1, 1}, {0.5f, 1}, false, {0, 0}, {0, 50}, {0, 750, 1000, 50}},
    {"bottom band 35 high", {0, 0}, {1, 0}, {0.5f, 0.5f}, true, {0, 0}, {0, 35}, {0, 0, 1000, 35}},
    {"fractional anchors with insets",
     {0.39f, 1},
     {0.511f, 1},
     {0.5f, 0.5f},
     true,
     {1, -36},
     {-1, -3},
     {391, 764, 119, 33}},
    {"pivot at the bottom centre", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, false, {0, 20}, {120, 30}, {440, 20, 120, 30}},
};

class RectTransformTest : public ::testing::Test {
 protected:
  UiTree ui{{1000, 800}};
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  for (const PlacementCase& c : kPlacements) {
    RectTransform& rect = ui.Add(c.name);
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    // The pivot has to be set before the offsets: they are converted to position and size through
    // the current pivot, and a later change of pivot would move the rectangle.
    rect.SetPivot(c.pivot);
    if (c.useOffsets) {
      rect.SetOffsetMin(c.first);
      rect.SetOffsetMax(c.second);
      // Read back after both are set, which shows that setting the second corner did not disturb
      // the first.
      ExpectPoint(rect.OffsetMin(), c.first, c.name);
      ExpectPoint(rect.OffsetMax(), c.second, c.name);
    } else {
      rect.SetAnchoredPosition(c.first);
      rect.SetSizeDelta(c.second);
    }
    ExpectRect(rect.WorldRect(), c.expectedWorld, c.name);
    ExpectPoint(rect.Rect().Size(), c.expectedWorld.Size(), c.name);
    // The pivot sits at its fraction of the rectangle.
    ExpectPoint(rect.LocalToWorldPoint({0, 0}),
                c.expectedWorld.Position() + Vector2::Scale(c.pivot, c.expectedWorld.Size()), c.name);
  }
}

TEST_F(RectTransformTest, OffsetsAnchoredPositionAndSizeDeltaStayConsistent) {
  RectTransform& rect = ui.Add("Box");
  rect.SetAnchorMin({0.25f, 0});
  rect.SetAnchorMax({0.75f, 1});
  rect.SetPivot({0, 1});
  // Together the two offsets give size delta (−30 − 10, −40 − 20) = (−40, −60) and, with pivot (0,
  // 1), position (10, 20 − 60) = (10, −40). The anchors span x 250 to 750 and y 0 to 800, so the
  // corners land at (260, 20) and (720, 760).
  rect.SetOffsetMin({10, 20});
  rect.SetOffsetMax({-30, -40});
  // offsetMin = position − size × pivot; offsetMax = position + size × (1 − pivot).
  ExpectPoint(rect.SizeDelta(), {-40, -60}, "size delta");
  ExpectPoint(rect.AnchoredPosition(), {10, -40}, "anchored position");
  ExpectRect(rect.WorldRect(), {260, 20, 460, 740}, "placed");

  // Moving one corner keeps the other.
  rect.SetOffsetMin({0, 0});
  // The upper-right corner is still (720, 760), so the size grows to 470 × 760.
  ExpectRect(rect.WorldRect(), {250, 0, 470, 760}, "lower-left moved");
  ExpectPoint(rect.OffsetMax(), {-30, -40}, "upper-right kept");

  // A new pivot keeps the anchored position, so the rectangle moves: the pivot's anchor
  // reference is now the anchor span's lower-right corner (750, 0), and the pivot sits 40 below.
  const Vector2 position = rect.AnchoredPosition();
  rect.SetPivot({1, 0});
  ExpectPoint(rect.AnchoredPosition(), position, "position kept");
  ExpectPoint(rect.SizeDelta(), {-30, -40}, "size kept");
  ExpectRect(rect.WorldRect(), {750 - 470, -40, 470, 760}, "moved with the pivot");

  // New anchors keep position and size delta: a stretch anchor grows by the parent's span.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  // The span is now zero, so the size delta is the whole size. It is negative here, and Compute
  // passes it on without clamping.
  ExpectPoint(rect.Rect().Size(), {-30, -40}, "point anchors: size is the size delta");
}

TEST_F(RectTransformTest, SizeAndEdgeHelpersKeepTheAnchors) {
  RectTransform& stretched = ui.Add("Stretched");
  stretched.SetAnchorMin({0, 0});
  stretched.SetAnchorMax({1, 1});
  stretched.SetSizeDelta({0, 0});
  stretched.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
  // The parent is 1000 wide and the anchors span all of it, so the delta is 300 − 1000. Around the
  // centre at 500, the rectangle then runs from 350 to 650.
  EXPECT_FLOAT_EQ(stretched.SizeDelta().x, -700);
  ExpectRect(stretched.WorldRect(), {350, 0, 300, 800}, "narrowed about the centre pivot");

  RectTransform& edge = ui.Add("Edge");
  edge.SetInsetAndSizeFromParentEdge(Edge::Top, 20, 60);
  EXPECT_EQ(edge.AnchorMin().y, 1);
  EXPECT_EQ(edge.AnchorMax().y, 1);
  // The pivot is at half the height: 20 of inset plus 30 of the 60 puts it 50 below the top edge.
  EXPECT_FLOAT_EQ(edge.AnchoredPosition().y, -50);
  // Each call touches one axis only, so the vertical placement from the call before, 720 to 780,
  // must survive this one.
  edge.SetInsetAndSizeFromParentEdge(Edge::Left, 5, 40);
  ExpectRect(edge.WorldRect(), {5, 720, 40, 60}, "top edge, then left edge");
  edge.SetInsetAndSizeFromParentEdge(Edge::Right, 5, 40);
  edge.SetInsetAndSizeFromParentEdge(Edge::Bottom, 0, 10);
  // The right edge ends at 1000 − 5 = 995, so x starts at 955; the bottom edge has no inset, so y
  // starts at 0.
  ExpectRect(edge.WorldRect(), {955, 0, 40, 10}, "right and bottom edges");
}

TEST_F(RectTransformTest, CachedGeometryFollowsParentsAndTheTree) {
  RectTransform& left = ui.AddSized("Left", {200, 200});
  left.SetAnchoredPosition({-300, 0});
  RectTransform& right = ui.AddSized("Right", {400, 100});
  right.SetAnchoredPosition({200, 0});
  RectTransform& child = ui.Add("Child", &left);
  child.SetAnchorMin({0, 0});
  child.SetAnchorMax({1, 1});
  child.SetSizeDelta({-20, -20});
  // Left covers x 100 to 300 and y 300 to 500, and the child is 10 smaller on each side. This read
  // also fills the cache, so the next check fails unless the change to the parent reaches the
  // child.
  ExpectRect(child.WorldRect(), {110, 310, 180, 180}, "inside left");

  left.SetSizeDelta({300, 200});
  ExpectRect(child.WorldRect(), {60, 310, 280, 180}, "after the parent grew");

  // Right is centred at (700, 400) and covers 500 to 900 by 350 to 450. The child keeps its
  // anchors and size delta, so it takes its new size from this parent.
  child.GetGameObject().SetParent(&right.GetGameObject());
  ExpectRect(child.WorldRect(), {510, 360, 380, 80}, "after moving under right");

  right.SetLocalScale(0.5f);
  // The child shares its centre (700, 400) with its parent's pivot, so 380 × 80 shrinks to 190 ×
  // 40 around that point.
  ExpectRect(child.WorldRect(), {605, 380, 190, 40}, "scaled with its parent about the parent's pivot");
  EXPECT_FLOAT_EQ(child.WorldScale(), 0.5f);
  ExpectRect(right.RectInParent(), {100, -25, 200, 50}, "the scaled parent in the canvas's space");
}

TEST(RectTransformScreenTest, WorldCornersAndScreenPointsFollowTheCanvasScale) {
  UiTree ui({1080, 1920});
  auto* scaler = ui.Canvas().GetGameObject().AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({390, 844});
  // A match of 0 scales by width alone: 1080 / 390 is about 2.77 pixels per unit, which leaves a
  // canvas about 693.3 units high.
  scaler->SetMatchWidthOrHeight(0);
  const float factor = 1080.0f / 390.0f;
  ASSERT_NEAR(ui.Canvas().ScaleFactor(), factor, 1e-5);
  const float height = 1920.0f / factor;
  ExpectRect(ui.CanvasRect().WorldRect(), {0, 0, 390, height}, "canvas in canvas units");

  RectTransform& panel = ui.Add("Panel");
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  panel.SetOffsetMin({10, 10});
  panel.SetOffsetMax({-10, -10});
  RectTransform& icon = ui.AddSized("Icon", {100, 100}, &panel);
  icon.SetLocalScale(0.5f);

  // The panel has equal insets on all sides, so the icon's pivot falls on the canvas centre. At
  // scale 0.5 its 100 units become 50, hence corners 25 away.
  const Vector2 centre{195, height / 2};
  const auto corners = icon.GetWorldCorners();
  ExpectPoint(corners[0], centre + Vector2{-25, -25}, "lower-left");
  ExpectPoint(corners[1], centre + Vector2{-25, 25}, "upper-left");
  ExpectPoint(corners[2], centre + Vector2{25, 25}, "upper-right");
  ExpectPoint(corners[3], centre + Vector2{25, -25}, "lower-right");

  ExpectPoint(icon.LocalToScreenPoint({-50, -50}), (centre - Vector2{25, 25}) * factor, "corner on screen");
  ExpectPoint(ui.CanvasRect().LocalToScreenPoint(ui.CanvasRect().Rect().Max()), {1080, 1920}, "screen corner");
  for (Vector2 local : {Vector2{0, 0}, Vector2{-50, 50}, Vector2{37.5f, -12.25f}}) {
    const std::optional<Vector2> back = icon.ScreenToLocalPoint(icon.LocalToScreenPoint(local));
    ASSERT_TRUE(back.has_value());
    ExpectPoint(*back, local, "round trip");
  }
  const std::optional<Vector2> fromScreen = icon.ScreenToLocalPoint(centre * factor + Vector2{10, 0});
  ASSERT_TRUE(fromScreen.has_value());
  // A screen distance is divided by the canvas factor and then by the icon's own scale: 10 pixels
  // are about 3.61 canvas units, or 7.22 in the icon's space.
  ExpectPoint(*fromScreen, {10 / factor / 0.5f, 0}, "a pixel right of the pivot");

  icon.SetLocalScale(0);
  EXPECT_FALSE(icon.ScreenToLocalPoint({0, 0}).has_value()) << "nothing maps into a collapsed rectangle";
}

// The root canvas and its scale are kept on each rect transform; every change that moves the
// object to another canvas or rescales its canvas must reach the screen points at once.
TEST(RectTransformScreenTest, ScreenPointsFollowEveryChangeOfTheRootCanvasAndItsScale) {
  UiTree ui({1000, 800});
  RectTransform& panel = ui.AddSized("Panel", {200, 100});
  RectTransform& icon = ui.AddSized("Icon", {40, 40}, &panel);
  icon.SetAnchoredPosition({30, 10});
  GameObject* other = GameObject::Create("Other");
  auto* otherCanvas = other->AddComponent<Canvas>();
  otherCanvas->SetScaleFactor(3);
  // Declared outside the steps because one step creates the scaler and later ones use it through
  // the captured reference.
  CanvasScaler* scaler = nullptr;

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps run in order on the same tree and each starts from the state the last one left, so
  // they cannot be reordered or removed freely.
  const std::vector<Step> steps = {
      {"as built", [] {}},
      {"scale factor set", [&] { ui.Canvas().SetScaleFactor(2); }},
      {"scaler added",
       [&] {
         scaler = ui.Canvas().GetGameObject().AddComponent<CanvasScaler>();
         scaler->SetReferenceResolution({500, 800});
       }},
      {"scaler's reference changed",
       [&] {
         scaler->SetReferenceResolution({250, 400});
       }},
      {"screen resized",
       [&] {
         Canvas::SetScreenSize({600, 900});
       }},
      {"scaler disabled", [&] { scaler->SetEnabled(false); }},
      {"panel moved to the other canvas", [&] { panel.GetGameObject().SetParent(other); }},
      {"other canvas disabled", [&] { otherCanvas->SetEnabled(false); }},
      {"other canvas enabled", [&] { otherCanvas->SetEnabled(true); }},
      {"a canvas added on the panel under it", [&] { panel.GetGameObject().AddComponent<Canvas>(); }},
      {"other canvas destroyed", [&] { Object::Destroy(otherCanvas); }},
      {"panel moved back", [&] { panel.GetGameObject().SetParent(&ui.Canvas().GetGameObject()); }},
  };
  for (const Step& step : steps) {
    step.change();
    for (int twice = 0; twice < 2; ++twice) {  // the second answer comes from what was kept
      // The expected canvas is looked up directly, not through the rect transform, so a value kept
      // there too long shows up as a difference. It can be null, which stands for factor 1.
      const Canvas* root = Canvas::FindRootCanvas(icon.GetGameObject());
      const float factor = root ? root->ScaleFactor() : 1.0f;
      EXPECT_EQ(icon.RootCanvas(), root) << step.what;
      // Compared exactly, since the kept factor is a copy of the canvas's value with no arithmetic
      // in between.
      EXPECT_EQ(icon.CanvasScaleFactor(), factor) << step.what;
      ExpectPoint(icon.LocalToScreenPoint({5, -5}), icon.LocalToWorldPoint({5, -5}) * factor, step.what);
    }
  }
}

TEST(RectTransformScreenTest, OutsideACanvasScreenPointsAreCanvasPoints) {
  QuarnHalvane::Testing::FrameDriver frames;
  RectTransform& rect = RectTransform::Require(*GameObject::Create("Loose"));
  // With no parent the anchor reference is (0, 0), so the centre pivot lands on (30, 40), and the
  // default 100 × 100 size puts the lower-left corner at (−20, −10).
  rect.SetAnchoredPosition({30, 40});
  ExpectRect(rect.WorldRect(), {-20, -10, 100, 100}, "resolved against an empty parent at the origin");
  ExpectPoint(rect.LocalToScreenPoint({0, 0}), {30, 40}, "scale factor 1");
}

}  // namespace
}  // namespace Engine::UI
