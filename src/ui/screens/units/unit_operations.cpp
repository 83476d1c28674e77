/*
 * Draws the sheet on which a building's unit lanes are started, watched, paused and collected,
 * with production and repair on separate tabs. Each opening builds a Drawing that records how
 * every lane looked, along with small steps that update texts and buttons in place. A refresh
 * compares the lanes with that record: a difference reopens the whole sheet, otherwise only the
 * steps run. Lane handlers make the same comparison before they act, and reach the sheet again
 * through the building's id. The unit, tier and count chosen for an idle lane live in the shared
 * unit texts, so they survive each reopening.
 */
#include "ui/screens/units/unit_operations.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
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
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Core::ProductionLaneKind;
using Core::ProductionLaneState;
using Economy::ProductionLane;
using Economy::UnitProductionResult;
using Engine::GameObject;
using Engine::UI::RectTransform;

namespace {

// The lambda captures nothing, so it can stand in a constexpr table as a plain factory.
constexpr HudFeatureRow Rows[] = {
    {"UnitOperations",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<UnitOperations>(hud); }},
};

constexpr std::string_view RobotUnit = "Unit_Robot";

// Any tab other than 1 means production, the same reading OpenUnitOperations gives its tab
// argument.
ProductionLaneKind KindOf(int32_t tab) {
  return tab == 1 ? ProductionLaneKind::Repair : ProductionLaneKind::Production;
}

// The units whose lane of the kind is this lane, in catalogue order.
std::vector<const Core::UnitDefinition*> LaneUnits(const Economy::UnitProductionService& service,
                                                   const Core::GameDatabase& database, const ProductionLane& lane) {
  // Lanes are compared by address, so `lane` must be the service's own object and not a copy. A
  // position in the returned list is what a choice stores as its Unit, which is why the catalogue
  // order matters.
  std::vector<const Core::UnitDefinition*> found;
  for (const Core::UnitDefinition* unit : database.Units())
    if (unit && service.LaneFor(*unit, lane.Kind()) == &lane) found.push_back(unit);
  return found;
}

// At least 1 even for a unit without tiers. That keeps the tier clamps valid and the modulo in
// Step away from zero.
int32_t Tiers(const Core::UnitDefinition& unit) { return std::max(1, unit.TierCount()); }

Engine::UI::Button& FlexibleButton(HudWidgets& widgets, RectTransform& row, std::string name,
                                   const std::string& caption, std::function<void()> action) {
  Engine::UI::Button& button = widgets.MakeButton(row, std::move(name), caption, std::move(action));
  auto* element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  // With no minimum or preferred width and an equal flexible share, the buttons of a row come out
  // equally wide whatever their captions; the caption shrinks between sizes 14 and 10 to fit
  // instead.
  element->SetMinWidth(0);
  element->SetPreferredWidth(0);
  element->SetFlexibleWidth(1);
  if (Engine::UI::Text* text = CaptionOf(button)) BestFit(*text, 10, 14);
  return button;
}

}  // namespace

// The qualified name reaches the table above, since a bare Rows would name this function. The
// table is static, so the span stays valid.
std::span<const HudFeatureRow> UnitOperations::Rows() { return UI::Rows; }

// A lane as it was drawn: what the refresh compares, so that a lane that changed reopens the sheet.
struct UnitOperations::LaneMark {
  std::string laneId;
  ProductionLaneState state = ProductionLaneState::Empty;
  // Kept beside the state because the clock alone can turn it true while the lane's state and job
  // stay the same.
  bool ready = false;
  std::string jobId;
};

// What one drawing of the sheet keeps for its refresh and its handlers.
struct UnitOperations::Drawing {
  // An id and not a pointer, since the building can be removed while the sheet is open.
  std::string uniqueId;
  std::string definitionId;
  int32_t tab = 0;
  SheetTicket sheet;
  std::vector<LaneMark> lanes;
  // Run in order at each refresh that finds the lanes unchanged. They may therefore rely on the
  // unit, tier and count captured when they were made.
  std::vector<std::function<void()>> steps;
  // Captures the building id and tab by value, so a copy works without this Drawing.
  std::function<void()> redraw;
};

