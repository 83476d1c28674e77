/*
 * Builds the sheet on which the player picks a robot tier and an amount and starts production in
 * the robot's lane. OpenRobotProduction stacks the hero, tier, amount and support rows over a
 * dock, and a UnitLanePage runs them through the callbacks that PageSpec gives it. Arrows, marks
 * and dragging all change the tier slider, whose handler stores the tier and refreshes the page;
 * onChoice and onState then write the result back to the widgets. The widgets are shared through
 * Controls, filled in while the rows are built and before the page begins. Callbacks hold the
 * building's id and weak pointers, so each looks up what it needs when it runs.
 */
#include "ui/screens/units/robot_production.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_value.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hold_repeat_button.h"
#include "ui/kit/robot_production_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Core::ProductionLaneKind;
using Economy::UnitProductionResult;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The one unit id behind every lookup here: definition, lane, label, ready stock and funding
// check.
constexpr const char* Robot = "Unit_Robot";
constexpr float RowSpacing = 8;

// The hero: the tier's robot between the tier arrows, its name above and the stock below.
constexpr float HeroHeight = 165;
// With the art holder's margins of 36 above and 4 below, the art gets 190 units of height here and
// 125 in the normal hero.
constexpr float TallHeroHeight = 230;
// The side margins of 44 clear the arrows, which reach 40 in from each edge (4 + 36). The 36 above
// clears the title, which ends at 34 (6 + 28).
constexpr UiPlacement ArtHolder = UiPlacement::Fill({44, 4, 44, 36});
constexpr UiPlacement TierTitle = UiPlacement::Top({12, 0, 12, 6}, 28);
constexpr UiPlacement Stock = UiPlacement::Bottom({12, 8, 12, 0}, 20);
constexpr UiPlacement PreviousArrow = UiPlacement::Box({0, 0.5f}, {4, -24}, {36, 48});
constexpr UiPlacement NextArrow = UiPlacement::Box({1, 0.5f}, {-40, -24}, {36, 48});

// The tier slider and its marks, each mark a column of its width on the row's left edge until
// it is set under its tier.
constexpr float TierHeight = 78;
// The 27 below leaves room for the marks (3 + 24). The side margins of 8 must stay equal to those
// of TierMarks, or the marks no longer line up with the handle.
constexpr UiPlacement TierSlider = UiPlacement::Fill({8, 27, 8, 6});
constexpr UiPlacement TierMarks = UiPlacement::Bottom({8, 3, 8, 0}, 24);
// Margins of -13 on both sides of a single anchor line make a column 26 wide, centred on that
// line.
constexpr UiPlacement TierMark = UiPlacement::Span({0, 0}, {0, 1}, {-13, 0, -13, 0});
constexpr Engine::Color NoBackground{0, 0, 0, 0};

// The amount card.
constexpr float AmountHeight = 112;
// The right margin of 80 keeps the heading off the MAX button, whose left edge lies 72 in from the
// card's right side.
constexpr UiPlacement AmountHeading = UiPlacement::Top({12, 0, 80, 8}, 18);
constexpr UiPlacement MaxButton = UiPlacement::Box({1, 1}, {-72, -30}, {64, 24});
constexpr UiPlacement Quantity = UiPlacement::Top({60, 0, 60, 30}, 28);
constexpr UiPlacement Minus = UiPlacement::Box({0, 0}, {8, 8}, {40, 40});
constexpr UiPlacement Plus = UiPlacement::Box({1, 0}, {-48, 8}, {40, 40});
// Minus and Plus end 48 in from their edges, so side margins of 52 leave a gap of 4 next to each.
// At 8 + 40 high the slider ends 48 above the card's bottom, 6 below the quantity, which ends 58
// down a card of 112.
constexpr UiPlacement QuantitySlider = UiPlacement::Bottom({52, 8, 52, 0}, 40);

