/*
 * Draws a mine's sheet and keeps it current. Opening takes a snapshot of the mine into a Drawing,
 * builds cards and dock from it, and hands the sheet's scope a refresh callback. Each refresh
 * gathers the colony's state once into a Reading and passes it to the parts, which write texts,
 * colours and sizes through handles. When a built mine's level or busy state no longer matches the
 * snapshot, the sheet is reopened instead of patched. Button callbacks hold the Drawing weakly,
 * and a separate info sheet lists the values of each level.
 */
#include "ui/screens/facility/resource_facility_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/building_press.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/rules/shown_costs.h"
#include "ui/hud/texts/building_reasons.h"
#include "ui/hud/widgets/building_hero_part.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::BuildingActionResult;
using Economy::BuildingInstance;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The mine's live status at the right of the hero's foot.
constexpr UiPlacement StatusPlacement = UiPlacement::Bottom({0, 12, 13, 0}, 28, 0.38f);
// The sheet's rows stand closer than the HUD's other sheets.
constexpr float RowSpacing = 8;

// The output card: now on the left of the divider, the next level on its right.
constexpr float Divide = 0.55f;
constexpr float NextFrom = 0.57f;
// The left column stacks inside these 96 units without overlap: the note from 8 to 26, the value
// from 28 to 68, the label from 70 to 88. A change to one inset or height has to keep that order.
constexpr float ProductionHeight = 96;
constexpr UiPlacement OutputLabel = UiPlacement::Bottom({60, 70, 4, 0}, 18, 0, Divide);
constexpr UiPlacement OutputValue = UiPlacement::Bottom({60, 28, 4, 0}, 40, 0, Divide);
constexpr UiPlacement OutputNote = UiPlacement::Bottom({14, 8, 4, 0}, 18, 0, Divide);
constexpr UiPlacement Divider = UiPlacement::Span({Divide, 0}, {Divide, 1}, {0, 14, -1, 14});
constexpr UiPlacement NextLabel = UiPlacement::Bottom({0, 70, 10, 0}, 18, NextFrom);
constexpr UiPlacement NextValue = UiPlacement::Bottom({0, 32, 10, 0}, 34, NextFrom);
constexpr UiPlacement NextNote = UiPlacement::Bottom({0, 8, 10, 0}, 18, NextFrom);
// The icon ends at 14 + 38 = 52 from the left, short of the 60 at which the output label and value
// start.
constexpr float IconLeft = 14;
constexpr float IconBottom = 52;
constexpr float IconSize = 38;

// The metrics card's three columns; a column's title above its value. The left two lead to the
// energy screen.
constexpr float MetricsHeight = 63;
constexpr UiPlacement MetricTitle = UiPlacement::Top({11, 0, 6, 8}, 18);
constexpr UiPlacement MetricValue = UiPlacement::Bottom({11, 5, 6, 0}, 33);
// Two thirds is the right edge of column 1 as ResourceMetric lays the columns out, so the Might
// column stays outside the hit area.
constexpr UiPlacement EnergyHit = UiPlacement::Span({0, 0}, {2.0f / 3.0f, 1}, {});

// The storage card: its line above its track.
constexpr float StorageHeight = 48;
constexpr UiPlacement StorageLine = UiPlacement::Top({13, 0, 13, 6}, 22);
constexpr float StorageTrackBottom = 9;
// A track across the card, 6 high, lifted to where it stands.
constexpr UiPlacement TrackBand = UiPlacement::Bottom({13, 0, 13, 0}, 6);

// The dock: the requirements area at its top, as tall as the cost it shows; below it the reason,
// the main button and the duration.
constexpr float CostHeightComplete = 40;
// Room for the heading and, below it, the progress text and track in place of the cost row.
constexpr float CostHeightBusy = 88;
// Fits the cost row exactly: it starts 32 below the top and is 80 high, which makes 112. Change
// DockCosts and this together.
constexpr float CostHeightOpen = 112;
// The wide right inset keeps the heading clear of the builders button in the same corner.
constexpr UiPlacement DockHeading = UiPlacement::Top({10, 0, 110, 6}, 22);
constexpr UiPlacement DockCosts = UiPlacement::Top({8, 0, 8, 32}, 80);
constexpr UiPlacement DockBuilders = UiPlacement::Box({1, 1}, {-106, -36}, {96, 31});
constexpr UiPlacement DockProgress = UiPlacement::Top({10, 0, 10, 36}, 28);
constexpr float ProgressTrackBottom = 12;
// The reason grows upwards with its lines from at least this; the dock grows with it.
constexpr UiPlacement DockReason = UiPlacement::Bottom({10, 84, 10, 0}, 29);
constexpr float ReasonLeading = 2;
constexpr UiPlacement DockMain = UiPlacement::Bottom({8, 27, 8, 0}, 50);
constexpr UiPlacement DockDuration = UiPlacement::Bottom({8, 4, 8, 0}, 19);
constexpr int BuildersCaptionSize = 10;
constexpr int MainCaptionSize = 19;

// The level table's four columns and the cell in each.
constexpr float LevelColumns[] = {0, 0.14f, 0.47f, 0.72f, 1};
// Insets within a column; InColumns supplies the column's edges. Four columns need five edges,
// cell n running from edge n to edge n + 1.
constexpr UiPlacement LevelCell = UiPlacement::Fill({8, 0, 4, 0});

// The sum of a level's valid production amounts; 0 without the level.
double Summed(const Core::BuildingLevelData* level) {
  // Amounts of different resources go into one number: 120 of one and 30 of another give 150.
  double total = 0;
  if (level)
    for (const Core::ResourceAmount& amount : level->productionPerHour)
      if (amount.IsValid()) total += amount.amount;
  return total;
}

// The placement held to the parent's columns from `from` to `to` instead of its whole width.
UiPlacement InColumns(UiPlacement placement, float from, float to) {
  // Only the horizontal anchors change, so the insets now count from the column's edges. The
  // parameter is a copy, which leaves the shared constant as it was.
  placement.anchorMin.x = from;
  placement.anchorMax.x = to;
  return placement;
}

// The placement moved up by `by`.
UiPlacement Lifted(UiPlacement placement, float by) {
  // Both edges move by the same amount, so the height stays: the 6 high track band lifted by 9
  // runs from 9 to 15.
  placement.offsetMin.y += by;
  placement.offsetMax.y += by;
  return placement;
}

