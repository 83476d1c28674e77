/*
 * Builds small rectangle trees, lays them out and compares the resulting boxes with sizes worked
 * out by hand. The tests follow a mark from the change that causes it, through the pending queue,
 * to the rebuild of its layout root, and check which changes mark nothing. WrappedText shows the
 * order of the passes, since its height follows from its width, and its counter shows whether a
 * pass did any work. PendingCount is read between a change and the next layout, because a layout
 * empties the queue.
 */
#include "engine/ui/layout_rebuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::BoxInParent;
using QuarnHalvane::Testing::UiTree;

// Text stand-in: one line is 10 units per character and 20 high; it wraps to its width, so its
// preferred height is known only once layout has set its width. Counts its calculations.
class WrappedText final : public UIBehaviour, public ILayoutElement {
 public:
  int characters = 10;
  int calculations = 0;
  bool throwOnCalculate = false;

  void CalculateLayoutInputHorizontal() override {
    // Counted before the throw, so a failed calculation counts as well.
    ++calculations;
    if (throwOnCalculate) throw std::runtime_error("measure failed");
  }
  void CalculateLayoutInputVertical() override {
    // The vertical calculation runs after widths are set, so this reads the final width: 100
    // characters in 296 give ceil(1000 / 296) = 4 lines, 80 high. A width of 0 counts as one line,
    // which avoids dividing by zero.
    const float width = GetRectTransform()->Rect().width;
    const float lines = width > 0 ? std::ceil(static_cast<float>(characters) * 10 / width) : 1.0f;
    height = lines * 20;
  }
  float MinWidth() const override { return 0; }
  float PreferredWidth() const override { return static_cast<float>(characters) * 10; }
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return height; }
  float PreferredHeight() const override { return height; }
  float FlexibleHeight() const override { return -1; }
  int LayoutPriority() const override { return 0; }

 private:
  float height = 20;
};

// Gets the element or adds it on first use, so repeated calls for one rectangle change the same
// element instead of adding a second.
LayoutElement& Element(RectTransform& rect) {
  auto* element = rect.GetGameObject().GetComponent<LayoutElement>();
  return element ? *element : *rect.GetGameObject().AddComponent<LayoutElement>();
}

// Anchors on the parent's corners with no extra size make the rectangle equal to its parent's, so
// it follows a resize without any of its own values changing.
RectTransform& Stretch(RectTransform& rect) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

TEST(LayoutRebuilderTest, NestedGroupsSizeBottomUpAndAChangeDeepDownReflowsTheWholeChain) {
  UiTree ui;
  RectTransform& sheet = ui.AddSized("Sheet", {400, 10});
  auto* column = sheet.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->SetSpacing(10);
  column->SetChildForceExpandHeight(false);
  // The fitter replaces the starting height of 10 with the height the column asks for.
  sheet.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<std::vector<RectTransform*>> cells;
  for (int r = 0; r < 3; ++r) {
    RectTransform& row = ui.Add("Row" + std::to_string(r), &sheet);
    auto* line = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    line->SetSpacing(8);
    line->SetChildForceExpandWidth(false);
    cells.emplace_back();
    for (int c = 0; c < 3; ++c) {
      RectTransform& cell = ui.Add("Cell" + std::to_string(c), &row);
      Element(cell).SetPreferredWidth(80);
      Element(cell).SetPreferredHeight(c == 1 ? 44.0f : 30.0f);
      cells.back().push_back(&cell);
    }
  }
  ui.Layout();
  // Rows are as high as their tallest cell: 3 × 44 + 2 × 10.
  EXPECT_FLOAT_EQ(sheet.Rect().height, 152);
  EXPECT_FLOAT_EQ(BoxInParent(*cells[2][0]).x, 0);
  // Two cells and two gaps come before the third cell: 2 × (80 + 8) = 176.
  EXPECT_FLOAT_EQ(BoxInParent(*cells[2][2]).x, 176);
  EXPECT_FLOAT_EQ(BoxInParent(*cells[2][2]).height, 44) << "stretched to the row by forced height";
  EXPECT_EQ(LayoutRebuilder::PendingCount(), 0u);

  // The climb from the cell passes the row and the sheet, which both have groups, and stops below
  // the canvas, so the sheet is the one root queued.
  Element(*cells[1][0]).SetPreferredHeight(70);
  EXPECT_EQ(LayoutRebuilder::PendingCount(), 1u) << "one root for the whole chain of groups";
  ui.Layout();
  EXPECT_FLOAT_EQ(sheet.Rect().height, 44 + 70 + 44 + 20);
  // The third row starts below the first row, the grown second row and two gaps: 134.
  EXPECT_FLOAT_EQ(BoxInParent(*cells[2][0]->ParentRect()).top, 44 + 10 + 70 + 10);
}

