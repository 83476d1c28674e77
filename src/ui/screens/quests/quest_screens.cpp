/*
 * Draws the quests sheet with its story, growth and daily tabs and the sheet of a single daily
 * chest, and carries out their claims. OpenQuests is the centre: tabs, claims and refreshes come
 * back to it, mostly through Reopen, which keeps the way back. Callbacks share a Drawn record that
 * tells whether the sheet they were made for is still current. Claims pass through Send, which
 * tries the colony action road first and falls back to the local quest runtime. Quest cards
 * outlive a redraw: they are parked outside the sheet, taken back by id, and the leftovers
 * destroyed when the outermost drawing ends.
 */
#include "ui/screens/quests/quest_screens.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/colony_hud_theme.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/arena_connection.h"
#include "core/save/quest_progress_save.h"
#include "economy/buildings/prologue_support.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "quests/quest_row.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/guide_hooks.h"
#include "ui/hud/hooks/quest_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/item_detail_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/hud_title_fit.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/quests/quest_panel.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;
using Quests::QuestRow;

namespace {

constexpr Engine::Color White{1, 1, 1, 1};
// A chest: its art over the caption, which sits in the bottom 23 units.
constexpr UiPlacement ChestArtPlace = UiPlacement::Fill({4, 26, 4, 5});
// Starts 3 units up and is 23 high, so it ends at 26, where the art above it begins.
constexpr UiPlacement ChestCaptionPlace = UiPlacement::Bottom({0, 3, 0, 0}, 23);
// A mission card: the goal across the top, the rewards along the bottom, the action bottom right.
constexpr UiPlacement GoalPlace = UiPlacement::Top({10, 0, 10, 5}, 42);
// The 86 on the right keeps the rewards clear of the action button, whose box begins 80 in from
// that edge.
constexpr UiPlacement RewardsPlace = UiPlacement::Bottom({8, 5, 86, 0}, 48);
// 72 wide from 80 in, which leaves 8 units to the card's right edge.
constexpr UiPlacement ActionPlace = UiPlacement::Box({1, 0}, {-80, 6}, {72, 44});
// A reward token: its picture or symbol over the amount.
constexpr UiPlacement IconPlace = UiPlacement::Fill({8, 21, 8, 3});
constexpr UiPlacement SymbolPlace = UiPlacement::Fill({3, 19, 3, 1});
// The amount's 20 units end just below the picture, which starts at 21.
constexpr UiPlacement AmountPlace = UiPlacement::Bottom({0, 0, 0, 0}, 20);

// The panel's launcher is a row of its own, so the hook that the daily tab's arena button calls is
// filled independently of QuestScreens. The lambda captures nothing, so it can stand in a constant
// table.
constexpr HudFeatureRow Rows[] = {
    {"QuestPanel", &MakeQuestPanelLauncher},
    {"QuestScreens", [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<QuestScreens>(hud); }},
};

bool Contains(const std::string& key, const char* part) { return key.find(part) != std::string::npos; }
// Searching backwards from position 0 can match only at the start, so the rest of the key is not
// scanned.
bool StartsWith(const std::string& key, const char* part) { return key.rfind(part, 0) == 0; }
// The size test must come first: for a key shorter than the ending the subtraction would wrap to a
// huge position.
bool EndsWith(const std::string& key, const std::string& part) {
  return key.size() >= part.size() && key.compare(key.size() - part.size(), part.size(), part) == 0;
}

// An unknown or empty tab name becomes "story", so the rest of the drawing deals with three values
// only.
std::string TabKey(const std::string& tab) {
  if (tab == "daily" || tab == "growth") return tab;
  return "story";
}

// Reuses the layout element when there is one, so several size settings on an object land on the
// same component.
Engine::UI::LayoutElement& Element(Engine::GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  return element ? *element : *object.AddComponent<Engine::UI::LayoutElement>();
}

// With the same share and no minimum, the buttons of a row can split its width whatever their
// captions need.
void FlexibleWidth(Engine::GameObject& object) {
  Engine::UI::LayoutElement& element = Element(object);
  element.SetFlexibleWidth(1);
  element.SetMinWidth(0);
}

void CaptionSize(Engine::UI::Button& button, int size) {
  if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetFontSize(size);
}

}  // namespace

// What one drawing of a quests sheet remembers: whom it was drawn for, its tab, where its back
// led, the crate revision its rewards were shown at, and the day and points of its summary.
struct QuestScreens::Drawn {
  // Callbacks compare it with the present state before they act, so a tap from an outdated sheet
  // does nothing.
  ScreenIdentity identity;
  std::string tab;
  std::function<void()> back;
  // Send compares it with the present revision and redraws instead of claiming when they differ.
  int64_t revision = 0;
  // Filled for the daily tab and the chest sheet; on the other tabs day and points stay 0.
  int64_t day = 0;
  int32_t points = 0;
};

// The namespace is needed because plain Rows would name this function itself.
std::span<const HudFeatureRow> QuestScreens::Rows() { return UI::Rows; }

// Keeps references to parts of the HUD, so the HUD must outlive this object. The two hooks capture
// `this`, which is why the destructor empties them.
QuestScreens::QuestScreens(ColonyHud& hud)
    : context(hud.Context()),
      widgets(hud.Widgets()),
      sheet(hud.Sheet()),
      items(hud.ItemDetails()),
      road(hud.Actions()),
      gates(hud.EditGates()),
      hud(hud) {
  context.HooksOf<DrawerHooks>().OpenQuests = [this](const std::string& tab) { OpenQuests(tab); };
  context.HooksOf<QuestHooks>().OpenQuestTab = [this](const std::string& tab) { OpenQuestTab(tab); };
}

QuestScreens::~QuestScreens() {
  // Callers test hooks before use, and an empty one disables their button instead of reaching a
  // destroyed object.
  context.HooksOf<DrawerHooks>().OpenQuests = nullptr;
  context.HooksOf<QuestHooks>().OpenQuestTab = nullptr;
}

// Time 0 stands in when there is no session or no clock, so the day computations still get a
// value.
int64_t QuestScreens::Now() const {
  const Session::GameSession* session = context.Session();
  return session && session->Clock() ? session->Clock()->Now() : 0;
}

// Takes the day from the game clock and the reset calendar, the same calendar that the countdown
// of the daily summary uses.
int64_t QuestScreens::Today() const { return Core::GameResetCalendar::Day(Now()); }

// Revision 0 stands for no quest service. A drawing and the later claim both read it here, so the
// two values are comparable.
int64_t QuestScreens::CrateRevision() const {
  const Session::GameSession* session = context.Session();
  const Quests::QuestService* quests = session ? session->Quests() : nullptr;
  return quests ? quests->CrateCatalog().Revision : 0;
}

bool QuestScreens::PrologueActive() const {
  const Session::GameSession* session = context.Session();
  const Economy::PrologueSupport* prologue = session ? session->Prologue() : nullptr;
  return prologue && prologue->IsActive();
}