// The robot page and this sheet hand over to each other: an idle robot lane opens the page from
// here, and the page comes back through this callback once the lane is busy.
UnitOperations::UnitOperations(ColonyHud& hud)
    : context(hud.Context()),
      widgets(hud.Widgets()),
      sheet(hud.Sheet()),
      road(hud.Actions()),
      speedups(hud.Speedups()),
      crates(hud.CrateApprovals()),
      gates(hud.EditGates()),
      units(hud.Units()),
      robot(hud,
            [this](const Economy::BuildingInstance* building, int32_t tab) { OpenUnitOperations(building, tab); }) {
  // The hooks keep `this`, so the feature has to outlive every call made through them.
  BuildingRouteHooks& route = context.HooksOf<BuildingRouteHooks>();
  route.OpenUnitOperations = [this](const Economy::BuildingInstance* building, int32_t tab) {
    OpenUnitOperations(building, tab);
  };
  DrawerHooks& drawer = context.HooksOf<DrawerHooks>();
  drawer.OpenUnitSpeedups = [this](const Economy::BuildingInstance* building, const std::string& laneId, int32_t tab) {
    OpenUnitSpeedups(building, laneId, tab);
  };
}

UnitOperations::~UnitOperations() = default;

// Null without a session. A non-null service thus also proves that the session exists, which
// several methods below rely on when they use the session without a check of its own.
Economy::UnitProductionService* UnitOperations::Service() const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->UnitProduction() : nullptr;
}

// The handler holds the drawing weakly, so a button does not keep an old drawing alive and does
// nothing once it is gone. While the action runs, `live` holds it, so an action that reopens the
// sheet can still read its drawing.
std::function<void()> UnitOperations::OnDrawing(const std::shared_ptr<Drawing>& drawing,
                                                std::function<void(const std::shared_ptr<Drawing>&)> action) {
  return [weak = std::weak_ptr<Drawing>(drawing), action = std::move(action)] {
    if (const std::shared_ptr<Drawing> live = weak.lock()) action(live);
  };
}

// Tells that a server-owned job has run out by the local clock, even if its state has not moved on
// yet. With 1 second remaining it is false, at 0 it is true; a paused, stalled or empty lane never
// counts.
bool UnitOperations::ReadyFlag(const ProductionLane& lane, int64_t now) {
  return lane.ServerOwned() && !lane.PlayerPaused() && !lane.EnergyStalled() && !lane.IsEmpty() &&
         lane.RemainingSeconds(now) <= 0;
}

// Looks the building up afresh, because handlers and callbacks can run long after the sheet was
// drawn. If the building is gone there is nothing to show, and the sheet closes.
void UnitOperations::Reopen(const std::string& uniqueId, int32_t tab) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  const Economy::BuildingInstance* found = manager ? manager->Find(uniqueId) : nullptr;
  if (!found) {
    context.Sheets().CloseSheet();
    return;
  }
  OpenUnitOperations(found, tab);
}

void UnitOperations::OpenRobotProduction(const Economy::BuildingInstance* building) {
  robot.OpenRobotProduction(building);
}