TEST(LayoutRebuilderTest, LayoutUnderAPlainRectangleFollowsItsResizeInTheSamePass) {
  UiTree ui;
  RectTransform& outer = ui.AddSized("Outer", {300, 400});
  outer.GetGameObject().AddComponent<VerticalLayoutGroup>();
  RectTransform& holder = ui.Add("Holder", &outer);  // placed by the outer group, no layout of its own
  // An element makes the holder a participant in the outer layout, but it has no controller, so
  // the setting pass stops at it and the inner group is a layout root of its own.
  Element(holder).SetFlexibleHeight(1);
  RectTransform& inner = Stretch(ui.Add("Inner", &holder));
  inner.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  RectTransform& left = ui.Add("Left", &inner);
  RectTransform& right = ui.Add("Right", &inner);
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(right).x, 150);
  EXPECT_FLOAT_EQ(BoxInParent(left).height, 400);

  // Only the outer rectangle is changed by hand. Its rebuild resizes the holder, and with it the
  // stretched inner row, whose size check marks it for a later round of the same pass; a single
  // Layout call must therefore reach the two leaves.
  outer.SetSizeDelta({500, 200});
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(left).width, 250);
  EXPECT_FLOAT_EQ(BoxInParent(right).x, 250);
  EXPECT_FLOAT_EQ(BoxInParent(right).height, 200);
}

TEST(LayoutRebuilderTest, ScreenResizeReflowsLayoutsStretchedOverTheCanvas) {
  UiTree ui({400, 300});
  RectTransform& bar = Stretch(ui.Add("Bar"));
  bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  RectTransform& first = ui.Add("First", &bar);
  RectTransform& second = ui.Add("Second", &bar);
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(second).x, 200);
  // No value of the bar is set here; it is marked because its size, taken from the canvas, has
  // changed. Two equal shares of 1000 put the second child at 500.
  Canvas::SetScreenSize({1000, 300});
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(first).width, 500);
  EXPECT_FLOAT_EQ(BoxInParent(second).x, 500);
}

TEST(LayoutRebuilderTest, IgnoredChildrenKeepTheirRectangleAndSiblingsCloseTheGap) {
  UiTree ui;
  RectTransform& list = ui.AddSized("List", {200, 300});
  auto* group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  group->SetChildForceExpandHeight(false);
  RectTransform& first = ui.Add("First", &list);
  Element(first).SetPreferredHeight(50);
  RectTransform& backdrop = Stretch(ui.Add("Backdrop", &list));
  Element(backdrop).SetIgnoreLayout(true);
  // A height that would push the second child far down if the ignored backdrop were counted.
  Element(backdrop).SetPreferredHeight(999);
  RectTransform& second = ui.Add("Second", &list);
  Element(second).SetPreferredHeight(50);
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(second).top, 50);
  EXPECT_FLOAT_EQ(BoxInParent(backdrop).height, 300) << "still stretched over the list";
  EXPECT_FLOAT_EQ(BoxInParent(backdrop).width, 200);

  // Disabling the element removes both its effects: the child no longer ignores layout, and its
  // 999 no longer counts. It now gets height 0 in the column, so the second child stays at 50.
  Element(backdrop).SetEnabled(false);
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(second).top, 50) << "a disabled element's sizes count for nothing";
  EXPECT_FLOAT_EQ(BoxInParent(backdrop).height, 0) << "but the child takes part again";
}