// Formats a countdown as HH:MM:SS: 3725 seconds give 01:02:05. Negative input counts as 0, and
// hours wrap at 24, so a full 86400 seconds show as 00:00:00.
std::string QuestScreens::ResetClock(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  const int64_t hours = seconds / 3600 % 24;
  const int64_t minutes = seconds / 60 % 60;
  const int64_t rest = seconds % 60;
  const auto two = [](int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return two(hours) + ":" + two(minutes) + ":" + two(rest);
}

// Puts unfinished missions before finished ones and, within both groups, available ones before
// unavailable ones. The sort is stable, so rows that tie keep the order the service gave them.
std::vector<QuestRow> QuestScreens::DailyOrder(std::vector<QuestRow> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const QuestRow& a, const QuestRow& b) {
    if (a.Complete != b.Complete) return !a.Complete;
    return !a.Unavailable && b.Unavailable;
  });
  return rows;
}

// Leaves out claimed and locked rows, which the growth tab draws behind its toggle. The rest are
// ordered by finished first, then available, then lower command level: a finished level 9 row
// stands before an open level 3 row.
std::vector<QuestRow> QuestScreens::GrowthOrder(const std::vector<QuestRow>& rows) {
  std::vector<QuestRow> open;
  for (const QuestRow& row : rows)
    if (!row.Claimed && !row.Locked) open.push_back(row);
  std::stable_sort(open.begin(), open.end(), [](const QuestRow& a, const QuestRow& b) {
    if (a.Complete != b.Complete) return a.Complete;
    if (a.Unavailable.has_value() != b.Unavailable.has_value()) return !a.Unavailable;
    return a.CommandLevel < b.CommandLevel;
  });
  return open;
}

// The order of the tests decides. A claimed row shows the tick even if it is also complete, and a
// locked row shows its level, such as CC7, before availability is considered. A finished daily row
// gets the tick at once, since daily rows have nothing to collect themselves; their points count
// towards the chests.
std::string QuestScreens::ActionCaption(const QuestRow& row, bool daily, bool english) {
  if (row.Claimed || (daily && row.Complete)) return "✓";
  if (row.Locked) return "CC" + std::to_string(row.CommandLevel);
  if (row.Unavailable) return english ? "Soon" : "Yakında";
  if (row.Complete) return english ? "Collect" : "Topla";
  return english ? "Go" : "Git";
}

// Refuses the same cases for which ActionCaption shows a tick, a level or "Soon"; the "Collect"
// and "Go" captions remain.
bool QuestScreens::ActionEnabled(const QuestRow& row, bool daily) {
  return !row.Claimed && !row.Locked && !row.Unavailable && !(daily && row.Complete);
}

// Turns a quest's target key into the place where it can be worked on. The tests run from top to
// bottom and the first match wins, so moving one can change where a key with several matching
// parts leads. A row without a key is judged by its id alone and otherwise leads to the world map.
QuestScreens::Destination QuestScreens::RouteOf(const QuestRow& row) {
  using Kind = Destination::Kind;
  const std::string key = row.TargetKey.value_or("");
  const auto building = [](std::string id) { return Destination{Kind::BuildingType, std::move(id)}; };
  // The prefix is 9 characters long, so "building:MetalMine" yields "MetalMine". It is tested
  // first, so a building whose name contains one of the words below still leads to itself.
  if (StartsWith(key, "building:")) return building(key.substr(9));
  // Some daily missions are recognised by id, whatever their key holds.
  if (Contains(key, "research") || row.Id == "daily:9") return building("ResearchCenter");
  if (Contains(key, "craft") || Contains(key, "equipment") || Contains(key, "purple-level") ||
      Contains(key, "orange-level"))
    return {Kind::Arsenal, {}};
  if (Contains(key, "captain-level")) return {Kind::Captains, {}};
  if (Contains(key, "subunit") || Contains(key, "resource-building") || Contains(key, "earned:"))
    return building("MetalMine");
  if (Contains(key, "reactor")) return building("VoidReactor");
  if (Contains(key, "dssa")) return building("DeepSpaceSimulationArray");
  if (Contains(key, "combat-") || row.Id == "daily:10") return building("SpaceShipyard");
  // Only the ending separates the two foundries: "produced:Unit_Robot" leads to the RobotFoundry,
  // another produced or civil key to the CivilianShipyard.
  if (Contains(key, "civil-") || StartsWith(key, "produced:"))
    return building(EndsWith(key, "Unit_Robot") ? "RobotFoundry" : "CivilianShipyard");
  if (row.Id == "daily:8") return {Kind::Buildings, {}};
  return {Kind::WorldMap, {}};
}

// Tells whether the hook that GoToQuest would call for this destination is filled. The two
// switches must stay in step, or a button would be enabled for a route that leads nowhere.
bool QuestScreens::Reachable(const Destination& destination) const {
  HudContext& shared = context;
  switch (destination.kind) {
    case Destination::Kind::BuildingType:
      return static_cast<bool>(shared.HooksOf<BuildingHooks>().OpenBuildingType);
    case Destination::Kind::Arsenal:
      return static_cast<bool>(shared.HooksOf<BuildingRouteHooks>().ShowArsenal);
    case Destination::Kind::Captains:
      return static_cast<bool>(hud.Chrome().GetActions().OpenCaptains);
    case Destination::Kind::Buildings:
      return static_cast<bool>(shared.HooksOf<BuildingHooks>().OpenBuildings);
    case Destination::Kind::WorldMap:
      return static_cast<bool>(shared.HooksOf<ReopenHooks>().ShowWorldMap);
  }
  // Reached only by a value outside the enum; it counts as unreachable.
  return false;
}

// Works the route out again from the row, so a card need not store it.
void QuestScreens::GoToQuest(const QuestRow& row) {
  const Destination destination = RouteOf(row);
  switch (destination.kind) {
    case Destination::Kind::BuildingType:
      context.Call("OpenBuildingType", context.HooksOf<BuildingHooks>().OpenBuildingType, destination.building);
      return;
    case Destination::Kind::Arsenal:
      // This route closes the quests sheet itself and passes an empty function, so the arsenal
      // gets no way back to the quests.
      context.Sheets().CloseSheet();
      context.Call("ShowArsenal", context.HooksOf<BuildingRouteHooks>().ShowArsenal, std::function<void()>());
      return;
    case Destination::Kind::Captains:
      context.Call("OpenCaptains", hud.Chrome().GetActions().OpenCaptains);
      return;
    case Destination::Kind::Buildings:
      context.Call("OpenBuildings", context.HooksOf<BuildingHooks>().OpenBuildings);
      return;
    case Destination::Kind::WorldMap:
      context.Call("ShowWorldMap", context.HooksOf<ReopenHooks>().ShowWorldMap);
      return;
  }
}