// `action` on the kept drawing, only while its sheet is open.
template <typename T, typename F>
std::function<void()> WhileOpen(const std::weak_ptr<T>& weak, F action) {
  // The callback holds no strong reference, so a button does not keep a closed sheet's drawing
  // alive. The locked pointer lasts until the action returns, which keeps the drawing valid even
  // if the action closes or replaces its own sheet.
  return [weak, action = std::move(action)] {
    if (const std::shared_ptr<T> live = weak.lock()) action(*live);
  };
}

}  // namespace

// One drawing of the facility sheet, kept by the sheet's scope.
struct ResourceFacilityScreen::Drawing {
  // Not owned; set from the definition the sheet was opened with. Later reopening goes by id
  // instead.
  const Core::BuildingDefinition* definition = nullptr;
  // Empty before the mine is built.
  std::string buildingId;
  // The level and busy state at the time of drawing. Refresh compares both with the live building,
  // because headings, costs and the set of widgets were chosen from them.
  int32_t level = 0;
  bool busyWhenDrawn = false;
  // Either may be null: no current data means zeros are shown, no next level means the mine is
  // treated as fully developed.
  const Core::BuildingLevelData* current = nullptr;
  const Core::BuildingLevelData* next = nullptr;
  // The first valid product of level 1; null if there is none, in which case stock, capacity and
  // buffer read as zero.
  const Core::ResourceDefinition* resource = nullptr;
  Engine::Color accent = ColonyHudTables::Cyan;
  bool funded = false;
  // The next level's cost as the player pays it: with the upgrade saving for an upgrade.
  std::optional<std::vector<Core::ResourceAmount>> cost;
  // Height of the requirements area, fixed per drawing. Dock and RefreshReason both add it to the
  // reason's top edge to get the dock's height.
  float costHeight = CostHeightComplete;
  // Handles are asked for their object at each use and skipped when it is gone. The progress text
  // and fill are set only when the mine was busy at drawing.
  Engine::Handle<Engine::UI::Text> status, output, outputNote, nextOutput, efficiency, storage, reason, duration,
      progressText;
  Engine::Handle<Engine::UI::Image> storageFill, progressFill, dock;
  Engine::Handle<RectTransform> rows, hero;
  Engine::Handle<Engine::UI::Button> builders, main;
  // Filled by BuildCostRow and run on each refresh; empty when no cost row was built.
  CostWidgets::RefreshList costRefreshes;
  // Set only for a mine that was busy when drawn, and only if the hook returned something to run.
  std::function<void()> splitRefresh;
  // Draws the sheet afresh from the definition's id. Also serves as the way back from the subpages
  // and as the callback handed to the press.
  std::function<void()> reopen;
};

// What one refresh reads of the colony, once, for every part.
struct ResourceFacilityScreen::Reading {
  // References, because Refresh makes a Reading only after it has found both. It lives for one
  // refresh and must not be stored.
  QuarnHalvane::Session::GameSession& session;
  Economy::BuildingManager& manager;
  // None before the mine is built.
  const BuildingInstance* building = nullptr;
  bool busy = false;
  bool editable = false;
  BuildingActionResult result = BuildingActionResult::Success;
  const Economy::ProductionSystem* production = nullptr;
  // Neutral factor, so that output is unchanged when there is no production system.
  double multiplier = 1;
  double efficiency = 0;
  bool storageFull = false;
  // Until the speed-up sheets join, a busy mine has nothing to press.
  bool speedups = false;
  bool cratesCover = false;
};

// The parts are kept by reference, and the hook set here captures this screen, so they must
// outlive it and it must outlive the last call of the hook.
ResourceFacilityScreen::ResourceFacilityScreen(HudContext& context, SheetWidgets& sheet, CostWidgets& costs,
                                               HudWidgets& widgets, const HudEditGates& gates, ColonyActionRoad& road,
                                               CrateApproval& crates)
    : context(context), sheet(sheet), costs(costs), widgets(widgets), gates(gates), road(road), crates(crates) {
  context.HooksOf<BuildingHooks>().OpenResourceFacility = [this](const Core::BuildingDefinition* definition,
                                                                 const BuildingInstance* building) {
    OpenResourceFacility(definition, building);
  };
}

// Asked anew at each use and never stored, since there may be no session; callers have to handle
// null.
Economy::BuildingManager* ResourceFacilityScreen::Manager() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->Buildings() : nullptr;
}

// Takes the first match in the manager's order, so with several buildings of one definition the
// later ones are not reached from here. Null means not built, and the sheet then opens in its
// construction form.
const BuildingInstance* ResourceFacilityScreen::FirstOf(const std::string& definitionId) const {
  const Economy::BuildingManager* manager = Manager();
  if (!manager) return nullptr;
  for (const BuildingInstance* building : manager->GetAll())
    if (building && building->Definition().id == definitionId) return building;
  return nullptr;
}

// Starts from the id alone, so no pointer from the earlier drawing is relied on. Without a
// session, a database or the definition there is nothing to draw, and the sheet is closed.
void ResourceFacilityScreen::Reopen(const std::string& definitionId) {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::BuildingDefinition* definition = database ? database->GetBuilding(definitionId) : nullptr;
  if (!definition) {
    context.Sheets().CloseSheet();
    return;
  }
  OpenResourceFacility(definition, FirstOf(definitionId));
}

float ResourceFacilityScreen::HeroHeight(Engine::Vector2 screen) {
  // Written as a negation so that zero, a negative width and NaN all take this way out before the
  // division. Otherwise the ratio is height over width: a 1000 by 2000 screen gives 2, which is
  // held against TallRatio.
  if (!(screen.x > 0)) return TallHero;
  return screen.y / screen.x < TallRatio ? ShortHero : TallHero;
}