// MarkUnder reads the inset back from this look, so a change to it moves the marks along with the
// handle.
constexpr UnitLanePage::SliderLook TierLook{
    12, {23, 32}, RobotProduction::TrackColour, ColonyHudTables::Gold, ColonyHudTables::Gold};
constexpr UnitLanePage::SliderLook QuantityLook{
    12, {23, 32}, RobotProduction::TrackColour, ColonyHudTables::Cyan, ColonyHudTables::Cyan};

// The dock: the costs, the reason, the start and the duration; what it holds besides the reason.
constexpr float DockHeight = 190;
// Nothing derives this number from the others: a change to StartHeight, the spacing or the padding
// has to be carried into it and into DockHeight by hand.
constexpr float DockBase = 177;
constexpr float DockSpacing = 4;
constexpr Engine::UI::RectOffset DockPadding{8, 8, 8, 6};
constexpr float StartHeight = 48;

// Mark `n` of `count`, under the handle's place for its tier: the handle travels from one inset
// of the slider to the other.
UiPlacement MarkUnder(int32_t n, int32_t count) {
  // The fraction runs from 0 for the first mark to 1 for the last; with five marks, the second
  // gets 1/4 = 0.25. A single tier divides by 1 instead of 0 and sits at the left end.
  const float f = static_cast<float>(n - 1) / static_cast<float>(std::max(1, count - 1));
  // Goes from plus one inset at the first mark, through 0 in the middle, to minus one inset at the
  // last. The second of five is moved right by half an inset.
  const float shift = TierLook.inset - 2 * TierLook.inset * f;
  UiPlacement mark = TierMark;
  mark.anchorMin.x = f;
  mark.anchorMax.x = f;
  // Both offsets move by the same amount, so the mark shifts without changing its width.
  mark.offsetMin.x += shift;
  mark.offsetMax.x += shift;
  return mark;
}

}  // namespace

// The robot's own controls: the hero, the tier control and the amount's maximum.
struct RobotProduction::Controls {
  // Handles don't own the widgets; users go through Get() and skip a null one.
  Engine::Handle<RobotProductionArt> art;
  Engine::Handle<Engine::UI::Text> tierTitle;
  Engine::Handle<Engine::UI::Text> stock;
  Engine::Handle<Engine::UI::Button> previous;
  Engine::Handle<Engine::UI::Button> next;
  Engine::Handle<Engine::UI::Slider> tierSlider;
  // Index i belongs to tier i + 1, an order that onChoice relies on when it colours the marks.
  std::vector<Engine::Handle<Engine::UI::Text>> marks;
  Engine::Handle<Engine::UI::Button> max;
};

// openOperations takes a building and a tab number, 0 for production and 1 for repair. It is
// called without a check, so it must not be empty.
RobotProduction::RobotProduction(ColonyHud& hud,
                                 std::function<void(const Economy::BuildingInstance*, int32_t)> openOperations)
    : hud(hud),
      context(hud.Context()),
      widgets(hud.Widgets()),
      sheet(hud.Sheet()),
      road(hud.Actions()),
      units(hud.Units()),
      openOperations(std::move(openOperations)) {}

RobotProduction::~RobotProduction() = default;

// Gives null without a session or a building manager. Callbacks come here with the id instead of
// keeping a building pointer, and have to handle null.
const Economy::BuildingInstance* RobotProduction::FindBuilding(const std::string& uniqueId) const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  return manager ? manager->Find(uniqueId) : nullptr;
}

RobotProductionArt& RobotProduction::RobotArt(RectTransform& parent, int32_t tier, float height) {
  RectTransform& rect = UiBuilder::Create("RobotArt", parent);
  UiBuilder::FixedHeight(rect.GetGameObject(), height);
  auto* art = rect.GetGameObject().AddComponent<RobotProductionArt>();
  art->SetTier(tier);
  // The art is only a picture and must not catch taps.
  art->SetRaycastTarget(false);
  return *art;
}