// Counts what can be collected now: finished unclaimed growth rows, open chests and unclaimed
// milestones. Two rows, one day with two open chests and one milestone give 5. The claim button
// shows the number, and Send compares it before and after a local claim to see whether something
// was collected.
int32_t QuestScreens::ReadyQuestRewards() {
  Session::GameSession* session = context.Session();
  Quests::QuestRuntime* runtime = session ? session->QuestRuntime() : nullptr;
  const Quests::QuestService* quests = session ? session->Quests() : nullptr;
  if (!runtime || !quests) return 0;
  int32_t ready = 0;
  for (const QuestRow& row : runtime->GrowthRows())
    if (row.Complete && !row.Claimed) ++ready;
  const Core::QuestJournal& journal = quests->Journal();
  // Goes through the days in the journal and not just today, so chests left over from earlier days
  // count as well.
  for (const auto& [day, record] : journal.Days) ready += static_cast<int32_t>(quests->AvailableChests(day).size());
  const size_t completed = journal.GrowthCompleted.size();
  // A milestone is ready once enough growth quests are completed and stays ready until the journal
  // lists it as claimed. With 12 completed, a milestone of 10 would count and one of 15 would not.
  for (const int32_t milestone : Milestones)
    if (completed >= static_cast<size_t>(milestone) && !journal.Milestones.Contains(milestone)) ++ready;
  return ready;
}

void QuestScreens::OpenQuestTab(const std::string& tab) {
  if (Session::GameSession* session = context.Session()) session->SimulationTick();
  OpenQuests(tab);
}

// Draws the tab again and keeps the way back. With a back function the redraw goes through
// Navigate, which receives it anew; without one a plain opening is enough.
void QuestScreens::Reopen(const std::string& tab, const std::function<void()>& back) {
  if (back)
    context.Sheets().Navigate([this, tab] { OpenQuests(tab); }, back);
  else
    OpenQuests(tab);
}

// Draws a whole quests sheet: parks the old cards, opens the sheet, records the drawing, then adds
// summary, notice, tab content, claim bar and tabs. It may be entered again from inside itself,
// which the drawing counter accounts for.
void QuestScreens::OpenQuests(const std::string& requested) {
  const std::string tab = TabKey(requested);
  // Ticks before the quest state is read, so the rows, points and counts below come from after the
  // tick.
  if (Session::GameSession* session = context.Session()) session->SimulationTick();
  const std::string title = tab == "daily"    ? context.L("Günlük Görevler", "Daily Missions")
                            : tab == "growth" ? context.L("Büyüme Görevleri", "Growth Missions")
                                              : context.L("Bölüm Görevleri", "Chapter Missions");
  HudSheetHost& sheets = context.Sheets();
  // A redraw started while drawing (the summary's refresh crossing midnight) shares the parked cards.
  const bool outermost = drawing++ == 0;
  // Its destructor runs on the early returns too, so the counter is always lowered again. Only the
  // outermost drawing destroys the leftover cards, because an inner one may still be followed by
  // card drawing in the outer.
  struct Drawing {
    QuestScreens& screens;
    bool outermost;
    ~Drawing() {
      --screens.drawing;
      if (outermost) screens.DropParkedCards();
    }
  } drawingNow{*this, outermost};
  // Must happen before OpenSheet: the cards are children of the sheet about to be replaced and
  // would go with it.
  if (outermost) ParkCards();
  SheetScope* scope = sheets.OpenSheet(title);
  if (!scope) return;
  // The next ParkCards uses this ticket to see whether the cards' sheet is still open.
  keptSheet = scope->Ticket();
  RectTransform* rows = scope->Rows();
  RectTransform* panel = scope->Panel();
  if (!rows || !panel) return;
  if (auto* group = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) {
    group->SetSpacing(6);
    group->SetPadding({10, 10, 8, 8});
  }

  // Shared with the callbacks made below, which may run long after this function has returned.
  std::shared_ptr<Drawn> drawn = scope->Keep<Drawn>();
  drawn->identity = ScreenIdentity::Capture(context, *scope);
  drawn->tab = tab;
  // Stored so that tab changes, claims and refreshes can pass it on to Reopen.
  drawn->back = sheets.SheetBack();
  drawn->revision = CrateRevision();

  // Fixed above the scrolling list: the viewport is the sheet's one flexible row.
  RectTransform& summary = UiBuilder::Create("QuestSummary", *panel);
  UiBuilder::VerticalGroup(summary.GetGameObject(), 5, {});
  // Taking the viewport's index puts the summary directly above it. Without a viewport the summary
  // stays where it was created.
  if (Engine::GameObject* viewport = panel->GetGameObject().FindChild("Viewport"))
    summary.GetGameObject().SetSiblingIndex(viewport->SiblingIndex());
  if (tab == "daily") DrawDailySummary(summary, drawn);
  // Drawing does not clear the notice: it survives refreshes until a tab is tapped or a claim sets
  // it anew.
  if (!questNotice.empty()) {
    Engine::UI::Text& notice = HudWidgets::Label(summary, "QuestNotice", questNotice, 12, ColonyHudTables::Gold);
    UiBuilder::FixedHeight(notice.GetGameObject(), 34);
  }

  if (tab == "daily")
    DrawDailyQuests(drawn);
  else if (tab == "growth")
    DrawGrowthQuests(drawn);
  else
    DrawChapter(drawn);
  // The daily summary can redraw the sheet while this drawing is still running. This record is
  // then outdated, and its bars must not be added.
  if (!drawn->identity.Current(context)) return;

  // Added to the panel and not to the rows, so claim bar and tabs stay in place while the list
  // scrolls.
  ClaimBar(*panel, drawn);
  Tabs(*panel, drawn);
}

void QuestScreens::ClaimBar(RectTransform& panel, const std::shared_ptr<Drawn>& drawn) {
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  RectTransform& bar = UiBuilder::Create("QuestClaimBar", panel);
  UiBuilder::FixedHeight(bar.GetGameObject(), 44);
  UiBuilder::HorizontalGroup(bar.GetGameObject(), 5, {});

  // The number in the caption is fixed at drawing time, whereas the button's availability, bound
  // below, is counted afresh.
  const int32_t ready = ReadyQuestRewards();
  Engine::UI::Button& all =
      widgets.MakeButton(bar, "QuestClaimAll", context.L("Tümünü al", "Claim all") + " · " + std::to_string(ready),
                         scope->Guard([this, drawn] { ClaimAll(*drawn); }));
  FlexibleWidth(all.GetGameObject());
  // Goes by the live count, so the button can be disabled before the next redraw, for instance
  // once nothing is left to collect.
  BindQuestAvailability203(*scope, all, [this] { return ReadyQuestRewards() > 0; });

  const std::function<void()>& openItems = hud.Chrome().GetActions().OpenItems;
  Engine::UI::Button& itemsButton =
      widgets.MakeButton(bar, "QuestItems", context.L("Eşyalar", "Items"), scope->Guard([this, drawn] {
        // Tab and back are copied out of the record, so the return function does not need the
        // sheet's drawing any more.
        const std::string tab = drawn->tab;
        const std::function<void()> back = drawn->back;
        context.Sheets().Navigate([this] { context.Call("OpenItems", hud.Chrome().GetActions().OpenItems); },
                                  [this, tab, back] { Reopen(tab, back); });
      }));
  Element(itemsButton.GetGameObject()).SetPreferredWidth(76);
  // Without an items hook the button stays visible but disabled.
  if (!openItems) itemsButton.SetInteractable(false);
}

