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
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/cost_widgets.h"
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
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

constexpr const char* Robot = "Unit_Robot";
constexpr float DockBase = 177;

}  // namespace

// What one drawing of the page keeps: its controls, and the capacity it last read.
struct RobotProduction::Page {
  std::string uniqueId;
  std::string laneId;
  int32_t tierCount = 1;
  int32_t capacity = 1;
  Engine::Handle<GameObject> sheet;
  Engine::Handle<Engine::UI::Slider> tierSlider;
  Engine::Handle<Engine::UI::Slider> quantitySlider;
  Engine::Handle<Engine::UI::Button> previous;
  Engine::Handle<Engine::UI::Button> next;
  Engine::Handle<Engine::UI::Button> minus;
  Engine::Handle<Engine::UI::Button> plus;
  Engine::Handle<Engine::UI::Button> max;
  Engine::Handle<Engine::UI::Button> start;
  std::vector<Engine::Handle<Engine::UI::Text>> marks;
  Engine::Handle<Engine::UI::Text> tierTitle;
  Engine::Handle<Engine::UI::Text> quantity;
  Engine::Handle<Engine::UI::Text> reason;
  Engine::Handle<Engine::UI::Text> duration;
  Engine::Handle<Engine::UI::Text> stock;
  Engine::Handle<RectTransform> costHolder;
  CostWidgets::RefreshList costSteps;
  Engine::Handle<Engine::UI::LayoutElement> dock;
  Engine::Handle<RobotProductionArt> art;
  std::function<void()> redraw;
};

RobotProduction::RobotProduction(ColonyHud& hud,
                                 std::function<void(const Economy::BuildingInstance*, int32_t)> openOperations)
    : context(hud.Context()),
      widgets(hud.Widgets()),
      sheet(hud.Sheet()),
      costs(hud.Costs()),
      road(hud.Actions()),
      crates(hud.CrateApprovals()),
      gates(hud.EditGates()),
      units(hud.Units()),
      openOperations(std::move(openOperations)) {}

RobotProduction::~RobotProduction() = default;

Economy::UnitProductionService* RobotProduction::Service() const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->UnitProduction() : nullptr;
}

RobotProductionArt& RobotProduction::RobotArt(RectTransform& parent, int32_t tier, float height) {
  RectTransform& rect = UiBuilder::Create("RobotArt", parent);
  UiBuilder::FixedHeight(rect.GetGameObject(), height);
  auto* art = rect.GetGameObject().AddComponent<RobotProductionArt>();
  art->SetTier(tier);
  art->SetRaycastTarget(false);
  return *art;
}

Engine::UI::Slider& RobotProduction::RobotSlider(RectTransform& parent, std::string name, int32_t min, int32_t max,
                                                 Engine::Color accent) {
  Engine::UI::Image& hit = UiBuilder::Panel(std::move(name), parent, {1, 1, 1, 0.001f});
  RectTransform& root = *hit.GetRectTransform();
  Engine::UI::Image& track = UiBuilder::Panel("Track", root, TrackColour);
  track.SetRaycastTarget(false);
  UiPlacement::Middle({12, 0, 12, 0}, 8).ApplyTo(*track.GetRectTransform());
  RectTransform& fillArea = UiBuilder::Create("FillArea", root);
  UiPlacement::Middle({12, 0, 12, 0}, 8).ApplyTo(fillArea);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", fillArea, accent);
  fill.SetRaycastTarget(false);
  UiBuilder::Stretch(*fill.GetRectTransform(), 0);
  RectTransform& handleArea = UiBuilder::Create("HandleArea", root);
  UiPlacement::Middle({12, 0, 12, 0}, 32).ApplyTo(handleArea);
  Engine::UI::Image& handle = UiBuilder::Panel("Handle", handleArea, accent);
  UiPlacement::Centred({0, 0.5f}, {23, 32}).ApplyTo(*handle.GetRectTransform());
  auto* slider = root.GetGameObject().AddComponent<Engine::UI::Slider>();
  slider->SetFillRect(fill.GetRectTransform());
  slider->SetHandleRect(handle.GetRectTransform());
  slider->SetTargetGraphic(&handle);
  slider->SetWholeNumbers(true);
  slider->SetMinValue(static_cast<float>(min));
  slider->SetMaxValue(static_cast<float>(std::max(min, max)));
  slider->SetValueWithoutNotify(static_cast<float>(min));
  return *slider;
}

