/*
 * Draws the HUD's side drawer with its status, fleet and tasks tabs, and keeps the rows current
 * while it shows. DrawDrawer removes the old drawer, builds overlay, panel, column and scope in
 * that order, then lets one tab's method add its rows. Rows hand their updates to Live, and
 * RefreshDrawer runs them. The scope holds what belongs to one drawing, drawn is a weak view of
 * its rows, and drawerContent must be set before a tab is drawn. Rows reach other features through
 * hook slots, and a gated row is disabled while its slot is empty.
 */
#include "ui/screens/menus/navigation_drawer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "alliance/alliance_service.h"
#include "arsenal/arsenal_service.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/fleet_save_data.h"
#include "core/save/player_progression_data.h"
#include "core/save/unit_production_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/energy/energy_grid.h"
#include "economy/items/arena_speedup_job.h"
#include "economy/items/speedup_session.h"
#include "economy/population/population_service.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/guide_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/refresh_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/texts/hud_research_texts.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/escape_key_back.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Core::ProductionLaneKind;
using Economy::ProductionLane;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// An alpha of 0.06 leaves the view behind the drawer almost unchanged.
constexpr Engine::Color OverlayColour{0, 0.01f, 0.025f, 0.06f};
constexpr Engine::Color SelectedTab{0.08f, 0.30f, 0.43f, 1};
constexpr Engine::Color IconTileColour{0.10f, 0.24f, 0.31f, 1};
constexpr Engine::Color ScrollTrackColour{0.05f, 0.11f, 0.15f, 1};
constexpr Engine::Color ThumbColour{0.40f, 0.62f, 0.69f, 1};

// The panel at the left of the colony view, its header's title and close control, the column of
// rows in the viewport with its scroll track at the right edge, and the first of the tab buttons
// beside the panel, each next one a step below.
constexpr UiPlacement PanelPlace{{0, 0}, {0, 1}, {55, 134}, {319, -146}};
// Ends 46 short of the header's right edge. ClosePlace takes the last 44, which leaves 2 between
// the title and the close control.
constexpr UiPlacement TitlePlace{{0, 0}, {1, 1}, {0, 0}, {-46, 0}};
constexpr UiPlacement ClosePlace{{1, 0}, {1, 1}, {-44, 0}, {0, 0}};
// Stops 7 short of the viewport's right edge. The scroll track takes the last 3, so 4 stay free
// between the rows and the track.
constexpr UiPlacement LinksPlace{{0, 1}, {1, 1}, {0, 0}, {-7, 0}};
constexpr Engine::Vector2 LinksPivot{0.5f, 1};
constexpr UiPlacement ScrollTrackPlace{{1, 0}, {1, 1}, {-3, 0}, {0, 0}};
// Runs from 2 to 52 at the left edge, clear of the panel, which starts at 55.
constexpr UiPlacement FirstTabPlace{{0, 1}, {0, 1}, {2, -227}, {52, -160}};
// A button is 67 high, from -227 to -160, so a step of 71 leaves a gap of 4. The second button
// spans -298 to -231 and the third -369 to -302.
constexpr Engine::Vector2 TabStep{0, -71};

// A row: the icon tile with its symbol, the name above the status, and the arrow at the right.
constexpr UiPlacement IconTilePlace{{0, 0.5f}, {0, 0.5f}, {8, -18}, {44, 18}};
// The tile is 36 square, so an inset of 7 on each side leaves 22 by 22 for the symbol.
constexpr UiPlacement SymbolPlace{{0, 0}, {1, 1}, {7, 7}, {-7, -7}};
// In a row 62 high the name's box starts at 27.9 and the status box below ends at 29.8. The name
// is aligned to the bottom of its box and the status to the top of its own, so the two lines meet
// near the middle. Change both fractions together.
constexpr UiPlacement RowNamePlace{{0, 0.45f}, {1, 1}, {53, 0}, {-22, -6}};
constexpr UiPlacement RowStatusPlace{{0, 0}, {1, 0.48f}, {53, 6}, {-22, 0}};
constexpr UiPlacement RowGoPlace{{1, 0}, {1, 1}, {-21, 0}, {-3, 0}};

// A research card: the opener across its top, the job's name below it, the track with the time
// left written over it, and the speed-up at the lower right.
constexpr UiPlacement ResearchOpenPlace{{0, 1}, {1, 1}, {4, -35}, {-4, -3}};
constexpr UiPlacement ResearchNamePlace{{0, 1}, {1, 1}, {9, -58}, {-9, -35}};
// Ends 55 short of the card's right edge, where the speed-up begins at 49, so 6 stay free between
// them. In a card 102 high the track lies 10 to 32 from the bottom, and the name's box above it
// ends at 44.
constexpr UiPlacement ResearchTrackPlace{{0, 0}, {1, 0}, {9, 10}, {-55, 32}};
constexpr UiPlacement ResearchRemainingPlace{{0, 0}, {1, 1}, {0, 0}, {0, 0}};
constexpr UiPlacement ResearchSpeedupPlace{{1, 0}, {1, 0}, {-49, 4}, {-5, 48}};

// A lane's card: alone in its grid, the hull at the left beside the state and the track; one of
// several, the hull above the state and the track.
struct LaneCardLayout {
  UiPlacement hull;
  UiPlacement caption;
  UiPlacement track;
  TextAnchor alignment;
};
// The track runs from 10 to 16 above the card's bottom and the caption's box starts at 18, so the
// state is written above the bar and not over it.
constexpr LaneCardLayout SingleLane{{{0, 0}, {0.29f, 1}, {5, 5}, {-2, -3}},
                                    {{0.30f, 0}, {1, 1}, {2, 18}, {-4, -3}},
                                    {{0.32f, 0}, {1, 0}, {2, 10}, {-7, 16}},
                                    TextAnchor::MiddleLeft};
// From the bottom up: caption 6 to 30, track 32 to 37, hull 2 to 34 above the middle. In a card 94
// high the hull spans 49 to 81, clear of the track. In one 66 high it would reach 67, past the
// top, which is why DrawLaneGrid gives several lanes the taller grid.
constexpr LaneCardLayout LaneOfMany{{{0, 0.5f}, {1, 0.5f}, {6, 2}, {-6, 34}},
                                    {{0, 0}, {1, 0}, {3, 6}, {-3, 30}},
                                    {{0, 0}, {1, 0}, {6, 32}, {-6, 37}},
                                    TextAnchor::MiddleCenter};

// Lets the cards of a grid share its width: they get the same flexible weight, and the minimum of
// 0 keeps a long caption from claiming more room. A LayoutElement already on the object is reused,
// so there are not two with different answers.
void Flexible(Engine::GameObject& object) {
  auto* layout = object.GetComponent<Engine::UI::LayoutElement>();
  if (!layout) layout = object.AddComponent<Engine::UI::LayoutElement>();
  layout->SetFlexibleWidth(1);
  layout->SetMinWidth(0);
}

std::string Count(int64_t value) { return Engine::FormatNumber(value, "N0"); }

// A row leads to a screen of another feature: drawn disabled while that screen's slot is empty.
void Gate(Engine::UI::Button* button, std::function<bool()> filled) {
  // DrawerRow returns null when there is no column to draw into, and a row that was not drawn has
  // nothing to bind.
  if (button) ActionSlotGate::Bind(*button, std::move(filled));
}

// The first built building of the type; null without one.
Economy::BuildingInstance* BuiltOfType(const QuarnHalvane::Session::GameSession* session, const std::string& type) {
  const Economy::BuildingManager* buildings = session ? session->Buildings() : nullptr;
  if (!buildings) return nullptr;
  // The list may hold null entries and buildings not yet built; both are passed over. With two
  // built ones of the same type, the one earlier in the manager's list is taken.
  for (Economy::BuildingInstance* building : buildings->GetAll())
    if (building && building->IsBuilt() && building->Definition().id == type) return building;
  return nullptr;
}

// Callbacks keep a lane's id and look the lane up here whenever they run, since a pointer kept
// from the draw could be out of date by then. Callers must be ready for null.
const ProductionLane* LaneOf(const QuarnHalvane::Session::GameSession* session, const std::string& laneId) {
  const Economy::UnitProductionService* production = session ? session->UnitProduction() : nullptr;
  return production ? production->FindLane(laneId) : nullptr;
}