void RobotProduction::OpenRobotProduction(const Economy::BuildingInstance* building) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = session ? session->UnitProduction() : nullptr;
  const Core::UnitDefinition* robot = session && session->Database() ? session->Database()->GetUnit(Robot) : nullptr;
  const Economy::ProductionLane* lane = service ? service->LaneFor(Robot, ProductionLaneKind::Production) : nullptr;
  // Checked before OpenSheet, so that a missing building, definition or lane leaves the present
  // sheet as it is.
  if (!building || !robot || !lane) return;

  // A copy for the callbacks, which can run long after the building pointer passed in has ceased
  // to be good.
  const std::string uniqueId = building->UniqueId();
  SheetScope* scope = context.Sheets().OpenSheet(context.BuildingName(building->Definition().id), [this, uniqueId] {
    if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
      context.Call("ShowBuilding", context.HooksOf<BuildingHooks>().ShowBuilding, found);
    else
      context.Sheets().CloseSheet();
  });
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!rows) return;
  if (auto* column = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>())
    column->SetSpacing(RowSpacing);
  Tabs(uniqueId);

  // At least 1, since std::clamp below needs an upper bound no smaller than its lower one.
  const int32_t tierCount = std::max(1, robot->TierCount());
  UnitWorkChoice& choice = units.unitWorkChoices()[lane->LaneId()];
  // Changes the stored entry itself, through the reference. With three tiers a stored 0 becomes 1
  // and a stored 5 becomes 3.
  choice.Tier = std::clamp(choice.Tier, 1, tierCount);
  // Made before the page because the spec's callbacks need it; they take it as a weak pointer and
  // do nothing once it is gone.
  const std::shared_ptr<Controls> controls = scope->Keep<Controls>();
  const std::shared_ptr<UnitLanePage> page =
      scope->Keep<UnitLanePage>(hud, *scope, PageSpec(uniqueId, lane->LaneId(), tierCount, controls));
  // The calls run in the order of the rows from top to bottom.
  Hero(*rows, controls, choice.Tier);
  TierControl(*rows, controls, page);
  AmountCard(*rows, controls, page);
  page->FundSupport(*rows);
  Dock(*scope, page);
  // Held weakly, so this doesn't keep the page alive and RefreshOpenPage does nothing after it is
  // gone.
  open = page;
  // Comes last, when the handles in Controls are set: a callback run earlier would skip the null
  // ones and leave the title, stock and marks without their values.
  page->Begin(*scope);
}

void RobotProduction::RefreshOpenPage() {
  if (const std::shared_ptr<UnitLanePage> page = open.lock()) page->Refresh();
}

void RobotProduction::Tabs(const std::string& uniqueId) {
  sheet.SheetTabs("UnitWorkTabs", {"UnitProductionTab", "UnitRepairTab"},
                  {context.L("Üretim", "Production"), context.L("Onarım", "Repair")}, 0, [this, uniqueId](int tab) {
                    // The tab number is passed straight on, so the order of the tab names must
                    // match what openOperations expects. Without the building the tap does
                    // nothing.
                    if (const Economy::BuildingInstance* found = FindBuilding(uniqueId)) openOperations(found, tab);
                  });
  sheet.HeaderInfo([this, uniqueId] {
    if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
      context.Call("OpenBuildingInfo", context.HooksOf<BuildingHooks>().OpenBuildingInfo, found);
  });
}