void UnitOperations::OpenUnitOperations(const Economy::BuildingInstance* building, int32_t tab) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  // Returns before anything is opened, so a sheet that is already showing stays as it is.
  if (!building || !session || !service || !session->Database() || !session->Clock()) return;
  tab = tab == 1 ? 1 : 0;
  const std::string definitionId = building->Definition().id;
  BuildingRouteHooks& route = context.HooksOf<BuildingRouteHooks>();
  // Only the production tab is diverted; repairs for this building are drawn here. If the hook is
  // not set, production falls through to this sheet too.
  if (tab == 0 && definitionId == "SpaceShipyard" && route.OpenShipyard) {
    context.Call("OpenShipyard", route.OpenShipyard, building);
    return;
  }
  // The diversion depends on the lane being empty: a busy robot lane is drawn below. That test
  // also decides the hand-over from the robot page, which calls back here once its lane is
  // running.
  if (tab == 0 && definitionId == "RobotFoundry") {
    const ProductionLane* lane = service->LaneFor(RobotUnit, ProductionLaneKind::Production);
    if (lane && lane->IsEmpty() && lane->BuildingId() == definitionId) {
      OpenRobotProduction(building);
      return;
    }
  }

  const std::string uniqueId = building->UniqueId();
  HudContext* hud = &context;
  // The callback outlives this call, so it takes the context and the building's id and finds the
  // building again when it runs.
  SheetScope* scope = context.Sheets().OpenSheet(context.BuildingName(definitionId), [hud, uniqueId] {
    QuarnHalvane::Session::GameSession* live = hud->Session();
    Economy::BuildingManager* manager = live ? live->Buildings() : nullptr;
    const Economy::BuildingInstance* found = manager ? manager->Find(uniqueId) : nullptr;
    if (!found) {
      hud->Sheets().CloseSheet();
      return;
    }
    hud->Call("ShowBuilding", hud->HooksOf<BuildingHooks>().ShowBuilding, found);
  });
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!rows) return;
  sheet.SheetTabs("UnitWorkTabs", {"UnitProductionTab", "UnitRepairTab"},
                  {context.L("Üretim", "Production"), context.L("Onarım", "Repair")}, tab,
                  [this, uniqueId](int chosen) { Reopen(uniqueId, chosen); });

  // The scope shares ownership of the drawing, while the handlers and the refresh hold it weakly.
  const std::shared_ptr<Drawing> drawing = scope->Keep<Drawing>();
  drawing->uniqueId = uniqueId;
  drawing->definitionId = definitionId;
  drawing->tab = tab;
  drawing->sheet = scope->Ticket();
  drawing->redraw = [this, uniqueId, tab] { Reopen(uniqueId, tab); };

  const ProductionLaneKind kind = KindOf(tab);
  // One reading of the clock serves all the marks, so every lane is recorded as of the same
  // moment.
  const int64_t now = session->Clock()->Now();
  std::vector<const ProductionLane*> lanes;
  // A lane names a building definition and not a single building, so two buildings of the same
  // type show the same lanes.
  for (const ProductionLane& lane : service->Lanes())
    if (lane.BuildingId() == definitionId && lane.Kind() == kind) lanes.push_back(&lane);
  bool anyServer = false;
  for (const ProductionLane* lane : lanes) {
    // Recorded before the lane is drawn, so the refresh also watches a lane for which DrawIdle
    // returns early.
    drawing->lanes.push_back({lane->LaneId(), lane->State(), ReadyFlag(*lane, now), lane->JobId()});
    anyServer = anyServer || lane->ServerOwned();
    // A lone idle lane leaves its action dock to the sheet's footer; with several lanes each dock
    // goes into the rows beside its own lane.
    if (lane->IsEmpty())
      DrawIdle(drawing, *lane, lanes.size() == 1);
    else
      DrawBusy(drawing, *lane);
  }
  if (lanes.empty())
    sheet.Notice(context.L("Bu binanın bu sekmede hattı yok.", "This building has no lanes on this tab."));

  // Asking for a fresh status makes sense only when the server owns at least one of the lanes
  // shown.
  if (anyServer) {
    const std::weak_ptr<Drawing> weak = drawing;
    AllianceEconomyHooks& alliance = context.HooksOf<AllianceEconomyHooks>();
    if (Engine::UI::Button* refresh =
            sheet.ActionButton("UnitServerRefresh", context.L("DURUMU YENİLE", "REFRESH STATUS"), [this, weak] {
              AllianceEconomyHooks& hooks = context.HooksOf<AllianceEconomyHooks>();
              const std::shared_ptr<Drawing> live = weak.lock();
              // Checked again at the tap, since the hook or the sheet may have changed after
              // drawing. The redraw is copied out because the operation finishes later, when the
              // drawing may be gone.
              if (!hooks.AllianceOperation || !live || !live->sheet.Open()) return;
              const std::function<void()> redraw = live->redraw;
              context.StartRoutine(hooks.AllianceOperation("view", Engine::Json::Value(), redraw));
            }))
      ActionSlotGate::Bind(*refresh, [&alliance] { return static_cast<bool>(alliance.AllianceOperation); });
  }
  // The predicate reads the hook when it is asked, so the gate can follow a hook that is set after
  // the sheet was drawn.
  if (Engine::UI::Button* energy =
          sheet.ActionButton("UnitEnergy", context.L("Enerji yönetimi", "Energy management"),
                             [this] { context.Call("OpenEnergy", context.HooksOf<BuildingRouteHooks>().OpenEnergy); }))
    ActionSlotGate::Bind(*energy, [&route] { return static_cast<bool>(route.OpenEnergy); });

  scope->SetRefresh([this, weak = std::weak_ptr<Drawing>(drawing)] {
    if (const std::shared_ptr<Drawing> live = weak.lock()) Refresh(*live);
  });
  // The status lines are created empty and filled by the steps, so without this first pass the
  // sheet would stay blank there until the next refresh.
  Refresh(*drawing);
}