// The highest DSSA stage the player has cleared, 0 before the first.
int32_t DssaHighestClearedStage(const QuarnHalvane::Session::GameSession* session) {
  const Core::DssaProgressState* dssa = session ? session->Dssa() : nullptr;
  return dssa ? dssa->HighestClearedStage : 0;
}

// The alliance the player is a member of, by its local display name (empty when it has none);
// none outside an alliance.
std::optional<std::string> AllianceMembership(const QuarnHalvane::Session::GameSession* session) {
  const QuarnHalvane::Alliance::AllianceService* alliances = session ? session->Alliances() : nullptr;
  if (alliances == nullptr || !alliances->IsMember()) return std::nullopt;
  // AllianceStatus tells this empty string from the nullopt above: an empty name reads as a plain
  // member, nullopt as no alliance.
  return alliances->LocalDisplayName.value_or(std::string());
}

}  // namespace

// What one drawing of the drawer holds for as long as it is open: every live row's update, in the
// order drawn, and the status line of a collection.
struct NavigationDrawer::DrawnRows {
  // Live appends here while a tab is drawn, and the DrawBuilderSlots hook is handed the list
  // itself.
  std::vector<std::function<void()>> updates;
  // Set by DrawCollectionStatus alone, which only the status tab calls. On the other tabs it stays
  // empty, and RefreshProductionDrawer stops after the rows.
  Engine::Handle<Engine::UI::Text> collectionStatus;
};

// Publishes the drawer through the chrome's action table and the hook slots, so other features can
// open, refresh or query it without knowing this class. The four callbacks capture this, so the
// object must stay at its address for as long as they can be called.
NavigationDrawer::NavigationDrawer(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, CommandChrome& chrome,
                                   const HudResearchTexts& research, ColonyActionRoad& actions)
    : context(context), widgets(widgets), sheet(sheet), chrome(chrome), research(research), actions(actions) {
  chrome.GetActions().OpenCommandDrawer = [this](int tab) { OpenCommandDrawer(tab); };
  context.HooksOf<RefreshHooks>().RefreshDrawer = [this] { RefreshDrawer(); };
  context.HooksOf<DrawerHooks>().DrawerShowing = [this] { return DrawerShowing(); };
  context.HooksOf<DrawerHooks>().DrawDrawer = [this](int32_t tab) { DrawDrawer(tab); };
}

// Defined here, where SheetScope is a complete type, as deleting it through the scope's unique_ptr
// requires.
NavigationDrawer::~NavigationDrawer() = default;

void NavigationDrawer::Build() {
  // The rebuild destroyed the drawer with the rest of the HUD; its rows go with it.
  scope.reset();
  // The drawing methods test this first, so none of them draws until DrawDrawer has set a new
  // column.
  drawerContent = nullptr;
}

bool NavigationDrawer::DrawerShowing() const {
  Engine::GameObject* drawer = context.Drawer();
  // The object's existence is not enough. Close only deactivates it, so a closed drawer stays in
  // the context until the next draw, and a drawer under a hidden parent does not show either.
  return drawer && drawer->ActiveInHierarchy();
}

// Works as a switch for one tab: with the status tab showing, a call for status closes the drawer,
// while a call for fleet redraws it on fleet. The tab rail's buttons come through here too, so
// tapping the lit tab closes the drawer.
void NavigationDrawer::OpenCommandDrawer(int32_t tab) {
  if (DrawerShowing() && drawerTab == tab) {
    Close();
    return;
  }
  DrawDrawer(tab);
}

void NavigationDrawer::ToggleDrawer() {
  if (DrawerShowing()) {
    Close();
    return;
  }
  // Close leaves drawerTab alone, so the drawer comes back on the tab it was last drawn with.
  DrawDrawer(drawerTab);
}

// Ties a control's action to the current drawing. The scope's guard covers a drawing that has been
// replaced or closed, and the inner test covers one that is merely hidden. Call it after
// DrawDrawer has made the scope: before that it returns an action that does nothing, and the
// control would stay dead.
std::function<void()> NavigationDrawer::OnThisDrawer(std::function<void()> action) const {
  if (!scope) return [] {};
  // Other features hide the drawer without closing it: a hidden drawer's controls do nothing.
  return scope->Guard([this, action = std::move(action)] {
    if (DrawerShowing() && action) action();
  });
}

// Hides the drawer and ends its scope, which stops the refresh. The object itself stays until the
// next DrawDrawer destroys it. Calling this twice, or with no drawer at all, does no harm.
void NavigationDrawer::Close() {
  if (Engine::GameObject* drawer = context.Drawer()) drawer->SetActive(false);
  scope.reset();
}

// Adds an update to the current drawing without running it; the refresh at the end of DrawDrawer
// gives it its first run. With no drawing alive the update is dropped.
void NavigationDrawer::Live(std::function<void()> update) {
  if (const std::shared_ptr<DrawnRows> rows = drawn.lock()) rows->updates.push_back(std::move(update));
}

// Zero once the scope has let go of its rows, since drawn does not keep them alive.
size_t NavigationDrawer::DrawerUpdateCount() const {
  const std::shared_ptr<DrawnRows> rows = drawn.lock();
  return rows ? rows->updates.size() : 0;
}

// Draws the drawer from nothing on the given tab, whether it was open, closed or never built.
// Switching tabs and coming back from another screen both use it, so callers need no cleanup
// first. Updates and widgets of the earlier drawing are gone afterwards; nothing taken from them
// may be kept.
void NavigationDrawer::DrawDrawer(int32_t selected) {
  // The drawer and the full-screen map show together; a sheet and the drawer cannot.
  if (!context.Call("FrontierFullscreen", context.HooksOf<SheetHostHooks>().FrontierFullscreen))
    context.Sheets().CloseSheet();
  // Set before DrawTabRail, which lights the button whose tab equals drawerTab, and before the
  // early return below, so that a later ToggleDrawer still opens the tab asked for.
  drawerTab = selected;
  // Ended before the old objects are destroyed, so that no control or refresh of the old drawing
  // can act on them.
  scope.reset();
  if (Engine::GameObject* old = context.Drawer()) {
    old->SetActive(false);
    Engine::Object::Destroy(old);
    // Without this the context would still point at the destroyed drawer if the method returns
    // early below, and DrawerShowing would ask it whether it is active.
    context.SetDrawer(nullptr);
  }
  RectTransform* safe = context.Safe();
  // With no safe area there is nowhere to draw. The old drawer is already gone and the scope
  // empty, so the drawer counts as closed.
  if (!safe) return;

  // The overlay comes first because the panel and the tab buttons are its children, and because it
  // registers itself with the context, where the guards of the controls look for it.
  RectTransform& overlay = Overlay(*safe);
  RectTransform& panel = Panel(overlay);
  RectTransform& header = UiBuilder::Create("DrawerHeader", panel);
  UiBuilder::FixedHeight(header.GetGameObject(), 44);
  RectTransform& links = Links(panel);
  // The drawing's scope, once its column of rows stands: every control below is guarded by it.
  scope = std::make_unique<SheetScope>(panel.GetGameObject(), links);
  // The scope keeps the rows alive. The member drawn only observes them, so the drawing methods
  // can add to them without making them last longer than the drawing.
  const std::shared_ptr<DrawnRows> rows = scope->Keep<DrawnRows>();
  drawn = rows;
  // The weak pointer keeps the scope from holding its rows through its own refresh. Once running,
  // live holds the list until the loop ends, so an update that redraws the drawer, and with it
  // ends this scope, does not pull the list away under the loop.
  scope->SetRefresh([weak = std::weak_ptr<DrawnRows>(rows)] {
    const std::shared_ptr<DrawnRows> live = weak.lock();
    if (!live) return;
    // By index: a row whose update throws is logged, and the rows after it still refresh.
    for (size_t i = 0; i < live->updates.size(); ++i)
      Engine::GuardedCall("ColonyHud", "drawer row", {}, [&] { live->updates[i](); });
  });
  // A tap outside the panel closes the drawer.
  const std::function<void()> dismiss = OnThisDrawer([this] { Close(); });
  // Overlay has already added this button. The close control in the header gets the same action.
  overlay.GetGameObject().GetComponent<Engine::UI::Button>()->AddListener(dismiss);
  HeaderControls(header, selected, dismiss);
  // The path is looked up from the panel, so it must match the names given to the header above and
  // to the close control in HeaderControls. Renaming either one means changing it here.
  panel.GetGameObject().AddComponent<EscapeKeyBack>()->SetControl("DrawerHeader/DrawerClose");
  DrawTabRail(overlay);
  // The tab methods and DrawerRow take their parent from this member, so it has to be set before
  // the branch below.
  drawerContent = &links;

  // Tasks is the fallback: a number that is neither StatusTab nor FleetTab draws it too, and
  // HeaderControls picks the title by the same rule.
  if (selected == StatusTab)
    DrawColonyOverview();
  else if (selected == FleetTab)
    DrawWorldOverview();
  else
    DrawDailyOverview();
  // Rows are drawn with an empty status and lane cards without a state; this first refresh fills
  // them in. It must follow the tab's drawing, as only updates already added are run.
  RefreshDrawer();
}

