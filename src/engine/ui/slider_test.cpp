/*
 * Checks how Slider rounds, clamps, notifies and follows the pointer, and how a Scrollbar places
 * and drags its handle. The slider tests share a fixture that records each notified value in a
 * list, so one comparison covers both the values and how often the event was raised. Expected
 * numbers come from screen positions within the 400 pixel track.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::UiPointer;
using QuarnHalvane::Testing::UiTree;

// Anchors on the parent's corners with no size delta give the rectangle exactly its parent's size.
void Stretch(RectTransform& rect) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
}

// A 0 … 20 whole-number slider, 400 wide (screen x 300 … 700), with a fill and a handle area.
class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    RectTransform& rect = ui.AddSized("Slider", {400, 40});
    rect.GetGameObject().AddComponent<Image>();
    RectTransform& fillArea = ui.Add("FillArea", &rect);
    Stretch(fillArea);
    fill = &ui.Add("Fill", &fillArea);
    Stretch(*fill);
    RectTransform& handleArea = ui.Add("HandleArea", &rect);
    Stretch(handleArea);
    // Its 20 units of width come from the size delta, since the slider puts both x anchors at one
    // point.
    handle = &ui.AddSized("Handle", {20, 0}, &handleArea);
    slider = rect.GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(0);
    slider->SetMaxValue(20);
    slider->SetWholeNumbers(true);
    // Subscribed after the limits are set, so the list holds only what a test does.
    slider->OnValueChanged().Subscribe([this](float value) { changes.push_back(value); });
    pointer.Frame();
  }

  UiTree ui;
  UiPointer pointer{ui};
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, WholeNumbersRoundAndClampAndNotifyOnlyOnChange) {
  slider->SetValue(7.4f);
  slider->SetValue(6.6f);  // rounds to 7 again: no notice
  slider->SetValue(25);
  slider->SetValue(-3);
  // 7.4 rounds to 7, 25 is cut to 20 and -3 is raised to 0.
  EXPECT_EQ(changes, (std::vector<float>{7, 20, 0}));
}

TEST_F(SliderTest, WithoutNotificationMovesTheVisualsButTellsNoOne) {
  slider->SetValueWithoutNotify(5);
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  EXPECT_TRUE(changes.empty());
  // 5 of 20 is a quarter of the range.
  EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(handle->AnchorMax().x, 0.25f);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
  pointer.Down({400, 400});  // a quarter along
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  pointer.Move({403, 400});  // below the drag threshold, a slider still follows
  // (403 - 300) / 400 × 20 = 5.15, which rounds to 5 and raises no second notice.
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  pointer.Move({611, 400});
  // (611 - 300) / 400 × 20 = 15.55, which rounds to 16.
  EXPECT_FLOAT_EQ(slider->Value(), 16);
  pointer.Move({900, 400});
  // 900 lies beyond the right end at 700, so the fraction is held at 1.
  EXPECT_FLOAT_EQ(slider->Value(), 20);
  pointer.Up({900, 400});
  EXPECT_EQ(changes, (std::vector<float>{5, 16, 20}));
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->SetInteractable(false);
  pointer.Down({400, 400});
  pointer.Move({600, 400});
  pointer.Up({600, 400});
  // On an interactable slider the same gesture would have ended at 15.
  EXPECT_FLOAT_EQ(slider->Value(), 0);
}

TEST_F(SliderTest, NarrowingTheRangeClampsTheValueWithNotice) {
  slider->SetValue(15);
  // 15 no longer fits, so the slider moves it to 10 and tells its listeners, though nobody called
  // SetValue.
  slider->SetMaxValue(10);
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  EXPECT_EQ(changes, (std::vector<float>{15, 10}));
}

TEST(ScrollbarTest, HandleFollowsValueAndSizeAndDragsTheValue) {
  UiTree ui;
  RectTransform& track = ui.AddSized("Scrollbar", {20, 400});  // screen y 200 … 600
  track.GetGameObject().AddComponent<Image>();
  RectTransform& handle = ui.Add("Handle", &track);
  // With no size of its own the handle covers just the span between its anchors.
  handle.SetSizeDelta({0, 0});
  handle.GetGameObject().AddComponent<Image>();
  auto* bar = track.GetGameObject().AddComponent<Scrollbar>();
  bar->SetHandleRect(&handle);
  bar->SetSize(0.25f);
  bar->SetValue(1);
  // A size of 0.25 leaves 0.75 of the track to travel, so at value 1 the handle spans 0.75 … 1, or
  // screen y 500 … 600.
  EXPECT_FLOAT_EQ(handle.AnchorMin().y, 0.75f);
  EXPECT_FLOAT_EQ(handle.AnchorMax().y, 1);

  UiPointer pointer(ui);
  pointer.Down({500, 550});  // the handle's centre
  pointer.Move({500, 400});
  pointer.Move({500, 350});  // centre at 350: 100 above the lowest centre of 250, travel 300
  // The handle is 100 high in a track of 400, which leaves a travel of 300; (350 - 250) / 300 is a
  // third.
  EXPECT_NEAR(bar->Value(), 1.0f / 3, 1e-4);
  pointer.Up({500, 350});
}

}  // namespace
}  // namespace Engine::UI
