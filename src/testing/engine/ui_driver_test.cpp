/*
 * Runs the driver against small UI trees on a 390 by 844 screen, with real buttons, fields and
 * event handlers as the receivers. The lookup test reads names, paths and texts; the others make
 * gestures and check what the widgets or the probe components received. Several also check the
 * refusals, where a lookup or a gesture has nothing to work on.
 */
#include "testing/ui_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::Testing {
namespace {

using Engine::GameObject;
using Engine::Vector2;
namespace UI = Engine::UI;

// Gives each test its own tree and a driver over it. Widgets go on the tree's canvas unless a
// parent is given, and positions are offsets from the parent's centre.
class UiDriverTest : public ::testing::Test {
 protected:
  // A button with an image face and a caption filling it; counts its clicks.
  UI::Button& AddButton(const std::string& name, const std::string& caption, Vector2 position,
                        UI::RectTransform* parent = nullptr, int* clicks = nullptr) {
    UI::RectTransform& rect = ui.AddSized(name, {160, 50}, parent);
    rect.SetAnchoredPosition(position);
    rect.GetGameObject().AddComponent<UI::Image>();
    auto* button = rect.GetGameObject().AddComponent<UI::Button>();
    // The listener keeps the bare pointer, so the counter has to outlive every click on the
    // button.
    if (clicks) button->AddListener([clicks] { ++*clicks; });
    UI::RectTransform& label = ui.Add("Caption", &rect);
    // Anchors at opposite corners with no size delta stretch the caption over the whole 160 by 50
    // button. Their centres coincide, so a click on the caption's text lands in the middle of the
    // button.
    label.SetAnchorMin({0, 0});
    label.SetAnchorMax({1, 1});
    label.SetSizeDelta({0, 0});
    label.GetGameObject().AddComponent<UI::Text>()->SetText(caption);
    return *button;
  }