void QuestScreens::Tabs(RectTransform& panel, const std::shared_ptr<Drawn>& drawn) {
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  RectTransform& tabs = UiBuilder::Create("QuestTabs", panel);
  UiBuilder::FixedHeight(tabs.GetGameObject(), 46);
  UiBuilder::HorizontalGroup(tabs.GetGameObject(), 5, {});
  const std::pair<const char*, std::string> entries[] = {
      {"story", context.L("Bölüm", "Chapter")},
      {"growth", context.L("Büyüme", "Growth")},
      {"daily", context.L("Günlük", "Daily")},
  };
  // The keys are the names TabKey knows and also serve as the button names.
  for (const auto& [key, caption] : entries) {
    Engine::UI::Button& button =
        widgets.MakeButton(tabs, key, caption, scope->Guard([this, drawn, key = std::string(key)] {
          // The notice tells of the last claim, so it ends when the player turns to a tab, even
          // the one already shown.
          questNotice.clear();
          Reopen(key, drawn->back);
        }));
    FlexibleWidth(button.GetGameObject());
    // Compared with the normalised tab, so an opening with an unknown name highlights "story".
    if (drawn->tab == key) SetBackground(button, SelectedTab);
  }
}

void QuestScreens::BindQuestAvailability203(SheetScope& scope, Engine::UI::Button& button,
                                            std::function<bool()> ready) const {
  // The binding keeps a pointer to the gates and asks them at each evaluation; a button is enabled
  // while its own condition and the edit gate both agree.
  const HudEditGates* edit = &gates;
  scope.BindInteractable(button, [ready = std::move(ready), edit] { return ready() && edit->CanEdit(); });
}

// --- Daily

void QuestScreens::DrawDailySummary(RectTransform& parent, const std::shared_ptr<Drawn>& drawn) {
  SheetScope* scope = context.Sheets().Scope();
  Session::GameSession* session = context.Session();
  const Quests::QuestService* quests = session ? session->Quests() : nullptr;
  if (!scope || !quests) return;
  // Day and points are stored before drawing, as the refresh step below compares them with the
  // present values to notice a change.
  drawn->day = Today();
  drawn->points = quests->DailyPoints(drawn->day);

  // Created empty; the step at the end of this function writes its text.
  Engine::UI::Text& reset = HudWidgets::Label(parent, "DailyReset", "", 12, ColonyHudTables::Muted);
  UiBuilder::FixedHeight(reset.GetGameObject(), 22);

  Engine::UI::Image& fill = HudWidgets::ProgressTrack(parent, "DailyProgress", ColonyHudTables::Gold);
  if (Engine::GameObject* track = fill.GetGameObject().Parent()) {
    UiBuilder::FixedHeight(*track, 10);
    if (auto* face = track->GetComponent<Engine::UI::Image>()) face->SetColor(ColonyHudTables::Raised);
  }
  // 100 points fill the track, so 45 points give 0.45.
  HudWidgets::SetProgress(fill, static_cast<double>(drawn->points) / 100.0);

  RectTransform& chests = UiBuilder::Create("DailyChests", parent);
  UiBuilder::FixedHeight(chests.GetGameObject(), 82);
  UiBuilder::HorizontalGroup(chests.GetGameObject(), 4, {});
  // Null when the service has no record for the day; no chest then counts as claimed.
  const Core::QuestDay* record = quests->Day(drawn->day);
  const std::vector<int32_t> available = quests->AvailableChests(drawn->day);
  // Claimed wins over ready, and ready over the bare threshold. A chest at 40 points, say, shows
  // "40" until it can be opened, then "Claim", then the tick.
  for (const int32_t threshold : ChestThresholds) {
    const bool claimed = record && record->Claimed.Contains(threshold);
    const bool ready = std::find(available.begin(), available.end(), threshold) != available.end();
    // The callback gets the drawn day, so a tap just after the reset still opens the chest that
    // was on the screen.
    const int64_t day = drawn->day;
    Engine::UI::Button& chest =
        widgets.MakeButton(chests, "DailyChest:" + std::to_string(threshold), "",
                           scope->Guard([this, day, threshold] { OpenDailyChest(day, threshold); }));
    FlexibleWidth(chest.GetGameObject());
    SetBackground(chest, claimed ? ChestClaimed : ready ? ChestReady : ColonyHudTables::Raised);
    // The button's own caption is hidden because the threshold label below takes its place.
    if (Engine::UI::Text* caption = CaptionOf(chest)) caption->GetGameObject().SetActive(false);
    RectTransform& face = RectTransform::Require(chest.GetGameObject());

    RectTransform& artRect = UiBuilder::Create("ChestArt", face);
    ChestArtPlace.ApplyTo(artRect);
    auto* art = artRect.GetGameObject().AddComponent<Engine::UI::Image>();
    // The chest at 100 points has art of its own.
    art->SetSprite(HudReferenceArt::Chest(threshold == 100));
    art->SetPreserveAspect(true);
    // Art and label take no touches, so a tap on them reaches the button beneath.
    art->SetRaycastTarget(false);
    art->SetColor(claimed ? ChestClaimedArt : White);
    // With no sprite the image is switched off and the caption stands alone.
    if (!art->GetSprite()) art->SetEnabled(false);

    const std::string caption = claimed ? "✓" : ready ? context.L("Topla", "Claim") : std::to_string(threshold);
    Engine::UI::Text& label =
        Placed(HudWidgets::Label(face, "ChestThreshold", caption, 13,
                                 ready && !claimed ? ColonyHudTables::Gold : ColonyHudTables::Ink),
               TextAnchor::MiddleCenter, ChestCaptionPlace);
    label.SetRaycastTarget(false);
  }

  // The step may be called after the label is gone, so it holds a handle and looks the label up
  // each time.
  const Engine::Handle<Engine::UI::Text> text(&reset);
  const SheetTicket ticket = scope->Ticket();
  // Updates the countdown and watches for a change of state. With 40 points and 3725 seconds left
  // it writes "40 / 100 · Reset 01:02:05 UTC".
  const std::function<void()> step = [this, text, ticket, drawn] {
    // Nothing may be redrawn from a sheet that is closed, or it would open again by itself.
    if (!ticket.Open()) return;
    const Session::GameSession* live = context.Session();
    const Quests::QuestService* service = live ? live->Quests() : nullptr;
    if (!service) return;
    const int64_t now = Now();
    if (Engine::UI::Text* shown = text.Get())
      shown->SetText(std::to_string(drawn->points) + " / 100 · " + context.L("Yenilenme ", "Reset ") +
                     ResetClock(Core::GameResetCalendar::NextReset(now) - now) + " UTC");
    // A new day or other points make the drawn chests and cards outdated, so the tab is drawn
    // again. The new drawing stores the new values, which ends the difference.
    if (Core::GameResetCalendar::Day(now) != drawn->day || service->DailyPoints(drawn->day) != drawn->points)
      Reopen("daily", drawn->back);
  };
  scope->SetRefresh(step);
  // Runs once at once, so the label has its text before the first refresh. This call can already
  // redraw the sheet.
  step();
}