// Supplies the page with what is particular to the robot. onChoice shows the chosen tier; onState
// shows what also depends on the stock and the lane's capacity.
UnitLanePage::Spec RobotProduction::PageSpec(const std::string& uniqueId, const std::string& laneId, int32_t tierCount,
                                             const std::weak_ptr<Controls>& controls) {
  UnitLanePage::Spec spec;
  spec.uniqueId = uniqueId;
  spec.unitId = Robot;
  spec.laneId = laneId;
  spec.tierCount = tierCount;
  spec.costStep = "RobotCost";
  spec.dockBase = DockBase;
  // Points into this object, as do the callbacks that capture it, so it must outlive the page.
  spec.stateUpdates = &stateUpdates;
  // The lanes sheet once the lane is busy; the sheet closes without the building.
  spec.reopen = [this, uniqueId] {
    if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
      openOperations(found, 0);
    else
      context.Sheets().CloseSheet();
  };
  spec.quantityText = [](const UnitWorkChoice& choice) { return Engine::FormatNumber(choice.Count, "N0"); };
  spec.durationText = [this](const UnitWorkChoice&, int64_t seconds) {
    return context.L("Süre  ", "Duration  ") + UiFormat::Duration(seconds);
  };
  spec.onChoice = [this, controls](const UnitWorkChoice& choice) {
    const std::shared_ptr<Controls> live = controls.lock();
    if (!live) return;
    if (RobotProductionArt* art = live->art.Get()) art->SetTier(choice.Tier);
    if (Engine::UI::Text* text = live->tierTitle.Get()) text->SetText(units.UnitLabel(Robot, choice.Tier));
    // Set without notifying, because the slider's handler calls RefreshChoice and would start
    // another refresh from within this one.
    if (Engine::UI::Slider* slider = live->tierSlider.Get())
      slider->SetValueWithoutNotify(static_cast<float>(choice.Tier));
    for (size_t i = 0; i < live->marks.size(); ++i)
      if (Engine::UI::Text* mark = live->marks[i].Get())
        mark->SetColor(static_cast<int32_t>(i) + 1 == choice.Tier ? ColonyHudTables::Gold : ColonyHudTables::Muted);
  };
  spec.onState = [this, controls, tierCount](const UnitWorkChoice& choice, const UnitLanePage::Verdict& verdict) {
    const std::shared_ptr<Controls> live = controls.lock();
    if (!live) return;
    if (Engine::UI::Text* text = live->stock.Get())
      text->SetText(context.L("Hazır: ", "Ready: ") +
                    Engine::FormatNumber(context.Session()->UnitProduction()->ReadyOf(Robot, choice.Tier), "N0"));
    // At the first tier only the next arrow works, at the last only the previous one; with a
    // single tier both are off.
    if (Engine::UI::Button* button = live->previous.Get()) button->SetInteractable(choice.Tier > 1);
    if (Engine::UI::Button* button = live->next.Get()) button->SetInteractable(choice.Tier < tierCount);
    // A count of 7 with a capacity of 10 leaves MAX on; at 10, or with no capacity, it is off.
    if (Engine::UI::Button* button = live->max.Get()) button->SetInteractable(choice.Count < verdict.capacity);
  };
  return spec;
}

void RobotProduction::Hero(RectTransform& rows, const std::shared_ptr<Controls>& controls, int32_t tier) {
  Engine::UI::Image& hero =
      HudWidgets::SheetCard("RobotHero", rows, UnitLanePage::TallScreen(context) ? TallHeroHeight : HeroHeight);
  RectTransform& heroRect = *hero.GetRectTransform();
  RectTransform& artHolder = UiBuilder::Create("RobotArtHolder", heroRect);
  ArtHolder.ApplyTo(artHolder);
  // The height passed is 0 because the Fill placement after it stretches the art over its holder.
  RobotProductionArt& art = RobotArt(artHolder, tier, 0);
  UiPlacement::Fill().ApplyTo(*art.GetRectTransform());
  controls->art = &art;
  // Title and stock start empty; onChoice fills in the first and onState the second.
  Engine::UI::Text& title = HudWidgets::Label(heroRect, "RobotTierTitle", "", 19, ColonyHudTables::Gold);
  Placed(title, TextAnchor::MiddleLeft, TierTitle);
  UnitTexts::FitUnitTitle(title, 19, 12);
  controls->tierTitle = &title;
  Engine::UI::Text& stock = HudWidgets::Label(heroRect, "RobotStock", "", 10, ColonyHudTables::Muted);
  Placed(stock, TextAnchor::MiddleRight, Stock);
  controls->stock = &stock;
  // The arrows move the tier slider, which answers for the tier.
  const auto moveBy = [weak = std::weak_ptr<Controls>(controls)](float delta) {
    // SetValue notifies, unlike the call in onChoice, and that is what stores the tier. From tier
    // 2 the next arrow sets 3, and the slider's handler writes 3 to the choice and refreshes the
    // page.
    return [weak, delta] {
      if (auto live = weak.lock(); live && live->tierSlider.Get())
        live->tierSlider->SetValue(live->tierSlider->Value() + delta);
    };
  };
  Engine::UI::Button& previous = widgets.MakeButton(heroRect, "RobotPrevious", "‹", moveBy(-1));
  PreviousArrow.ApplyTo(RectTransform::Require(previous.GetGameObject()));
  Engine::UI::Button& next = widgets.MakeButton(heroRect, "RobotNext", "›", moveBy(1));
  NextArrow.ApplyTo(RectTransform::Require(next.GetGameObject()));
  controls->previous = &previous;
  controls->next = &next;
}