// Builds the root of the drawer over the whole safe area and registers it with the context. The
// panel and the tab buttons both hang from it, so hiding this one object hides the drawer
// entirely.
RectTransform& NavigationDrawer::Overlay(RectTransform& safe) {
  Engine::UI::Image& overlay = UiBuilder::Panel("DrawerOverlay", safe, OverlayColour);
  RectTransform& overlayRect = *overlay.GetRectTransform();
  UiBuilder::Stretch(overlayRect, 0);
  Engine::GameObject& overlayObject = overlay.GetGameObject();
  auto* canvas = overlayObject.AddComponent<Engine::UI::Canvas>();
  // The canvas sorts by its own order and not by its parent's, which is what makes the order set
  // next count.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(SortingOrder);
  context.SetDrawer(&overlayObject);
  auto* outside = overlayObject.AddComponent<Engine::UI::Button>();
  // The button is there to take taps, so the overlay must not change its look when pressed.
  outside->SetTransition(Engine::UI::Transition::None);
  return overlayRect;
}

RectTransform& NavigationDrawer::Panel(RectTransform& overlay) {
  Engine::UI::Image& panel = UiBuilder::Panel("NavigationDrawer", overlay, ColonyHudTables::Surface);
  RectTransform& panelRect = *panel.GetRectTransform();
  PanelPlace.ApplyTo(panelRect);
  // Catches taps on the panel, so that only those outside it reach the overlay.
  panel.GetGameObject().AddComponent<Engine::UI::Button>()->SetTransition(Engine::UI::Transition::None);
  CommandChrome::CommandFrame(panelRect);
  // Stacks the header above the viewport. The header is fixed at 44, and the viewport, being
  // flexible, takes the height that is left.
  UiBuilder::VerticalGroup(panel.GetGameObject(), 7, {10, 10, 8, 10});
  return panelRect;
}

// Fills the header that DrawDrawer made. The close control's name is half of the path the Escape
// handler uses.
void NavigationDrawer::HeaderControls(RectTransform& header, int32_t selected, const std::function<void()>& dismiss) {
  const std::string title = selected == StatusTab  ? context.L("DURUM", "STATUS")
                            : selected == FleetTab ? context.L("FİLO", "FLEET")
                                                   : context.L("GÖREVLER", "TASKS");
  Placed(HudWidgets::Label(header, "Title", title, 18), TextAnchor::MiddleLeft, TitlePlace);
  Engine::UI::Button& close =
      QuarnWindowNavigation::Control(header, "DrawerClose", QuarnWindowNavigation::Kind::Close, dismiss);
  ClosePlace.ApplyTo(*close.GetRectTransform());
}

// Builds the viewport, the column of rows inside it and the scroll track, wires the three together
// and returns the column. The rows go into it later, so nothing here depends on how many there
// will be.
RectTransform& NavigationDrawer::Links(RectTransform& panel) {
  // Fully transparent: it marks out the scrolling area while the panel's surface shows through.
  Engine::UI::Image& viewport = UiBuilder::Panel("DrawerViewport", panel, {0, 0, 0, 0});
  Engine::GameObject& viewportObject = viewport.GetGameObject();
  viewportObject.AddComponent<Engine::UI::LayoutElement>()->SetFlexibleHeight(1);
  // The column is as tall as its rows and may exceed the viewport; the mask cuts off what lies
  // outside.
  viewportObject.AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect* scroll = &UiBuilder::ScrollColumn(viewportObject);
  RectTransform& links = UiBuilder::Create("DrawerLinks", *viewport.GetRectTransform());
  // Anchors, pivot, then offsets: the column hangs from the viewport's top.
  links.SetAnchorMin(LinksPlace.anchorMin);
  links.SetAnchorMax(LinksPlace.anchorMax);
  // With the pivot on the top edge, the height the size fitter sets extends downward, so the first
  // row stays at the top however many follow.
  links.SetPivot(LinksPivot);
  links.SetOffsetMin(LinksPlace.offsetMin);
  links.SetOffsetMax(LinksPlace.offsetMax);
  UiBuilder::VerticalGroup(links.GetGameObject(), 6, {0, 0, 2, 6});
  // The column's height follows its rows, and the scroll rect works out its range from that
  // height.
  links.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(&links);
  scroll->SetViewport(viewport.GetRectTransform());
  // A child of the viewport and not of the column, so that it stays in place while the rows move.
  Engine::UI::Image& track = UiBuilder::Panel("DrawerScrollTrack", *viewport.GetRectTransform(), ScrollTrackColour);
  ScrollTrackPlace.ApplyTo(*track.GetRectTransform());
  Engine::UI::Image& thumb = UiBuilder::Panel("Thumb", *track.GetRectTransform(), ThumbColour);
  UiBuilder::Stretch(*thumb.GetRectTransform(), 0);
  auto* bar = track.GetGameObject().AddComponent<Engine::UI::Scrollbar>();
  bar->SetHandleRect(thumb.GetRectTransform());
  scroll->SetVerticalScrollbar(bar);
  scroll->SetVerticalScrollbarVisibility(Engine::UI::ScrollRect::ScrollbarVisibility::AutoHide);
  return links;
}

// Draws the tab buttons on the overlay beside the panel. They are rebuilt with each draw, so the
// lit one needs no update of its own when the tab changes.
void NavigationDrawer::DrawTabRail(RectTransform& overlay) {
  struct Tab {
    const char* id;
    const char* tr;
    const char* en;
    const char* icon;
    int32_t tab;
  };
  // Listed from the top down. The last field and not the position here decides which tab a button
  // opens, so the order can change freely.
  static constexpr Tab Tabs[] = {{"DrawerDaily", "Görevler", "Tasks", "book", TasksTab},
                                 {"DrawerColony", "Durum", "Status", "status", StatusTab},
                                 {"DrawerWorld", "Filo", "Fleet", "fleet", FleetTab}};
  UiPlacement place = FirstTabPlace;
  for (const Tab& tab : Tabs) {
    const int32_t index = tab.tab;
    Engine::UI::Button& button =
        chrome.CommandButton(overlay, tab.id, context.L(tab.tr, tab.en), tab.icon,
                             OnThisDrawer([this, index] { OpenCommandDrawer(index); }), 26, 11);
    place.ApplyTo(*button.GetRectTransform());
    SetBackground(button, index == drawerTab ? SelectedTab : ColonyHudTables::Surface);
    // The kit draws both faces as the same plate, since their hues give one accent; the shown
    // tab's icon and caption say which it is.
    if (index == drawerTab) {
      if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetColor(ColonyHudTables::Gold);
      // The symbol is found by its object's name. A button without such a child, or with one that
      // has no HudSymbol, simply keeps its colours.
      if (Engine::GameObject* icon = button.GetGameObject().FindChild("CommandIcon"))
        if (auto* symbol = icon->GetComponent<HudSymbol>()) symbol->SetColor(ColonyHudTables::Gold);
    }
    place = place.Moved(TabStep);
  }
}

Engine::UI::Text& NavigationDrawer::Caption(RectTransform& parent, std::string name, const std::string& value,
                                            int size) {
  Engine::UI::Text& text = HudWidgets::Label(parent, std::move(name), value, size);
  text.SetAlignment(TextAnchor::MiddleCenter);
  return text;
}