// The first matching case wins. Work under way comes before everything else, then a mine not yet
// built, then full storage, then low power. So a mine at level 3 that is both full and short of
// power reads as full.
ResourceFacilityScreen::StatusLine ResourceFacilityScreen::ProductionStatus(bool busy, int32_t level, bool storageFull,
                                                                            double efficiency) const {
  // The negated test makes a NaN efficiency count as low.
  const bool low = !(efficiency >= FullPower);
  if (busy && level > 0) return {context.L("YÜKSELTİLİYOR", "UPGRADING"), ColonyHudTables::Gold};
  if (busy) return {context.L("İNŞA EDİLİYOR", "CONSTRUCTING"), ColonyHudTables::Gold};
  // Chosen before the level is looked at, so the line for an unbuilt mine takes its colour from
  // the same test. Refresh gives such a mine an efficiency of 0.
  const Engine::Color colour = storageFull || low ? ColonyHudTables::ResourceWarning : ColonyHudTables::ResourceGood;
  if (level <= 0) return {context.L("İNŞA BEKLİYOR", "AWAITING BUILD"), colour};
  if (storageFull) return {context.L("DEPOLAR DOLU", "STORAGE FULL"), colour};
  if (low) return {context.L("DÜŞÜK ENERJİ", "LOW POWER"), colour};
  return {context.L("ÜRETİM AKTİF", "PRODUCING"), colour};
}

// Returns the value label, empty, for the caller to fill at once or keep for refreshes. Column 1
// spans one third to two thirds of the card. The clamp bounds the position only; the label names
// use the column as given.
Engine::UI::Text& ResourceFacilityScreen::ResourceMetric(RectTransform& parent, int column, const std::string& title) {
  const float x0 = static_cast<float>(std::clamp(column, 0, 2)) / 3.0f;
  const float x1 = x0 + 1.0f / 3.0f;
  const std::string index = std::to_string(column);
  Placed(HudWidgets::Label(parent, "MetricLabel" + index, title, 10, ColonyHudTables::Muted), TextAnchor::MiddleLeft,
         InColumns(MetricTitle, x0, x1));
  return Placed(HudWidgets::Label(parent, "MetricValue" + index, "", 15, ColonyHudTables::Ink), TextAnchor::MiddleLeft,
                InColumns(MetricValue, x0, x1));
}

Engine::UI::Image& ResourceFacilityScreen::ResourceTrack(RectTransform& parent, std::string name, Engine::Color tint,
                                                         float bottom) {
  // ProgressTrack returns the fill, while the colour and placement here belong to the track around
  // it, reached as the fill's parent. This depends on that parent carrying the Image.
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(parent, std::move(name), tint);
  // The mines' track is darker than the HUD's.
  RectTransform& bar = *fill.GetRectTransform()->ParentRect();
  bar.GetGameObject().GetComponent<Engine::UI::Image>()->SetColor(TrackColour);
  Lifted(TrackBand, bottom).ApplyTo(bar);
  return fill;
}

void ResourceFacilityScreen::ResourceSubpage(const std::function<void()>& page, std::function<void()> back) {
  // Opened as a navigation too, so that the page's own redraws (a tab, an apply) keep the way back.
  context.Sheets().Navigate([this, &page] { context.Call("page", page); }, back);
  // Read after the navigation, so that the lookup goes to the sheet that is open now and not to
  // the mine's sheet.
  SheetScope* scope = context.Sheets().Scope();
  GameObject* open = scope ? scope->Sheet() : nullptr;
  GameObject* found = open ? open->Find("Header/Back") : nullptr;
  auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  if (!button) return;
  // The header's own listeners are dropped first, so that one press runs this way back alone and
  // not a second action beside it.
  button->RemoveAllListeners();
  // The listener captures the context and its own copy of the callback, so it needs neither this
  // screen nor the drawing the callback came from.
  HudContext* shared = &context;
  button->AddListener([shared, back = std::move(back)] { shared->Call("back", back); });
}

void ResourceFacilityScreen::OpenProductionBuilding(const BuildingInstance* building) {
  if (building) OpenResourceFacility(&building->Definition(), building);
}

// Collects what stays fixed for one drawing. An unbuilt mine counts as level 0, so its next level
// is 1; a mine at level 3 has level 3 as current and 4 as next. Widgets are not touched here, so
// the result can be moved into the sheet's scope afterwards.
ResourceFacilityScreen::Drawing ResourceFacilityScreen::Drawn(const Core::BuildingDefinition& definition,
                                                              const BuildingInstance* building) {
  Drawing drawing;
  drawing.definition = &definition;
  drawing.buildingId = building ? building->UniqueId() : std::string();
  drawing.level = building ? building->Level() : 0;
  drawing.busyWhenDrawn = building && building->IsBusy();
  drawing.current = definition.GetLevel(drawing.level);
  drawing.next = definition.GetLevel(drawing.level + 1);
  // Level 1 is asked rather than the current level, so an unbuilt mine already has its icon,
  // accent and stock line.
  if (const Core::BuildingLevelData* first = definition.GetLevel(1))
    for (const Core::ResourceAmount& amount : first->productionPerHour)
      if (amount.IsValid()) {
        drawing.resource = amount.resource;
        break;
      }
  drawing.accent = ColonyHudTables::ResourceAccent(drawing.resource ? drawing.resource->id : std::string());
  const Economy::BuildingManager* manager = Manager();
  const int32_t target = drawing.level + 1;
  // False without a next level or a manager; the order of the tests keeps the manager from being
  // used when it is null.
  drawing.funded = drawing.next && manager && manager->Funded(definition.id, Economy::PrologueWork::Building, target);
  // The manager's adjusted price applies to upgrades only. A first construction, or a missing
  // manager, uses the level's listed cost. At the highest level the cost stays empty, and no cost
  // row is built.
  if (drawing.next)
    drawing.cost = ShownCosts(drawing.level > 0 && manager ? manager->UpgradeCost(drawing.next->upgradeCost)
                                                           : drawing.next->upgradeCost);
  // A missing next level decides first, then the busy state; what remains needs room for the cost
  // row.
  drawing.costHeight = !drawing.next ? CostHeightComplete : drawing.busyWhenDrawn ? CostHeightBusy : CostHeightOpen;
  // Captures a copy of the id, so the callback stays usable after this drawing is gone.
  drawing.reopen = [this, definitionId = definition.id] { Reopen(definitionId); };
  return drawing;
}