void QuestScreens::DrawDailyQuests(const std::shared_ptr<Drawn>& drawn) {
  Session::GameSession* session = context.Session();
  const Quests::QuestService* quests = session ? session->Quests() : nullptr;
  SheetScope* scope = context.Sheets().Scope();
  if (!quests || !scope) return;
  const Quests::QuestRuntime* runtime = session->QuestRuntime();
  // Only adds the explanation; the mission cards are still drawn below it.
  if (runtime && runtime->CommandLevel() <= 4)
    sheet.Paragraph(context.L("Günlük görevler CC5'te açılır.", "Daily missions unlock at CC5."));
  for (const QuestRow& row : DailyOrder(quests->DailyRows(Today()))) DrawQuestCard(row, true, drawn);
  Engine::UI::Button* arena =
      sheet.ActionButton("ArenaQuests", context.L("Arena görevleri", "Arena missions"), scope->Guard([this] {
        // The arena panel stands apart from the HUD's sheets, so this sheet is closed before the
        // panel opens.
        context.Sheets().CloseSheet();
        context.Call("ShowQuestPanel", context.HooksOf<QuestHooks>().ShowQuestPanel);
      }));
  // The hook is tested at drawing time, so a missing panel gives a disabled button and not a tap
  // without effect.
  if (arena && !context.HooksOf<QuestHooks>().ShowQuestPanel) arena->SetInteractable(false);
}

// --- Growth

void QuestScreens::DrawGrowthQuests(const std::shared_ptr<Drawn>& drawn) {
  Session::GameSession* session = context.Session();
  Quests::QuestRuntime* runtime = session ? session->QuestRuntime() : nullptr;
  SheetScope* scope = context.Sheets().Scope();
  if (!runtime || !scope) return;
  const std::vector<QuestRow> rows = runtime->GrowthRows();
  // Complete counts claimed rows too, ready just the unclaimed ones among them: with five complete
  // and three of those claimed, the cards show 5 and 2.
  int32_t complete = 0;
  int32_t ready = 0;
  for (const QuestRow& row : rows) {
    if (row.Complete) ++complete;
    if (row.Complete && !row.Claimed) ++ready;
  }
  sheet.StatCards("GrowthSummary",
                  {context.L("Kalıcı gelişim", "Permanent growth"), context.L("Ödül hazır", "Ready to collect")},
                  {std::to_string(complete) + " / " + std::to_string(GrowthCount), std::to_string(ready)});

  // Read here to decide whether the button is enabled; the tap reads the hook again.
  const std::function<void(std::function<void()>)>& guide = context.HooksOf<GuideHooks>().OpenFirstFleetGuide208;
  Engine::UI::Button* first =
      sheet.ActionButton("GrowthFirstFleet",
                         context.L("İlk filo rehberi · Ödül, kaynak paketi, tersane",
                                   "First fleet guide · Reward, resource pack, shipyard"),
                         scope->Guard([this, drawn] {
                           // Copied so that the guide can lead back to the growth tab, with its
                           // own way back, after this sheet has gone.
                           const std::function<void()> back = drawn->back;
                           context.Call("OpenFirstFleetGuide208", context.HooksOf<GuideHooks>().OpenFirstFleetGuide208,
                                        std::function<void()>([this, back] { Reopen("growth", back); }));
                         }));
  if (first && !guide) first->SetInteractable(false);

  for (const QuestRow& row : GrowthOrder(rows)) DrawQuestCard(row, false, drawn);

  sheet.ActionButton("QuestCompletedToggle",
                     showCompletedQuests
                         ? context.L("Tamamlananları gizle", "Hide completed")
                         : context.L("Tamamlananlar ve kilitli görevler", "Completed and locked missions"),
                     scope->Guard([this, drawn] {
                       // Kept in the object and not in the drawing record, so the choice survives
                       // the redraw and later openings.
                       showCompletedQuests = !showCompletedQuests;
                       Reopen("growth", drawn->back);
                     }));
  // Draws exactly the rows that GrowthOrder left out, so no row gets two cards. They come in the
  // runtime's order.
  if (showCompletedQuests)
    for (const QuestRow& row : rows)
      if (row.Claimed || row.Locked) DrawQuestCard(row, false, drawn);
}

// --- Chapter

void QuestScreens::DrawChapter(const std::shared_ptr<Drawn>&) {
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  const bool running = PrologueActive();
  sheet.HeroCard("ChapterHero", context.L("Koloni başlangıcı", "Colony beginnings"),
                 running ? context.L("Başlangıç eğitimi", "Colony tutorial") : context.L("Tamamlandı", "Completed"),
                 Engine::NoTexture, "home", 124);
  sheet.Paragraph(running ? context.L("Başlangıç eğitimine kaldığın yerden devam et.", "Continue your colony tutorial.")
                          : context.L("Başlangıç eğitimi tamamlandı. Yeni hikâye bölümleri henüz yayımlanmadı.",
                                      "Colony tutorial completed. New story chapters are not published yet."));
  // With the tutorial finished there is nowhere to go, so the tab ends with the text.
  if (!running) return;
  Engine::UI::Button* tutorial = sheet.ActionButton(
      "QuestTutorial", context.L("Eğitime git", "Go to tutorial"),
      scope->Guard([this] { context.Call("OpenTutorial", context.HooksOf<GuideHooks>().OpenTutorial); }));
  if (tutorial && !context.HooksOf<GuideHooks>().OpenTutorial) tutorial->SetInteractable(false);
}

// --- Cards and rewards

