/*
 * Builds a row with a minus button, a slider and a plus button, and ties the buttons to the
 * slider. The transparent face between the buttons carries the Slider component and holds the
 * track, fill, handle and caption. Both buttons go through the slider's SetValue, so dragging and
 * stepping share one value, one set of bounds and one change event. The caption is handed back
 * without text, since the caller writes it.
 */
#include "ui/screens/world/frontier_range.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

// Insetting the track by half a handle, 24 / 2 = 12, leaves room for the handle at both ends of
// its travel.
constexpr float HalfHandle = FrontierRange::HandleWidth / 2;
// The track runs along the lower part of the slider, under its caption.
constexpr UiPlacement TrackPlace = UiPlacement::Span({0, 0}, {1, 0.55f}, {HalfHandle, 4, HalfHandle, 4});
constexpr UiPlacement HandleArea = UiPlacement::Span({0, 0}, {1, 0.55f}, {HalfHandle, 0, HalfHandle, 0});
// Both anchors share one X, so the negative insets alone give the handle its width: 12 on each
// side makes 24.
constexpr UiPlacement HandlePlace = UiPlacement::Span({0, 0}, {0, 1}, {-HalfHandle, 0, -HalfHandle, 0});
constexpr UiPlacement CaptionPlace = UiPlacement::Span({0, 0.55f}, {1, 1}, {0, 0, 0, 0});

Engine::UI::Button& Stepper(RectTransform& parent, const std::string& name, const char* caption) {
  Engine::UI::Text* label = nullptr;
  Engine::UI::Button& button =
      UiBuilder::TextButton(name, parent, ColonyHudTables::Surface, ColonyHudTables::Ink, 18, &label);
  if (label) label->SetText(caption);
  Engine::GameObject& object = button.GetGameObject();
  // Reuses a layout element if the button already has one, then fixes the width: minimum and
  // preferred are both 44 and nothing is flexible.
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetMinWidth(FrontierRange::ButtonWidth);
  element->SetPreferredWidth(FrontierRange::ButtonWidth);
  element->SetFlexibleWidth(0);
  return button;
}

}  // namespace

Engine::UI::Slider& FrontierRange::Build(RectTransform& parent, const std::string& id, int minimum, int maximum,
                                         Engine::UI::Text** valueLabel) {
  // An inverted range collapses to one value: 1..0 gets a top of 1.
  const int top = std::max(minimum, maximum);
  Engine::UI::Button& down = Stepper(parent, id + "Down", "\u2212");

  Engine::UI::Image& face = UiBuilder::Panel(id + "Slider", parent, {0, 0, 0, 0});
  RectTransform& faceRect = *face.GetRectTransform();
  auto* element = face.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  // The slider takes the width the two fixed buttons leave, and may shrink to nothing in a narrow
  // row.
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
  Engine::UI::Image& track = UiBuilder::Panel("Track", faceRect, Track);
  // Decoration must not catch the pointer in place of the slider; the fill and caption are set the
  // same way.
  track.SetRaycastTarget(false);
  TrackPlace.ApplyTo(*track.GetRectTransform());
  RectTransform& fillArea = UiBuilder::Create("FillArea", faceRect);
  TrackPlace.ApplyTo(fillArea);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", fillArea, Fill);
  fill.SetRaycastTarget(false);
  UiBuilder::Stretch(*fill.GetRectTransform(), 0);
  RectTransform& handleArea = UiBuilder::Create("HandleArea", faceRect);
  HandleArea.ApplyTo(handleArea);
  Engine::UI::Image& handle = UiBuilder::Panel("Handle", handleArea, Handle);
  HandlePlace.ApplyTo(*handle.GetRectTransform());
  Engine::UI::Text& caption = UiBuilder::Label(id + "Value", faceRect, 11, ColonyHudTables::Gold,
                                               Engine::FontStyle::Normal, Engine::UI::TextAnchor::MiddleCenter);
  caption.SetSupportRichText(false);
  caption.SetRaycastTarget(false);
  CaptionPlace.ApplyTo(*caption.GetRectTransform());

  auto* slider = face.GetGameObject().AddComponent<Engine::UI::Slider>();
  slider->SetFillRect(fill.GetRectTransform());
  slider->SetHandleRect(handle.GetRectTransform());
  slider->SetTargetGraphic(&handle);
  slider->SetWholeNumbers(true);
  // The top first: the default range would clamp a minimum above 1.
  slider->SetMaxValue(static_cast<float>(top));
  slider->SetMinValue(static_cast<float>(minimum));
  slider->SetValueWithoutNotify(static_cast<float>(minimum));

  Engine::UI::Button& up = Stepper(parent, id + "Up", "+");
  // The listeners keep a handle instead of a raw pointer, so a press after the slider is gone
  // finds null and does nothing.
  const Engine::Handle<Engine::UI::Slider> held(slider);
  down.AddListener([held] {
    if (Engine::UI::Slider* live = held.Get()) live->SetValue(live->Value() - 1);
  });
  up.AddListener([held] {
    if (Engine::UI::Slider* live = held.Get()) live->SetValue(live->Value() + 1);
  });
  if (valueLabel) *valueLabel = &caption;
  return *slider;
}

}  // namespace QuarnHalvane::UI