// Draws the whole sheet for a built mine, or for one still to be built when the building is null.
// The rows scroll, the dock goes into the panel. The texts that change are left empty or at zero
// until the first Refresh at the end.
void ResourceFacilityScreen::OpenResourceFacility(const Core::BuildingDefinition* definition,
                                                  const BuildingInstance* building) {
  if (!definition) return;
  Drawing drawn = Drawn(*definition, building);
  SheetScope* scope = context.Sheets().OpenSheet(context.BuildingName(definition->id));
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  RectTransform* panel = scope ? scope->Panel() : nullptr;
  if (!rows || !panel) return;
  // Taken right after opening, to tell at the end whether this sheet is still the open one.
  const SheetTicket ticket = scope->Ticket();
  // The scope keeps the drawing for the sheet's life; the local pointer covers this call, and
  // callbacks receive the weak one.
  const std::shared_ptr<Drawing> drawing = scope->Keep<Drawing>(std::move(drawn));
  const std::weak_ptr<Drawing> weak = drawing;
  if (auto* group = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>())
    group->SetSpacing(RowSpacing);

  drawing->rows = rows;
  // The cards appear in the order in which they are added to the rows.
  Hero(*drawing, *rows);
  ProductionCard(*drawing, *rows);
  MetricsCard(*drawing, *rows, weak);
  StorageCard(*drawing, *rows);
  Dock(*drawing, *panel, building, weak);

  scope->SetRefresh([this, weak] {
    if (const std::shared_ptr<Drawing> live = weak.lock()) Refresh(*live);
  });
  // The layout has to be settled before the first refresh, because that refresh measures the
  // reason's wrapped text and the room left for the hero.
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
  // Building the dock calls hooks outside this class, so the sheet is checked again before it is
  // written to.
  if (ticket.Open()) Refresh(*drawing);
}

void ResourceFacilityScreen::Hero(Drawing& drawing, RectTransform& rows) {
  // The height from the screen's shape is only a start; FitHero adjusts it to the room that is
  // really left.
  RectTransform& hero = BuildingHeroPart::Build(
      rows, context, BuildingHeroPart::Sheet::Mine, HeroHeight(Engine::UI::Canvas::ScreenSize()), drawing.accent,
      drawing.definition->id, context.L("ANA KOLONİ / KAYNAK", "HOME COLONY / RESOURCE"), drawing.level);
  drawing.hero = &hero;
  drawing.status = &Placed(HudWidgets::Label(hero, "ProductionStatus", "", 11, ColonyHudTables::ResourceGood),
                           TextAnchor::MiddleRight, StatusPlacement);
  // Keeps the building's id rather than its pointer and looks it up at the press. An unbuilt mine
  // has no id, so the info sheet opens without a current level.
  sheet.HeaderInfo([this, definition = drawing.definition, id = drawing.buildingId] {
    const Economy::BuildingManager* live = Manager();
    OpenResourceFacilityInfo(definition, live && !id.empty() ? live->Find(id) : nullptr);
  });
}

// Output now and at the next level.
void ResourceFacilityScreen::ProductionCard(Drawing& drawing, RectTransform& rows) {
  Engine::UI::Image& card = CostWidgets::ResourceCard("ResourceProduction", rows, ProductionHeight);
  RectTransform& production = *card.GetRectTransform();
  costs.ResourceIcon(production, drawing.resource ? drawing.resource->id : std::string(), IconLeft, IconBottom,
                     IconSize);
  Placed(HudWidgets::Label(production, "OutputLabel", context.L("SAATLİK ÜRETİM", "HOURLY OUTPUT"), 10,
                           ColonyHudTables::Muted),
         TextAnchor::MiddleLeft, OutputLabel);
  // The zero is a placeholder until RefreshProduction writes the live figure; the same goes for
  // the next level's output below.
  drawing.output = &Placed(HudWidgets::Label(production, "Output", "0", 30, ColonyHudTables::Ink),
                           TextAnchor::MiddleLeft, OutputValue);
  drawing.outputNote = &Placed(HudWidgets::Label(production, "OutputNote", "", 10, ColonyHudTables::Muted),
                               TextAnchor::MiddleLeft, OutputNote);
  Engine::UI::Image& divider = UiBuilder::Panel("Divider", production, DividerColour);
  // Pure decoration, so it must not catch presses or drags meant for the sheet.
  divider.SetRaycastTarget(false);
  Divider.ApplyTo(*divider.GetRectTransform());
  // Fixed for this drawing: at level 3 it names level 4. A new level leads to a redraw, so the
  // label needs no refresh.
  Placed(HudWidgets::Label(production, "NextLabel",
                           drawing.next ? context.L("SEVİYE ", "LEVEL ") + std::to_string(drawing.level + 1)
                                        : context.L("SON SEVİYE", "MAX LEVEL"),
                           10, drawing.accent),
         TextAnchor::MiddleLeft, NextLabel);
  drawing.nextOutput = &Placed(HudWidgets::Label(production, "NextOutput", "0", 24, ColonyHudTables::ResourceGood),
                               TextAnchor::MiddleLeft, NextValue);
  Placed(HudWidgets::Label(production, "NextNote", context.L("Tam enerji kapasitesi", "At full power"), 10,
                           ColonyHudTables::Muted),
         TextAnchor::MiddleLeft, NextNote);
}

// Power, efficiency and Might; the left two thirds lead to the energy screen.
void ResourceFacilityScreen::MetricsCard(Drawing& drawing, RectTransform& rows, const std::weak_ptr<Drawing>& weak) {
  Engine::UI::Image& card = CostWidgets::ResourceCard("ResourceMetrics", rows, MetricsHeight);
  RectTransform& metrics = *card.GetRectTransform();
  // Joins both values with an arrow, as in 40 → 55, and drops the arrow and second value at the
  // highest level. The captured reference is used during this call only.
  const auto withNext = [&drawing](double now, double later) {
    return HudContext::Compact(now) + (drawing.next ? " → " + HudContext::Compact(later) : std::string());
  };
  ResourceMetric(metrics, 0, context.L("TEMEL ENERJİ  ›", "BASE POWER  ›"))
      .SetText(withNext(drawing.current ? drawing.current->energyConsumption : 0,
                        drawing.next ? drawing.next->energyConsumption : 0));
  // Left empty and kept, since efficiency changes with the grid. The columns on either side depend
  // on the level alone and are written once.
  drawing.efficiency = &ResourceMetric(metrics, 1, context.L("ENERJİ VERİMİ", "POWER EFFICIENCY"));
  ResourceMetric(metrics, 2, "MIGHT")
      .SetText(
          withNext(drawing.current ? drawing.current->mightValue : 0, drawing.next ? drawing.next->mightValue : 0));
  // Fully transparent: it shows nothing and only gives the button a surface across two columns.
  Engine::UI::Image& energyHit = UiBuilder::Panel("ProductionEnergy", metrics, {0, 0, 0, 0});
  EnergyHit.ApplyTo(*energyHit.GetRectTransform());
  auto* energyButton = energyHit.GetGameObject().AddComponent<Engine::UI::Button>();
  energyButton->SetTargetGraphic(&energyHit);
  // Read once per drawing: with no hook set at this point the button stays inactive until the
  // sheet is drawn again.
  energyButton->SetInteractable(static_cast<bool>(context.HooksOf<BuildingRouteHooks>().OpenEnergy));
  energyButton->AddListener(WhileOpen(weak, [this](Drawing& live) {
    ResourceSubpage([this] { context.Call("OpenEnergy", context.HooksOf<BuildingRouteHooks>().OpenEnergy); },
                    live.reopen);
  }));
}

