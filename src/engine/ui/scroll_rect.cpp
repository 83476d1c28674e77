/*
 * Scrolls a content rectangle vertically inside a view by changing its anchored y, where a larger
 * y shows what lies further down. Pointer, wheel, scrollbar and code input all end in
 * SetContentPosition, which measures the bounds again after a move. CalculateOffset works on those
 * cached bounds, so callers refresh them with UpdateBounds first. LateUpdate runs once a frame
 * after the input: it springs, glides or clamps the content, samples the drag speed, then updates
 * the scrollbar and tells listeners. The scrollbar and the view drive each other, and the loop is
 * cut by setting the bar's value without notifying.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace Engine::UI {

namespace {

// How far the content goes when pulled a distance past its end: less and less, never beyond
// the view's size.
float RubberDelta(float overStretching, float viewSize) {
  // A view without height cannot stretch, and dividing by it below would fail.
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  // Pulling 100 past the end of a 400 view gives (1 - 1 / 1.1375) * 400, about 48.4. The result
  // nears 400 as the pull grows.
  return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

// A critically damped spring towards the target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  // A polynomial approximation of exp(-x), which keeps the spring stable on long frames.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // A step that would land beyond the target stops on it with no speed left, so the spring does
  // not swing to the other side.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
  }
  return output;
}

}  // namespace

ScrollRect::~ScrollRect() {
  // The subscribed callback captures this, so it must not outlive the scroll view.
  if (Scrollbar* bar = verticalScrollbar.Get()) bar->OnValueChanged().Unsubscribe(scrollbarToken);
}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* view = viewport.Get()) return view;
  return GetRectTransform();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* value) {
  // Without this, the old bar would go on moving the content after being replaced.
  if (Scrollbar* old = verticalScrollbar.Get()) old->OnValueChanged().Unsubscribe(scrollbarToken);
  verticalScrollbar = value;
  scrollbarToken = 0;
  if (value)
    scrollbarToken =
        value->OnValueChanged().Subscribe([this](float position) { SetVerticalNormalizedPosition(position); });
  // UpdateScrollbar reads the cached bounds for the handle's size, so they are measured first.
  UpdateBounds();
  UpdateScrollbar();
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  RectTransform* moved = content.Get();
  viewBounds = view ? view->Rect() : Rect{};
  if (!view || !moved) {
    contentBounds = {};
    return;
  }
  const Rect local = moved->Rect();
  const auto corner = [&](Vector2 point) {
    const auto inView = view->ScreenToLocalPoint(moved->LocalToScreenPoint(point));
    return inView ? *inView : Vector2{};
  };
  const Vector2 min = corner(local.Min());
  const Vector2 max = corner(local.Max());
  contentBounds = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
  // Content shorter than the view counts as the view's height, grown away from its pivot.
  const float excess = viewBounds.height - contentBounds.height;
  // A content of 380 in a view of 400 has an excess of 20. With pivot y 1 the bottom drops by 20
  // and the top stays; with pivot y 0 the top rises instead. Later code can thus rely on the
  // content bounds being at least as tall as the view.
  if (excess > 0) {
    const float pivotY = moved->Pivot().y;
    contentBounds.y -= excess * pivotY;
    contentBounds.height = viewBounds.height;
  }
}

// Returns the correction that brings the content back over the view if it were first shifted by
// delta. With a view of -200 to 200 and a content of -420 to 200, a delta of -100 opens a gap at
// the top and gives 100, while 250 lifts the bottom to -170 and gives -30. A gap at the top is
// tested first, and gaps within 0.001 count as none.
float ScrollRect::CalculateOffset(float delta) const {
  if (movementType == MovementType::Unrestricted) return 0;
  const float min = contentBounds.YMin() + delta;
  const float max = contentBounds.YMax() + delta;
  const float maxOffset = viewBounds.YMax() - max;
  const float minOffset = viewBounds.YMin() - min;
  if (maxOffset > 0.001f) return maxOffset;
  if (minOffset < -0.001f) return minOffset;
  return 0;
}

float ScrollRect::ContentY() const {
  const RectTransform* moved = content.Get();
  return moved ? moved->AnchoredPosition().y : 0;
}

void ScrollRect::SetContentPosition(float y) {
  RectTransform* moved = content.Get();
  if (!moved || moved->AnchoredPosition().y == y) return;
  moved->SetAnchoredPosition({moved->AnchoredPosition().x, y});
  UpdateBounds();
}

bool ScrollRect::VerticalScrollingNeeded() {
  UpdateBounds();
  return contentBounds.height > viewBounds.height + 0.01f;
}

float ScrollRect::VerticalNormalizedPosition() {
  UpdateBounds();
  // Nothing is hidden here, so the division below would be by zero. The answer is only 0 or 1:
  // content resting level with the view gives 0.
  if (contentBounds.height <= viewBounds.height) return viewBounds.YMin() > contentBounds.YMin() ? 1.0f : 0.0f;
  return (viewBounds.YMin() - contentBounds.YMin()) / (contentBounds.height - viewBounds.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  if (std::isnan(value) || !content) return;
  UpdateBounds();
  const float hidden = contentBounds.height - viewBounds.height;
  // With 220 hidden, a value of 0.5 puts the content's bottom 110 below the view's. The value is
  // not clamped, so one outside 0 to 1 goes past an end.
  const float wantedMin = viewBounds.YMin() - value * hidden;
  const float y = ContentY() + wantedMin - contentBounds.YMin();
  // Differences up to 0.01 are ignored, which also leaves a running glide or spring alone.
  if (std::abs(ContentY() - y) > 0.01f) {
    SetContentPosition(y);
    velocity = 0;
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = 0; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  if (!IsActiveAndEnabled() || !view || !content) return;
  const auto local = view->ScreenToLocalPoint(data.position);
  if (!local) return;
  UpdateBounds();
  // The drag is measured from where it begins, not from the press, so the content does not jump by
  // the distance that started the drag.
  pointerStartY = local->y;
  contentStartY = ContentY();
  dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  if (!dragging || !IsActiveAndEnabled() || !view) return;
  const auto local = view->ScreenToLocalPoint(data.position);
  if (!local) return;
  UpdateBounds();
  // Computed from the start of the drag rather than added up per event, so the content finds the
  // pointer again after being pulled past an end.
  float y = contentStartY + (local->y - pointerStartY);
  const float offset = CalculateOffset(y - ContentY());
  y += offset;
  // The offset has already put y at the end, and the damped share of the pull is then taken back.
  // Pulled 100 past the top of a 400 view, y goes from -100 to 0 and then to about -48.4.
  if (movementType == MovementType::Elastic && offset != 0) y -= RubberDelta(offset, viewBounds.height);
  SetContentPosition(y);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  // Wheel away from the user moves towards the top: the content goes down.
  const float notches = data.scrollDelta.y / PointerEventData::WheelUnitsPerNotch;
  float y = ContentY() - notches * NotchDistance();
  // Only clamped movement stops here; elastic content may pass the end and LateUpdate springs it
  // back.
  if (movementType == MovementType::Clamped) y += CalculateOffset(y - ContentY());
  SetContentPosition(y);
}

float ScrollRect::NotchDistance() const {
  const RectTransform* moved = content.Get();
  // Written as a negation so that a NaN also falls back to the sensitivity.
  if (!(wheelRows > 0) || !moved) return scrollSensitivity;
  const GameObject& column = moved->GetGameObject();
  std::vector<float> heights;
  for (size_t i = 0; i < column.ChildCount(); ++i) {
    const GameObject* child = column.Child(i);
    if (!child || !child->ActiveSelf() || child->IsDestroyPending()) continue;
    if (const auto* element = child->GetComponent<LayoutElement>(); element && element->IgnoreLayout()) continue;
    if (const auto* rect = child->GetComponent<RectTransform>()) heights.push_back(rect->Rect().height);
  }
  if (heights.empty()) return scrollSensitivity;
  // The median: a tall header or a short divider among the rows does not set the step.
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  // Only the middle element needs its sorted place. For an even count it is the upper of the two:
  // 50 and five times 100 give index 3, a row of 100.
  std::nth_element(heights.begin(), middle, heights.end());
  float row = *middle;
  if (const auto* group = column.GetComponent<VerticalLayoutGroup>()) row += group->Spacing();
  return wheelRows * row;
}

void ScrollRect::OnDisable() {
  UIBehaviour::OnDisable();
  dragging = false;
  velocity = 0;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  // Pending layout is applied first, so the bounds show this frame's content size; the check
  // avoids starting a rebuild from within one.
  if (!LayoutRebuilder::IsRebuilding()) LayoutRebuilder::RebuildPending();
  const float deltaTime = static_cast<float>(GetRuntime().Time().UnscaledDeltaTime());
  UpdateBounds();
  const float offset = CalculateOffset(0);
  if (!dragging && (offset != 0 || velocity != 0) && deltaTime > 0) {
    const float current = ContentY();
    float y = current;
    if (movementType == MovementType::Elastic && offset != 0) {
      y = SmoothDamp(current, current + offset, velocity, elasticity, deltaTime);
      if (std::abs(velocity) < 1) velocity = 0;
    } else if (inertia) {
      // The power makes the slowdown independent of frame rate: at 0.135, a speed of 100 is about
      // 36.7 after half a second, however many frames that took.
      velocity *= std::pow(decelerationRate, deltaTime);
      // Decay alone never reaches zero, so speeds under 1 unit per second end the glide.
      if (std::abs(velocity) < 1) velocity = 0;
      y += velocity * deltaTime;
    } else {
      velocity = 0;
    }
    if (movementType == MovementType::Clamped) y += CalculateOffset(y - current);
    SetContentPosition(y);
  }
  // Must come before previousY is updated below, as it measures this frame's movement. The blend
  // smooths uneven pointer input: a 0.02 s frame takes 20% of the new speed, one of 0.1 s or more
  // takes all of it.
  if (dragging && inertia && deltaTime > 0 && hasPrevious) {
    const float newVelocity = (ContentY() - previousY) / deltaTime;
    velocity = velocity + (newVelocity - velocity) * std::min(1.0f, deltaTime * 10);
  }
  // The first pass reports even when nothing moved, which gives the scrollbar and listeners their
  // initial values.
  if (!hasPrevious || !(contentBounds == previousContentBounds) || ContentY() != previousY) {
    UpdateScrollbar();
    onValueChanged.Raise(VerticalNormalizedPosition());
    previousContentBounds = contentBounds;
    previousY = ContentY();
    hasPrevious = true;
  }
  if (visibility == ScrollbarVisibility::AutoHide)
    if (Scrollbar* bar = verticalScrollbar.Get()) {
      const bool needed = VerticalScrollingNeeded();
      if (bar->GetGameObject().ActiveSelf() != needed) bar->GetGameObject().SetActive(needed);
    }
}

void ScrollRect::UpdateScrollbar() {
  Scrollbar* bar = verticalScrollbar.Get();
  if (!bar || !content) return;
  // Pulled past an end, the handle shrinks as the view empties.
  const float visible = viewBounds.height - std::abs(CalculateOffset(0));
  bar->SetSize(contentBounds.height > 0 ? std::clamp(visible / contentBounds.height, 0.0f, 1.0f) : 1.0f);
  // Notifying would come back through SetVerticalNormalizedPosition with a value clamped to 0 to
  // 1, undoing an elastic stretch and stopping the movement.
  bar->SetValueWithoutNotify(VerticalNormalizedPosition());
}

}  // namespace Engine::UI
