/*
 * Runs the amount and start controls for one production lane on an open sheet. A caller makes the
 * parts it wants, then calls Begin, which installs the refresh and fills them in. Slider and
 * steppers go through SetCount to RefreshChoice, which rebuilds the cost row and ends in
 * UpdateState; the sheet's refresh takes UpdateState alone unless the capacity changed or the lane
 * is no longer free. The chosen amount and tier live in `units`, so callbacks read the current
 * choice instead of a captured one.
 */
#include "ui/hud/pages/unit_lane_page.h"

#include <algorithm>
#include <utility>

#include "economy/buildings/building_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::UnitProductionResult;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The hit panel takes the touches; it is all but transparent so that it is drawn and hit.
constexpr Engine::Color HitPanel{1, 1, 1, 0.001f};
constexpr float TrackHeight = 8;
// The handle is centred on the left middle of its area; the slider moves it along.
constexpr Engine::Vector2 HandleAnchor{0, 0.5f};
constexpr float CostHeight = 80;
constexpr float DurationHeight = 19;
// Even an empty reason reserves this height, so the dock does not shrink below 16 plus the page's
// dockBase.
constexpr float ReasonLeast = 16;
constexpr int ReasonSize = 11;
constexpr float TallRatio = 2.1f;

}  // namespace

UnitLanePage::UnitLanePage(ColonyHud& hud, const SheetScope& scope, Spec spec)
    : context(hud.Context()),
      widgets(hud.Widgets()),
      costs(hud.Costs()),
      crates(hud.CrateApprovals()),
      gates(hud.EditGates()),
      units(hud.Units()),
      ticket(scope.Ticket()),
      spec(std::move(spec)) {
  const Economy::UnitProductionService* service = Service();
  // `this->spec` is needed because the parameter of the same name has been moved from. Capacity is
  // held at 1 or more, since std::clamp requires its lower bound not to exceed the upper one.
  capacity = std::max(1, service ? service->ProductionCapacity(this->spec.unitId) : 1);
  UnitWorkChoice& choice = Choice();
  choice.Count = std::clamp(choice.Count, 1, capacity);
}

Economy::UnitProductionService* UnitLanePage::Service() const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->UnitProduction() : nullptr;
}

// The entry is kept by lane id and returned by reference, so a page rebuilt for the same lane
// picks up the earlier amount, and a write here is seen by other readers of `units`.
UnitWorkChoice& UnitLanePage::Choice() const { return units.unitWorkChoices()[spec.laneId]; }

bool UnitLanePage::Current() const { return ticket.Open() && (!spec.current || spec.current()); }

bool UnitLanePage::TallScreen(const HudContext& context) {
  const RectTransform* safe = context.Safe();
  const Engine::Rect screen = safe ? safe->Rect() : Engine::Rect{};
  return screen.width > 0 && screen.height / screen.width > TallRatio;
}

Engine::UI::Slider& UnitLanePage::NumberSlider(RectTransform& parent, std::string name, int32_t min, int32_t max,
                                               int32_t value, const SliderLook& look) {
  Engine::UI::Image& hit = UiBuilder::Panel(std::move(name), parent, HitPanel);
  RectTransform& root = *hit.GetRectTransform();
  // Track, fill area and handle area share these side insets, so the fill's edge and the handle
  // move over the same span.
  const UiInsets sides{look.inset, 0, look.inset, 0};
  Engine::UI::Image& track = UiBuilder::Panel("Track", root, look.track);
  track.SetRaycastTarget(false);
  UiPlacement::Middle(sides, TrackHeight).ApplyTo(*track.GetRectTransform());
  RectTransform& fillArea = UiBuilder::Create("FillArea", root);
  UiPlacement::Middle(sides, TrackHeight).ApplyTo(fillArea);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", fillArea, look.fill);
  fill.SetRaycastTarget(false);
  UiBuilder::Stretch(*fill.GetRectTransform(), 0);
  RectTransform& handleArea = UiBuilder::Create("HandleArea", root);
  UiPlacement::Middle(sides, look.handle.y).ApplyTo(handleArea);
  Engine::UI::Image& handle = UiBuilder::Panel("Handle", handleArea, look.handleColour);
  UiPlacement::Centred(HandleAnchor, look.handle).ApplyTo(*handle.GetRectTransform());
  auto* slider = root.GetGameObject().AddComponent<Engine::UI::Slider>();
  slider->SetFillRect(fill.GetRectTransform());
  slider->SetHandleRect(handle.GetRectTransform());
  slider->SetTargetGraphic(&handle);
  slider->SetWholeNumbers(true);
  slider->SetMinValue(static_cast<float>(min));
  // Keeps the range valid when `max` is below `min`: 1 and 0 give 1 to 1.
  slider->SetMaxValue(static_cast<float>(std::max(min, max)));
  slider->SetValueWithoutNotify(static_cast<float>(value));
  return *slider;
}