  UiTree ui{{390, 844}};
  // Declared after the tree because it keeps a reference to the tree's frame driver.
  UiDriver driver{ui.Frames()};
};

TEST_F(UiDriverTest, FindsWidgetsByNamePathAndShownText) {
  UI::RectTransform& sheet = ui.AddSized("Sheet", {300, 400});
  AddButton("Close", "<b>Kapat</b>", {0, 150}, &sheet);
  AddButton("Build", "Build", {0, 0}, &sheet);

  GameObject* close = driver.FindByName("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(driver.FindByPath("Canvas/Sheet/Close"), close);
  EXPECT_EQ(driver.FindByPath("Canvas/Sheet/Missing"), nullptr);
  // The first part has to name a root canvas's object; the rest of the path is not searched for
  // elsewhere.
  EXPECT_EQ(driver.FindByPath("Elsewhere/Sheet/Close"), nullptr);
  // The match is the object holding the Text, here the caption, and not the button around it.
  EXPECT_EQ(driver.FindByText("Kapat"), close->FindChild("Caption"));  // markup is not shown
  EXPECT_EQ(driver.FindByText("<b>Kapat</b>"), nullptr);
  // Hierarchy order, which is the order in which the buttons were added.
  EXPECT_EQ(driver.TextsOf(sheet.GetGameObject()), (std::vector<std::string>{"Kapat", "Build"}));

  // Only the button is switched off, yet its caption disappears from the lookups too, because a
  // branch that is not live is skipped whole.
  close->SetActive(false);
  EXPECT_EQ(driver.FindByName("Close"), nullptr);
  EXPECT_EQ(driver.FindByText("Kapat"), nullptr);
  EXPECT_EQ(driver.TextsOf(sheet.GetGameObject()), (std::vector<std::string>{"Build"}));
}

TEST_F(UiDriverTest, ClicksByCaptionAndABlockedButtonDoesNotClick) {
  int built = 0;
  int sold = 0;
  int covered = 0;
  AddButton("Build", "Build", {0, 200}, nullptr, &built);
  UI::RectTransform& locked = ui.AddSized("Locked", {300, 100});
  // Set on the parent, so the button below it is blocked without being changed itself.
  locked.GetGameObject().AddComponent<UI::CanvasGroup>()->SetInteractable(false);
  AddButton("Sell", "Sell", {0, 0}, &locked, &sold);
  AddButton("Upgrade", "Upgrade", {0, -200}, nullptr, &covered);
  // A panel drawn over the upgrade button takes its pointer.
  ui.AddSized("Cover", {390, 120}).SetAnchoredPosition({0, -200});
  // The panel is 120 high around -200, from -260 to -140, and so hides the whole button, which
  // reaches from -225 to -175. It was added last, which puts it on top.
  driver.FindByName("Cover")->AddComponent<UI::Image>();

  EXPECT_TRUE(driver.ClickText("Build"));
  EXPECT_EQ(built, 1);
  // The text found is on the caption; the button that answers is its parent.
  EXPECT_TRUE(driver.IsInteractable(*driver.FindByText("Build")));

  EXPECT_FALSE(driver.IsInteractable(*driver.FindByText("Sell")));
  EXPECT_TRUE(driver.ClickText("Sell"));  // found and pressed, but the group blocks it
  EXPECT_EQ(sold, 0);

  // Still true: the text was found and pressed at, though the panel took the press.
  EXPECT_TRUE(driver.ClickText("Upgrade"));
  EXPECT_EQ(covered, 0);
  // With the panel gone the same click arrives, which shows that the cover alone had stopped it.
  driver.FindByName("Cover")->SetActive(false);
  EXPECT_TRUE(driver.ClickText("Upgrade"));
  EXPECT_EQ(covered, 1);

  EXPECT_FALSE(driver.ClickText("Nothing here"));
}

TEST_F(UiDriverTest, TypesIntoTheFieldItClicked) {
  UI::RectTransform& rect = ui.AddSized("Name", {300, 60});
  rect.GetGameObject().AddComponent<UI::Image>();
  auto* field = rect.GetGameObject().AddComponent<UI::InputField>();
  // The click gives the field the focus, and typed text goes to the field that has it.
  ASSERT_TRUE(driver.Click(rect.GetGameObject()));
  EXPECT_TRUE(field->IsFocused());
  // The first letter takes more than one byte in UTF-8, so the comparison also shows that the text
  // arrives whole.
  driver.Type("Şehir");
  EXPECT_EQ(field->Text(), "Şehir");
}

// Sums the moves of the drags it gets.
class DragProbe final : public Engine::Behaviour, public UI::IBeginDragHandler, public UI::IDragHandler {
 public:
  void OnBeginDrag(UI::PointerEventData&) override {}
  // Adds up the steps, so the total can be compared with the drag's full delta however many moves
  // it was split into.
  void OnDrag(UI::PointerEventData& data) override { moved += data.delta; }
  Vector2 moved;
};

TEST_F(UiDriverTest, DragMovesThePointerFromTheWidgetsCentre) {
  UI::RectTransform& rect = ui.AddSized("Handle", {100, 100});
  rect.GetGameObject().AddComponent<UI::Image>();
  auto* probe = rect.GetGameObject().AddComponent<DragProbe>();
  // With no offset the handle sits in the middle of the screen: 390 / 2 = 195 and 844 / 2 = 422.
  EXPECT_EQ(driver.ScreenRect(rect.GetGameObject()).Center(), Vector2(195, 422));
  EXPECT_TRUE(driver.Drag(rect.GetGameObject(), {0, 80}));
  // The total is a sum of float steps, hence the tolerance.
  EXPECT_NEAR(probe->moved.y, 80, 1e-3);
  EXPECT_NEAR(probe->moved.x, 0, 1e-3);
  EXPECT_FALSE(driver.Drag(*GameObject::Create("Loose"), {0, 80}));  // no rect, nothing to press
}

// Takes drops and remembers what was dropped.
struct DropProbe final : Engine::Behaviour, UI::IDropHandler {
  // Keeps plain pointers, which are enough to compare identity while the objects are alive.
  void OnDrop(UI::PointerEventData& data) override { dropped.push_back(data.pointerDrag.Get()); }
  std::vector<GameObject*> dropped;
};

TEST_F(UiDriverTest, DragToDropsTheDraggedObjectOnTheTarget) {
  UI::RectTransform& from = ui.AddSized("Handle", {80, 80});
  from.GetGameObject().AddComponent<UI::Image>();
  from.GetGameObject().AddComponent<DragProbe>();
  UI::RectTransform& to = ui.AddSized("Slot", {80, 80});
  // Moved 200 away: both squares reach 40 from their centres, so they do not overlap and the drop
  // cannot land on the slot without the drag.
  to.SetAnchoredPosition({0, -200});
  to.GetGameObject().AddComponent<UI::Image>();
  auto* slot = to.GetGameObject().AddComponent<DropProbe>();
  ASSERT_TRUE(driver.DragTo(from.GetGameObject(), to.GetGameObject()));
  EXPECT_EQ(slot->dropped, std::vector<GameObject*>{&from.GetGameObject()});
  EXPECT_FALSE(driver.DragTo(from.GetGameObject(), *GameObject::Create("Loose")));
  // The refused drag returned before pressing, so no second drop came.
  EXPECT_EQ(slot->dropped.size(), 1u);
}

// Counts the presses and the scroll the event system delivers, and what the pointer state held
// when they came.
struct PointerProbe final : Engine::Behaviour, UI::IPointerDownHandler, UI::IScrollHandler {
  // Keeps the ids in order of arrival, so the test can tell which finger came first.
  void OnPointerDown(UI::PointerEventData& data) override { pressed.push_back(data.pointerId); }
  void OnScroll(UI::PointerEventData& data) override { scrolled += data.scrollDelta.y; }
  std::vector<int> pressed;
  float scrolled = 0;
};

TEST_F(UiDriverTest, TwoFingersAndTheWheelReachTheEventsAndThePointerState) {
  UI::RectTransform& rect = ui.AddSized("Pad", {300, 300});
  rect.GetGameObject().AddComponent<UI::Image>();
  auto* probe = rect.GetGameObject().AddComponent<PointerProbe>();
  // A reference to the shared state, so each check below reads it as the latest frame left it.
  const Engine::PointerInput& pointers = Engine::PointerInput::Current();

  driver.FingerDown(0, {150, 400});
  // A frame after the first finger, which is still down: both count as pressed, but only this one
  // as pressed in this frame.
  driver.FingerDown(1, {250, 400});
  EXPECT_EQ(probe->pressed, (std::vector<int>{0, 1}));
  ASSERT_EQ(pointers.PressedTouchCount(), 2);
  EXPECT_FALSE(pointers.Touches()[0].pressedThisFrame) << "the first finger went down a frame before";
  EXPECT_TRUE(pointers.Touches()[1].pressedThisFrame);
  driver.FingerMove(1, {260, 420});
  EXPECT_EQ(pointers.Touches()[1].position, Vector2(260, 420));
  driver.FingerUp(0, {150, 400});
  driver.FingerUp(1, {260, 420});
  // One more frame after the last finger is lifted, before the touches are counted.
  driver.Frame();
  EXPECT_EQ(pointers.PressedTouchCount(), 0);

  driver.Wheel({195, 422}, 2);
  // Two notches give 240, that is 120 for each, and the event and the pointer state agree on it.
  EXPECT_FLOAT_EQ(probe->scrolled, 240);
  EXPECT_FLOAT_EQ(pointers.Scroll().y, 240);
  // The position comes from the mouse move that Wheel feeds ahead of the scroll.
  EXPECT_EQ(pointers.MousePosition(), Vector2(195, 422));
  // Advances the pointer state as well, because this driver has already sent finger events.
  driver.Frame();
  EXPECT_FLOAT_EQ(pointers.Scroll().y, 0) << "the wheel counts in its own frame only";
}

}  // namespace
}  // namespace QuarnHalvane::Testing