void RobotProduction::OpenRobotProduction(const Economy::BuildingInstance* building) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  const Core::UnitDefinition* robot = session && session->Database() ? session->Database()->GetUnit(Robot) : nullptr;
  const Economy::ProductionLane* lane = service ? service->LaneFor(Robot, ProductionLaneKind::Production) : nullptr;
  if (!building || !robot || !lane) return;

  auto page = std::make_shared<Page>();
  page->uniqueId = building->UniqueId();
  page->laneId = lane->LaneId();
  page->tierCount = std::max(1, robot->TierCount());
  page->capacity = std::max(1, service->ProductionCapacity(Robot));
  const std::string uniqueId = page->uniqueId;
  HudContext* hud = &context;
  const auto find = [hud](const std::string& id) -> const Economy::BuildingInstance* {
    QuarnHalvane::Session::GameSession* live = hud->Session();
    Economy::BuildingManager* manager = live ? live->Buildings() : nullptr;
    return manager ? manager->Find(id) : nullptr;
  };
  page->redraw = [this, find, uniqueId] {
    if (const Economy::BuildingInstance* found = find(uniqueId))
      openOperations(found, 0);
    else
      context.Sheets().CloseSheet();
  };

  context.Sheets().OpenSheet(context.BuildingName(building->Definition().id), [hud, find, uniqueId] {
    if (const Economy::BuildingInstance* found = find(uniqueId))
      hud->Call("ShowBuilding", hud->HooksOf<BuildingHooks>().ShowBuilding, found);
    else
      hud->Sheets().CloseSheet();
  });
  GameObject* modal = context.Sheets().Modal();
  RectTransform* rows = context.Sheets().Content();
  if (!modal || !rows) return;
  page->sheet = modal;
  if (auto* column = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) column->SetSpacing(8);
  sheet.SheetTabs("UnitWorkTabs", {"UnitProductionTab", "UnitRepairTab"},
                  {context.L("Üretim", "Production"), context.L("Onarım", "Repair")}, 0,
                  [this, find, uniqueId](int tab) {
                    if (const Economy::BuildingInstance* found = find(uniqueId)) openOperations(found, tab);
                  });
  sheet.HeaderInfo([this, find, uniqueId] {
    if (const Economy::BuildingInstance* found = find(uniqueId))
      context.Call("OpenBuildingInfo", context.HooksOf<BuildingHooks>().OpenBuildingInfo, found);
  });

  UnitWorkChoice& choice = units.unitWorkChoices()[page->laneId];
  choice.Tier = std::clamp(choice.Tier, 1, page->tierCount);
  choice.Count = std::clamp(choice.Count, 1, page->capacity);
  std::weak_ptr<Page> weak = page;

  // The hero: the tier's robot between the tier arrows.
  const RectTransform* safe = context.Safe();
  const Engine::Rect screen = safe ? safe->Rect() : Engine::Rect{};
  const bool tall = screen.width > 0 && screen.height / screen.width > 2.1f;
  Engine::UI::Image& hero = HudWidgets::SheetCard("RobotHero", *rows, tall ? 230 : 165);
  RectTransform& heroRect = *hero.GetRectTransform();
  RectTransform& artHolder = UiBuilder::Create("RobotArtHolder", heroRect);
  UiPlacement::Fill({44, 4, 44, 36}).ApplyTo(artHolder);
  RobotProductionArt& art = RobotArt(artHolder, choice.Tier, 0);
  UiPlacement::Fill().ApplyTo(*art.GetRectTransform());
  page->art = &art;
  Engine::UI::Text& title = HudWidgets::Label(heroRect, "RobotTierTitle", "", 19, ColonyHudTables::Gold);
  Placed(title, TextAnchor::MiddleLeft, UiPlacement::Top({12, 0, 12, 6}, 28));
  UnitTexts::FitUnitTitle(title, 19, 12);
  page->tierTitle = &title;
  Engine::UI::Text& stock = HudWidgets::Label(heroRect, "RobotStock", "", 10, ColonyHudTables::Muted);
  Placed(stock, TextAnchor::MiddleRight, UiPlacement::Bottom({12, 8, 12, 0}, 20));
  page->stock = &stock;
  Engine::UI::Button& previous = widgets.MakeButton(heroRect, "RobotPrevious", "‹", [weak] {
    if (auto live = weak.lock(); live && live->tierSlider.Get())
      live->tierSlider->SetValue(live->tierSlider->Value() - 1);
  });
  UiPlacement::Box({0, 0.5f}, {4, -24}, {36, 48}).ApplyTo(RectTransform::Require(previous.GetGameObject()));
  Engine::UI::Button& next = widgets.MakeButton(heroRect, "RobotNext", "›", [weak] {
    if (auto live = weak.lock(); live && live->tierSlider.Get())
      live->tierSlider->SetValue(live->tierSlider->Value() + 1);
  });
  UiPlacement::Box({1, 0.5f}, {-40, -24}, {36, 48}).ApplyTo(RectTransform::Require(next.GetGameObject()));
  page->previous = &previous;
  page->next = &next;

  // The tier slider with one mark per tier under it, each under the handle's place for its tier.
  Engine::UI::Image& tierCard = HudWidgets::SheetCard("RobotTierControl", *rows, 78);
  RectTransform& tierRect = *tierCard.GetRectTransform();
  Engine::UI::Slider& tierSlider = RobotSlider(tierRect, "RobotTierSlider", 1, page->tierCount, ColonyHudTables::Gold);
  UiPlacement::Fill({8, 27, 8, 6}).ApplyTo(*tierSlider.GetRectTransform());
  page->tierSlider = &tierSlider;
  RectTransform& markRow = UiBuilder::Create("RobotTierMarks", tierRect);
  UiPlacement::Bottom({8, 3, 8, 0}, 24).ApplyTo(markRow);
  for (int32_t n = 1; n <= page->tierCount; ++n) {
    const float f = static_cast<float>(n - 1) / static_cast<float>(std::max(1, page->tierCount - 1));
    const float shift = 12 - 24 * f;
    Engine::UI::Button& mark =
        widgets.MakeButton(markRow, "RobotTier:" + std::to_string(n), "T" + std::to_string(n), [weak, n] {
          if (auto live = weak.lock(); live && live->tierSlider.Get())
            live->tierSlider->SetValue(static_cast<float>(n));
        });
    UiPlacement::Span({f, 0}, {f, 1}, {shift - 13, 0, -(shift + 13), 0})
        .ApplyTo(RectTransform::Require(mark.GetGameObject()));
    SetBackground(mark, {0, 0, 0, 0});
    Engine::UI::Text* caption = CaptionOf(mark);
    if (caption) {
      caption->SetFontSize(10);
      caption->SetColor(MarkInk);
      caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    }
    page->marks.emplace_back(caption);
  }

  // The amount: the steppers repeat while held.
  Engine::UI::Image& amountCard = HudWidgets::SheetCard("RobotAmount", *rows, 112);
  RectTransform& amountRect = *amountCard.GetRectTransform();
  Engine::UI::Text& heading = HudWidgets::Label(
      amountRect, "RobotAmountHeading", context.L("ÜRETİM MİKTARI", "PRODUCTION QUANTITY"), 11, ColonyHudTables::Cyan);
  Placed(heading, TextAnchor::MiddleLeft, UiPlacement::Top({12, 0, 80, 8}, 18));
  Engine::UI::Button& max = widgets.MakeButton(amountRect, "RobotMax", context.L("AZAMİ", "MAX"), [weak] {
    if (auto live = weak.lock(); live && live->quantitySlider.Get())
      live->quantitySlider->SetValue(static_cast<float>(live->capacity));
  });
  UiPlacement::Box({1, 1}, {-72, -30}, {64, 24}).ApplyTo(RectTransform::Require(max.GetGameObject()));
  if (Engine::UI::Text* caption = CaptionOf(max)) caption->SetFontSize(10);
  Engine::UI::Text& quantity = HudWidgets::Label(amountRect, "RobotQuantity", "", 21, ColonyHudTables::Gold);
  Placed(quantity, TextAnchor::MiddleCenter, UiPlacement::Top({60, 0, 60, 30}, 28));
  BestFit(quantity, 14, 21);
  page->quantity = &quantity;
  Engine::UI::Button& minus = widgets.MakeButton(amountRect, "RobotMinus", "−", [weak] {
    if (auto live = weak.lock(); live && live->quantitySlider.Get())
      live->quantitySlider->SetValue(live->quantitySlider->Value() - 1);
  });
  UiPlacement::Box({0, 0}, {8, 8}, {40, 40}).ApplyTo(RectTransform::Require(minus.GetGameObject()));
  Engine::UI::Button& plus = widgets.MakeButton(amountRect, "RobotPlus", "+", [weak] {
    if (auto live = weak.lock(); live && live->quantitySlider.Get())
      live->quantitySlider->SetValue(live->quantitySlider->Value() + 1);
  });
  UiPlacement::Box({1, 0}, {-48, 8}, {40, 40}).ApplyTo(RectTransform::Require(plus.GetGameObject()));
  minus.GetGameObject().AddComponent<HoldRepeatButton>();
  plus.GetGameObject().AddComponent<HoldRepeatButton>();
  Engine::UI::Slider& quantitySlider =
      RobotSlider(amountRect, "RobotQuantitySlider", 1, page->capacity, ColonyHudTables::Cyan);
  UiPlacement::Bottom({52, 8, 52, 0}, 40).ApplyTo(*quantitySlider.GetRectTransform());
  page->quantitySlider = &quantitySlider;
  page->minus = &minus;
  page->plus = &plus;
  page->max = &max;

  if (units.FundSupported(Robot)) {
    AllianceEconomyHooks& alliance = context.HooksOf<AllianceEconomyHooks>();
    if (alliance.FundSupportToggle) context.Call("FundSupportToggle", alliance.FundSupportToggle, *rows, page->redraw);
  }

  // The dock stays pinned below the rows, in reach of the thumb.
  RectTransform& sheetRect = RectTransform::Require(*modal);
  Engine::UI::Image& dock = UiBuilder::Panel("RobotActionDock", sheetRect, SheetWidgets::CardColour);
  page->dock = &UiBuilder::FixedHeight(dock.GetGameObject(), 190);
  UiBuilder::VerticalGroup(dock.GetGameObject(), 4, {8, 8, 8, 6});
  RectTransform& dockRect = *dock.GetRectTransform();
  RectTransform& costHolder = UiBuilder::Create("RobotCosts", dockRect);
  UiBuilder::FixedHeight(costHolder.GetGameObject(), 80);
  page->costHolder = &costHolder;
  Engine::UI::Text& reason = HudWidgets::Label(dockRect, "RobotReason", "", 11, ColonyHudTables::Muted);
  reason.SetAlignment(TextAnchor::MiddleCenter);
  page->reason = &reason;
  Engine::UI::Button& start = widgets.MakeButton(dockRect, "Start:" + page->laneId, "", [this, weak] {
    if (auto live = weak.lock()) Start(live);
  });
  UiBuilder::FixedHeight(start.GetGameObject(), 48);
  if (Engine::UI::Text* caption = CaptionOf(start)) BestFit(*caption, 12, 19);
  page->start = &start;
  Engine::UI::Text& duration = HudWidgets::Label(dockRect, "RobotDuration", "", 11, ColonyHudTables::Muted);
  duration.SetAlignment(TextAnchor::MiddleCenter);
  UiBuilder::FixedHeight(duration.GetGameObject(), 19);
  page->duration = &duration;

  tierSlider.OnValueChanged().Subscribe([this, weak](float value) {
    if (auto live = weak.lock()) {
      units.unitWorkChoices()[live->laneId].Tier = static_cast<int32_t>(value);
      RefreshChoice(*live);
    }
  });
  quantitySlider.OnValueChanged().Subscribe([this, weak](float value) {
    if (auto live = weak.lock()) {
      units.unitWorkChoices()[live->laneId].Count = static_cast<int32_t>(value);
      RefreshChoice(*live);
    }
  });

  open = page;
  context.Sheets().SetRefreshDetails([this, page] { Refresh(*page); });
  RefreshChoice(*page);
}