Engine::UI::Slider& UnitLanePage::AmountSlider(RectTransform& parent, std::string name, const SliderLook& look) {
  Engine::UI::Slider& made = NumberSlider(parent, std::move(name), 1, capacity, Choice().Count, look);
  // Subscribing after the initial value is set keeps the building of the slider from counting as a
  // choice. The callback does nothing once the page is gone, the sheet is stale or the slider is
  // disabled. weak_from_this finds the page only if a shared_ptr already owns it, so this cannot
  // be called from the constructor.
  made.OnValueChanged().Subscribe([weak = weak_from_this()](float value) {
    const std::shared_ptr<UnitLanePage> live = weak.lock();
    if (live && live->Current() && IsInteractable(live->slider.Get())) live->SetCount(static_cast<int32_t>(value));
  });
  slider = &made;
  return made;
}

Engine::UI::Button& UnitLanePage::Stepper(RectTransform& parent, std::string name, const std::string& caption,
                                          int32_t delta) {
  // The sign of `delta` picks which handle is checked at tap time and which one is stored below.
  // The sum may overshoot, as SetCount clamps it: 18 plus 5 with a capacity of 20 gives 20.
  Engine::UI::Button& button = widgets.MakeButton(parent, std::move(name), caption, [weak = weak_from_this(), delta] {
    const std::shared_ptr<UnitLanePage> live = weak.lock();
    if (live && live->Current() && IsInteractable(delta < 0 ? live->minus.Get() : live->plus.Get()))
      live->SetCount(live->Choice().Count + delta);
  });
  (delta < 0 ? minus : plus) = &button;
  return button;
}

void UnitLanePage::Quantity(Engine::UI::Text& text) { quantity = &text; }

void UnitLanePage::FundSupport(RectTransform& rows) {
  if (!units.FundSupported(spec.unitId)) return;
  AllianceEconomyHooks& alliance = context.HooksOf<AllianceEconomyHooks>();
  if (alliance.FundSupportToggle) context.Call("FundSupportToggle", alliance.FundSupportToggle, rows, spec.reopen);
}

RectTransform* UnitLanePage::Dock(const SheetScope& scope, std::string name, Engine::Color colour, float height,
                                  float spacing, const Engine::UI::RectOffset& padding) {
  RectTransform* panel = scope.Panel();
  if (!panel) return nullptr;
  Engine::UI::Image& made = UiBuilder::Panel(std::move(name), *panel, colour);
  dock = &UiBuilder::FixedHeight(made.GetGameObject(), height);
  UiBuilder::VerticalGroup(made.GetGameObject(), spacing, padding);
  return made.GetRectTransform();
}

void UnitLanePage::CostHost(RectTransform& parent, std::string name) {
  RectTransform& host = UiBuilder::Create(std::move(name), parent);
  UiBuilder::FixedHeight(host.GetGameObject(), CostHeight);
  costHost = &host;
}

void UnitLanePage::Reason(RectTransform& parent, std::string name) {
  Engine::UI::Text& text = HudWidgets::Label(parent, std::move(name), "", ReasonSize, ColonyHudTables::Muted);
  text.SetAlignment(TextAnchor::MiddleCenter);
  reason = &text;
}

void UnitLanePage::Duration(RectTransform& parent, std::string name) {
  Engine::UI::Text& text = HudWidgets::Label(parent, std::move(name), "", ReasonSize, ColonyHudTables::Muted);
  text.SetAlignment(TextAnchor::MiddleCenter);
  UiBuilder::FixedHeight(text.GetGameObject(), DurationHeight);
  duration = &text;
}