// Ends in one of three ways: the sheet closes when the building or a needed service is gone, the
// sheet is redrawn when a lane differs from its mark, or the steps update it in place.
void UnitOperations::Refresh(Drawing& drawing) {
  if (!drawing.sheet.Open()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  if (!service || !manager || !session->Clock() || !manager->Find(drawing.uniqueId)) {
    context.Sheets().CloseSheet();
    return;
  }
  const int64_t now = session->Clock()->Now();
  for (const LaneMark& mark : drawing.lanes) {
    const ProductionLane* lane = service->FindLane(mark.laneId);
    // A server snapshot may swap a job for another in the same state: the job id tells them apart.
    if (!lane || lane->State() != mark.state || ReadyFlag(*lane, now) != mark.ready || lane->JobId() != mark.jobId) {
      // Copied before the call, because redrawing opens a new sheet in place of the one this
      // drawing belongs to. The return must follow at once: the marks and steps here describe the
      // old sheet.
      const std::function<void()> redraw = drawing.redraw;
      redraw();
      return;
    }
  }
  for (const std::function<void()>& step : drawing.steps) context.Call("UnitStep", step);
}

// Guards the handlers between refreshes. A job may finish or be replaced after the last drawing,
// and a tap made on the old picture must not act on the new job. Returns the live lane only if the
// sheet is open and state, job id and ready flag still match; otherwise null, which the callers
// answer with a redraw.
const ProductionLane* UnitOperations::Unchanged(const Drawing& drawing, const std::string& laneId) const {
  if (!drawing.sheet.Open()) return nullptr;
  const Economy::UnitProductionService* service = Service();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const ProductionLane* lane = service ? service->FindLane(laneId) : nullptr;
  // The lane came from the service, so the session is known to exist here.
  if (!lane || !session->Clock()) return nullptr;
  for (const LaneMark& mark : drawing.lanes)
    if (mark.laneId == laneId)
      return lane->State() == mark.state && lane->JobId() == mark.jobId &&
                     ReadyFlag(*lane, session->Clock()->Now()) == mark.ready
                 ? lane
                 : nullptr;
  return nullptr;
}

// The lane's remembered choice, made at its first drawing and held to the lane's units, their
// tiers and the capacity.
UnitWorkChoice& UnitOperations::IdleChoice(const Economy::UnitProductionService& service,
                                           const std::vector<const Core::UnitDefinition*>& eligible,
                                           const std::string& laneId, bool repair) {
  auto& choices = units.unitWorkChoices();
  auto found = choices.find(laneId);
  if (found == choices.end()) {
    UnitWorkChoice fresh;
    if (repair) {
      // A new repair choice starts where there is something to repair.
      bool chosen = false;
      // Searches units in catalogue order and tiers upwards, and stops at the first damaged stock.
      // With nothing damaged for the first unit and damage at tier 2 of the second, the choice
      // becomes Unit 1, Tier 2. With no damage anywhere the default choice stays.
      for (size_t u = 0; u < eligible.size() && !chosen; ++u)
        for (int32_t tier = 1; tier <= Tiers(*eligible[u]) && !chosen; ++tier)
          if (service.DamagedOf(eligible[u]->id, tier) > 0) {
            fresh.Unit = static_cast<int32_t>(u);
            fresh.Tier = tier;
            chosen = true;
          }
    }
    found = choices.emplace(laneId, fresh).first;
  }
  UnitWorkChoice& choice = found->second;
  // `eligible` must not be empty: the upper bound would be -1, below the lower one, which
  // std::clamp does not allow. DrawIdle returns before that can happen.
  choice.Unit = std::clamp(choice.Unit, 0, static_cast<int32_t>(eligible.size()) - 1);
  const Core::UnitDefinition& unit = *eligible[static_cast<size_t>(choice.Unit)];
  // The order matters, since the tier's limit depends on the unit just settled, and the capacity
  // is asked for that same unit.
  choice.Tier = std::clamp(choice.Tier, 1, Tiers(unit));
  const int32_t capacity = repair ? service.RepairCapacity(unit.id) : service.ProductionCapacity(unit.id);
  // A stored count of 12 with a capacity of 5 becomes 5. A capacity of 0 still gives 1, and the
  // start check then decides whether that can run. The result is written back to the remembered
  // choice.
  choice.Count = std::clamp(choice.Count, 1, std::max(1, capacity));
  return choice;
}

void UnitOperations::DrawIdle(const std::shared_ptr<Drawing>& drawing, const ProductionLane& lane, bool footer) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  const std::vector<const Core::UnitDefinition*> eligible = LaneUnits(*service, *session->Database(), lane);
  if (eligible.empty()) return;
  const bool repair = drawing->tab == 1;
  const std::string laneId = lane.LaneId();

  UnitWorkChoice& choice = IdleChoice(*service, eligible, laneId, repair);
  const Core::UnitDefinition& unit = *eligible[static_cast<size_t>(choice.Unit)];
  const std::string unitId = unit.id;
  const int32_t capacity = repair ? service->RepairCapacity(unitId) : service->ProductionCapacity(unitId);
  // Tier and count are copied, and the refresh step below uses these copies. That holds because
  // Step redraws the sheet after it changes the choice.
  const int32_t tier = choice.Tier;
  const int32_t count = choice.Count;

  sheet.Section(rows, units.UnitLabel(unitId, tier));
  if (eligible.size() > 1)
    sheet.ActionButton(
        "ChooseUnit:" + laneId, context.L("Birim: ", "Unit: ") + units.UnitTitle(unitId) + " ›",
        OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) { Step(live, laneId, "unit"); }));
  Engine::UI::Text* stock = nullptr;
  if (drawing->definitionId == "CivilianShipyard")
    stock = units.CivilianHullArt(*rows, unitId, 104, true);
  else
    stock = sheet.Paragraph("");

  RectTransform& options = UiBuilder::Create("UnitOptions:" + laneId, *rows);
  UiBuilder::FixedHeight(options.GetGameObject(), 54);
  UiBuilder::HorizontalGroup(options.GetGameObject(), 5, {});
  if (unit.TierCount() > 1)
    FlexibleButton(
        widgets, options, "Tier:" + laneId, "T" + std::to_string(tier) + " ›",
        OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) { Step(live, laneId, "tier"); }));
  FlexibleButton(
      widgets, options, "Minus:" + laneId, "−",
      OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) { Step(live, laneId, "minus"); }));
  FlexibleButton(
      widgets, options, "Plus:" + laneId, "+",
      OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) { Step(live, laneId, "plus"); }));
  FlexibleButton(
      widgets, options, "Max:" + laneId, context.L("Azami", "Max"),
      OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) { Step(live, laneId, "max"); }));

  if (!repair && units.FundSupported(unitId)) {
    AllianceEconomyHooks& alliance = context.HooksOf<AllianceEconomyHooks>();
    // The toggle receives the redraw because the cost below is worked out only once per drawing,
    // and support can alter it.
    if (alliance.FundSupportToggle)
      context.Call("FundSupportToggle", alliance.FundSupportToggle, *rows, drawing->redraw);
  }

  const std::vector<Core::ResourceAmount> cost =
      repair ? service->RepairCost(unitId, tier, count) : units.FundProductionCost(unitId, tier, count);
  ActionDock dock = sheet.CreateActionDock(
      laneId, units.UnitLabel(unitId, tier) + " ×" + Engine::FormatNumber(count, "N0"),
      repair ? context.L("ONAR", "REPAIR") : context.L("ÜRET", "PRODUCE"),
      OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) { Start(live, laneId); }), cost, false,
      footer ? nullptr : rows);
  if (!dock.Button) return;
  // Several lanes can share a sheet, so the lane id in the name tells their start buttons apart.
  dock.Button->GetGameObject().SetName("Start:" + laneId);
  if (GameObject* heading = dock.Button->GetGameObject().Parent()->FindChild("ActionHeading"))
    if (auto* text = heading->GetComponent<Engine::UI::Text>()) UnitTexts::FitUnitTitle(*text, 11, 9);

  // The step may run after the text has been destroyed, so it holds a handle and checks it before
  // use.
  Engine::Handle<Engine::UI::Text> stockText(stock);
  drawing->steps.push_back([this, dock, stockText, unitId, tier, count, capacity, repair]() mutable {
    Economy::UnitProductionService* live = Service();
    if (!live) return;
    // Asked again at each refresh, because resources and stock can change while the lane itself
    // stays empty and unchanged.
    const UnitProductionResult result =
        repair ? live->CanStartRepair(unitId, tier, count) : units.FundProductionCheck(unitId, tier, count);
    if (dock.Duration)
      dock.Duration->SetText(UiFormat::Duration(repair ? live->RepairSeconds(unitId, count, tier)
                                                       : live->ProductionSeconds(unitId, count, tier)));
    if (Engine::UI::Text* text = stockText.Get())
      text->SetText(context.L("Hazır: ", "Ready: ") + Engine::FormatNumber(live->ReadyOf(unitId, tier), "N0") +
                    context.L(" · Hasarlı: ", " · Damaged: ") +
                    Engine::FormatNumber(live->DamagedOf(unitId, tier), "N0") + "\n" + context.L("Adet: ", "Amount: ") +
                    Engine::FormatNumber(count, "N0") + " / " + Engine::FormatNumber(capacity, "N0"));
    // A shortage does not block the start if crates can cover the cost; the reason line then shows
    // the crates hint. Any other failed check keeps its own reason.
    bool cratesCover = false;
    if (result == UnitProductionResult::CannotAfford) {
      const std::vector<Core::ResourceAmount> need =
          repair ? live->RepairCost(unitId, tier, count) : units.FundProductionCost(unitId, tier, count);
      cratesCover = crates.CratesCanCover(need);
    }
    if (dock.Reason)
      dock.Reason->SetText(cratesCover ? crates.CratesHint() : units.UnitWorkReason(result, unitId, tier));
    // The start needs edit permission, no alliance operation in progress, and either a passed
    // check or a shortage that crates cover.
    const bool available = gates.CanEdit() && !context.Busy().allianceEconomyBusy &&
                           (result == UnitProductionResult::Success || cratesCover);
    SheetWidgets::DockState(dock, available, false);
    if (dock.Refresh) dock.Refresh();
  });
}