// Draws one row with a fixed name and a live status. The detail function is asked again on each
// refresh, so it must read current state and not values from the draw; without one the status is
// blank. The action runs on a tap, after the drawer has closed. Returns null when there is no
// column.
Engine::UI::Button* NavigationDrawer::DrawerRow(const std::string& id, const std::string& title,
                                                const std::string& symbol, std::function<std::string()> detail,
                                                std::function<void()> action) {
  RectTransform* content = drawerContent.Get();
  if (!content) return nullptr;
  HudContext* shared = &context;
  HudSheetHost* sheets = &context.Sheets();
  Engine::UI::Button& button =
      widgets.MakeButton(*content, id, "", OnThisDrawer([this, shared, sheets, action = std::move(action)] {
        // Closed before the action runs. The other way round, an action that draws the drawer
        // again would have its new drawing hidden at once by this call.
        Close();
        // Over the full-screen map the action is handed to the sheet host's FromWorld, even when
        // it is empty; in the colony view it is called here, and an empty one is skipped.
        if (shared->Call("FrontierFullscreen", shared->HooksOf<SheetHostHooks>().FrontierFullscreen))
          sheets->FromWorld(action);
        else if (action)
          action();
      }));
  UiBuilder::FixedHeight(button.GetGameObject(), 62);
  RectTransform& rect = *button.GetRectTransform();
  Engine::UI::Image& tile = UiBuilder::Panel("IconTile", rect, IconTileColour);
  // The tile and its symbol cover part of the row, so both let taps through to the row's button.
  tile.SetRaycastTarget(false);
  IconTilePlace.ApplyTo(*tile.GetRectTransform());
  RectTransform& glyph = UiBuilder::Create("Symbol", *tile.GetRectTransform());
  auto* icon = glyph.GetGameObject().AddComponent<HudSymbol>();
  icon->SetSymbol(symbol);
  icon->SetColor(ColonyHudTables::Cyan);
  icon->SetRaycastTarget(false);
  SymbolPlace.ApplyTo(glyph);
  Placed(HudWidgets::Label(rect, "Name", title, 15), TextAnchor::LowerLeft, RowNamePlace);
  Engine::UI::Text& status =
      Placed(HudWidgets::Label(rect, "Status", "", 11, ColonyHudTables::Muted), TextAnchor::UpperLeft, RowStatusPlace);
  Placed(HudWidgets::Label(rect, "Go", "\u203a", 22, ColonyHudTables::Gold), TextAnchor::MiddleCenter, RowGoPlace);
  // The text is held by handle and tested before use, because an update can still be running after
  // a redraw has removed the widgets it was made for. The other updates follow the same pattern.
  Live([text = Engine::Handle<Engine::UI::Text>(&status), detail = std::move(detail)] {
    if (Engine::UI::Text* shown = text.Get()) shown->SetText(detail ? detail() : std::string());
  });
  return &button;
}

void NavigationDrawer::RefreshDrawer() {
  // A hidden drawer is not kept up to date. Nothing is lost by that, since showing it through
  // DrawDrawer builds and refreshes its rows anew.
  if (!DrawerShowing() || !scope) return;
  // A copy: an update that redraws the drawer replaces the scope that holds this refresh.
  const std::function<void()> refresh = scope->Refresh();
  if (refresh) refresh();
}

// Refreshes the rows and then the collection's error line, which has no update of its own in the
// list. LaneTap calls this around a collection request, so that a refusal shows up beneath the
// research cards.
void NavigationDrawer::RefreshProductionDrawer() {
  RefreshDrawer();
  // Locked only after the refresh, since one of its updates may have redrawn the drawer and
  // replaced the rows.
  const std::shared_ptr<DrawnRows> rows = drawn.lock();
  Engine::UI::Text* status = rows ? rows->collectionStatus.Get() : nullptr;
  if (!status) return;
  const std::string error = context.AllianceEconomyError().value_or("");
  status->SetText(error);
  // Deactivated when there is no error, so the line's fixed height of 42 leaves no gap in the
  // column.
  status->GetGameObject().SetActive(!error.empty());
}

std::string NavigationDrawer::DssaStatus(const HudContext& context, int32_t cleared) {
  // Past the last stage there is no next one to name: the row says what the ladder's sheet does.
  if (cleared >= Core::DssaProgressState::MaxStage)
    return context.L("Kaptan XP · Tamamlandı", "Captain XP · Completed");
  // Names the next stage and not the last one cleared: with 0 cleared it reads stage 1. A negative
  // value such as -3 is raised to 0 first and reads stage 1 as well.
  return context.L("Kaptan XP · Aşama ", "Captain XP · Stage ") + Count(int64_t{std::max(cleared, 0)} + 1);
}

std::string NavigationDrawer::AllianceStatus(const HudContext& context, const std::optional<std::string>& membership) {
  if (!membership) return context.L("Henüz birliğin yok", "No alliance yet");
  return membership->empty() ? context.L("Üyelik aktif", "Member") : *membership;
}

// --- Status

void NavigationDrawer::DrawColonyOverview() {
  // The column stacks its children in the order they are made, so the calls below also fix the
  // order on screen.
  RectTransform* content = drawerContent.Get();
  if (!content) return;
  // The builder slots are drawn by another feature. It gets the column as parent and the list of
  // updates, so what it adds to that list is refreshed along with the drawer's own rows.
  if (const std::shared_ptr<DrawnRows> rows = drawn.lock())
    context.Call("DrawBuilderSlots", context.HooksOf<DrawerHooks>().DrawBuilderSlots, &content->GetGameObject(),
                 rows->updates);
  DrawResearchOverview();
  DrawCollectionStatus();
  DrawProducerOverview("SpaceShipyard", context.L("Uzay Tersanesi", "Space Shipyard"));
  DrawProducerOverview("CivilianShipyard", context.L("Sivil Tersane", "Civilian Shipyard"));
  DrawProducerOverview("RobotFoundry", context.BuildingName("RobotFoundry"));

  // Both pointers go into callbacks that run long after this method has returned. They point to
  // objects outside the drawing, never to its widgets or to locals.
  HudContext* shared = &context;
  CommandChrome::Actions* chromeActions = &chrome.GetActions();
  // The gate gets a function and not a finished answer. The slot is read whenever the gate asks,
  // so a feature that fills its slot after the draw can still enable its row.
  Gate(DrawerRow(
           "DrawerProduction", "Arsenal", "\u2699",
           [shared] {
             const QuarnHalvane::Session::GameSession* session = shared->Session();
             const Arsenal::ArsenalService* arsenal = session ? session->Arsenal() : nullptr;
             return arsenal && arsenal->IsCrafting() ? shared->L("Üretim devam ediyor", "Crafting")
                                                     : shared->L("Kuyruk boş", "Idle");
           },
           // The arsenal's own panel, whose back returns to this tab.
           [this, shared] {
             shared->Call("ShowArsenal", shared->HooksOf<BuildingRouteHooks>().ShowArsenal,
                          std::function<void()>([this] { DrawDrawer(StatusTab); }));
           }),
       [shared] { return static_cast<bool>(shared->HooksOf<BuildingRouteHooks>().ShowArsenal); });
  sheet.Section(content, context.L("KOLONİ YÖNETİMİ", "COLONY MANAGEMENT"));
  Gate(DrawerRow(
           "DrawerEnergy", context.L("Enerji", "Energy"), "\u03df",
           [shared] {
             const QuarnHalvane::Session::GameSession* session = shared->Session();
             const Economy::EnergyGrid* grid = session ? session->EnergyGrid() : nullptr;
             // With no grid the status stays blank, which keeps it apart from a grid that reads 0
             // / 0.
             if (!grid) return std::string();
             return HudContext::Compact(grid->Allocated()) + " / " + HudContext::Compact(grid->TotalSupply());
           },
           [shared, chromeActions] { shared->Call("OpenEnergy", chromeActions->OpenEnergy); }),
       [chromeActions] { return static_cast<bool>(chromeActions->OpenEnergy); });
  Gate(DrawerRow(
           "DrawerPopulation", context.L("Nüfus", "Population"), "P",
           [shared] {
             const std::optional<HudContext::PopulationReading> reading = shared->Population();
             return reading ? HudContext::Compact(reading->current) + " / " + HudContext::Compact(reading->capacity)
                            : std::string();
           },
           [shared, chromeActions] { shared->Call("OpenPopulation", chromeActions->OpenPopulation); }),
       [chromeActions] { return static_cast<bool>(chromeActions->OpenPopulation); });
  Gate(DrawerRow(
           "Buildings", context.L("Binalar", "Buildings"), "\u25a5",
           [shared] {
             const QuarnHalvane::Session::GameSession* session = shared->Session();
             const Economy::BuildingManager* buildings = session ? session->Buildings() : nullptr;
             // Counts distinct types by sorting pointers to the ids and dropping neighbours that
             // are equal. Ids A, B, A sort to A, A, B and count as 2. Both comparisons look at the
             // strings; comparing the pointers would tell two buildings' addresses apart and not
             // their types. Buildings not yet built are counted too.
             std::vector<const std::string*> types;
             if (buildings)
               for (const Economy::BuildingInstance* building : buildings->GetAll())
                 if (building) types.push_back(&building->Definition().id);
             std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return *a < *b; });
             const auto distinct =
                 std::unique(types.begin(), types.end(), [](auto* a, auto* b) { return *a == *b; }) - types.begin();
             return Count(distinct) + shared->L(" bina türü", " building types");
           },
           [shared] { shared->Call("OpenBuildings", shared->HooksOf<BuildingHooks>().OpenBuildings); }),
       [shared] { return static_cast<bool>(shared->HooksOf<BuildingHooks>().OpenBuildings); });
  Gate(DrawerRow(
           "DrawerHall", context.L("Kaptan gelişimi", "Captain growth"), "\u2605",
           [shared] {
             const QuarnHalvane::Session::GameSession* session = shared->Session();
             const Core::CaptainRosterSaveData* roster = session ? session->Captains() : nullptr;
             // Without a roster the row still shows a count, namely 0.
             return Count(roster ? static_cast<int64_t>(roster->Owned.size()) : 0) +
                    shared->L(" kaptan · XP / Shard", " captains · XP / Shards");
           },
           [shared] { shared->Call("OpenCaptainGrowth", shared->HooksOf<DrawerHooks>().OpenCaptainGrowth); }),
       [shared] { return static_cast<bool>(shared->HooksOf<DrawerHooks>().OpenCaptainGrowth); });
  Gate(DrawerRow(
           "DrawerDssa", "DSSA · PvE", "D",
           [shared] { return DssaStatus(*shared, DssaHighestClearedStage(shared->Session())); },
           [shared] { shared->Call("OpenDssa", shared->HooksOf<ReopenHooks>().OpenDssa); }),
       [shared] { return static_cast<bool>(shared->HooksOf<ReopenHooks>().OpenDssa); });
  Gate(DrawerRow(
           "Tutorial", context.L("Selvin · Rehber", "Selvin · Guide"), "!",
           [shared] { return shared->L("Kaldığın yerden devam", "Continue training"); },
           [shared] { shared->Call("OpenTutorial", shared->HooksOf<GuideHooks>().OpenTutorial); }),
       // Once the route is handed over and no lessons have joined, there is nothing to resume.
       [shared] {
         const GuideHooks& hooks = shared->HooksOf<GuideHooks>();
         // An unset GuideResumable counts as yes, so the row then depends on OpenTutorial alone.
         return hooks.OpenTutorial && (!hooks.GuideResumable || shared->Call("GuideResumable", hooks.GuideResumable));
       });
}