// The main storage and what waits in the production buffer.
void ResourceFacilityScreen::StorageCard(Drawing& drawing, RectTransform& rows) {
  Engine::UI::Image& card = CostWidgets::ResourceCard("ProductionStorage", rows, StorageHeight);
  RectTransform& storage = *card.GetRectTransform();
  drawing.storage = &Placed(HudWidgets::Label(storage, "ProductionBuffer", "", 12, ColonyHudTables::Ink),
                            TextAnchor::MiddleLeft, StorageLine);
  // The accent is the normal tint; RefreshStorage swaps it for the warning colour while storage is
  // full.
  drawing.storageFill = &ResourceTrack(storage, "StorageTrack", drawing.accent, StorageTrackBottom);
}

// The dock, pinned in the sheet's frame below the scrolling rows: the requirements area, then the
// reason, the main button and the duration.
void ResourceFacilityScreen::Dock(Drawing& drawing, RectTransform& panel, const BuildingInstance* building,
                                  const std::weak_ptr<Drawing>& weak) {
  // Starts at the height for a reason of minimum size. With a cost row that is 112 + 113 = 225;
  // RefreshReason later applies the same sum with the reason's real top edge.
  Engine::UI::Image& dockCard =
      CostWidgets::ResourceCard("ResourceActionDock", panel, drawing.costHeight + DockReason.offsetMax.y);
  drawing.dock = &dockCard;
  RectTransform& dock = *dockCard.GetRectTransform();
  Requirements(drawing, dock, building != nullptr, weak);
  drawing.reason = &Placed(HudWidgets::Label(dock, "ResourceReason", "", 11, ColonyHudTables::Muted),
                           TextAnchor::MiddleCenter, DockReason);
  // The button's name tells the two uses apart: one fixed name for an upgrade, one carrying the
  // definition's id for a construction. The caption is empty until RefreshAction sets it.
  Engine::UI::Button& main =
      widgets.MakeButton(dock, building ? "BuildingUpgrade" : "Construct:" + drawing.definition->id, "",
                         WhileOpen(weak, [this](Drawing& live) { Press(live); }));
  DockMain.ApplyTo(*main.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionOf(&main)) caption->SetFontSize(MainCaptionSize);
  drawing.main = &main;
  drawing.duration = &Placed(HudWidgets::Label(dock, "BuildingDuration", "", 11, ColonyHudTables::Muted),
                             TextAnchor::MiddleCenter, DockDuration);

  BuildingHooks& hooks = context.HooksOf<BuildingHooks>();
  // The hook receives the new main button, the job's key and the way to redraw. Whatever it
  // returns is kept and run on each refresh.
  if (drawing.busyWhenDrawn) {
    if (const std::optional<std::string> job = BuildingWorkId(building))
      drawing.splitRefresh = context.Call("SplitFinishAction", hooks.SplitFinishAction, &main, *job, drawing.reopen);
  }
  // Done for each drawing, since each one creates a new main button.
  context.Call("RegisterTutorialAction", hooks.RegisterTutorialAction, drawing.definition->id, &main);
}

// The dock's top: what the next level costs, the builders, and the work under way.
void ResourceFacilityScreen::Requirements(Drawing& drawing, RectTransform& dock, bool built,
                                          const std::weak_ptr<Drawing>& weak) {
  RectTransform& area = UiBuilder::Create("UpgradeRequirements", dock);
  UiPlacement::Top({}, drawing.costHeight).ApplyTo(area);
  // The highest level is tested first, so a finished mine never shows an upgrade step. A built
  // mine at level 3 reads 3 → 4, an unbuilt one gets the construction heading.
  std::string heading;
  if (!drawing.next) {
    heading = context.L("GELİŞİM TAMAMLANDI", "DEVELOPMENT COMPLETE");
  } else if (built) {
    heading = context.L("YÜKSELTME  ", "UPGRADE  ") + std::to_string(drawing.level) + " → " +
              std::to_string(drawing.level + 1);
  } else {
    heading = context.L("İNŞA MALİYETİ", "CONSTRUCTION COST");
  }
  Placed(HudWidgets::Label(area, "Heading", heading, 11, drawing.accent), TextAnchor::MiddleLeft, DockHeading);
  // While work is under way the progress widgets take this space. BuildCostRow may return no row,
  // hence the test before placing it.
  if (drawing.cost && !drawing.busyWhenDrawn) {
    if (RectTransform* row = costs.BuildCostRow(area, *drawing.cost, drawing.funded, &drawing.costRefreshes))
      DockCosts.ApplyTo(*row);
  }
  // Present in each state of the dock, also at the highest level. The page it opens returns to
  // this sheet through reopen.
  Engine::UI::Button& builders = widgets.MakeButton(
      area, "ResourceBuilders", "", WhileOpen(weak, [this](Drawing& live) {
        ResourceSubpage([this] { context.Call("OpenJobs", context.HooksOf<BuildingHooks>().OpenJobs); }, live.reopen);
      }));
  DockBuilders.ApplyTo(*builders.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionOf(&builders)) caption->SetFontSize(BuildersCaptionSize);
  builders.SetInteractable(static_cast<bool>(context.HooksOf<BuildingHooks>().OpenJobs));
  drawing.builders = &builders;
  // Created only for a mine that is busy now. When work on a built mine starts or ends, Refresh
  // redraws the sheet, so these widgets need not be added or removed later.
  if (drawing.busyWhenDrawn) {
    drawing.progressText = &Placed(HudWidgets::Label(area, "ConstructionProgress", "", 18, ColonyHudTables::Gold),
                                   TextAnchor::MiddleLeft, DockProgress);
    drawing.progressFill = &ResourceTrack(area, "ConstructionTrack", ColonyHudTables::Gold, ProgressTrackBottom);
  }
}

