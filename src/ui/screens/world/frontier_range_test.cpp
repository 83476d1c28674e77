/*
 * Builds the picker into a real sheet of an offline HUD and drives it through its buttons, as a
 * user would. Each case checks the names, bounds and starting value, then presses plus and minus
 * and compares the final value and the number of change events.
 */
#include "ui/screens/world/frontier_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::UI {
namespace {

// A range built into an open sheet's rows; the buttons are pressed as many times as given.
TEST(FrontierRangeTest, TheButtonsStepByOneWithinTheBoundsAndAnInvertedRangeIsItsMinimum) {
  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  // Stops the test here on failure, because the loop uses the HUD at once.
  ASSERT_TRUE(hud.StartHud(frames, true));
  struct Case {
    int minimum;
    int maximum;
    int ups;
    int downs;
    float top;
    float value;
    // Counts real changes, not presses: from 1 in 1..5, nine ups give 4 changes, and the other
    // five presses stay at 5 silently.
    int changes;
  };
  // Each case starts at the minimum, goes up, then down.
  const std::vector<Case> cases = {
      {1, 5, 2, 1, 5, 2, 3},
      {1, 5, 9, 0, 5, 5, 4},
      {1, 5, 0, 3, 5, 1, 0},
      {3, 10, 1, 4, 10, 3, 2},
      // A maximum below the minimum is the minimum: neither button moves it.
      {1, 0, 2, 2, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum));
    hud.hud->Sheets().OpenSheet("Range");
    Engine::UI::RectTransform& rows = *hud.hud->Sheets().Content();
    Engine::UI::Text* label = nullptr;
    Engine::UI::Slider& slider = FrontierRange::Build(rows, "Pick", c.minimum, c.maximum, &label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetGameObject().Name(), "PickValue");
    EXPECT_EQ(slider.GetGameObject().Name(), "PickSlider");
    EXPECT_TRUE(slider.WholeNumbers());
    EXPECT_EQ(slider.MinValue(), static_cast<float>(c.minimum));
    EXPECT_EQ(slider.MaxValue(), c.top);
    EXPECT_EQ(slider.Value(), static_cast<float>(c.minimum));
    int changes = 0;
    // Subscribed after Build, so setting the starting value is not counted.
    slider.OnValueChanged().Subscribe([&changes](float) { ++changes; });
    Engine::GameObject* up = rows.GetGameObject().FindChild("PickUp");
    Engine::GameObject* down = rows.GetGameObject().FindChild("PickDown");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    for (int i = 0; i < c.ups; ++i) up->GetComponent<Engine::UI::Button>()->Press();
    // The downs follow the ups: in 3..10, one up reaches 4, the first down returns to 3 and three
    // more do nothing, which makes 2 changes.
    for (int i = 0; i < c.downs; ++i) down->GetComponent<Engine::UI::Button>()->Press();
    EXPECT_EQ(slider.Value(), c.value);
    EXPECT_EQ(changes, c.changes);
  }
  hud.End(frames);
  Engine::Object::Destroy(&hud.session->GetGameObject());
  frames.Step(0.02);
}

}  // namespace
}  // namespace QuarnHalvane::UI