void UnitOperations::DrawBusy(const std::shared_ptr<Drawing>& drawing, const ProductionLane& lane) {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  const std::string laneId = lane.LaneId();
  const std::string unitId = lane.UnitId();
  const int32_t tier = lane.Tier();
  if (unitId == RobotUnit) {
    RobotProduction::RobotArt(*rows, tier, 160);
  } else if (drawing->definitionId == "CivilianShipyard" && context.Session()->Database()->GetUnit(unitId)) {
    // An id the game does not know draws no art from it.
    units.CivilianHullArt(*rows, unitId, 88, false);
  }
  sheet.Section(rows, units.UnitLabel(unitId, tier) + " ×" + Engine::FormatNumber(lane.Quantity(), "N0"));
  Engine::UI::Text* status = sheet.Paragraph("");
  RectTransform& holder = UiBuilder::Create("UnitWorkProgressRow", *rows);
  UiBuilder::FixedHeight(holder.GetGameObject(), 9);
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(holder, "UnitWorkProgress", ColonyHudTables::Cyan);
  UiPlacement::Fill().ApplyTo(RectTransform::Require(*fill.GetGameObject().Parent()));

  const QuarnHalvane::Session::GameSession* session = context.Session();
  // Decided once per drawing. When the timer runs out or the state changes, the lane's mark no
  // longer matches and the refresh redraws, which swaps the speedup and pause buttons for the
  // collect button.
  const bool collect = lane.AwaitsCollection() || ReadyFlag(lane, session->Clock()->Now());
  if (collect) {
    if (Engine::UI::Button* button = sheet.ActionButton(
            "Collect:" + laneId, context.L("Topla", "Collect"),
            OnDrawing(drawing,
                      [this, laneId](const std::shared_ptr<Drawing>& live) { LaneAction(live, laneId, true); }))) {
      SheetWidgets::Primary(*button);
      Engine::Handle<Engine::UI::Button> handle(button);
      // Permission to edit can change while the job waits, so the collect button follows it at
      // each refresh.
      drawing->steps.push_back([this, handle] {
        if (Engine::UI::Button* live = handle.Get()) live->SetInteractable(gates.CanEdit());
      });
    }
  } else {
    RectTransform& actions = UiBuilder::Create("UnitLaneActions:" + laneId, *rows);
    UiBuilder::FixedHeight(actions.GetGameObject(), 46);
    UiBuilder::HorizontalGroup(actions.GetGameObject(), 6, {});
    Engine::UI::Button& speed =
        FlexibleButton(widgets, actions, "Speedup:" + laneId, context.L("Hızlandırma kullan", "Use speedup"),
                       OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) {
                         // If the job changed since the drawing, the sheet is redrawn instead of
                         // offering speedups for a different job.
                         if (!Unchanged(*live, laneId)) {
                           const std::function<void()> redraw = live->redraw;
                           redraw();
                           return;
                         }
                         QuarnHalvane::Session::GameSession* session = context.Session();
                         Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
                         // A building that has vanished is passed on as null, which
                         // OpenUnitSpeedups turns into no action.
                         OpenUnitSpeedups(manager ? manager->Find(live->uniqueId) : nullptr, laneId, live->tab);
                       }));
    DrawerHooks& drawer = context.HooksOf<DrawerHooks>();
    ActionSlotGate::Bind(speed, [&drawer] { return static_cast<bool>(drawer.OpenJobSpeedups); });
    FlexibleButton(
        widgets, actions, "Pause:" + laneId,
        lane.PlayerPaused() ? context.L("Devam et", "Resume") : context.L("Duraklat", "Pause"),
        OnDrawing(drawing, [this, laneId](const std::shared_ptr<Drawing>& live) { LaneAction(live, laneId, false); }));
  }

  Engine::Handle<Engine::UI::Text> statusText(status);
  Engine::Handle<Engine::UI::Image> fillImage(&fill);
  // Finds the lane by id at each run instead of keeping the reference it was drawn from.
  drawing->steps.push_back([this, statusText, fillImage, laneId] {
    const Economy::UnitProductionService* service = Service();
    const QuarnHalvane::Session::GameSession* live = context.Session();
    const ProductionLane* now = service ? service->FindLane(laneId) : nullptr;
    if (!now || !live->Clock()) return;
    const int64_t remaining = now->RemainingSeconds(live->Clock()->Now());
    std::string text;
    // The order sets the priority: a finished job reads as ready even if it is also paused or
    // stalled, and a pause by the player hides an energy stall. The countdown appears only when
    // none of these applies.
    if (now->AwaitsCollection())
      text = context.L("Teslim hazır", "Ready to collect");
    else if (now->PlayerPaused())
      text = context.L("Duraklatıldı", "Paused");
    else if (now->EnergyStalled())
      text = context.L("Enerji bekliyor", "Waiting for energy");
    else
      text = UiFormat::Duration(remaining);
    if (Engine::UI::Text* label = statusText.Get()) label->SetText(text);
    double progress = 1;
    if (!now->AwaitsCollection()) {
      // Elapsed share of the job's span. From 100 to 300 with 50 seconds left, 1 - 50 / 200 gives
      // 0.75. The span is at least 1 to avoid dividing by zero, and the clamp keeps the bar inside
      // its track when the remaining time exceeds the span.
      const double span = static_cast<double>(std::max<int64_t>(1, now->CompletesAt() - now->StartedAt()));
      progress = std::clamp(1.0 - static_cast<double>(remaining) / span, 0.0, 1.0);
    }
    if (Engine::UI::Image* image = fillImage.Get()) {
      RectTransform& rect = *image->GetRectTransform();
      // The right anchor is the bar's length as a fraction of the track; the vertical anchor is
      // left as it was.
      rect.SetAnchorMax({static_cast<float>(progress), rect.AnchorMax().y});
    }
  });
}