// The key is given only while the building is busy; null and idle buildings have no job.
std::optional<std::string> ResourceFacilityScreen::BuildingWorkId(const BuildingInstance* building) {
  if (!building || !building->IsBusy()) return std::nullopt;
  return Economy::BuildingJobKey(*building);
}

// Runs once after drawing and then whenever the scope refreshes. It first decides whether the
// drawing still fits the colony, then reads everything, then updates the parts. Without a session
// or a manager the sheet is left as it stands.
void ResourceFacilityScreen::Refresh(Drawing& drawing) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = Manager();
  if (!session || !manager) return;

  Reading reading{*session, *manager};
  if (!drawing.buildingId.empty()) {
    reading.building = manager->Find(drawing.buildingId);
    // The layout was built for one level and one busy state. When an upgrade from level 3
    // completes, the building reports level 4, and the sheet is drawn anew. An unbuilt mine has no
    // id and skips this test.
    if (!reading.building || reading.building->Level() != drawing.level ||
        reading.building->IsBusy() != drawing.busyWhenDrawn) {
      context.Call("reopen", drawing.reopen);
      // Reopening replaces the sheet, so nothing more may be written through this drawing.
      return;
    }
  }
  const BuildingInstance* building = reading.building;
  reading.busy = building && building->IsBusy();
  reading.editable = gates.CanEditDuringRefresh();
  // One result answers both questions: may this building be upgraded, or may this definition be
  // built. The button and the reason both use it, so they cannot disagree within a refresh.
  reading.result = building ? manager->CanUpgrade(building) : manager->CanBuild(drawing.definition);
  const int64_t now = session->Clock() ? session->Clock()->Now() : 0;
  reading.production = session->ProductionSystem();
  reading.multiplier = reading.production ? reading.production->MultiplierAt(now, drawing.resource) : 1.0;
  Economy::EnergyGrid* grid = session->EnergyGrid();
  // Stays 0 for an unbuilt mine or without a grid, which makes its current output 0 as well.
  reading.efficiency = building && grid ? grid->EfficiencyFor(*building) : 0.0;
  // Looks at the production buffer, not at the main storage, so a full main storage alone does not
  // stop the shown output. It is never true below level 1.
  reading.storageFull = drawing.level >= 1 && reading.production && drawing.resource &&
                        reading.production->Buffer().IsFull(drawing.resource);
  reading.speedups = static_cast<bool>(context.HooksOf<BuildingHooks>().OpenBuildingSpeedups);
  // The crates are asked only when cost is the obstacle; another refusal, such as one about
  // requirements, cannot be lifted by them.
  reading.cratesCover = reading.result == BuildingActionResult::CannotAfford && drawing.next && drawing.cost &&
                        crates.CratesCanCover(*drawing.cost);

  RefreshProduction(drawing, reading);
  RefreshStorage(drawing, reading);
  RefreshAction(drawing, reading);
  RefreshReason(drawing, reading);
  // Must come last: RefreshReason may change the dock's height, and with it the room left for the
  // rows.
  FitHero(drawing);
}

void ResourceFacilityScreen::RefreshProduction(Drawing& drawing, const Reading& reading) {
  const bool producing = !reading.storageFull;
  const bool low = !(reading.efficiency >= FullPower);
  // The level's sum times the multiplier times the efficiency: 100 an hour at 1.2 and 0.75 shows
  // 90. With a full buffer it shows 0 whatever the factors are.
  if (Engine::UI::Text* text = drawing.output.Get())
    text->SetText(
        HudContext::Compact(producing ? Summed(drawing.current) * reading.multiplier * reading.efficiency : 0.0));
  // Leaves the efficiency out, as the card's note about full power says: 130 at 1.2 shows 156. At
  // the highest level the current level's sum stands in for the missing next one.
  if (Engine::UI::Text* text = drawing.nextOutput.Get())
    text->SetText(HudContext::Compact(Summed(drawing.next ? drawing.next : drawing.current) * reading.multiplier));
  if (Engine::UI::Text* value = drawing.efficiency.Get()) {
    // A fraction of 0.75 is shown as 75%. Before construction there is no efficiency to speak of,
    // so the placeholder text appears, and in the good colour rather than as a warning.
    value->SetText(drawing.level > 0 ? Engine::FormatNumber(reading.efficiency * 100, "0") + "%"
                                     : std::string(UiFormat::Nothing));
    value->SetColor(drawing.level > 0 && low ? ColonyHudTables::ResourceWarning : ColonyHudTables::ResourceGood);
  }
  const StatusLine status = ProductionStatus(reading.busy, drawing.level, reading.storageFull, reading.efficiency);
  if (Engine::UI::Text* text = drawing.status.Get()) {
    text->SetText(status.text);
    text->SetColor(status.colour);
  }
  // Full storage is tested before the busy state, so a mine being upgraded with a full buffer asks
  // for space and does not claim to go on producing.
  std::string note;
  if (drawing.level == 0) {
    note = context.L("İnşaat bitince başlar", "Starts after construction");
  } else if (reading.storageFull) {
    note = context.L("Depolarda yer açılmalı", "Storage space needed");
  } else if (!reading.busy) {
    note = context.L("Şu anki üretim", "Current output");
  } else {
    note = context.L("Üretim devam ediyor", "Production continues");
  }
  if (Engine::UI::Text* text = drawing.outputNote.Get()) text->SetText(note);
}

void ResourceFacilityScreen::RefreshStorage(Drawing& drawing, const Reading& reading) {
  const Economy::ResourceInventory* inventory = reading.session.Inventory();
  const Economy::ProductionSystem* production = reading.production;
  // Without an inventory or a resource both figures are 0, and the line still shows them.
  const double stock = inventory && drawing.resource ? inventory->Get(drawing.resource) : 0.0;
  const double capacity = inventory && drawing.resource ? inventory->GetCapacity(drawing.resource) : 0.0;
  const double buffered = production && drawing.resource ? production->Buffer().Get(drawing.resource) : 0.0;
  std::string storageLine =
      context.L("Ana depo   ", "Main storage   ") + HudContext::Compact(stock) + " / " + HudContext::Compact(capacity);
  // Mentioned only while something waits in the buffer, which keeps the usual line short.
  if (buffered > 0)
    storageLine += context.L("  · Bekleyen üretim ", "  · Stored production ") + HudContext::Compact(buffered);
  if (Engine::UI::Text* text = drawing.storage.Get()) text->SetText(storageLine);
  if (Engine::UI::Image* fill = drawing.storageFill.Get()) {
    // A capacity of 0 gives an empty track instead of a division by zero; 300 of 1000 fills 0.3 of
    // it.
    HudWidgets::SetProgress(*fill, capacity > 0 ? stock / capacity : 0.0);
    fill->SetColor(!reading.storageFull ? drawing.accent : ColonyHudTables::ResourceWarning);
  }
}

