/*
 * Builds the unit row and the quick-share card, and ties their controls to functions the caller
 * passes in. A draw call creates the widgets, stores handles and callbacks in a state object kept
 * by the sheet's scope, and paints once. Input goes through that state: it checks `current`, then
 * calls `set` and then `changed`. Painting happens only in a refresh, which reads the values
 * afresh, so a tap shows on the row only when `changed` leads to that refresh. Listeners and
 * refreshes hold weak pointers and do nothing once the state is gone.
 */
#include "ui/hud/widgets/dispatch_unit_row_207.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The largest count an int32_t holds; Step stops here, so adding one cannot overflow.
constexpr int32_t MaxCount = 2'147'483'647;
// Each number goes to `set` as it stands and also names its button, as in "Percent25".
// PercentButton gives each a quarter of the width, so four entries fill the card.
constexpr std::array<int32_t, 4> Shares = {25, 50, 75, 100};
// The 11 at each side is half the handle's width of 22. The handle's centre travels between these
// insets, so at 0 it covers 0 to 22 of the slider and stays inside its left edge.
constexpr UiPlacement TrackBand = UiPlacement::Middle({11, 0, 11, 0}, 10);
constexpr UiPlacement HandleArea = UiPlacement::Fill({11, 0, 11, 0});
// 22 wide about the value's point, as high as it is wide.
constexpr UiPlacement Handle = UiPlacement::Span({0, 0}, {0, 1}, {-11, 11, -11, 11});

// A plain label that lets touches through and shrinks from its size down to 10 to fit.
Engine::UI::Text& Caption(RectTransform& parent, std::string name, const std::string& value, int size,
                          Engine::Color colour, TextAnchor alignment, const UiPlacement& place) {
  Engine::UI::Text& text =
      UiBuilder::Label(std::move(name), parent, size, colour, Engine::FontStyle::Normal, alignment);
  text.SetSupportRichText(false);
  text.SetRaycastTarget(false);
  text.SetText(value);
  BestFit(text, 10, size);
  return Placed(text, alignment, place);
}

Engine::UI::Button& Stepper(RectTransform& parent, std::string name, const char* caption, const UiPlacement& place) {
  Engine::UI::Text* label = nullptr;
  Engine::UI::Button& button =
      UiBuilder::TextButton(std::move(name), parent, ColonyHudTables::Surface, DispatchUnitRow207::Ink, 20, &label);
  label->SetSupportRichText(false);
  label->SetText(caption);
  place.ApplyTo(*button.GetRectTransform());
  return button;
}

bool Shown(const Engine::Handle<RectTransform>& card) {
  const RectTransform* rect = card.Get();
  return rect != nullptr && rect->GetGameObject().ActiveInHierarchy();
}

struct CardState {
  Engine::Handle<RectTransform> card;
  std::array<Engine::Handle<Engine::UI::Button>, Shares.size()> buttons;
  std::function<bool()> current;
  std::function<void(int32_t)> set;
  std::function<void()> changed;

  // With no `current` function the answer is no, so the card stays off instead of calling an empty
  // std::function, which would throw.
  bool Current() const { return current && current(); }
  void Refresh() const {
    // Only a card that is gone ends the refresh. A hidden one goes on and has its buttons turned
    // off, unlike a hidden row, which is left as it was.
    if (!card.Get()) return;
    const bool on = Shown(card) && Current();
    for (const auto& button : buttons) SetInteractable(button.Get(), on);
  }
};

struct RowState {
  Engine::Handle<RectTransform> card;
  Engine::Handle<Engine::UI::Text> count;
  Engine::Handle<Engine::UI::Text> available;
  Engine::Handle<Engine::UI::Slider> slider;
  Engine::Handle<Engine::UI::Button> minus;
  Engine::Handle<Engine::UI::Button> plus;
  std::function<DispatchUnitValues()> values;
  std::function<bool()> current;
  std::function<void(int32_t)> set;
  std::function<void()> changed;
  bool english = false;
  // The refresh moves the slider itself; that is no move of the player's.
  bool painting = false;

  bool Current() const { return current && current(); }
  // Without a source the row reads as 0 selected, 0 ready and no room to add, which turns its
  // controls off.
  DispatchUnitValues Values() const { return values ? values() : DispatchUnitValues{}; }