// Applies one tap to the remembered choice and redraws, so title, cost and checks are all rebuilt
// from the new values.
void UnitOperations::Step(const std::shared_ptr<Drawing>& drawing, const std::string& laneId, const std::string& what) {
  const ProductionLane* lane = Unchanged(*drawing, laneId);
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  const std::function<void()> redraw = drawing->redraw;
  auto found = units.unitWorkChoices().find(laneId);
  // Passing this test also proves that the service and session exist, since Unchanged finds a lane
  // only through them; the next lines use both directly.
  if (!lane || !lane->IsEmpty() || found == units.unitWorkChoices().end()) {
    redraw();
    return;
  }
  const std::vector<const Core::UnitDefinition*> eligible = LaneUnits(*service, *session->Database(), *lane);
  if (eligible.empty()) return;
  UnitWorkChoice& choice = found->second;
  const bool repair = drawing->tab == 1;
  choice.Unit = std::clamp(choice.Unit, 0, static_cast<int32_t>(eligible.size()) - 1);
  const Core::UnitDefinition& unit = *eligible[static_cast<size_t>(choice.Unit)];
  const int32_t capacity =
      std::max(1, repair ? service->RepairCapacity(unit.id) : service->ProductionCapacity(unit.id));
  if (what == "unit") {
    // Wraps round: with three units, index 2 goes back to 0. Tier and count restart at 1, because
    // the old values belonged to another unit.
    choice.Unit = (choice.Unit + 1) % static_cast<int32_t>(eligible.size());
    choice.Tier = 1;
    choice.Count = 1;
  } else if (what == "tier") {
    // Cycles from 1 to the top: with ten tiers, 3 becomes 4 and 10 becomes 1. The count is kept,
    // and the redraw clamps it if needed.
    choice.Tier = (std::clamp(choice.Tier, 1, Tiers(unit)) % Tiers(unit)) + 1;
  } else if (what == "minus") {
    choice.Count = std::max(1, choice.Count - 1);
  } else if (what == "plus") {
    choice.Count = std::min(capacity, choice.Count + 1);
  } else if (what == "max") {
    // A repair takes no more than is damaged at this tier: capacity 20 with 7 damaged gives 7, and
    // none damaged still gives 1. Production goes straight to capacity.
    choice.Count = repair ? std::max(1, std::min(capacity, service->DamagedOf(unit.id, choice.Tier))) : capacity;
  }
  redraw();
}

