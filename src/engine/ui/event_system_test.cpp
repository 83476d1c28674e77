/*
 * Drives pointer and wheel input through a small UI tree and checks which events arrive, in what
 * order and at which object. The fixture tests press, move and release over a panel carrying a
 * Recorder, then compare its log with the expected sequence. The raycast tests build their own
 * trees, lay them out and ask for the hits at a point, front first. Positions are screen pixels,
 * and unless a test moves them, images sit centred on (500, 400), so edges follow from half the
 * size.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::UiPointer;
using QuarnHalvane::Testing::UiTree;

// Records the pointer events its object receives.
class Recorder final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler,
                       public IScrollHandler {
 public:
  // One word per callback in order of arrival, so comparing whole logs also catches events that
  // are extra, missing or out of order.
  std::vector<std::string> log;
  float lastScroll = 0;
  // Makes the press handler clear the click eligibility of its own press, to test cancelling from
  // inside a handler.
  bool cancelOnDown = false;
  GameObject* dropped = nullptr;

  void OnPointerDown(PointerEventData& data) override {
    log.push_back("down");
    if (cancelOnDown) data.eligibleForClick = false;
  }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
  void OnDrop(PointerEventData& data) override {
    log.push_back("drop");
    // Taken from the event while it is being delivered, so the test can compare the dragged object
    // after the release.
    dropped = data.pointerDrag.Get();
  }
  void OnScroll(PointerEventData& data) override {
    log.push_back("scroll");
    lastScroll = data.scrollDelta.y;
  }
};

Image& AddImage(UiTree& ui, const std::string& name, Vector2 size, RectTransform* parent = nullptr) {
  return *ui.AddSized(name, size, parent).GetGameObject().AddComponent<Image>();
}

// Queries the raycast directly, without sending events. It runs no layout itself, so tests lay the
// tree out before their first query.
std::vector<std::string> HitNames(Vector2 at) {
  std::vector<std::string> names;
  for (const RaycastResult& hit : EventSystem::RaycastAll(at)) names.push_back(hit.gameObject->Name());
  return names;
}

using Log = std::vector<std::string>;

class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() {
    // Centred on (500, 400), the panel covers x 300 to 700 and y 200 to 600; the points used below
    // are chosen against these edges.
    Image& panel = AddImage(ui, "Panel", {400, 400});
    recorder = panel.GetGameObject().AddComponent<Recorder>();
    pointer.Frame();
  }

  UiTree ui;
  // Must stay declared after ui: members are built in declaration order, and the pointer is
  // constructed from the tree.
  UiPointer pointer{ui};
  Recorder* recorder = nullptr;
  const Vector2 centre{500, 400};
};

TEST_F(EventSystemTest, MovementBelowTheThresholdStillClicks) {
  pointer.Down(centre);
  // Distance counts from the press, not along the path: both moves end 9 px from it, though
  // together they travel more than 10.
  pointer.Move({509, 400});
  pointer.Move({500, 409});
  pointer.Up({506, 406});  // 8.5 px away
  EXPECT_EQ(recorder->log, (Log{"down", "up", "click"}));
}

TEST_F(EventSystemTest, DragStartsAtTheThresholdAndThenNeverClicks) {
  pointer.Down(centre);
  // The offset is (6, 8), and 36 + 64 = 100 gives a length of 10, so reaching the threshold is
  // enough. This one move yields both begin and the first drag.
  pointer.Move({506, 408});  // exactly 10 px
  pointer.Move({520, 400});
  pointer.Up({500, 400});  // back where it began: still no click
  // The release is over the panel itself, so it is also the drop target; its drop comes after up
  // and before end.
  EXPECT_EQ(recorder->log, (Log{"down", "begin", "drag", "drag", "up", "drop", "end"}));
}

TEST_F(EventSystemTest, ADragEndingOverAnotherObjectDropsTheDraggedObjectThere) {
  // A target to the right of the panel, whose child image is what the pointer hits.
  Image& target = AddImage(ui, "Target", {100, 100});
  // Moves the target's centre to (800, 400), so it spans x 750 to 850, clear of the panel's right
  // edge at 700.
  target.GetRectTransform()->SetAnchoredPosition({300, 0});
  auto* receiver = target.GetGameObject().AddComponent<Recorder>();
  // Has no handler of its own, so the drop has to climb to Target to be recorded.
  Image& inner = AddImage(ui, "Inner", {50, 50}, target.GetRectTransform());
  (void)inner;
  pointer.Down(centre);
  pointer.Move({600, 400});
  pointer.Move({800, 400});
  pointer.Up({800, 400});
  // The dragged object keeps receiving drag, up and end although the pointer has left it; only the
  // drop goes to the object underneath.
  EXPECT_EQ(recorder->log, (Log{"down", "begin", "drag", "drag", "up", "end"}));
  EXPECT_EQ(receiver->log, (Log{"drop"}));
  EXPECT_EQ(receiver->dropped, &recorder->GetGameObject());
  // A press released without a drag drops nothing; neither does a drag released over nothing.
  receiver->log.clear();
  pointer.Down({800, 400});
  pointer.Up({800, 400});
  EXPECT_EQ(receiver->log, (Log{"down", "up", "click"}));
  recorder->log.clear();
  pointer.Down(centre);
  // Outside both the panel and the target, so there is no object to drop on, yet the drag still
  // ends with up and end.
  pointer.Move({950, 50});
  pointer.Up({950, 50});
  EXPECT_EQ(recorder->log, (Log{"down", "begin", "drag", "up", "end"}));
}

TEST_F(EventSystemTest, ThresholdIsSettable) {
  pointer.Events().SetPixelDragThreshold(30);
  pointer.Down(centre);
  // 20 px would start a drag at the default threshold of 10 but stays under 30, so the release
  // still clicks.
  pointer.Move({520, 400});
  pointer.Up({520, 400});
  EXPECT_EQ(recorder->log, (Log{"down", "up", "click"}));
}

TEST_F(EventSystemTest, HandlerCanCancelTheClickOfItsPress) {
  recorder->cancelOnDown = true;
  pointer.Click(centre);
  // Cancelling takes away only the click; the release is still reported.
  EXPECT_EQ(recorder->log, (Log{"down", "up"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorThatHandlesThem) {
  AddImage(ui, "Icon", {50, 50}, recorder->GetGameObject().GetComponent<RectTransform>());
  pointer.Click(centre);  // the icon is hit, the panel handles
  EXPECT_EQ(recorder->log, (Log{"down", "up", "click"}));
}

TEST_F(EventSystemTest, WheelGivesOneHundredTwentyUnitsANotch) {
  pointer.Move(centre);
  pointer.Input().Wheel(-2);
  pointer.Frame();
  // The move only puts the panel under the pointer and leaves no entry, so the scroll stands
  // alone. Two notches of 120 units, with the sign kept, give -240.
  EXPECT_EQ(recorder->log, (Log{"scroll"}));
  EXPECT_FLOAT_EQ(recorder->lastScroll, -240);
}

TEST_F(EventSystemTest, WheelFollowsTheScrollPerNotchAndRefusesANonsenseStep) {
  pointer.Move(centre);
  pointer.Events().SetScrollPerNotch(30);
  // Zero, negative, NaN and infinite steps must each leave the earlier 30 in place, which the 3 ×
  // 30 = 90 below confirms in a delivered event.
  for (float refused : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    pointer.Events().SetScrollPerNotch(refused);
  EXPECT_FLOAT_EQ(pointer.Events().ScrollPerNotch(), 30);
  pointer.Input().Wheel(3);
  pointer.Frame();
  EXPECT_FLOAT_EQ(recorder->lastScroll, 90);
}

TEST_F(EventSystemTest, NothingHitOutsideEveryGraphic) {
  pointer.Click({10, 10});
  EXPECT_TRUE(recorder->log.empty());
}

TEST(UiRaycast, LaterSiblingsAndChildrenAreInFront) {
  UiTree ui;
  Image& back = AddImage(ui, "Back", {300, 300});
  AddImage(ui, "BackChild", {100, 100}, back.GetRectTransform());
  AddImage(ui, "Front", {200, 200});
  ui.Layout();
  // Front comes after Back in the tree, so it beats Back's child as well as Back.
  EXPECT_EQ(HitNames({500, 400}), (std::vector<std::string>{"Front", "BackChild", "Back"}));
  // Back starts at x 350, Front at 400 and BackChild at 450, so only Back contains x 370.
  EXPECT_EQ(HitNames({370, 400}), (std::vector<std::string>{"Back"}));
}

TEST(UiRaycast, HigherSortingOrderCanvasIsInFrontWhateverItsTreeOrder) {
  UiTree ui;
  AddImage(ui, "LowCanvasImage", {300, 300});
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<Canvas>()->SetSortingOrder(5);
  GameObject* low = GameObject::Create("Below");
  // Created last but sorted lowest: by tree order alone its image would come out in front, so the
  // expected order proves that sorting order decides first.
  low->AddComponent<Canvas>()->SetSortingOrder(-1);
  RectTransform::Require(*GameObject::Create("OverlayImage", overlay)).GetGameObject().AddComponent<Image>();
  RectTransform::Require(*GameObject::Create("BelowImage", low)).GetGameObject().AddComponent<Image>();
  ui.Layout();
  EXPECT_EQ(HitNames({500, 400}), (std::vector<std::string>{"OverlayImage", "LowCanvasImage", "BelowImage"}));

  // A nested canvas that overrides sorting leaves its parent canvas's order.
  Image& lifted = AddImage(ui, "Lifted", {50, 50});
  auto* nested = lifted.GetGameObject().AddComponent<Canvas>();
  nested->SetOverrideSorting(true);
  // 9 beats the overlay's 5, so the image moves from the middle canvas to the very front.
  nested->SetSortingOrder(9);
  EXPECT_EQ(HitNames({500, 400}).front(), "Lifted");
}

TEST(UiRaycast, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
  UiTree ui;
  Image& under = AddImage(ui, "Under", {300, 300});
  auto* recorder = under.GetGameObject().AddComponent<Recorder>();
  Image& glass = AddImage(ui, "Glass", {300, 300});
  AddImage(ui, "GlassChild", {100, 100}, glass.GetRectTransform());
  // The group sits on Glass but covers GlassChild too, so switching blocking off removes both from
  // the hits.
  auto* group = glass.GetGameObject().AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  UiPointer pointer(ui);
  pointer.Click({500, 400});
  EXPECT_EQ(HitNames({500, 400}), (std::vector<std::string>{"Under"}));
  EXPECT_EQ(recorder->log, (Log{"down", "up", "click"}));

  group->SetBlocksRaycasts(true);
  EXPECT_EQ(HitNames({500, 400}), (std::vector<std::string>{"GlassChild", "Glass", "Under"}));
}

TEST(UiRaycast, GraphicsThatAreNotTargetsOrAreDisabledAreNotHit) {
  UiTree ui;
  // Three separate reasons to be skipped: not a raycast target, a disabled component and an
  // inactive object. Each image would otherwise lie under the queried point.
  AddImage(ui, "Caption", {100, 100}).SetRaycastTarget(false);
  AddImage(ui, "Off", {100, 100}).SetEnabled(false);
  Image& hidden = AddImage(ui, "Hidden", {100, 100});
  hidden.GetGameObject().SetActive(false);
  ui.Layout();
  EXPECT_TRUE(HitNames({500, 400}).empty());
}

TEST(UiRaycast, RectMaskClipsHitsOutsideIt) {
  UiTree ui;
  RectTransform& viewport = ui.AddSized("Viewport", {200, 200});
  auto* mask = viewport.GetGameObject().AddComponent<RectMask2D>();
  // The row spans x 200 to 800 while the viewport shows only 400 to 600, so x 350 is on the row
  // but clipped.
  Image& row = AddImage(ui, "Row", {600, 100}, &viewport);
  ui.Layout();
  EXPECT_EQ(HitNames({500, 400}), (std::vector<std::string>{"Row"}));
  EXPECT_TRUE(HitNames({350, 400}).empty());  // on the row but outside the viewport
  EXPECT_EQ(mask->ClipRectScreen(), Rect(400, 300, 200, 200));

  // Nested masks clip to their intersection.
  RectTransform& inner = *row.GetRectTransform();
  inner.GetGameObject().AddComponent<RectMask2D>();
  // The row covers y 350 to 450 and the viewport 300 to 500: the shared area is 200 wide, from the
  // viewport, and 100 high, from the row.
  EXPECT_EQ(RectMask2D::ClipRectFor(inner.GetGameObject()), Rect(400, 350, 200, 100));

  // The row's own mask stays on but spans x 200 to 800, so x 350 becomes hittable once the
  // viewport stops clipping.
  mask->SetEnabled(false);
  EXPECT_EQ(HitNames({350, 400}), (std::vector<std::string>{"Row"}));
}

TEST(UiRaycast, HitsFollowTheCanvasScale) {
  UiTree ui({2000, 1600});
  ui.Canvas().SetScaleFactor(2);  // canvas is 1000 × 800 units
  RectTransform& rect = ui.AddSized("Corner", {100, 100});
  // Anchors and pivot at zero pin the rectangle to the screen origin, so 100 units at scale 2
  // cover pixels 0 to 200, between the probes at 199 and 201.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetPivot({0, 0});
  rect.GetGameObject().AddComponent<Image>();
  ui.Layout();
  EXPECT_EQ(HitNames({199, 199}), (std::vector<std::string>{"Corner"}));
  EXPECT_TRUE(HitNames({201, 100}).empty());
}

TEST(UiScreen, SafeAreaIsTheWholeScreenUnlessSet) {
  UiTree ui({1080, 1920});
  EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
  Screen::SetSafeArea({0, 60, 1080, 1800});
  EXPECT_EQ(Screen::SafeArea(), Rect(0, 60, 1080, 1800));
  // Drops the override, so the area follows the full screen size again.
  Screen::ResetSafeArea();
  EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
  EXPECT_EQ(Screen::Size(), Vector2(1080, 1920));
}

}  // namespace
}  // namespace Engine::UI