  // `set` comes first because `changed` is where the caller refreshes, and that must read the new
  // count. The row's own widgets are not touched here.
  void Apply(int32_t count) {
    if (set) set(count);
    if (changed) changed();
  }
  void Moved(float value) {
    if (painting || !Current()) return;
    if (const std::optional<int32_t> count = DispatchUnitRow207::SliderCount(value)) Apply(*count);
  }
  // Starts from the caller's current count, not from the painted one, so two taps before a refresh
  // still add up. The stock is not looked at: at 30 of 30 with CanAdd true a plus passes 31 to
  // `set`, while a minus at 0 does nothing.
  void Step(int32_t step) {
    if (!Current()) return;
    const DispatchUnitValues now = Values();
    if (step < 0 ? now.Selected > 0 : now.CanAdd && now.Selected < MaxCount) Apply(now.Selected + step);
  }
  // A hidden row keeps its old texts and states until a refresh finds it shown.
  void Refresh() {
    if (!Shown(card)) return;
    const DispatchUnitValues now = Values();
    const bool on = Current();
    SetText(count.Get(), (english ? "Selected " : "Seçili ") + Engine::FormatNumber(now.Selected, "N0"));
    SetText(available.Get(), (english ? "Ready " : "Hazır ") + Engine::FormatNumber(now.Ready, "N0"));
    if (Engine::UI::Slider* bar = slider.Get()) {
      painting = true;
      // The maximum goes in before the value, since 1,200 selected would not fit the 0 to 1 range
      // that Draw starts with. With no stock the maximum is 1, which keeps the range from being
      // empty.
      bar->SetMaxValue(static_cast<float>(std::max(1, now.Ready)));
      bar->SetValueWithoutNotify(static_cast<float>(now.Selected));
      painting = false;
    }
    // CanAdd plays no part here: with a full slot the slider must still be able to move down.
    SetInteractable(slider.Get(), now.Ready > 0 && on);
    SetInteractable(minus.Get(), now.Selected > 0 && on);
    SetInteractable(plus.Get(), on && now.CanAdd && now.Selected < now.Ready);
  }
};

}  // namespace

void DispatchUnitRow207::Place(RectTransform& rect, float x0, float y0, float x1, float y1, float left, float bottom,
                               float right, float top) {
  UiPlacement{{x0, y0}, {x1, y1}, {left, bottom}, {right, top}}.ApplyTo(rect);
}