TEST(LayoutRebuilderTest, MovedChildrenAndRemovedPartsReflowTheirGroups) {
  UiTree ui;
  RectTransform& left = ui.AddSized("Left", {100, 300});
  RectTransform& right = ui.AddSized("Right", {100, 300});
  for (RectTransform* list : {&left, &right})
    list->GetGameObject().AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  RectTransform& first = ui.Add("First", &left);
  Element(first).SetPreferredHeight(40);
  RectTransform& moving = ui.Add("Moving", &left);
  Element(moving).SetPreferredHeight(60);
  RectTransform& last = ui.Add("Last", &left);
  Element(last).SetPreferredHeight(20);
  RectTransform& resident = ui.Add("Resident", &right);
  Element(resident).SetPreferredHeight(30);
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(last).top, 100);

  // One move has to mark two layouts, the group the child left and the group it joined. In the new
  // one it comes after the resident, at 30.
  moving.GetGameObject().SetParent(&right.GetGameObject());
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(last).top, 40) << "the old group closed the gap";
  EXPECT_FLOAT_EQ(BoxInParent(moving).top, 30) << "the new group placed it last";
  EXPECT_FLOAT_EQ(BoxInParent(moving).height, 60);

  // Just the component is destroyed, not its object. The first child stays in the column with
  // nothing asking for height, so the last one moves up from 40 to 0.
  Object::Destroy(&Element(first));
  ui.Frames().Step();
  ui.Layout();
  EXPECT_FLOAT_EQ(BoxInParent(first).height, 0) << "its element is gone";
  EXPECT_FLOAT_EQ(BoxInParent(last).top, 0);
}

TEST(LayoutRebuilderTest, HeightThatDependsOnWidthIsMeasuredAfterWidthsAreSet) {
  UiTree ui;
  RectTransform& content = ui.AddSized("Content", {300, 10});
  auto* group = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  // Two units on the left and two on the right leave 300 - 4 = 296 for the label.
  group->SetPadding({2, 2, 0, 0});
  group->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  RectTransform& label = ui.Add("HelpText", &content);
  auto* text = label.GetGameObject().AddComponent<WrappedText>();
  // A plain field, so setting it marks nothing; it takes effect because the first layout is still
  // to come.
  text->characters = 100;
  ui.Layout();
  // 1000 units of text in 296 of width: 4 lines.
  EXPECT_FLOAT_EQ(label.Rect().width, 296);
  EXPECT_FLOAT_EQ(label.Rect().height, 80);
  EXPECT_FLOAT_EQ(content.Rect().height, 80);
}

TEST(LayoutRebuilderTest, ASettledLayoutDoesNoWorkInLaterPasses) {
  UiTree ui;
  RectTransform& viewport = ui.AddSized("Viewport", {300, 200});
  RectTransform& content = ui.Add("Content", &viewport);
  // The content spans the viewport's width and hangs from its top edge, and the pivot at the top
  // keeps that edge in place while the fitter changes the height.
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.GetGameObject().AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<WrappedText*> texts;
  for (int i = 0; i < 4; ++i) {
    RectTransform& holder = ui.Add("Holder" + std::to_string(i), &content);
    Element(holder).SetPreferredHeight(40);
    RectTransform& inner = Stretch(ui.Add("Inner", &holder));
    // The holder above has no group, so each of these rows is a separate root, and the settled
    // state has to hold for all of them as well as for the content.
    inner.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    texts.push_back(ui.Add("Text", &inner).GetGameObject().AddComponent<WrappedText>());
  }
  ui.Layout();
  // The counts are taken after the first layout and compared after two more with a frame step
  // between them; any needless rebuild of a row would raise its text's count.
  std::vector<int> counts;
  for (const WrappedText* text : texts) counts.push_back(text->calculations);
  EXPECT_EQ(LayoutRebuilder::PendingCount(), 0u);
  ui.Layout();
  ui.Frames().Step();
  ui.Layout();
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->calculations, counts[i]) << "text " << i;
}

TEST(LayoutRebuilderTest, RebuildingOneCanvasLeavesTheOthersMarked) {
  UiTree ui;
  RectTransform& a = ui.AddSized("A", {100, 100});
  a.GetGameObject().AddComponent<VerticalLayoutGroup>();
  RectTransform& aChild = ui.Add("AChild", &a);
  // A second root canvas, outside the tree's own, gives the filter something to leave out.
  GameObject* otherRoot = GameObject::Create("OtherCanvas");
  auto* other = otherRoot->AddComponent<Canvas>();
  RectTransform& b = ui.AddSized("B", {100, 100}, other->GetRectTransform());
  b.GetGameObject().AddComponent<VerticalLayoutGroup>();
  RectTransform& bChild = ui.Add("BChild", &b);

  // Roots under the other canvas go back into the queue, so B's child keeps its original 100 by
  // 100.
  LayoutRebuilder::RebuildPending(ui.Canvas());
  EXPECT_FLOAT_EQ(aChild.Rect().width, 100);
  EXPECT_FLOAT_EQ(bChild.Rect().width, 100) << "untouched yet: the size it was created with";
  EXPECT_FLOAT_EQ(bChild.Rect().height, 100);
  b.SetSizeDelta({60, 60});
  // B was still queued when it was resized, and a queued root is not added twice.
  EXPECT_EQ(LayoutRebuilder::PendingCount(), 1u);
  LayoutRebuilder::RebuildPending(*other);
  EXPECT_FLOAT_EQ(bChild.Rect().width, 60);
  EXPECT_EQ(LayoutRebuilder::PendingCount(), 0u);
}