void RobotProduction::RefreshOpenPage() {
  if (const std::shared_ptr<Page> page = open.lock()) Refresh(*page);
}

void RobotProduction::RefreshChoice(Page& page) {
  if (page.sheet.Get() == nullptr || page.sheet.Get() != context.Sheets().Modal()) return;
  const UnitWorkChoice choice = units.unitWorkChoices()[page.laneId];
  if (RobotProductionArt* art = page.art.Get()) art->SetTier(choice.Tier);
  if (Engine::UI::Text* text = page.tierTitle.Get()) text->SetText(units.UnitLabel(Robot, choice.Tier));
  if (Engine::UI::Text* caption = CaptionOf(page.start.Get()))
    caption->SetText(units.UnitTitle(Robot, choice.Tier) + "\n" + context.L("ÜRET", "PRODUCE"));
  if (Engine::UI::Text* text = page.quantity.Get()) text->SetText(Engine::FormatNumber(choice.Count, "N0"));
  if (Engine::UI::Slider* slider = page.tierSlider.Get())
    slider->SetValueWithoutNotify(static_cast<float>(choice.Tier));
  if (Engine::UI::Slider* slider = page.quantitySlider.Get())
    slider->SetValueWithoutNotify(static_cast<float>(choice.Count));
  for (size_t i = 0; i < page.marks.size(); ++i)
    if (Engine::UI::Text* mark = page.marks[i].Get())
      mark->SetColor(static_cast<int32_t>(i) + 1 == choice.Tier ? ColonyHudTables::Gold : ColonyHudTables::Muted);

  if (RectTransform* holder = page.costHolder.Get()) {
    for (size_t i = 0; i < holder->GetGameObject().ChildCount(); ++i)
      Engine::Object::Destroy(holder->GetGameObject().Child(i));
    page.costSteps.clear();
    RectTransform* row =
        costs.BuildCostRow(*holder, units.FundProductionCost(Robot, choice.Tier, choice.Count), false, &page.costSteps);
    if (row) UiPlacement::Fill().ApplyTo(*row);
  }
  UpdateState(page);
}

