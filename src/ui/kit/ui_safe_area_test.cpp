/*
 * Checks the fitted anchors right after the component is added to a root, then again one step
 * after the screen and its safe area are changed together.
 */
#include "ui/kit/ui_safe_area.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_events.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

TEST(UiSafeAreaTest, RootCoversTheSafeAreaAndFollowsARotationWithinAFrame) {
  Testing::UiTree tree{{1080, 1920}};
  Engine::UI::Screen::SetSafeArea({0, 60, 1080, 1800});
  Engine::UI::RectTransform& root = tree.Add("Root");
  root.GetGameObject().AddComponent<UiSafeArea>();
  EXPECT_NEAR(root.AnchorMin().y, 60.0f / 1920, 1e-6);
  // The top edge is 60 + 1800 = 1860 of 1920.
  EXPECT_NEAR(root.AnchorMax().y, 1860.0f / 1920, 1e-6);
  EXPECT_EQ(root.OffsetMin(), Engine::Vector2(0, 0));
  EXPECT_EQ(root.OffsetMax(), Engine::Vector2(0, 0));

  Engine::UI::Canvas::SetScreenSize({1920, 1080});
  Engine::UI::Screen::SetSafeArea({80, 0, 1760, 1080});
  // Nothing calls Apply here; the step has to bring the refit about.
  tree.Frames().Step(0.05);
  EXPECT_NEAR(root.AnchorMin().x, 80.0f / 1920, 1e-6);
  // The right edge is 80 + 1760 = 1840 of 1920.
  EXPECT_NEAR(root.AnchorMax().x, 1840.0f / 1920, 1e-6);
  EXPECT_NEAR(root.AnchorMax().y, 1, 1e-6);
  // The safe area is static state of Screen, so it would outlive this test's tree.
  Engine::UI::Screen::ResetSafeArea();
}

}  // namespace
}  // namespace QuarnHalvane::UI