void QuestScreens::DrawQuestCard(const QuestRow& row, bool daily, const std::shared_ptr<Drawn>& drawn) {
  // Draws one mission card in either of two ways: a parked card with the same id is moved into the
  // new list and brought up to date, otherwise a card is built. Both ways end in the same code,
  // which sets colour and button state and records the card for the next redraw.
  RectTransform* rows = context.Sheets().Content();
  SheetScope* scope = context.Sheets().Scope();
  Session::GameSession* session = context.Session();
  if (!rows || !scope || !session) return;
  // Daily rows are never ready in this sense, as their points are collected through chests.
  const bool ready = !daily && row.Complete && !row.Claimed;
  std::optional<Core::QuestReward> reward;
  if (!daily) {
    const Quests::QuestService* quests = session->Quests();
    const Quests::QuestRuntime* runtime = session->QuestRuntime();
    if (quests && runtime)
      reward = quests->PreviewGrowthReward207(row.Id, row.CommandLevel,
                                              [runtime](int32_t level) { return runtime->Budget(level); });
  }
  // A key for what the reward strip shows, for example "en 500 0 30 1 0". The language is part of
  // it because the strip holds translated text. Equal keys mean that the old strip can stay.
  std::string rewards = context.English() ? "en" : "tr";
  if (daily) {
    rewards += " points " + std::to_string(DailyRowPoints);
  } else if (reward) {
    for (const int64_t amount : {reward->Metal, reward->Ionex, int64_t{reward->SpeedupMinutes},
                                 int64_t{reward->FluxTubes}, int64_t{reward->Velix}})
      rewards += " " + std::to_string(amount);
  }
  const std::string goalText = context.L(row.TitleTr, row.TitleEn) + "  (" + row.Progress + ")";
  // The button leads to the quest's place unless the row is a finished growth quest; then it
  // claims.
  const bool goes = !row.Complete || daily;
  // The row is captured by value, since the list it comes from ends with the drawing.
  std::function<void()> tap = scope->Guard([this, drawn, row, goes] {
    if (!drawn->identity.Current(context)) return;
    if (goes)
      GoToQuest(row);
    else if (gates.CanEdit())
      ClaimGrowth(*drawn, row.Id);
  });

  Engine::UI::Image* face = nullptr;
  Engine::UI::Button* action = nullptr;
  bool rewardsCurrent = false;
  if (Engine::GameObject* kept = TakeParkedCard(row.Id, daily, rewards, rewardsCurrent)) {
    kept->SetParent(&rows->GetGameObject());
    face = kept->GetComponent<Engine::UI::Image>();
    Engine::GameObject* goalObject = kept->FindChild("Goal");
    if (auto* goal = goalObject ? goalObject->GetComponent<Engine::UI::Text>() : nullptr) goal->SetText(goalText);
    Engine::GameObject* actionObject = kept->FindChild("QuestAction:" + row.Id);
    action = actionObject ? actionObject->GetComponent<Engine::UI::Button>() : nullptr;
    if (action) {
      const HudContext* shared = &context;
      // The old listener holds the previous drawing's record and row, so it must go before the new
      // one is added.
      action->RemoveAllListeners();
      // As every HUD button does: the network activity shows at once after the tap.
      action->AddListener([shared, tap = std::move(tap)] {
        // The destructor ticks after the tap has run. It has its own copy of the pointer and so
        // does not need the listener, which a redraw during the tap may have removed.
        struct TickAfter {
          const HudContext* context;
          ~TickAfter() { context->TickNetworkActivity(); }
        } tick{shared};
        tap();
      });
      if (Engine::UI::Text* caption = CaptionOf(*action))
        caption->SetText(ActionCaption(row, daily, context.English()));
    }
    // Only the strip is rebuilt when the rewards differ; the rest of the card stays.
    if (!rewardsCurrent) {
      Engine::GameObject* holder = kept->FindChild("Rewards");
      if (Engine::GameObject* strip = holder ? holder->FindChild("RewardIcons") : nullptr) {
        // Hidden at once, so the old strip is not seen beside the new one while its destruction is
        // pending.
        strip->SetActive(false);
        Engine::Object::Destroy(strip);
      }
      if (RectTransform* holderRect = holder ? holder->GetComponent<RectTransform>() : nullptr)
        DrawRewardIcons(*holderRect, reward, daily ? DailyRowPoints : 0);
    }
  } else {
    // The child names "Goal", "Rewards" and "QuestAction:" plus the id are what the reuse branch
    // searches for, so both branches must use the same names.
    Engine::UI::Image& card = UiBuilder::Panel("QuestCard:" + row.Id, *rows, ColonyHudTables::Raised);
    UiBuilder::FixedHeight(card.GetGameObject(), 98);
    RectTransform& rect = *card.GetRectTransform();
    face = &card;

    Engine::UI::Text& goal = Placed(HudWidgets::Label(rect, "Goal", goalText, 16), TextAnchor::UpperLeft, GoalPlace);
    card.GetGameObject().AddComponent<HudTitleFit>()->Configure(&goal);

    RectTransform& holder = UiBuilder::Create("Rewards", rect);
    RewardsPlace.ApplyTo(holder);
    DrawRewardIcons(holder, reward, daily ? DailyRowPoints : 0);

    action = &widgets.MakeButton(rect, "QuestAction:" + row.Id, ActionCaption(row, daily, context.English()),
                                 std::move(tap));
    ActionPlace.ApplyTo(RectTransform::Require(action->GetGameObject()));
    CaptionSize(*action, 15);
  }
  if (face) {
    // Set on reused cards too, as the quest may have been finished since the last drawing.
    face->SetColor(ready ? ReadyCard : ColonyHudTables::Raised);
    // Stores the key of the strip now shown, against which the next drawing compares.
    keptCards[row.Id] = KeptCard{Engine::Handle<Engine::GameObject>(&face->GetGameObject()), daily, rewards};
  }
  if (!action) return;
  SetBackground(*action, row.Complete ? ActionComplete : ActionOpen);
  // Claiming needs no route; leading somewhere needs a filled hook.
  const bool reachable = !goes || Reachable(RouteOf(row));
  action->SetInteractable(ActionEnabled(row, daily) && reachable);
}

// Moves the last drawing's cards out of the sheet, so that opening the next one does not take them
// along.
void QuestScreens::ParkCards() {
  parkedCards.clear();
  // The record is emptied whatever happens next, so the new drawing starts without old entries
  // even when nothing can be parked.
  std::map<std::string, KeptCard> kept = std::move(keptCards);
  keptCards.clear();
  // Only the quests sheet still open hands its cards on; any other sheet took them with it.
  RectTransform* safe = context.Safe();
  if (!keptSheet.Open() || kept.empty() || !safe) return;
  // The park hangs under the safe area, outside the sheet, which is why its cards survive the
  // change.
  RectTransform& park = UiBuilder::Create("QuestCardPark", *safe);
  cardPark = &park.GetGameObject();
  for (auto& [id, card] : kept) {
    Engine::GameObject* object = card.card.Get();
    // A card already on its way out, by itself or through a parent, is not worth keeping: it would
    // vanish from the new list.
    if (!object || object->IsDestroyPendingInHierarchy()) continue;
    object->SetParent(&park.GetGameObject());
    parkedCards.emplace(id, std::move(card));
  }
}