void RobotProduction::UpdateState(Page& page) {
  ++stateUpdates;
  Economy::UnitProductionService* service = Service();
  if (!service) return;
  for (const std::function<void()>& step : page.costSteps) context.Call("RobotCost", step);
  const UnitWorkChoice choice = units.unitWorkChoices()[page.laneId];
  const UnitProductionResult result = units.FundProductionCheck(Robot, choice.Tier, choice.Count);
  std::string reason = units.UnitWorkReason(result, Robot, choice.Tier);
  bool cratesCover = false;
  if (result == UnitProductionResult::CannotAfford) {
    cratesCover = crates.CratesCanCover(units.FundProductionCost(Robot, choice.Tier, choice.Count));
    if (cratesCover) reason = crates.CratesHint();
  }
  const bool available = gates.CanEdit() && !context.Busy().allianceEconomyBusy &&
                         (result == UnitProductionResult::Success || cratesCover);
  if (Engine::UI::Button* start = page.start.Get()) {
    start->SetInteractable(available);
    SetBackground(*start, available ? StartOn : StartOff);
  }
  if (Engine::UI::Text* text = page.reason.Get()) {
    text->SetText(reason);
    text->SetColor(available ? ColonyHudTables::Muted : ColonyHudTables::ResourceWarning);
  }
  if (Engine::UI::Text* text = page.duration.Get())
    text->SetText(context.L("Süre  ", "Duration  ") +
                  UiFormat::Duration(service->ProductionSeconds(Robot, choice.Count, choice.Tier)));
  if (Engine::UI::Text* text = page.stock.Get())
    text->SetText(context.L("Hazır: ", "Ready: ") + Engine::FormatNumber(service->ReadyOf(Robot, choice.Tier), "N0"));
  if (Engine::UI::Button* button = page.previous.Get()) button->SetInteractable(choice.Tier > 1);
  if (Engine::UI::Button* button = page.next.Get()) button->SetInteractable(choice.Tier < page.tierCount);
  if (Engine::UI::Slider* slider = page.quantitySlider.Get()) slider->SetInteractable(page.capacity > 1);
  if (Engine::UI::Button* button = page.minus.Get()) button->SetInteractable(choice.Count > 1);
  if (Engine::UI::Button* button = page.plus.Get()) button->SetInteractable(choice.Count < page.capacity);
  if (Engine::UI::Button* button = page.max.Get()) button->SetInteractable(choice.Count < page.capacity);
  if (Engine::UI::LayoutElement* dock = page.dock.Get()) {
    const Engine::UI::Text* text = page.reason.Get();
    const float reasonHeight = text ? Engine::UI::LayoutUtility::GetPreferredHeight(*text->GetRectTransform()) : 0;
    const float height = std::max(16.0f, reasonHeight) + DockBase;
    dock->SetPreferredHeight(height);
    dock->SetMinHeight(height);
  }
}