// Draws the line that tells why a collection failed. It is made even when there is no error and
// then kept hidden, so that RefreshProductionDrawer has a line to fill when one comes up later.
void NavigationDrawer::DrawCollectionStatus() {
  RectTransform* content = drawerContent.Get();
  if (!content) return;
  const std::string error = context.AllianceEconomyError().value_or("");
  Engine::UI::Text& status = HudWidgets::Label(*content, "DrawerCollectionStatus", error, 12, ColonyHudTables::Gold);
  UiBuilder::FixedHeight(status.GetGameObject(), 42);
  status.SetAlignment(TextAnchor::MiddleLeft);
  status.GetGameObject().SetActive(!error.empty());
  if (const std::shared_ptr<DrawnRows> rows = drawn.lock()) rows->collectionStatus = &status;
}

// Draws one card for each research slot worth showing. A card's callbacks keep the slot number
// only and fetch session, manager and job again when they run, because a job can end and another
// begin while the card stays up.
void NavigationDrawer::DrawResearchOverview() {
  RectTransform* content = drawerContent.Get();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResearchManager* manager = session ? session->Research() : nullptr;
  if (!content || !manager) return;
  HudContext* shared = &context;
  const HudResearchTexts* texts = &research;
  const int32_t lanes = manager->AvailableLanes();
  for (const Economy::ResearchJob& job : manager->Jobs()) {
    // A slot beyond the available lanes is left out unless a job is still running in it. With one
    // lane available, slot 1 gets no card while idle but keeps one while its job is active.
    if (job.Slot >= lanes && !job.Active()) continue;
    const int32_t slot = job.Slot;
    Engine::UI::Image* card = sheet.InfoCard(slot == 0 ? "DrawerResearch" : "DrawerResearch1", 102, content);
    if (!card) continue;
    RectTransform& rect = *card->GetRectTransform();
    // Slots count from 0 and the label from 1, so slot 0 reads as Research 1.
    Engine::UI::Button& open = widgets.MakeButton(
        rect, "ResearchOpen", context.L("Araştırma ", "Research ") + std::to_string(slot + 1), OnThisDrawer([shared] {
          shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType, "ResearchCenter");
        }));
    ResearchOpenPlace.ApplyTo(*open.GetRectTransform());
    ActionSlotGate::Bind(open,
                         [shared] { return static_cast<bool>(shared->HooksOf<BuildingHooks>().OpenBuildingType); });
    Engine::UI::Text& name = HudWidgets::Label(rect, "ResearchName", "", 12);
    ResearchNamePlace.ApplyTo(*name.GetRectTransform());
    name.SetAlignment(TextAnchor::MiddleLeft);
    Engine::UI::Image& fill = HudWidgets::ProgressTrack(rect, "ResearchTrack", ColonyHudTables::Cyan);
    // ProgressTrack returns the fill. The track is its parent, and that is what has to be placed
    // and what carries the time left.
    RectTransform& track = RectTransform::Require(*fill.GetGameObject().Parent());
    ResearchTrackPlace.ApplyTo(track);
    Engine::UI::Text& remaining = Caption(track, "Remaining", "", 11);
    ResearchRemainingPlace.ApplyTo(*remaining.GetRectTransform());
    // The speed-up names the job the card shows when tapped, and comes back to this tab.
    Engine::UI::Button& speedup =
        widgets.MakeButton(rect, "DrawerResearchSpeedup", "\u00bb", OnThisDrawer([this, shared, texts, slot] {
                             QuarnHalvane::Session::GameSession* live = shared->Session();
                             const Economy::ResearchManager* now = live ? live->Research() : nullptr;
                             if (!now) return;
                             // Indexes the jobs by slot number, so the manager must keep each job
                             // at the position its Slot names. The update below relies on the
                             // same.
                             const Economy::ResearchJob& current = now->Jobs()[slot];
                             // The button is hidden only at a refresh, so a tap can still arrive
                             // after the job has ended. It is then dropped.
                             if (!current.Active()) return;
                             // Being active is not enough: the job must also be among the speed-up
                             // targets the session lists at this moment, or the sheet is not
                             // opened.
                             const std::vector<Economy::ArenaSpeedupJob> jobs = live->Speedups().SpeedupTargets();
                             if (!Economy::FindSpeedupJob(jobs, current.Id())) return;
                             shared->Call("OpenJobSpeedups", shared->HooksOf<DrawerHooks>().OpenJobSpeedups,
                                          current.Id(), texts->ResearchName208(*current.Research),
                                          std::function<void()>([this] { DrawDrawer(StatusTab); }), false);
                           }));
    ResearchSpeedupPlace.ApplyTo(*speedup.GetRectTransform());
    if (Engine::UI::Text* caption = CaptionOf(speedup)) caption->SetFontSize(25);
    ActionSlotGate::Bind(speedup,
                         [shared] { return static_cast<bool>(shared->HooksOf<DrawerHooks>().OpenJobSpeedups); });
    Live([shared, texts, slot, name = Engine::Handle<Engine::UI::Text>(&name),
          remaining = Engine::Handle<Engine::UI::Text>(&remaining), fill = Engine::Handle<Engine::UI::Image>(&fill),
          speedup = Engine::Handle<Engine::GameObject>(&speedup.GetGameObject())] {
      const QuarnHalvane::Session::GameSession* live = shared->Session();
      const Economy::ResearchManager* now = live ? live->Research() : nullptr;
      // The manager is null whenever the session is, so testing it first makes the call on live
      // valid. Without a clock the card keeps what it last showed.
      if (!now || !live->Clock()) return;
      const Economy::ResearchJob& current = now->Jobs()[slot];
      const bool active = current.Active();
      // These three values describe an idle slot, and an active job replaces them all. A stalled
      // job keeps its progress but names the wait for energy in place of the time left, and its
      // bar turns gold below.
      std::string title = shared->L("Kuyruk boş", "Queue idle");
      std::string left = shared->L("Hazır", "Ready");
      double progress = 0;
      if (active) {
        title = texts->ResearchName208(*current.Research) + " · " + std::to_string(current.TargetLevel);
        left = current.Stalled ? shared->L("Enerji bekliyor", "Waiting for energy")
                               : UiFormat::Duration(current.Countdown.RemainingSeconds(*live->Clock()));
        progress = current.Countdown.Progress01(*live->Clock());
      }
      if (Engine::UI::Text* text = name.Get()) text->SetText(title);
      if (Engine::UI::Text* text = remaining.Get()) text->SetText(left);
      if (Engine::UI::Image* bar = fill.Get()) {
        HudWidgets::SetProgress(*bar, progress);
        bar->SetColor(active && current.Stalled ? ColonyHudTables::Gold : ColonyHudTables::Cyan);
      }
      // Hidden with no job to speed up; the card itself stays as a way into the research building.
      if (Engine::GameObject* button = speedup.Get()) button->SetActive(active);
    });
  }
}