// Hands out a parked card at most once, because its entry is erased first. A refused card stays
// under the park and is destroyed with it. rewardsCurrent is written only when a card is returned.
Engine::GameObject* QuestScreens::TakeParkedCard(const std::string& id, bool daily, const std::string& rewards,
                                                 bool& rewardsCurrent) {
  const auto found = parkedCards.find(id);
  if (found == parkedCards.end()) return nullptr;
  const KeptCard card = std::move(found->second);
  parkedCards.erase(found);
  Engine::GameObject* object = card.card.Get();
  // Daily and growth cards are not exchanged, even under the same id.
  if (!object || card.daily != daily || object->IsDestroyPending()) return nullptr;
  rewardsCurrent = card.rewards == rewards;
  return object;
}

// Destroys the park with the cards nobody took; the ones in use have been moved to the new list
// and are no longer its children.
void QuestScreens::DropParkedCards() {
  parkedCards.clear();
  if (Engine::GameObject* park = cardPark.Get()) {
    park->SetActive(false);
    Engine::Object::Destroy(park);
  }
  cardPark = nullptr;
}

void QuestScreens::DrawRewardIcons(RectTransform& parent, const std::optional<Core::QuestReward>& reward,
                                   int32_t points) const {
  RectTransform& strip = UiBuilder::Create("RewardIcons", parent);
  // Serves two places. In a card the strip fills the "Rewards" holder; in the chest sheet it is a
  // row of the list and needs a height of its own.
  if (parent.GetGameObject().Name() == "Rewards")
    UiBuilder::Stretch(strip, 0);
  else
    UiBuilder::FixedHeight(strip.GetGameObject(), 48);
  UiBuilder::HorizontalGroup(strip.GetGameObject(), 4, {});
  // Becomes true with the first token drawn and decides whether the replacement text is needed.
  bool any = false;
  const auto token = [&](const char* id, const std::string& amount) {
    RewardToken(strip, id, amount);
    any = true;
  };
  if (points > 0) token("QuestPoints", "+" + std::to_string(points));
  // Amounts of zero get no token, so a reward of metal alone shows one token.
  if (reward) {
    if (reward->Metal > 0) token("Metal", HudContext::Compact(static_cast<double>(reward->Metal)));
    if (reward->Ionex > 0) token("Ionex", HudContext::Compact(static_cast<double>(reward->Ionex)));
    if (reward->SpeedupMinutes > 0) token("Speedup", std::to_string(reward->SpeedupMinutes) + context.L(" dk", " min"));
    if (reward->FluxTubes > 0) token("Flux", "×" + std::to_string(reward->FluxTubes));
    if (reward->Velix > 0) token("diamond", std::to_string(reward->Velix));
  }
  // Reached for a missing reward as well as for one whose amounts are all zero.
  if (any) return;
  Engine::UI::Text& none = HudWidgets::Label(strip, "HistoricalReward",
                                             context.L("Geçmiş tutar kaydı yok.", "Historical amount unavailable."), 11,
                                             ColonyHudTables::Muted);
  none.SetAlignment(TextAnchor::MiddleLeft);
  FlexibleWidth(none.GetGameObject());
}

void QuestScreens::RewardToken(RectTransform& strip, const std::string& id, const std::string& amount) const {
  Engine::UI::Image& token = UiBuilder::Panel("Reward:" + id, strip, TokenColour);
  token.SetRaycastTarget(false);
  Element(token.GetGameObject()).SetPreferredWidth(46);
  RectTransform& rect = *token.GetRectTransform();

  std::shared_ptr<const Engine::Sprite> picture;
  // The speedup picture comes from the reference art, the others from the database's theme by id.
  if (id == "Speedup") {
    picture = HudReferenceArt::Speedup();
  } else {
    const Session::GameSession* session = context.Session();
    const Core::GameDatabase* database = session ? session->Database() : nullptr;
    const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
    if (theme) picture = theme->Get(id);
  }
  // Without a theme or a picture for the id, a symbol is drawn in place of the icon, so the token
  // is not left with a bare amount.
  if (picture) {
    RectTransform& iconRect = UiBuilder::Create("Icon", rect);
    IconPlace.ApplyTo(iconRect);
    auto* icon = iconRect.GetGameObject().AddComponent<Engine::UI::Image>();
    icon->SetSprite(std::move(picture));
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
  } else {
    RectTransform& symbol = UiBuilder::Create("Symbol", rect);
    SymbolPlace.ApplyTo(symbol);
    // Two ids go by another name among the symbols; the others are passed on unchanged.
    items.MarketArt(symbol, id == "QuestPoints" ? "missions" : id == "Flux" ? "energy" : id);
  }
  Placed(HudWidgets::Label(rect, "Amount", amount, 11), TextAnchor::MiddleCenter, AmountPlace);
}

// --- Chest sheet

void QuestScreens::OpenDailyChest(int64_t day, int32_t threshold) {
  // Opens the sheet of one chest for the given day, which need not be today. Closing it leads back
  // to the daily tab.
  Session::GameSession* session = context.Session();
  const Quests::QuestService* quests = session ? session->Quests() : nullptr;
  if (!quests) return;
  // Taken before the sheet is built and sent with the claim, so the claim refers to the catalogue
  // at whose revision this preview was made.
  const int64_t revision = CrateRevision();
  SheetScope* scope = context.Sheets().OpenSheet(std::to_string(threshold) + context.L(" puan sandığı", " point chest"),
                                                 [this] { OpenQuests("daily"); });
  if (!scope) return;
  std::shared_ptr<Drawn> drawn = scope->Keep<Drawn>();
  drawn->identity = ScreenIdentity::Capture(context, *scope);
  drawn->tab = "daily";
  drawn->revision = revision;
  drawn->day = day;
  drawn->points = quests->DailyPoints(day);

  const Core::QuestDay* record = quests->Day(day);
  const bool claimed = record && record->Claimed.Contains(threshold);
  const std::vector<int32_t> available = quests->AvailableChests(day);
  const bool ready = std::find(available.begin(), available.end(), threshold) != available.end();
  const std::optional<Core::QuestReward> reward = quests->PreviewChest(day, threshold);
  // Points into the local reward, so it is valid within this function only and must not be
  // captured by a callback.
  const Core::CrateSnapshot179* crate = reward && reward->Crate ? &*reward->Crate : nullptr;

  // A crate brings its own name and icon; without one the general title and the chest art are
  // used.
  items.ItemHero(
      crate ? context.L(crate->NameTr, crate->NameEn) : context.L("Günlük ödül", "Daily reward"),
      std::to_string(threshold) + context.L(" etkinlik puanı", " activity points"),
      crate && !crate->IconKey.empty() ? crate->IconKey : "Chest",
      claimed ? context.L("Alındı", "Collected") : std::to_string(drawn->points) + " / " + std::to_string(threshold),
      crate ? nullptr : HudReferenceArt::Chest(threshold == 100));

  sheet.Section(nullptr, context.L("ÖDÜLLER", "REWARDS"));
  if (RectTransform* rows = scope->Rows()) DrawRewardIcons(*rows, reward, 0);
  sheet.Notice(context.L("Ödüller envantere eklenir. Kaynak paketlerini istediğin zaman açabilirsin.",
                         "Rewards go to inventory. Resource packs can be opened when needed."));

  Engine::UI::Button* footer =
      items.DetailFooter("ClaimChest", claimed ? context.L("Alındı", "Collected") : context.L("Topla", "Collect"),
                         claimed ? context.L("Bu ödülü zaten aldın.", "This reward is already collected.")
                         : ready ? context.L("Ödül hazır.", "Reward ready.")
                                 : context.L("Gerekli günlük puana ulaş.", "Reach the required daily score."),
                         scope->Guard([this, drawn, day, threshold] { ClaimChest(*drawn, day, threshold); }));
  // The footer's text is fixed at drawing time, but its availability asks the service again, so
  // the button follows a chest that opens or is claimed while the sheet is shown.
  if (footer)
    BindQuestAvailability203(*scope, *footer, [this, day, threshold] {
      const Session::GameSession* live = context.Session();
      const Quests::QuestService* service = live ? live->Quests() : nullptr;
      if (!service) return false;
      const std::vector<int32_t> open = service->AvailableChests(day);
      return std::find(open.begin(), open.end(), threshold) != open.end();
    });
}