void RobotProduction::Refresh(Page& page) {
  if (page.sheet.Get() == nullptr || page.sheet.Get() != context.Sheets().Modal()) return;
  Economy::UnitProductionService* service = Service();
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  // A loaded colony may have taken the building away.
  if (!manager || !manager->Find(page.uniqueId)) {
    context.Sheets().CloseSheet();
    return;
  }
  const Economy::ProductionLane* lane = service ? service->FindLane(page.laneId) : nullptr;
  if (!lane || !lane->IsEmpty()) {
    const std::function<void()> redraw = page.redraw;
    redraw();
    return;
  }
  const int32_t capacity = std::max(1, service->ProductionCapacity(Robot));
  if (capacity == page.capacity) {
    UpdateState(page);
    return;
  }
  page.capacity = capacity;
  UnitWorkChoice& choice = units.unitWorkChoices()[page.laneId];
  choice.Count = std::clamp(choice.Count, 1, capacity);
  if (Engine::UI::Slider* slider = page.quantitySlider.Get()) slider->SetMaxValue(static_cast<float>(capacity));
  RefreshChoice(page);
}

void RobotProduction::Start(const std::shared_ptr<Page>& page) {
  if (!gates.CanEdit() || context.Busy().allianceEconomyBusy) return;
  if (page->sheet.Get() == nullptr || page->sheet.Get() != context.Sheets().Modal()) return;
  Economy::UnitProductionService* service = Service();
  const Economy::ProductionLane* lane = service ? service->FindLane(page->laneId) : nullptr;
  const std::function<void()> redraw = page->redraw;
  if (!lane || !lane->IsEmpty()) {
    redraw();
    return;
  }
  const UnitWorkChoice choice = units.unitWorkChoices()[page->laneId];
  const UnitProductionResult check = units.FundProductionCheck(Robot, choice.Tier, choice.Count);
  // A shortfall goes on, so that the road can offer the crates.
  if (check != UnitProductionResult::Success && check != UnitProductionResult::CannotAfford) return;
  Engine::Json::Object payload;
  payload.Set("unit", std::string(Robot));
  payload.Set("tier", choice.Tier);
  payload.Set("count", choice.Count);
  payload.Set("support", units.fundUseSupport());
  if (road.ColonyAction("produce", Engine::Json::Value(std::move(payload)), redraw)) return;
  const UnitProductionResult result = service->TryStartProduction(Robot, choice.Tier, choice.Count);
  if (result != UnitProductionResult::Success) {
    if (Engine::UI::Text* text = page->reason.Get()) text->SetText(units.UnitWorkReason(result, Robot, choice.Tier));
    return;
  }
  context.Session()->SaveNow();
  redraw();
}

}  // namespace QuarnHalvane::UI