Engine::UI::Button& UnitLanePage::StartButton(RectTransform& parent, std::string name, std::function<void()> action) {
  Engine::UI::Button& button = widgets.MakeButton(parent, std::move(name), "", std::move(action));
  start = &button;
  return button;
}

void UnitLanePage::Begin(SheetScope& scope) {
  // SetRefresh drops steps bound earlier, so live values bound to this scope must be added after
  // Begin; they then run after the page's own refresh.
  scope.SetRefresh([weak = weak_from_this()] {
    if (const std::shared_ptr<UnitLanePage> live = weak.lock()) live->Refresh();
  });
  RefreshChoice();
}

void UnitLanePage::SetCount(int32_t count) {
  Choice().Count = std::clamp(count, 1, capacity);
  RefreshChoice();
}

void UnitLanePage::RefreshChoice() {
  if (!Current()) return;
  const UnitWorkChoice choice = Choice();
  // Setting it silently matters: a notification would call SetCount, which comes straight back
  // here.
  if (Engine::UI::Slider* live = slider.Get()) live->SetValueWithoutNotify(static_cast<float>(choice.Count));
  if (spec.quantityText) SetText(quantity.Get(), spec.quantityText(choice));
  if (spec.onChoice) spec.onChoice(choice);
  if (RectTransform* host = costHost.Get()) {
    for (size_t i = 0; i < host->GetGameObject().ChildCount(); ++i)
      Engine::Object::Destroy(host->GetGameObject().Child(i));
    // The old steps belong to the row being replaced; BuildCostRow fills the list again for the
    // new one.
    costSteps.clear();
    RectTransform* row =
        costs.BuildCostRow(*host, units.FundProductionCost(spec.unitId, choice.Tier, choice.Count), false, &costSteps);
    if (row) UiPlacement::Fill().ApplyTo(*row);
  }
  UpdateState();
}

void UnitLanePage::UpdateState() {
  if (spec.stateUpdates) ++*spec.stateUpdates;
  Economy::UnitProductionService* service = Service();
  if (!context.Session() || !service) return;
  for (const std::function<void()>& step : costSteps) context.Call(spec.costStep, step);
  const UnitWorkChoice choice = Choice();
  const UnitProductionResult result = units.FundProductionCheck(spec.unitId, choice.Tier, choice.Count);
  std::string why = units.UnitWorkReason(result, spec.unitId, choice.Tier);
  bool cratesCover = false;
  // Crates are considered for a lack of resources alone. If they cover the cost, the start is not
  // refused for it and the hint replaces the reason; other failures keep the button off.
  if (result == UnitProductionResult::CannotAfford) {
    cratesCover = crates.CratesCanCover(units.FundProductionCost(spec.unitId, choice.Tier, choice.Count));
    if (cratesCover) why = crates.CratesHint();
  }
  Verdict verdict;
  verdict.canEdit = gates.CanEdit();
  verdict.available = verdict.canEdit && !context.Busy().allianceEconomyBusy &&
                      (result == UnitProductionResult::Success || cratesCover);
  verdict.capacity = capacity;
  verdict.seconds = service->ProductionSeconds(spec.unitId, choice.Count, choice.Tier);

  if (Engine::UI::Button* button = start.Get()) {
    SetText(CaptionOf(button), units.UnitTitle(spec.unitId, choice.Tier) + "\n" + context.L("ÜRET", "PRODUCE"));
    button->SetInteractable(verdict.available);
    SetBackground(*button, verdict.available ? StartOn : StartOff);
  }
  if (Engine::UI::Text* text = reason.Get()) {
    SetText(text, why);
    // The warning colour marks a reason that goes with a blocked start; the crate hint on an
    // available button stays muted.
    text->SetColor(verdict.available || why.empty() ? ColonyHudTables::Muted : ColonyHudTables::ResourceWarning);
  }
  if (spec.durationText) SetText(duration.Get(), spec.durationText(choice, verdict.seconds));
  // With `amountNeedsEdit` off, the amount stays adjustable while edits are barred. At count 1 of
  // 5 minus is off and plus on; at capacity 1 all three controls are off.
  const bool amountOn = verdict.canEdit || !spec.amountNeedsEdit;
  SetInteractable(minus.Get(), amountOn && choice.Count > 1);
  SetInteractable(plus.Get(), amountOn && choice.Count < capacity);
  SetInteractable(slider.Get(), amountOn && capacity > 1);
  if (spec.onState) spec.onState(choice, verdict);

  if (Engine::UI::LayoutElement* element = dock.Get()) {
    const Engine::UI::Text* text = reason.Get();
    const float width = text ? text->GetRectTransform()->Rect().width : 0;
    // The text is measured again only when its wording or width changed, as this runs on every
    // refresh.
    if (text && (text->GetText() != measuredReason || width != measuredWidth)) {
      measuredReason = text->GetText();
      measuredWidth = width;
      reasonHeight = Engine::UI::LayoutUtility::GetPreferredHeight(*text->GetRectTransform());
    }
    // A reason 30 high with a dockBase of 100 makes 130; one 12 high is raised to 16 and makes
    // 116. Minimum equals preferred, so the layout has no room to squeeze the dock.
    const float height = std::max(ReasonLeast, text ? reasonHeight : 0) + spec.dockBase;
    element->SetPreferredHeight(height);
    element->SetMinHeight(height);
  }
}