void RobotProduction::TierControl(RectTransform& rows, const std::shared_ptr<Controls>& controls,
                                  const std::shared_ptr<UnitLanePage>& page) {
  const std::weak_ptr<Controls> weak = controls;
  const int32_t tierCount = page->TierCount();
  Engine::UI::Image& card = HudWidgets::SheetCard("RobotTierControl", rows, TierHeight);
  RectTransform& cardRect = *card.GetRectTransform();
  Engine::UI::Slider& slider = UnitLanePage::NumberSlider(cardRect, "RobotTierSlider", 1, tierCount, 1, TierLook);
  TierSlider.ApplyTo(*slider.GetRectTransform());
  // The one place where a control on this sheet writes the tier. Subscribing after the slider is
  // made keeps its initial setup from overwriting the stored choice.
  slider.OnValueChanged().Subscribe([weak = std::weak_ptr<UnitLanePage>(page)](float value) {
    if (const std::shared_ptr<UnitLanePage> live = weak.lock()) {
      // The cast drops any fraction: 2.9 would give tier 2.
      live->Choice().Tier = static_cast<int32_t>(value);
      live->RefreshChoice();
    }
  });
  controls->tierSlider = &slider;
  RectTransform& markRow = UiBuilder::Create("RobotTierMarks", cardRect);
  TierMarks.ApplyTo(markRow);
  for (int32_t n = 1; n <= tierCount; ++n) {
    Engine::UI::Button& mark =
        widgets.MakeButton(markRow, "RobotTier:" + std::to_string(n), "T" + std::to_string(n), [weak, n] {
          if (auto live = weak.lock(); live && live->tierSlider.Get())
            live->tierSlider->SetValue(static_cast<float>(n));
        });
    MarkUnder(n, tierCount).ApplyTo(RectTransform::Require(mark.GetGameObject()));
    SetBackground(mark, NoBackground);
    Engine::UI::Text* caption = CaptionOf(mark);
    if (caption) {
      caption->SetFontSize(10);
      caption->SetColor(MarkInk);
      // Lets a caption wider than its narrow column run over the edge instead of wrapping.
      caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    }
    // Added even when the caption is null, so that later marks keep the index of their tier.
    controls->marks.emplace_back(caption);
  }
}

