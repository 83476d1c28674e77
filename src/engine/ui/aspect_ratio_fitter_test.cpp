/*
 * Builds small UI trees, runs layout and compares the fitter's resulting boxes with fixed numbers.
 * The cases cover both parent modes, a parent resized between two layouts, the two modes where one
 * side drives the other, and the clamping of the ratio.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::BoxInParent;
using QuarnHalvane::Testing::TopLeftBox;
using QuarnHalvane::Testing::UiTree;

// Non-fatal checks, so one failure still reports the other sides; the label tells which case
// failed.
void ExpectBox(const RectTransform& rect, const TopLeftBox& expected, const char* what) {
  const TopLeftBox actual = BoxInParent(rect);
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.top, expected.top, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

struct ParentModeCase {
  const char* name;
  AspectRatioFitter::Mode mode;
  float ratio;
  TopLeftBox expected;  // in a 400 × 300 parent
};

// Negative offsets mean the picture overhangs the parent. At ratio 2 the covering width is 300 × 2
// = 600, and the extra 200 splits into 100 on each side; at 0.5 the height is 400 / 0.5 = 800, so
// the top is (300 - 800) / 2 = -250.
const ParentModeCase kParentModeCases[] = {
    {"wide picture covers by the height", AspectRatioFitter::Mode::EnvelopeParent, 2, {-100, 0, 600, 300}},
    {"tall picture covers by the width", AspectRatioFitter::Mode::EnvelopeParent, 0.5f, {0, -250, 400, 800}},
    {"wide picture fits by the width", AspectRatioFitter::Mode::FitInParent, 2, {0, 50, 400, 200}},
    {"tall picture fits by the height", AspectRatioFitter::Mode::FitInParent, 0.5f, {125, 0, 150, 300}},
};

TEST(AspectRatioFitterTest, ParentModesCoverOrFitTheParentCentred) {
  for (const ParentModeCase& c : kParentModeCases) {
    // A new tree for each case, so no anchors or sizes carry over.
    UiTree ui;
    RectTransform& frame = ui.AddSized("Frame", {400, 300});
    RectTransform& picture = ui.Add("Picture", &frame);
    auto* fitter = picture.GetGameObject().AddComponent<AspectRatioFitter>();
    fitter->SetAspectMode(c.mode);
    fitter->SetAspectRatio(c.ratio);
    ui.Layout();
    ExpectBox(picture, c.expected, c.name);
    // Checked apart from the box, since other anchors could produce the same box.
    EXPECT_EQ(picture.AnchorMin(), Vector2::Zero()) << c.name;
    EXPECT_EQ(picture.AnchorMax(), Vector2::One()) << c.name;
  }
}

TEST(AspectRatioFitterTest, EnvelopeFollowsTheParentWhenItIsResized) {
  UiTree ui;
  RectTransform& frame = ui.AddSized("Frame", {400, 300});
  RectTransform& picture = ui.Add("Picture", &frame);
  auto* fitter = picture.GetGameObject().AddComponent<AspectRatioFitter>();
  fitter->SetAspectMode(AspectRatioFitter::Mode::EnvelopeParent);
  fitter->SetAspectRatio(2);
  ui.Layout();
  // Only the parent changes; the fitter is not touched. The height of 600 now gives a width of
  // 1200, and (300 - 1200) / 2 = -450.
  frame.SetSizeDelta({300, 600});
  ui.Layout();
  ExpectBox(picture, {-450, 0, 1200, 600}, "after the parent turned tall");
}

TEST(AspectRatioFitterTest, OneSideControlsTheOther) {
  UiTree ui;
  // The starting height of 10 must be replaced by 200 / 4 = 50.
  RectTransform& banner = ui.AddSized("Banner", {200, 10});
  auto* wide = banner.GetGameObject().AddComponent<AspectRatioFitter>();
  wide->SetAspectMode(AspectRatioFitter::Mode::WidthControlsHeight);
  wide->SetAspectRatio(4);
  // The reverse case: the width of 10 must become 50 × 4 = 200.
  RectTransform& column = ui.AddSized("Column", {10, 50});
  auto* tall = column.GetGameObject().AddComponent<AspectRatioFitter>();
  tall->SetAspectMode(AspectRatioFitter::Mode::HeightControlsWidth);
  tall->SetAspectRatio(4);
  ui.Layout();
  EXPECT_FLOAT_EQ(banner.Rect().height, 50);
  EXPECT_FLOAT_EQ(column.Rect().width, 200);

  // No layout is needed here, because the setter itself clamps.
  wide->SetAspectRatio(0);
  EXPECT_FLOAT_EQ(wide->AspectRatio(), 0.001f) << "clamped, never a division by zero";
}

}  // namespace
}  // namespace Engine::UI