// --- Producers

void NavigationDrawer::DrawProducerOverview(const std::string& buildingId, const std::string& title) {
  RectTransform* content = drawerContent.Get();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::UnitProductionService* production = session ? session->UnitProduction() : nullptr;
  if (!content || !production) return;
  // Ids and not pointers, since the header's update uses this list on later refreshes and looks
  // the lanes up again each time.
  std::vector<std::string> laneIds;
  for (const ProductionLane& lane : production->Lanes())
    if (lane.Kind() == ProductionLaneKind::Production && lane.BuildingId() == buildingId)
      laneIds.push_back(lane.LaneId());
  // Repair lanes alone are no reason to show a producer.
  if (laneIds.empty()) return;
  HudContext* shared = &context;
  Engine::UI::Button& header =
      widgets.MakeButton(*content, "DrawerProducer:" + buildingId, title, OnThisDrawer([shared, buildingId] {
        shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType, buildingId);
      }));
  UiBuilder::FixedHeight(header.GetGameObject(), 38);
  ActionSlotGate::Bind(header,
                       [shared] { return static_cast<bool>(shared->HooksOf<BuildingHooks>().OpenBuildingType); });
  if (Engine::UI::Text* caption = CaptionOf(header)) {
    caption->SetFontSize(13);
    // Shows how many lanes are in use out of those found at the draw: with three lanes, one of
    // them empty, the title is followed by 2 / 3. A lane that can no longer be found counts as not
    // busy, while the total stays as drawn.
    Live([shared, title, laneIds, text = Engine::Handle<Engine::UI::Text>(caption)] {
      int64_t busy = 0;
      for (const std::string& id : laneIds)
        if (const ProductionLane* lane = LaneOf(shared->Session(), id); lane && !lane->IsEmpty()) ++busy;
      if (Engine::UI::Text* shown = text.Get())
        shown->SetText(title + "  " + Count(busy) + " / " + Count(static_cast<int64_t>(laneIds.size())));
    });
  }
  DrawLaneGrid(buildingId, false);
  sheet.Section(content, context.L("ONARIM KUYRUĞU", "REPAIR QUEUE"));
  DrawLaneGrid(buildingId, true);
}

namespace {

// The hull a lane's card shows: the foundry's robot, a civilian hull by its unit (the transport
// without one), else the shipyard's class by the lane's group.
int ShipClassOf(const std::string& buildingId, const ProductionLane& lane, const Core::GameDatabase* database) {
  if (buildingId == "RobotFoundry") return 4;
  if (buildingId == "CivilianShipyard")
    return lane.UnitId().empty() ? 3 : HudRules::ShipClassIndex(lane.UnitId(), database);
  if (lane.Group() == "Raider") return 0;
  if (lane.Group() == "Guardian") return 1;
  // Takes in the remaining groups, including an empty one, so a newly added group shows as class 2
  // until it gets a line of its own.
  return 2;
}

}  // namespace

// Draws the building's lanes of one kind side by side and adds their quick actions beneath.
// DrawProducerOverview calls it once for production and once for repair, and the kind travels on
// as tab number 0 or 1 to the screens a card's tap opens.
void NavigationDrawer::DrawLaneGrid(const std::string& buildingId, bool repair) {
  RectTransform* content = drawerContent.Get();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::UnitProductionService* production = session ? session->UnitProduction() : nullptr;
  if (!content || !production) return;
  const ProductionLaneKind kind = repair ? ProductionLaneKind::Repair : ProductionLaneKind::Production;
  // These pointers serve this draw only. The callbacks made from them keep the lane's id, as the
  // service's list may change later.
  std::vector<const ProductionLane*> lanes;
  for (const ProductionLane& lane : production->Lanes())
    if (lane.Kind() == kind && lane.BuildingId() == buildingId) lanes.push_back(&lane);
  RectTransform& grid =
      UiBuilder::Create("LaneGrid:" + buildingId + ":" + (repair ? "Repair" : "Production"), *content);
  // One card has its hull beside the text and fits in 66; several have it above and need 94. A
  // grid without lanes takes the lower height.
  UiBuilder::FixedHeight(grid.GetGameObject(), lanes.size() < 2 ? 66 : 94);
  UiBuilder::HorizontalGroup(grid.GetGameObject(), 4, {});
  for (const ProductionLane* lane : lanes) DrawLaneCard(grid, buildingId, *lane, lanes.size() == 1, repair ? 1 : 0);
  DrawMilitaryQuickActions(buildingId, lanes);
}

// Builds the action of a card's tap. The displayedJob string is shared with the card's update, so
// a collection names the job the player last saw on the card, even if the lane has moved on to
// another since.
std::function<void()> NavigationDrawer::LaneTap(const std::string& buildingId, const std::string& laneId,
                                                std::shared_ptr<std::string> displayedJob, int32_t tab) {
  HudContext* shared = &context;
  ColonyActionRoad* road = &actions;
  // Tapped: collect a ready lane, speed up an active one, else its producer's lanes; without
  // a built producer, the producer's own screen.
  return [this, shared, road, buildingId, laneId, displayedJob, tab] {
    QuarnHalvane::Session::GameSession* live = shared->Session();
    Economy::BuildingInstance* building = BuiltOfType(live, buildingId);
    const ProductionLane* current = LaneOf(live, laneId);
    // Comes before the lane's state is looked at, because the branches below pass the building on
    // and cannot do without it.
    if (!building) {
      shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType, buildingId);
      return;
    }
    if (road->ShipDeliveryReady(current)) {
      road->RequestProductionCollection(current, *displayedJob, [this] { RefreshProductionDrawer(); });
      // Refreshed here as well as in the callback, so the card follows the request at once and
      // does not depend on when the callback is run.
      RefreshProductionDrawer();
    } else if (current && current->IsActive()) {
      shared->Call("OpenUnitSpeedups", shared->HooksOf<DrawerHooks>().OpenUnitSpeedups,
                   static_cast<const Economy::BuildingInstance*>(building), laneId, tab);
    } else {
      shared->Call("OpenUnitOperations", shared->HooksOf<BuildingRouteHooks>().OpenUnitOperations,
                   static_cast<const Economy::BuildingInstance*>(building), tab);
    }
  };
}