// --- Claims

std::function<void()> QuestScreens::QuestClaimReturn208(const std::string& tab) {
  // Builds the function that runs when a claim sent over the road comes back. It remembers the
  // sheet, its identity and its way back now, because by then another sheet may be open.
  SheetScope* scope = context.Sheets().Scope();
  const ScreenIdentity identity = scope ? ScreenIdentity::Capture(context, *scope) : ScreenIdentity::Capture(context);
  const std::function<void()> back = context.Sheets().SheetBack();
  // A late return only lands where it was asked: a sheet that went away never binds one.
  const bool bound = scope != nullptr;
  return [this, identity, back, tab, bound] {
    // A player who has moved on is not pulled back to the quests.
    if (!bound || !identity.Current(context)) return;
    const Server::ArenaRemoteClient* remote = context.Remote();
    // Only a remote without an error and without a pending colony change counts as settled. In the
    // other cases the notice is cleared and the tab is redrawn all the same.
    const bool settled = remote && !remote->Error() && !remote->Connection().PendingColony;
    questNotice = settled ? context.L("Ödüller alındı. Kaynak paketlerini Eşyalar'dan aç.",
                                      "Rewards collected. Open resource packs in Items.")
                          : std::string();
    Reopen(tab, back);
  };
}

// The common path of the three claims. It refuses outdated sheets and closed edit gates, redraws
// on a changed crate revision, tries the road, and runs the local claim when the road does not
// take the action.
void QuestScreens::Send(const Drawn& drawn, const std::string& action, const Engine::Json::Value& payload,
                        const std::string& tab, const std::function<void()>& local, const std::string& noticeTr,
                        const std::string& noticeEn, const std::function<void()>& redraw) {
  if (!drawn.identity.Current(context) || !gates.CanEdit()) return;
  // The rewards on the screen belong to an older catalogue, so the sheet is drawn again and the
  // player must tap once more.
  if (drawn.revision != CrateRevision()) {
    redraw();
    return;
  }
  // When the road takes the action, its return function redraws the tab, so nothing is claimed
  // locally.
  if (road.ColonyAction(action, payload, QuestClaimReturn208(tab))) return;
  // Offline: the runtime's own rules, and a notice only when something was collected.
  const int32_t before = ReadyQuestRewards();
  local();
  // A falling count is the sign of success: from 3 to 1 gives the notice, from 3 to 3 clears it.
  questNotice = ReadyQuestRewards() < before ? context.L(noticeTr, noticeEn) : std::string();
  Reopen(tab, drawn.back);
}

// Claims growth rewards and the chests of the recorded days in one action and stays on the tab it
// was started from.
void QuestScreens::ClaimAll(const Drawn& drawn) {
  Engine::Json::Object payload;
  payload.Set("crateRevision", Engine::Json::Value(drawn.revision));
  Send(
      drawn, "quest-all", Engine::Json::Value(std::move(payload)), drawn.tab,
      [this] {
        Session::GameSession* session = context.Session();
        Quests::QuestRuntime* runtime = session ? session->QuestRuntime() : nullptr;
        if (!runtime) return;
        // No id is given, in contrast to ClaimGrowth below, which names a single quest.
        runtime->ClaimGrowth(std::nullopt);
        // The days are copied first, so claiming does not happen while the journal's own list is
        // being walked.
        std::vector<int64_t> days;
        for (const auto& [day, record] : runtime->Quests().Journal().Days) days.push_back(day);
        for (const int64_t day : days) runtime->ClaimDaily(day, std::nullopt);
      },
      "Ödüller alındı. Kaynak paketlerini Eşyalar'dan aç.", "Rewards collected. Open resource packs in Items.",
      [this, tab = drawn.tab, back = drawn.back] { Reopen(tab, back); });
}

// Claims one finished growth quest, named by its id in the payload and in the local call alike.
void QuestScreens::ClaimGrowth(const Drawn& drawn, const std::string& id) {
  Engine::Json::Object payload;
  payload.Set("quest", Engine::Json::Value(id));
  payload.Set("crateRevision", Engine::Json::Value(drawn.revision));
  Send(
      drawn, "quest-growth", Engine::Json::Value(std::move(payload)), "growth",
      [this, id] {
        Session::GameSession* session = context.Session();
        if (Quests::QuestRuntime* runtime = session ? session->QuestRuntime() : nullptr) runtime->ClaimGrowth(id);
      },
      "Ödül Eşyalar'a eklendi.", "Reward added to Items.", [this, back = drawn.back] { Reopen("growth", back); });
}

// Claims one chest of one day. After the claim the daily tab is shown; a changed revision instead
// opens the same chest sheet again, with the present rewards.
void QuestScreens::ClaimChest(const Drawn& drawn, int64_t day, int32_t threshold) {
  Engine::Json::Object payload;
  payload.Set("day", Engine::Json::Value(day));
  payload.Set("threshold", Engine::Json::Value(int64_t{threshold}));
  payload.Set("crateRevision", Engine::Json::Value(drawn.revision));
  Send(
      drawn, "quest-daily", Engine::Json::Value(std::move(payload)), "daily",
      [this, day, threshold] {
        Session::GameSession* session = context.Session();
        if (Quests::QuestRuntime* runtime = session ? session->QuestRuntime() : nullptr)
          runtime->ClaimDaily(day, threshold);
      },
      "Sandık Eşyalar'a eklendi.", "Chest added to Items.", [this, day, threshold] { OpenDailyChest(day, threshold); });
}

}  // namespace QuarnHalvane::UI