// The costs, the builders, the main button and the duration.
void ResourceFacilityScreen::RefreshAction(Drawing& drawing, const Reading& reading) {
  Economy::BuildingManager& manager = reading.manager;
  for (const std::function<void()>& update : drawing.costRefreshes) context.Call("costRefresh", update);
  if (Engine::UI::Text* caption = CaptionOf(drawing.builders.Get())) {
    // Shows the free builders first: with a capacity of 3 and one at work the caption reads 2/3.
    const int32_t capacityOfBuilders = manager.BuilderCapacity();
    caption->SetText(context.L("İnşaatçı ", "Builder ") + std::to_string(capacityOfBuilders - manager.BuildersInUse()) +
                     "/" + std::to_string(capacityOfBuilders) + "  ›");
  }

  const int32_t target = drawing.level + 1;
  const std::string levels = std::to_string(drawing.level) + " → " + std::to_string(target);
  Engine::UI::Button* main = drawing.main.Get();
  if (Engine::UI::Text* caption = CaptionOf(main)) {
    // Busy comes first because then the button is about the running work, whichever level comes
    // next.
    if (reading.busy) {
      caption->SetText(context.L("HIZLANDIR", "SPEED UP"));
    } else if (!drawing.next) {
      caption->SetText(context.L("AZAMİ SEVİYE", "MAXIMUM LEVEL"));
    } else if (reading.building) {
      caption->SetText(context.L("YÜKSELT   ", "UPGRADE   ") + levels);
    } else {
      caption->SetText(context.L("İNŞA ET", "CONSTRUCT"));
    }
  }
  // Editing must be allowed in each case. Beyond that, crates that cover the cost enable the
  // button although the result is CannotAfford; a busy mine needs the speed-up hook; otherwise the
  // manager's result must be Success.
  const bool available =
      reading.editable &&
      (reading.cratesCover || (reading.busy ? reading.speedups : reading.result == BuildingActionResult::Success));
  ActionDock state{main, drawing.reason.Get(), drawing.duration.Get(), nullptr};
  SheetWidgets::DockState(state, available, reading.busy);
  // Runs after DockState, so that what the hook sets on the main button is not overwritten in the
  // same refresh.
  if (drawing.splitRefresh) context.Call("splitFinish", drawing.splitRefresh);

  const Core::GameClock* clock = reading.session.Clock();
  std::string duration;
  // Busy implies a building, so the pointer needs no test of its own here.
  if (reading.busy && clock) {
    duration = context.L("Kalan süre  ", "Time remaining  ") +
               UiFormat::Duration(reading.building->ConstructionCountdown().RemainingSeconds(*clock));
  } else if (drawing.next) {
    // The manager turns the level's listed seconds into the duration for this definition and
    // target level, so the listed value is not shown directly. At the highest level the line stays
    // empty.
    duration = context.L("Süre  ", "Duration  ") +
               UiFormat::Duration(manager.JobDuration(drawing.definition->id, Economy::PrologueWork::Building, target,
                                                      drawing.next->constructionTimeSeconds));
  }
  if (Engine::UI::Text* text = drawing.duration.Get()) text->SetText(duration);
}

// Why the main button can or cannot be pressed, the dock grown to the reason's lines, and the work's
// progress.
void ResourceFacilityScreen::RefreshReason(Drawing& drawing, const Reading& reading) {
  const int32_t target = drawing.level + 1;
  // The cases run from the most binding down: running work, no next level, a refusal by the
  // manager, then the notes for an action that is possible. Startup support precedes the general
  // notes because it changes what the player pays.
  std::string reason;
  if (reading.busy) {
    reason = reading.speedups ? context.L("İnşaat kuyruğunda · Hızlandırma kullanılabilir",
                                          "In the construction queue · Speedups available")
                              : context.L("İnşaat kuyruğunda", "In the construction queue");
  } else if (!drawing.next) {
    reason = context.L("Bu tesis en yüksek seviyede.", "This facility is at its highest level.");
  } else if (reading.result != BuildingActionResult::Success) {
    reason = BuildingReasons::ConstructionReason(context, *drawing.definition, target, reading.result);
  } else if (drawing.funded) {
    reason = context.L("Başlangıç desteği · Kaynak harcanmaz", "Startup support · No resources spent");
  } else if (reading.building) {
    reason = context.L("Yükseltme sırasında üretim devam eder.", "Production continues during the upgrade.");
  } else {
    reason = context.L("İnşaat tamamlandığında üretim başlar.", "Production starts when construction finishes.");
  }
  // Replaces the refusal about cost, since the main button is enabled in this case and the text
  // has to match it.
  if (reading.cratesCover) reason = crates.CratesHint();
  Engine::UI::Text* reasonText = drawing.reason.Get();
  if (reasonText) reasonText->SetText(reason);

  if (reasonText && drawing.dock.Get()) {
    // Measured after the new text is set, and never less than the placement's own 29. A preferred
    // height of 45 gives 45 + 2 = 47, so the top edge lies at 47 + 84 = 131; with a cost row the
    // dock becomes 131 + 112 = 243 high.
    const float reasonHeight =
        std::max(DockReason.offsetMax.y - DockReason.offsetMin.y,
                 Engine::UI::LayoutUtility::GetPreferredHeight(*reasonText->GetRectTransform()) + ReasonLeading);
    const float top = reasonHeight + DockReason.offsetMin.y;
    // Only the top edge moves; the lower edge stays above the main button.
    reasonText->GetRectTransform()->SetOffsetMax({DockReason.offsetMax.x, top});
    if (auto* element = drawing.dock.Get()->GetGameObject().GetComponent<Engine::UI::LayoutElement>()) {
      // Minimum and preferred height are set alike, so the layout cannot squeeze the dock below
      // its contents.
      element->SetPreferredHeight(top + drawing.costHeight);
      element->SetMinHeight(top + drawing.costHeight);
    }
  }

  const Core::GameClock* clock = reading.session.Clock();
  if (reading.busy && clock) {
    // Held to 0 to 1, so that neither the track nor the percentage runs past its ends. At 0.42
    // from level 3 the text shows 3 → 4 and 42%.
    const double progress =
        std::clamp(static_cast<double>(reading.building->ConstructionCountdown().Progress01(*clock)), 0.0, 1.0);
    if (Engine::UI::Image* fill = drawing.progressFill.Get()) HudWidgets::SetProgress(*fill, progress);
    if (Engine::UI::Text* text = drawing.progressText.Get())
      text->SetText(context.L("SEVİYE ", "LEVEL ") + std::to_string(drawing.level) + " → " + std::to_string(target) +
                    "    " + Engine::FormatNumber(progress * 100, "0") + "%");
  }
}