// Draws the fixed parts of a card, its hull and layout, and leaves label, bar, colours and
// tappability to an update. The lane is read during the draw only; afterwards the card finds it by
// id.
void NavigationDrawer::DrawLaneCard(RectTransform& grid, const std::string& buildingId, const ProductionLane& lane,
                                    bool single, int32_t tab) {
  const std::string laneId = lane.LaneId();
  // One string with two users: each refresh writes the job now shown, and LaneTap reads it at the
  // tap. Separate copies would leave the tap with the job from the draw.
  auto displayedJob = std::make_shared<std::string>(lane.JobId());
  Engine::UI::Button& card = widgets.MakeButton(grid, "DrawerLane:" + laneId, "",
                                                OnThisDrawer(LaneTap(buildingId, laneId, displayedJob, tab)));
  Flexible(card.GetGameObject());
  RectTransform& rect = *card.GetRectTransform();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  RectTransform& hull = UiBuilder::Create("Hull", rect);
  auto* art = hull.GetGameObject().AddComponent<ShipyardShipArt>();
  // Chosen at the draw and not touched by the update, so a lane that takes up another unit shows
  // its new hull from the next draw on.
  art->SetClassIndex(ShipClassOf(buildingId, lane, session ? session->Database() : nullptr));
  art->SetRaycastTarget(false);
  Engine::UI::Text* caption = CaptionOf(card);
  if (caption) caption->SetFontSize(11);
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(rect, "LaneTrack", ColonyHudTables::Cyan);
  RectTransform& track = RectTransform::Require(*fill.GetGameObject().Parent());
  const LaneCardLayout& layout = single ? SingleLane : LaneOfMany;
  layout.hull.ApplyTo(hull);
  if (caption) {
    layout.caption.ApplyTo(*caption->GetRectTransform());
    caption->SetAlignment(layout.alignment);
  }
  layout.track.ApplyTo(track);
  HudContext* shared = &context;
  ColonyActionRoad* road = &actions;
  Live([shared, road, buildingId, laneId, displayedJob, button = Engine::Handle<Engine::UI::Button>(&card),
        text = Engine::Handle<Engine::UI::Text>(caption), bar = Engine::Handle<Engine::UI::Image>(&fill)] {
    const QuarnHalvane::Session::GameSession* live = shared->Session();
    const ProductionLane* current = LaneOf(live, laneId);
    // If the lane or the clock is gone, the card keeps what it last showed.
    if (!current || !live->Clock()) return;
    const bool built = BuiltOfType(live, buildingId) != nullptr;
    // Ready requires a built producer, in step with LaneTap, which sends a tap to the building's
    // screen and collects nothing when there is none.
    const bool ready = built && road->ShipDeliveryReady(current);
    const bool empty = current->IsEmpty();
    const int64_t left = current->RemainingSeconds(live->Clock()->Now());
    // Turns time left into a share done: 25 seconds left of 100 give 1 - 0.25 = 0.75. The divisor
    // is at least 1, so a schedule of 0 does not divide by zero. The clamp covers more time left
    // than scheduled: 150 of 100 would give -0.5 and becomes 0.
    const double progress = std::clamp(
        1.0 - static_cast<double>(left) / static_cast<double>(std::max<int64_t>(1, current->ScheduledSeconds())), 0.0,
        1.0);
    // The first test that holds picks the label, so the order matters: a lane of a missing
    // producer reads as not built whatever it holds, and a lane both paused and short of energy
    // reads as paused. Idle and ready also override the bar, to 0 and 1.
    std::string label;
    double shown = progress;
    if (!built) {
      label = shared->L("Kurulmadı", "Not built");
      shown = empty ? 0 : progress;
    } else if (empty) {
      label = shared->L("Boş", "Idle");
      shown = 0;
    } else if (ready) {
      label = shared->L("Topla", "Collect");
      shown = 1;
    } else if (current->PlayerPaused()) {
      label = shared->L("Duraklatıldı", "Paused");
    } else if (current->EnergyStalled()) {
      label = shared->L("Enerji!", "Energy!");
    } else {
      label = UiFormat::Duration(left);
    }
    Engine::Color ink = ColonyHudTables::Ink;
    Engine::Color colour = ColonyHudTables::Cyan;
    if (ready || empty) {
      ink = colour = CommandChrome::CommandGreen;
    } else if (current->EnergyStalled()) {
      ink = colour = ColonyHudTables::Gold;
    }
    *displayedJob = current->JobId();
    if (Engine::UI::Text* caption = text.Get()) {
      caption->SetText(label);
      caption->SetColor(ink);
    }
    if (Engine::UI::Image* fill = bar.Get()) {
      HudWidgets::SetProgress(*fill, shown);
      fill->SetColor(colour);
    }
    // Only a ready card can be switched off, namely while the road does not accept a collection
    // for its job. The others stay tappable, since their tap opens a screen and requests nothing.
    if (Engine::UI::Button* card = button.Get())
      card->SetInteractable(!ready || road->CanRequestCollection(current, *displayedJob));
  });
}

// Adds a block of quick actions beneath a grid for each of its lanes that qualifies. The blocks go
// into the column and not into the grid, whose height is fixed. Which lanes get one is settled at
// the draw; the updates only show or hide the blocks.
void NavigationDrawer::DrawMilitaryQuickActions(const std::string& buildingId,
                                                const std::vector<const ProductionLane*>& lanes) {
  RectTransform* content = drawerContent.Get();
  // Without the hook there is nobody to fill the blocks, and without a built producer its lanes
  // offer nothing to act on.
  if (!content || !context.HooksOf<DrawerHooks>().MilitaryQuickActions || !BuiltOfType(context.Session(), buildingId))
    return;
  HudContext* shared = &context;
  const UnitTexts texts(context);
  for (const ProductionLane* lane : lanes) {
    // Civilian hulls are no warfare; a local lane's tap already opens its whole speed-up sheet.
    const bool military = lane->Kind() == ProductionLaneKind::Repair || buildingId != "CivilianShipyard";
    // All three conditions must hold. At the CivilianShipyard an active, server-owned repair lane
    // gets a block, because repair counts as military at whichever building, while a production
    // lane there does not.
    if (!military || !lane->IsActive() || !lane->ServerOwned()) continue;
    const std::string laneId = lane->LaneId();
    RectTransform& block = UiBuilder::Create("MilitaryQuick:" + laneId, *content);
    UiBuilder::VerticalGroup(block.GetGameObject(), 6, {});
    sheet.Section(&block, texts.UnitLabel(lane->UnitId(), lane->Tier()));
    // A command's redraw keeps a drawer the player closed closed; the store's way back reopens it.
    shared->Call(
        "MilitaryQuickActions", context.HooksOf<DrawerHooks>().MilitaryQuickActions, *lane, &block,
        [this] {
          if (DrawerShowing()) DrawDrawer(drawerTab);
        },
        [this] { DrawDrawer(StatusTab); });
    // Its buttons name the job they were drawn for: gone with that job until the next draw.
    Live([shared, laneId, job = lane->JobId(), drawn = Engine::Handle<Engine::GameObject>(&block.GetGameObject())] {
      const ProductionLane* current = LaneOf(shared->Session(), laneId);
      if (Engine::GameObject* shown = drawn.Get())
        shown->SetActive(current && current->IsActive() && current->JobId() == job);
    });
  }
}

// --- Fleet