TEST(LayoutRebuilderTest, ForcedRebuildGivesSizesAtOnce) {
  UiTree ui;
  RectTransform& content = ui.AddSized("Content", {250, 10});
  content.GetGameObject().AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  RectTransform& row = ui.Add("Row", &content);
  Element(row).SetPreferredHeight(33);
  // Runs the rebuild on the spot without going through the queue, so the sizes can be read on the
  // next line.
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_FLOAT_EQ(row.Rect().width, 250);
  EXPECT_FLOAT_EQ(content.Rect().height, 33);
  EXPECT_FALSE(LayoutRebuilder::IsRebuilding());
}

TEST(LayoutRebuilderTest, AThrowingElementLeavesTheRebuilderUsable) {
  UiTree ui;
  RectTransform& list = ui.AddSized("List", {100, 100});
  list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  auto* text = ui.Add("Text", &list).GetGameObject().AddComponent<WrappedText>();
  text->throwOnCalculate = true;
  // The exception leaves in the middle of a pass, and RebuildScope's destructor undoes the
  // rebuilding count on the way out. Were the count left above 0, every later RebuildPending would
  // return at once.
  EXPECT_THROW(ui.Layout(), std::runtime_error);
  EXPECT_FALSE(LayoutRebuilder::IsRebuilding());
  text->throwOnCalculate = false;
  // The list left the queue before its rebuild threw, so without a new mark the next layout would
  // have nothing to do.
  Element(list).SetMinHeight(1);  // marks the list again
  ui.Layout();
  EXPECT_FLOAT_EQ(text->GetRectTransform()->Rect().width, 100);
}

}  // namespace
}  // namespace Engine::UI

namespace Engine::UI {
namespace {

// A move changes no size: a layout is marked only where one places the moved rectangle.
TEST(LayoutRebuilderTest, AMoveMarksOnlyALayoutThatPlacesTheRectangle) {
  UiTree ui;
  RectTransform& content = ui.AddSized("Content", {200, 10});
  content.GetGameObject().AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  RectTransform& row = ui.Add("Row", &content);
  Element(row).SetPreferredHeight(30);
  RectTransform& picture = ui.AddSized("Picture", {40, 20});
  picture.GetGameObject().AddComponent<AspectRatioFitter>()->SetAspectMode(AspectRatioFitter::Mode::FitInParent);
  ui.Layout();
  // Read after the first layout, this is the position the column must put the row back to.
  const Vector2 rowAt = row.AnchoredPosition();

  struct Case {
    const char* what;
    RectTransform* moved;
    bool marks;
  };
  // The content has a group and a fitter, but they set its children and its size, not its
  // position, and its parent has no group; so moving it marks nothing. The row is placed by its
  // parent's group and the picture by its own aspect fitter.
  const Case cases[] = {
      {"a list's content, scrolled", &content, false},
      {"a row its column places", &row, true},
      {"a picture its aspect fitter holds in its parent", &picture, true},
  };
  for (const Case& c : cases) {
    c.moved->SetAnchoredPosition(c.moved->AnchoredPosition() + Vector2(0, 17));
    EXPECT_EQ(LayoutRebuilder::PendingCount(), c.marks ? 1u : 0u) << c.what;
    // Empties the queue, so the next case's count starts from 0, and puts back whatever a layout
    // places.
    ui.Layout();
  }
  // The row's case laid out the content again after this move, and its position still held: a
  // group moves its children, not itself.
  EXPECT_EQ(content.AnchoredPosition().y, 17) << "the content stays where it was moved";
  EXPECT_FLOAT_EQ(content.Rect().height, 30);
  EXPECT_EQ(row.AnchoredPosition(), rowAt) << "the column put its row back";
  EXPECT_EQ(picture.AnchoredPosition(), Vector2::Zero()) << "the fitter put its picture back";
}

}  // namespace
}  // namespace Engine::UI
