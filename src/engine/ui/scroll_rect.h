#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class RectTransform;
class Scrollbar;

// A vertical scroll view: its content (a child of the viewport) moves up and down inside the
// viewport (a RectMask2D on it clips the rest), dragged by a pointer, scrolled by the wheel, or
// placed from code. Clamped movement keeps the content covering the viewport; elastic lets it
// stretch past the ends and springs back; unrestricted leaves it free. Positions are in the
// viewport's units; the content is expected to be the viewport's child.
class ScrollRect final : public UIBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  enum class ScrollbarVisibility { Permanent, AutoHide };

  ~ScrollRect() override;

  RectTransform* Content() const { return content.Get(); }
  void SetContent(RectTransform* value) { content = value; }
  // The clipping area; the scroll view's own rectangle when not set.
  RectTransform* Viewport() const { return viewport.Get(); }
  void SetViewport(RectTransform* value) { viewport = value; }

  MovementType Movement() const { return movementType; }
  void SetMovementType(MovementType value) { movementType = value; }
  // Seconds the elastic spring takes to bring the content back (0.1 by default).
  float Elasticity() const { return elasticity; }
  void SetElasticity(float value) { elasticity = value; }
  bool Inertia() const { return inertia; }
  void SetInertia(bool value) { inertia = value; }
  // The share of velocity left after a second (0.135 by default).
  float DecelerationRate() const { return decelerationRate; }
  void SetDecelerationRate(float value) { decelerationRate = value; }
  // Units moved per wheel notch.
  float ScrollSensitivity() const { return scrollSensitivity; }
  void SetScrollSensitivity(float value) { scrollSensitivity = value; }
  // Above 0, a wheel notch moves the content by that many of its rows instead (0 by default): a
  // row is the median height of the content's children in its layout, with the spacing of its
  // vertical layout group. Content without such children moves by the sensitivity.
  float WheelRows() const { return wheelRows; }
  void SetWheelRows(float value) { wheelRows = value; }

  Scrollbar* VerticalScrollbar() const { return verticalScrollbar.Get(); }
  void SetVerticalScrollbar(Scrollbar* value);
  ScrollbarVisibility VerticalScrollbarVisibility() const { return visibility; }
  void SetVerticalScrollbarVisibility(ScrollbarVisibility value) { visibility = value; }

  // 0 shows the bottom of the content, 1 its top.
  float VerticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value);
  // Units per second the content moves by inertia.
  float Velocity() const { return velocity; }
  void StopMovement() { velocity = 0; }
  // Whether the content is taller than the viewport.
  bool VerticalScrollingNeeded();

  // Raised with the normalized position when the content moved or resized.
  Engine::Event<float>& OnValueChanged() { return onValueChanged; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* ViewRect() const;
  void UpdateBounds();
  float CalculateOffset(float delta) const;
  // Units a wheel notch moves the content by.
  float NotchDistance() const;
  void SetContentPosition(float y);
  float ContentY() const;
  void UpdateScrollbar();

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  Handle<Scrollbar> verticalScrollbar;
  Engine::Event<float>::Token scrollbarToken = 0;
  MovementType movementType = MovementType::Elastic;
  ScrollbarVisibility visibility = ScrollbarVisibility::Permanent;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  float wheelRows = 0;

  // Viewport-space bounds: the view, and the content grown to the view's height when shorter.
  Rect viewBounds;
  Rect contentBounds;
  Rect previousContentBounds;
  float previousY = 0;
  bool hasPrevious = false;
  float velocity = 0;
  bool dragging = false;
  float pointerStartY = 0;
  float contentStartY = 0;
  Engine::Event<float> onValueChanged;
};

}  // namespace Engine::UI