// Turns the remembered choice into an order, by the server road when that accepts it and otherwise
// through the local service.
void UnitOperations::Start(const std::shared_ptr<Drawing>& drawing, const std::string& laneId) {
  const std::function<void()> redraw = drawing->redraw;
  if (!gates.CanEdit()) return;
  const ProductionLane* lane = Unchanged(*drawing, laneId);
  auto found = units.unitWorkChoices().find(laneId);
  Economy::UnitProductionService* service = Service();
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!lane || !lane->IsEmpty() || found == units.unitWorkChoices().end()) {
    redraw();
    return;
  }
  const std::vector<const Core::UnitDefinition*> eligible = LaneUnits(*service, *session->Database(), *lane);
  // A copy, so the payload and the local start use the same values. The index is checked rather
  // than clamped, so an order never goes out for a unit other than the one stored.
  const UnitWorkChoice choice = found->second;
  if (choice.Unit < 0 || choice.Unit >= static_cast<int32_t>(eligible.size())) return;
  const std::string unitId = eligible[static_cast<size_t>(choice.Unit)]->id;
  const bool repair = drawing->tab == 1;
  Engine::Json::Object payload;
  payload.Set("unit", unitId);
  payload.Set("tier", choice.Tier);
  payload.Set("count", choice.Count);
  payload.Set("support", units.fundUseSupport());
  // With a configured server the road takes the start; offline the colony's own rule applies.
  if (road.ColonyAction(repair ? "repair" : "produce", Engine::Json::Value(std::move(payload)), redraw)) return;
  if (repair)
    service->TryStartRepair(unitId, choice.Tier, choice.Count);
  else
    service->TryStartProduction(unitId, choice.Tier, choice.Count);
  // Saved before the redraw, so a started job is stored at once. The redraw serves both outcomes:
  // a started lane comes back busy, a refused one idle with its reason.
  session->SaveNow();
  redraw();
}