// Gives the hero the height that the other rows leave free in the visible area, so the sheet
// avoids scrolling where it can. It does nothing if the rows, their parent or the hero's layout
// element is missing.
void ResourceFacilityScreen::FitHero(Drawing& drawing) {
  RectTransform* rows = drawing.rows.Get();
  RectTransform* hero = drawing.hero.Get();
  auto* element = hero ? hero->GetGameObject().GetComponent<Engine::UI::LayoutElement>() : nullptr;
  auto* view = rows ? rows->ParentRect() : nullptr;
  if (!view || !element) return;
  // The view as the dock and the guide's card leave it now.
  Engine::UI::LayoutRebuilder::RebuildPending();
  // Everything but the hero, spacing included. With 520 preferred in all and a hero of 200 the
  // others take 320; a view of 700 then leaves 380 for the hero.
  const float others = Engine::UI::LayoutUtility::GetPreferredHeight(*rows) - element->PreferredHeight();
  // Never below CompactHero, where the rows scroll instead, and never above the height for this
  // screen's shape. The clamp needs CompactHero to be no larger than that height.
  const float height =
      std::clamp(view->Rect().height - others, CompactHero, HeroHeight(Engine::UI::Canvas::ScreenSize()));
  // Differences under half a unit are ignored, so rounding does not cause a new layout on each
  // refresh.
  if (std::abs(height - element->PreferredHeight()) < 0.5f) return;
  element->SetMinHeight(height);
  element->SetPreferredHeight(height);
  // Applied at once, so the new height is in place when the refresh ends.
  Engine::UI::LayoutRebuilder::RebuildPending();
}

void ResourceFacilityScreen::Press(Drawing& drawing) {
  // A copy of its own, so the callbacks do not depend on the drawing, which a redraw replaces. An
  // empty building id stands for a mine not yet built.
  const std::function<void()> reopen = drawing.reopen;
  BuildingPress::Press(context, gates, road, *drawing.definition, drawing.buildingId, reopen, reopen);
}

// Opens the explanations and the level table as a sheet of its own, whose way back draws the
// facility sheet anew. The building serves only to mark its current level and may be null.
void ResourceFacilityScreen::OpenResourceFacilityInfo(const Core::BuildingDefinition* definition,
                                                      const BuildingInstance* building) {
  if (!definition) return;
  const std::string definitionId = definition->id;
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(context.BuildingName(definitionId) + context.L(" · Bilgi", " · Info"),
                   [this, definitionId] { Reopen(definitionId); });
  // Fetched after opening, because the rows belong to the new sheet.
  RectTransform* rows = sheets.Content();
  if (!rows) return;
  sheet.Paragraph(
      context.L("Üretim inşaat bitince başlar. Yükseltme sırasında tamamlanmış seviye üretmeye devam "
                "eder. Enerji eksikliği üretimi düşürür.",
                "Production starts after construction. The completed level keeps producing during an "
                "upgrade. A power shortage reduces output."));
  sheet.Paragraph(
      context.L("Üretim tamponu, ana depoda yer kalmadığında devreye girer. Her ikisi de dolduğunda "
                "üretim durur.",
                "The production buffer holds output when the main warehouse is full. Production stops "
                "when both are full."));
  sheet.Paragraph(context.L("TEMEL SEVİYE DEĞERLERİ\nAraştırma ve diğer bonuslar bu tabloya dahil değildir.",
                            "BASE LEVEL VALUES\nResearch and other bonuses are not included in this table."));

  // The cells must point to at least four strings, one per column. Header and levels share this
  // lambda, so their columns line up.
  const auto row = [&](std::string name, float height, const std::string* cells, const std::string& prefix, int size,
                       Engine::Color colour) {
    Engine::UI::Image& card = CostWidgets::ResourceCard(std::move(name), *rows, height);
    for (int n = 0; n < 4; ++n) {
      const float from = LevelColumns[n];
      const float to = LevelColumns[n + 1];
      Placed(HudWidgets::Label(*card.GetRectTransform(), prefix + std::to_string(n), cells[n], size, colour),
             TextAnchor::MiddleLeft, InColumns(LevelCell, from, to));
    }
  };
  const std::string titles[] = {context.L("SV.", "LV."), context.L("ÜRETİM / SA", "OUTPUT / H"),
                                context.L("ENERJİ", "POWER"), "MIGHT"};
  row("LevelTableHeader", 32, titles, "Column", 10, ColonyHudTables::Cyan);
  // Level 0 stands for no building; the table starts at 1, so no row is marked then.
  const int32_t current = building ? building->Level() : 0;
  for (int32_t level = 1; level <= definition->MaxLevel(); ++level) {
    const Core::BuildingLevelData* data = definition->GetLevel(level);
    // These are the levels' base values, without the multiplier and efficiency that the output
    // card applies. A level without data still gets its row, filled with zeros.
    const std::string cells[] = {std::to_string(level), HudContext::Compact(Summed(data)),
                                 HudContext::Compact(data ? data->energyConsumption : 0),
                                 HudContext::Compact(data ? data->mightValue : 0)};
    row("ResourceLevel:" + std::to_string(level), 34, cells, "Cell", 12,
        level == current ? ColonyHudTables::Gold : ColonyHudTables::Ink);
  }
}

}  // namespace QuarnHalvane::UI