void NavigationDrawer::DrawWorldOverview() {
  // The upper section depends on the view the drawer is opened over; the section for world and
  // alliance does not.
  RectTransform* content = drawerContent.Get();
  if (!content) return;
  HudContext* shared = &context;
  CommandChrome::Actions* chromeActions = &chrome.GetActions();
  sheet.Section(content, context.L("FİLOLAR & HAREKET", "FLEETS & MOVEMENT"));
  // Asked once, at the draw. If the map opens or closes later, these rows change with the next
  // draw and not with a refresh.
  if (context.Call("FrontierFullscreen", context.HooksOf<SheetHostHooks>().FrontierFullscreen)) {
    Gate(DrawerRow(
             "DrawerSharedFleet", context.L("Dünya filosu", "World fleet"), "fleet",
             [shared] { return shared->Call("HomeMission", shared->HooksOf<DrawerHooks>().HomeMission); },
             [shared] { shared->Call("ShowFrontierFleet", shared->HooksOf<DrawerHooks>().ShowFrontierFleet); }),
         [shared] { return static_cast<bool>(shared->HooksOf<DrawerHooks>().ShowFrontierFleet); });
    Gate(DrawerRow(
             "DrawerResourceSearch", context.L("Kaynak ve av ara", "Find resources and prey"), "search",
             [shared] {
               return shared->L("Metal · Ionex · Su · Kristal · Yaratık · Dev",
                                "Metal · Ionex · Water · Crystal · Creature · Colossal");
             },
             [shared] { shared->Call("ShowFrontierSearch", shared->HooksOf<DrawerHooks>().ShowFrontierSearch); }),
         [shared] { return static_cast<bool>(shared->HooksOf<DrawerHooks>().ShowFrontierSearch); });
  } else {
    const QuarnHalvane::Session::GameSession* session = context.Session();
    const Core::FleetSaveData* fleet = session ? session->Fleet() : nullptr;
    // Counted at the draw, so the number in the first row and the rows below it agree until the
    // next one. Without fleet data it is 0, and only the row for all fleets is drawn.
    const size_t slots = fleet ? fleet->Slots.size() : 0;
    // The row for all fleets and the rows of the single slots open the same screen, so they share
    // this action and the gate after it.
    const auto openFleets = [shared] { shared->Call("OpenFleets", shared->HooksOf<BuildingRouteHooks>().OpenFleets); };
    const auto fleetsJoined = [shared] { return static_cast<bool>(shared->HooksOf<BuildingRouteHooks>().OpenFleets); };
    Gate(DrawerRow(
             "Fleets", context.L("Tüm filolar", "All fleets"), "\u2197",
             [shared, slots] { return Count(static_cast<int64_t>(slots)) + shared->L(" filo yuvası", " fleet slots"); },
             openFleets),
         fleetsJoined);
    for (size_t i = 0; i < slots; ++i) {
      // The row's id and name go by the slot's own index, its status by the position i in the
      // list, as the two may differ. The index counts from 0, so index 0 reads as Fleet 1.
      const int32_t index = fleet->Slots[i].SlotIndex;
      Gate(DrawerRow(
               "DrawerFleet:" + std::to_string(index), context.L("Filo ", "Fleet ") + std::to_string(index + 1),
               "\u2197",
               [shared, i] {
                 const QuarnHalvane::Session::GameSession* live = shared->Session();
                 const Core::FleetSaveData* now = live ? live->Fleet() : nullptr;
                 // The list may have become shorter since the draw, so the position is tested
                 // before it is read.
                 return now && i < now->Slots.size() ? HudRules::FleetStateLabel(now->Slots[i].State, shared->English())
                                                     : std::string();
               },
               openFleets),
           fleetsJoined);
    }
  }
  sheet.Section(content, context.L("DÜNYA & BİRLİK", "WORLD & ALLIANCE"));
  Gate(DrawerRow(
           "DrawerMap", context.L("Dünya haritası", "World map"), "\u25ce",
           [shared] { return shared->L("Kaynaklar ve hedefler", "Resources and targets"); },
           [shared] { shared->Call("OpenWorld", shared->HooksOf<SheetHostHooks>().OpenWorld); }),
       [shared] { return static_cast<bool>(shared->HooksOf<SheetHostHooks>().OpenWorld); });
  Gate(DrawerRow(
           "DrawerAlliance", context.L("Birlik", "Alliance"), "\u25c7",
           [shared] { return AllianceStatus(*shared, AllianceMembership(shared->Session())); },
           [shared, chromeActions] { shared->Call("OpenAlliance", chromeActions->OpenAlliance); }),
       [chromeActions] { return static_cast<bool>(chromeActions->OpenAlliance); });
}

// --- Tasks

void NavigationDrawer::DrawDailyOverview() {
  RectTransform* content = drawerContent.Get();
  if (!content) return;
  HudContext* shared = &context;
  CommandChrome::Sources* sources = &chrome.GetSources();
  CommandChrome::Actions* chromeActions = &chrome.GetActions();
  // Gives the reset calendar's day number, or 0 without a clock. The rows call it on each refresh,
  // so a drawer left open across the reset turns over to the new day without a redraw.
  const auto today = [shared] {
    const QuarnHalvane::Session::GameSession* session = shared->Session();
    return session && session->Clock() ? Core::GameResetCalendar::Day(session->Clock()->Now()) : int64_t{0};
  };
  // Makes a tap action for one tab of the quests screen. The name is moved into the returned
  // function, since the parameter is gone by the time of the tap.
  const auto quests = [shared](std::string tab) {
    return
        [shared, tab = std::move(tab)] { shared->Call("OpenQuests", shared->HooksOf<DrawerHooks>().OpenQuests, tab); };
  };
  const auto questsJoined = [shared] { return static_cast<bool>(shared->HooksOf<DrawerHooks>().OpenQuests); };
  sheet.Section(content, context.L("GÖREVLER & ÖDÜLLER", "MISSIONS & REWARDS"));
  Gate(DrawerRow(
           "Quests", context.L("Günlük görevler", "Daily missions"), "\u2713",
           [shared, sources, today] {
             return Count(shared->Call("AvailableChests", sources->AvailableChests, today())) +
                    shared->L(" sandık hazır", " chests ready");
           },
           quests("daily")),
       questsJoined);
  Gate(DrawerRow(
           "DrawerGrowth", context.L("Büyüme görevleri", "Growth missions"), "\u2191",
           [shared, sources] {
             return Count(shared->Call("ReadyGrowthRows", sources->ReadyGrowthRows)) +
                    shared->L(" ödül hazır", " rewards ready");
           },
           quests("growth")),
       questsJoined);
  Gate(DrawerRow(
           "DrawerChapter", context.L("Bölüm görevleri", "Chapter missions"), "\u2261",
           [shared] {
             const QuarnHalvane::Session::GameSession* session = shared->Session();
             const Economy::PrologueSupport* prologue = session ? session->Prologue() : nullptr;
             // No prologue at all reads the same as a finished one.
             return prologue && prologue->IsActive() ? shared->L("Eğitim devam ediyor", "Training in progress")
                                                     : shared->L("Eğitim tamamlandı", "Training completed");
           },
           quests("chapter")),
       questsJoined);
  sheet.Section(content, context.L("GÜNLÜK KONTROL", "DAILY CHECK-IN"));
  Gate(DrawerRow(
           "DrawerRecruit", context.L("Kaptan çağrısı", "Captain recruitment"), "\u2605",
           [shared] { return shared->L("Çevrimdışı beta", "Offline beta"); },
           [shared] { shared->Call("OpenCaptainHall", shared->HooksOf<MenuHooks>().OpenCaptainHall); }),
       [shared] { return static_cast<bool>(shared->HooksOf<MenuHooks>().OpenCaptainHall); });
  Gate(DrawerRow(
           "DrawerVip", context.L("VIP giriş ödülü", "VIP login reward"), "V",
           [shared, today] {
             const QuarnHalvane::Session::GameSession* session = shared->Session();
             const Core::PlayerProgressionData* progression = session ? session->Progression() : nullptr;
             // The reward counts as open while the last login day lies before today: day 19
             // against 20 is ready, 20 against 20 is claimed. The -1 for missing data lies below
             // even the 0 that today falls back to.
             const int64_t last = progression ? progression->VipLastLoginDay : -1;
             return last < today() ? shared->L("Alınabilir", "Ready to claim")
                                   : shared->L("Bugün alındı", "Claimed today");
           },
           [shared, chromeActions] { shared->Call("OpenVip", chromeActions->OpenVip); }),
       [chromeActions] { return static_cast<bool>(chromeActions->OpenVip); });
  Engine::UI::Text& reset = HudWidgets::Label(*content, "ResetTime", "", 11, ColonyHudTables::Muted);
  UiBuilder::FixedHeight(reset.GetGameObject(), 32);
  reset.SetAlignment(TextAnchor::MiddleLeft);
  // The countdown moves only when the drawer is refreshed; the label has no timer of its own.
  // Without a clock it keeps its last text, which is blank at first.
  Live([shared, text = Engine::Handle<Engine::UI::Text>(&reset)] {
    const QuarnHalvane::Session::GameSession* session = shared->Session();
    if (!session || !session->Clock()) return;
    // Read once, so that the next reset and the time left until it are worked out from the same
    // moment. With now at 80000 and the next reset at 86400, the remaining 6400 are what gets
    // formatted.
    const int64_t now = session->Clock()->Now();
    if (Engine::UI::Text* shown = text.Get())
      shown->SetText(shared->L("Yenilenme · ", "Reset · ") +
                     UiFormat::Duration(Core::GameResetCalendar::NextReset(now) - now) + " · 00:00 UTC");
  });
}

}  // namespace QuarnHalvane::UI