std::optional<int32_t> DispatchUnitRow207::SliderCount(double value) {
  // Must come first: NaN fails both comparisons below and would reach the cast, where the result
  // is undefined. Infinity gives no count either, rather than the largest one.
  if (!std::isfinite(value)) return std::nullopt;
  // The bound is 2 to the power of 31, the first whole number an int32_t cannot hold. Below it the
  // cast drops the fraction, so 12.9 gives 12.
  if (value >= 2'147'483'648.0) return MaxCount;
  if (value <= 0) return 0;
  return static_cast<int32_t>(value);
}

std::string DispatchUnitRow207::PercentCaption(int32_t percent, bool english) {
  const std::string number = std::to_string(percent);
  return english ? number + "%" : "%" + number;
}

DispatchUnitRow207::PercentCard DispatchUnitRow207::DrawPercentages(SheetScope& scope, RectTransform& parent,
                                                                    std::string key, std::function<bool()> current,
                                                                    std::function<void(int32_t)> set,
                                                                    std::function<void()> changed, bool english) {
  Engine::UI::Image& panel = UiBuilder::Panel(std::move(key), parent, CardSurface);
  UiBuilder::FixedHeight(panel.GetGameObject(), CardHeight);
  RectTransform& card = *panel.GetRectTransform();
  const std::shared_ptr<CardState> state = scope.Keep<CardState>();
  state->card = &card;
  state->current = std::move(current);
  state->set = std::move(set);
  state->changed = std::move(changed);
  Caption(card, "PercentageHint",
          english ? "Ready-unit share · Tonnage limit applies" : "Hazır birlik oranı · Tonaj sınırı uygulanır", 11, Ink,
          TextAnchor::MiddleCenter, Hint);
  for (size_t i = 0; i < Shares.size(); ++i) {
    const int32_t share = Shares[i];
    Engine::UI::Text* label = nullptr;
    Engine::UI::Button& button =
        UiBuilder::TextButton("Percent" + std::to_string(share), card, ColonyHudTables::Surface, Ink, 13, &label);
    label->SetSupportRichText(false);
    label->SetText(PercentCaption(share, english));
    PercentButton(static_cast<int>(i)).ApplyTo(*button.GetRectTransform());
    // The listener holds the state weakly; a shared pointer here would keep it alive after the
    // scope has let go of it.
    button.AddListener([weak = std::weak_ptr<CardState>(state), share] {
      const std::shared_ptr<CardState> live = weak.lock();
      // Asked again at the tap, because the button's look is only as recent as the last refresh.
      if (!live || !live->Current()) return;
      if (live->set) live->set(share);
      if (live->changed) live->changed();
    });
    state->buttons[i] = &button;
  }
  std::function<void()> refresh = [weak = std::weak_ptr<CardState>(state)] {
    if (const std::shared_ptr<CardState> live = weak.lock()) live->Refresh();
  };
  refresh();
  return {&card, std::move(refresh)};
}

std::function<void()> DispatchUnitRow207::Draw(SheetScope& scope, RectTransform& parent, std::string key,
                                               const std::string& title, const std::string& tier,
                                               std::function<DispatchUnitValues()> values,
                                               std::function<bool()> current, std::function<void(int32_t)> set,
                                               std::function<void()> changed,
                                               std::function<void(RectTransform&)> drawArt, bool english) {
  Engine::UI::Image& panel = UiBuilder::Panel(std::move(key), parent, CardSurface);
  UiBuilder::FixedHeight(panel.GetGameObject(), Height);
  RectTransform& card = *panel.GetRectTransform();
  const std::shared_ptr<RowState> state = scope.Keep<RowState>();
  state->card = &card;
  state->values = std::move(values);
  state->current = std::move(current);
  state->set = std::move(set);
  state->changed = std::move(changed);
  state->english = english;

  RectTransform& art = UiBuilder::Create("Art", card);
  Art.ApplyTo(art);
  // Called once while drawing and not kept, so a refresh does not redraw the art.
  if (drawArt) drawArt(art);
  Caption(card, "Name", title, 13, Ink, TextAnchor::MiddleLeft, Name);
  Caption(card, "Tier", tier, 12, Gold, TextAnchor::MiddleRight, Tier);
  state->count = &Caption(card, "Count", {}, 12, Gold, TextAnchor::MiddleLeft, Count);
  state->available = &Caption(card, "Available", {}, 11, Ink, TextAnchor::MiddleRight, Available);

  Engine::UI::Image& amount = UiBuilder::Panel("Amount", card, TouchOnly);
  RectTransform& amountRect = *amount.GetRectTransform();
  Amount.ApplyTo(amountRect);
  Engine::UI::Image& track = UiBuilder::Panel("Track", amountRect, DispatchUnitRow207::Track);
  track.SetRaycastTarget(false);
  TrackBand.ApplyTo(*track.GetRectTransform());
  RectTransform& fillArea = UiBuilder::Create("FillArea", amountRect);
  TrackBand.ApplyTo(fillArea);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", fillArea, DispatchUnitRow207::Fill);
  fill.SetRaycastTarget(false);
  UiBuilder::Stretch(*fill.GetRectTransform(), 0);
  RectTransform& handleArea = UiBuilder::Create("HandleArea", amountRect);
  HandleArea.ApplyTo(handleArea);
  Engine::UI::Image& handle = UiBuilder::Panel("Handle", handleArea, Gold);
  Handle.ApplyTo(*handle.GetRectTransform());
  auto* slider = amount.GetGameObject().AddComponent<Engine::UI::Slider>();
  slider->SetFillRect(fill.GetRectTransform());
  slider->SetHandleRect(handle.GetRectTransform());
  slider->SetTargetGraphic(&handle);
  slider->SetWholeNumbers(true);
  slider->SetMinValue(0);
  slider->SetMaxValue(1);
  slider->SetValueWithoutNotify(0);
  state->slider = slider;
  // Subscribed after the limits and the start value are set, so that setup cannot arrive as a
  // move.
  slider->OnValueChanged().Subscribe([weak = std::weak_ptr<RowState>(state)](float value) {
    if (const std::shared_ptr<RowState> live = weak.lock()) live->Moved(value);
  });

  Engine::UI::Button& minus = Stepper(card, "Minus", "−", Minus);
  Engine::UI::Button& plus = Stepper(card, "Plus", "+", Plus);
  state->minus = &minus;
  state->plus = &plus;
  minus.AddListener([weak = std::weak_ptr<RowState>(state)] {
    if (const std::shared_ptr<RowState> live = weak.lock()) live->Step(-1);
  });
  plus.AddListener([weak = std::weak_ptr<RowState>(state)] {
    if (const std::shared_ptr<RowState> live = weak.lock()) live->Step(1);
  });

  std::function<void()> refresh = [weak = std::weak_ptr<RowState>(state)] {
    if (const std::shared_ptr<RowState> live = weak.lock()) live->Refresh();
  };
  // Needs the handles stored above. The same function goes to the caller, who must run it after
  // later changes.
  refresh();
  return refresh;
}

}  // namespace QuarnHalvane::UI