void RobotProduction::AmountCard(RectTransform& rows, const std::shared_ptr<Controls>& controls,
                                 const std::shared_ptr<UnitLanePage>& page) {
  Engine::UI::Image& card = HudWidgets::SheetCard("RobotAmount", rows, AmountHeight);
  RectTransform& cardRect = *card.GetRectTransform();
  Engine::UI::Text& heading = HudWidgets::Label(
      cardRect, "RobotAmountHeading", context.L("ÜRETİM MİKTARI", "PRODUCTION QUANTITY"), 11, ColonyHudTables::Cyan);
  Placed(heading, TextAnchor::MiddleLeft, AmountHeading);
  Engine::UI::Button& max =
      widgets.MakeButton(cardRect, "RobotMax", context.L("AZAMİ", "MAX"), [weak = std::weak_ptr<UnitLanePage>(page)] {
        // The capacity is asked for at the tap, not when the card is built, so it fits the tier
        // chosen by then.
        if (const std::shared_ptr<UnitLanePage> live = weak.lock(); live && live->Current())
          live->SetCount(live->Capacity());
      });
  MaxButton.ApplyTo(RectTransform::Require(max.GetGameObject()));
  if (Engine::UI::Text* caption = CaptionOf(max)) caption->SetFontSize(10);
  controls->max = &max;
  Engine::UI::Text& quantity = HudWidgets::Label(cardRect, "RobotQuantity", "", 21, ColonyHudTables::Gold);
  Placed(quantity, TextAnchor::MiddleCenter, Quantity);
  BestFit(quantity, 14, 21);
  // The page gets the label and the spec's quantityText gives its wording, so nothing here sets
  // the number.
  page->Quantity(quantity);
  Engine::UI::Button& minus = page->Stepper(cardRect, "RobotMinus", "−", -1);
  Minus.ApplyTo(RectTransform::Require(minus.GetGameObject()));
  Engine::UI::Button& plus = page->Stepper(cardRect, "RobotPlus", "+", 1);
  Plus.ApplyTo(RectTransform::Require(plus.GetGameObject()));
  // The steppers repeat while held.
  minus.GetGameObject().AddComponent<HoldRepeatButton>();
  plus.GetGameObject().AddComponent<HoldRepeatButton>();
  Engine::UI::Slider& slider = page->AmountSlider(cardRect, "RobotQuantitySlider", QuantityLook);
  QuantitySlider.ApplyTo(*slider.GetRectTransform());
}

// The dock stays pinned below the rows, in reach of the thumb.
void RobotProduction::Dock(const SheetScope& scope, const std::shared_ptr<UnitLanePage>& page) {
  RectTransform* dock =
      page->Dock(scope, "RobotActionDock", SheetWidgets::CardColour, DockHeight, DockSpacing, DockPadding);
  // Without a dock there is no place for the costs or the start button, and the rows above stay as
  // they are.
  if (!dock) return;
  page->CostHost(*dock, "RobotCosts");
  page->Reason(*dock, "RobotReason");
  Engine::UI::Button& start =
      page->StartButton(*dock, "Start:" + page->LaneId(), [this, weak = std::weak_ptr<UnitLanePage>(page)] {
        if (const std::shared_ptr<UnitLanePage> live = weak.lock()) Start(*live);
      });
  UiBuilder::FixedHeight(start.GetGameObject(), StartHeight);
  if (Engine::UI::Text* caption = CaptionOf(start)) BestFit(*caption, 12, 19);
  page->Duration(*dock, "RobotDuration");
}

// Runs at a tap on the start button: it checks the order, offers it to the road, and starts it on
// the page if the road doesn't take it.
void RobotProduction::Start(UnitLanePage& page) {
  // Stops while the shared busy flag is up or when the page has no lane to start.
  if (context.Busy().allianceEconomyBusy || !page.StartingLane()) return;
  // A copy, so the check works on one fixed pair of tier and count.
  const UnitWorkChoice choice = page.Choice();
  const UnitProductionResult check = units.FundProductionCheck(Robot, choice.Tier, choice.Count);
  // A shortfall goes on, so that the road can offer the crates.
  if (check != UnitProductionResult::Success && check != UnitProductionResult::CannotAfford) return;
  // A true result ends the start here; going on to StartHere as well would handle one tap twice.
  if (road.ColonyAction("produce", page.Payload(), page.Reopen())) return;
  page.StartHere({});
}

}  // namespace QuarnHalvane::UI