// Serves both collecting and the pause button. Without edit permission it leaves everything as it
// is, and a lane that has changed leads only to a redraw.
void UnitOperations::LaneAction(const std::shared_ptr<Drawing>& drawing, const std::string& laneId, bool collect) {
  const std::function<void()> redraw = drawing->redraw;
  if (!gates.CanEdit()) return;
  const ProductionLane* lane = Unchanged(*drawing, laneId);
  if (!lane) {
    redraw();
    return;
  }
  // The new pause value is the opposite of the current one: a running lane gives true, a paused
  // one false. Collecting always passes false.
  const bool paused = !collect && !lane->PlayerPaused();
  // A server-owned lane is the server's to change: it goes as a lane command.
  if (lane->ServerOwned()) {
    // Returns without saving or redrawing here; the redraw goes along with the command.
    speedups.MilitaryAction(*lane, collect ? "production-collect" : "production-pause", redraw, paused, std::nullopt);
    return;
  }
  if (collect)
    Service()->TryCollect(lane);
  else
    Service()->TrySetPaused(lane, paused);
  context.Session()->SaveNow();
  redraw();
}

void UnitOperations::OpenUnitSpeedups(const Economy::BuildingInstance* building, const std::string& laneId,
                                      int32_t tab) {
  const Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(laneId) : nullptr;
  // Also reached through the drawer hook, without the comparison the sheet's own button makes
  // first, so it checks building and lane itself.
  if (!building || !lane || lane->IsEmpty()) return;
  const std::string uniqueId = building->UniqueId();
  // The label is taken from the lane now, while the callback keeps only the building's id and the
  // tab, so coming back draws whatever the lanes hold by then.
  context.Call("OpenJobSpeedups", context.HooksOf<DrawerHooks>().OpenJobSpeedups, ColonySpeedupRoad::LaneKey(*lane),
               units.UnitLabel(lane->UnitId(), lane->Tier()),
               std::function<void()>([this, uniqueId, tab] { Reopen(uniqueId, tab); }), false);
}

}  // namespace QuarnHalvane::UI