void UnitLanePage::Refresh() {
  if (!Current()) return;
  Economy::UnitProductionService* service = Service();
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  const Economy::ProductionLane* lane = service ? service->FindLane(spec.laneId) : nullptr;
  // A loaded colony may have taken the building away, or the lane got busy meanwhile.
  if (!manager || !manager->Find(spec.uniqueId) || !lane || !lane->IsEmpty()) {
    // Copied to the stack because reopening can replace the sheet and free this page with its
    // `spec` while the function is still running; after the call no member may be touched.
    // `spec.reopen` must be set, as an empty std::function throws when called.
    const std::function<void()> reopen = spec.reopen;
    reopen();
    return;
  }
  const int32_t now = std::max(1, service->ProductionCapacity(spec.unitId));
  if (now == capacity) {
    UpdateState();
    return;
  }
  capacity = now;
  UnitWorkChoice& choice = Choice();
  // A capacity falling from 20 to 12 pulls a choice of 15 down to 12 before the slider gets its
  // new end.
  choice.Count = std::clamp(choice.Count, 1, capacity);
  if (Engine::UI::Slider* live = slider.Get()) live->SetMaxValue(static_cast<float>(capacity));
  RefreshChoice();
}

// The last gate before an order: it returns the lane only if the page is current, editing is
// allowed and the lane is empty. A missing or busy lane reopens the sheet, so on null the caller
// must stop and leave the page alone.
const Economy::ProductionLane* UnitLanePage::StartingLane() const {
  if (!Current() || !gates.CanEdit()) return nullptr;
  const Economy::UnitProductionService* service = Service();
  const Economy::ProductionLane* lane = service ? service->FindLane(spec.laneId) : nullptr;
  if (lane && lane->IsEmpty()) return lane;
  const std::function<void()> reopen = spec.reopen;
  reopen();
  return nullptr;
}

Engine::Json::Value UnitLanePage::Payload() const {
  const UnitWorkChoice choice = Choice();
  Engine::Json::Object payload;
  payload.Set("unit", spec.unitId);
  payload.Set("tier", choice.Tier);
  payload.Set("count", choice.Count);
  payload.Set("support", units.fundUseSupport());
  return Engine::Json::Value(std::move(payload));
}

void UnitLanePage::StartHere(const std::function<void()>& started) {
  Economy::UnitProductionService* service = Service();
  if (!service) return;
  const UnitWorkChoice choice = Choice();
  const UnitProductionResult result = service->TryStartProduction(spec.unitId, choice.Tier, choice.Count);
  if (result != UnitProductionResult::Success) {
    SetText(reason.Get(), units.UnitWorkReason(result, spec.unitId, choice.Tier));
    return;
  }
  // Runs before the save, so that what it changes in the session can be stored too, and before
  // reopening, which may free the page.
  if (started) started();
  context.Session()->SaveNow();
  const std::function<void()> reopen = spec.reopen;
  reopen();
}

}  // namespace QuarnHalvane::UI
