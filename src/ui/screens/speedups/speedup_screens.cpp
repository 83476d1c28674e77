/*
 * Draws the speed-up sheet of one job, the finish buttons other screens place beside their own,
 * and the cards of items held on the server. The constructor fills the hooks through which other
 * screens open these. A job sheet is built with empty captions and then filled by a refresh, which
 * its scope keeps for later runs. Presses go to the speed-up road with a job id, or for a shared
 * item to the remote client, together with a callback that redraws or leaves. Jobs, lanes and
 * buildings are looked up again by id, since they can be gone by the time of a press.
 */
#include "ui/screens/speedups/speedup_screens.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/items/quick_finish.h"
#include "economy/items/speedup_inventory.h"
#include "economy/items/speedup_session.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/crypto/guid.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/quarn_speedup_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/speedups/builder_slots.h"

namespace QuarnHalvane::UI {

using Economy::SpeedupKind;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// Both features get the same context, widgets, sheet and road from the HUD, so they work on one
// shared speed-up road.
constexpr HudFeatureRow Rows[] = {
    {"SpeedupScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<SpeedupScreens>(hud.Context(), hud.Widgets(), hud.Sheet(), hud.Speedups());
     }},
    {"BuilderSlots",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<BuilderSlots>(hud.Context(), hud.Widgets(), hud.Sheet(), hud.Speedups());
     }},
};

constexpr float SummaryHeight = 96;
// The least height of the dock. It matches the shortest note in RefreshSheet, 46 + 106 = 152; a
// taller note makes the dock grow.
constexpr float FooterHeight = 152;

// The summary over the items: the job's title, its time left and its progress track.
constexpr UiPlacement SummaryTitlePlace = UiPlacement::Top({12, 0, 12, 8}, 24);
constexpr UiPlacement SummaryTimerPlace = UiPlacement::Top({12, 0, 12, 34}, 32);
constexpr UiPlacement SummaryTrackPlace = UiPlacement::Bottom({14, 12, 14, 0}, 7);
// The footer under them: the plan's note (as high as its text), the balance and the two finishes.
constexpr UiInsets FooterNoteInsets{10, 0, 10, 8};
// The actions reach from 10 to 58 above the bottom edge and the balance from 62 to 84, so a change
// to one height has to move the other.
constexpr UiPlacement FooterBalancePlace = UiPlacement::Bottom({10, 62, 10, 0}, 22);
constexpr UiPlacement FooterActionsPlace = UiPlacement::Bottom({10, 10, 10, 0}, 48);
// An item card: its art at the left, the duration over the owned count, the use button at the right.
constexpr UiPlacement ItemArtPlace = UiPlacement::Box({0, 0.5f}, {12, -30}, {60, 60});
constexpr UiPlacement ItemDurationPlace = UiPlacement::Span({0, 0.5f}, {1, 0.5f}, {84, 2, 112, -26});
constexpr UiPlacement ItemOwnedPlace = UiPlacement::Span({0, 0.5f}, {1, 0.5f}, {84, -22, 112, 0});
constexpr UiPlacement ItemUsePlace = UiPlacement::Span({1, 0}, {1, 1}, {-102, 14, 10, 14});

// A kind without a name gives an empty string, which then goes into the object names of its cards.
std::string KindName(SpeedupKind kind) {
  const std::optional<std::string_view> name = Economy::SpeedupKindName(kind);
  return name ? std::string(*name) : std::string();
}

// A server item the shared cards may show: held, and read as a speed-up.
struct SharedItem {
  // The server's own key for the item, handed back unchanged when the item is used.
  std::string key;
  Economy::SpeedupItem item;
  int64_t count = 0;
};

// Without a remote, a view or an item list the result is empty. Sorting compares the keys as text,
// so a key ending in 15Minutes comes before the same key ending in 5Minutes; unsorted, the entries
// keep the order of the view's own container.
std::vector<SharedItem> HeldSpeedups(const Server::ArenaRemoteClient* remote, bool ordered) {
  std::vector<SharedItem> held;
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  if (!view || !view->Items) return held;
  for (const auto& [key, count] : *view->Items) {
    if (count <= 0) continue;
    if (const std::optional<Economy::SpeedupItem> item = Economy::ParseSpeedupItem(key))
      held.push_back({key, *item, count});
  }
  if (ordered)
    std::sort(held.begin(), held.end(), [](const SharedItem& a, const SharedItem& b) { return a.key < b.key; });
  return held;
}

// A general item fits a job of any kind, and another item fits its own kind alone. A job of the
// general kind therefore takes general items and no others.
bool Fits(SpeedupKind item, SpeedupKind job) { return item == SpeedupKind::General || item == job; }

// The job's label in the HUD's language: the jobs' list writes it in Turkish.
std::string JobLabel(const HudContext& context, const Economy::ArenaSpeedupJob& job) {
  // Besides Turkish, a job without a subject keeps its ready label, because the English texts
  // below are built around the subject.
  if (!context.English() || job.Subject.empty()) return job.Label;
  const std::string level = " Lv" + std::to_string(job.TargetLevel);
  // The prefix of the job id decides the wording. An area job with number 2 and target level 4
  // reads as the building's name followed by " / 2 Lv4"; an id with an unlisted prefix falls
  // through to the ready label.
  if (job.Id.starts_with("building:")) return context.BuildingName(job.Subject) + level;
  if (job.Id.starts_with("subunit:"))
    return context.BuildingName(job.Subject) + " / " + std::to_string(job.SubUnitNumber) + level;
  if (job.Id.starts_with("research:")) return "Research: " + job.Subject;
  if (job.Id.starts_with("lane:")) return "Production/repair: " + job.Subject;
  if (job.Id.starts_with("settlement:")) return "Settlement: " + job.Subject;
  return job.Label;
}

}  // namespace

// The qualified name reaches the table above; plain Rows would mean this method here. The table
// has static storage, so the span stays valid after the call.
std::span<const HudFeatureRow> SpeedupScreens::Rows() { return UI::Rows; }

// What one drawing of the job sheet keeps for its refresh, kept by the sheet: its buttons and
// refresh reach it through a weak pointer, which expires with the sheet.
struct SpeedupScreens::JobSheet {
  std::string jobId;
  std::string title;
  std::function<void()> back;
  // Switches the balance line to the preview of what a Velix finish would leave or lack.
  bool firstFleetReview = false;
  // The time left when the sheet was drawn. It is the base for the progress of jobs whose own
  // countdown RefreshSheet does not find.
  int64_t openingSeconds = 0;
  // The widgets are held through handles, and RefreshSheet tests what Get returns before it writes
  // to one.
  Engine::Handle<Engine::UI::Text> timer;
  Engine::Handle<Engine::UI::Image> fill;
  Engine::Handle<Engine::UI::Text> note;
  Engine::Handle<Engine::UI::Text> balance;
  Engine::Handle<Engine::UI::LayoutElement> footer;
  Engine::Handle<Engine::UI::Button> velix;
  Engine::Handle<Engine::UI::Button> quick;
  // One closure per item card, added by DrawItemSection and run at the end of RefreshSheet. Items
  // also takes the size as its number of cards, so nothing else may be added here.
  std::vector<std::function<void()>> items;
  // Runs the refresh while the job has time left, else leaves.
  std::function<void()> after;
};

// The hooks capture this object, so it has to outlive any call made through them.
SpeedupScreens::SpeedupScreens(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, ColonySpeedupRoad& road)
    : context(context), widgets(widgets), sheet(sheet), road(road), inventory(context, widgets) {
  DrawerHooks& drawer = context.HooksOf<DrawerHooks>();
  drawer.OpenJobSpeedups = [this](const std::string& jobId, const std::string& title, std::function<void()> back,
                                  bool firstFleetReview) {
    OpenJobSpeedups(jobId, title, std::move(back), firstFleetReview);
  };
  // The hook takes the parent before the redraw, while the method takes the redraw first; the
  // lambda swaps them.
  drawer.MilitaryQuickActions = [this](const Economy::ProductionLane& lane, RectTransform* parent,
                                       std::function<void()> redraw, std::function<void()> back) {
    MilitaryQuickActions(lane, std::move(redraw), parent, std::move(back));
  };
  BuildingHooks& building = context.HooksOf<BuildingHooks>();
  building.OpenBuildingSpeedups = [this](Economy::BuildingInstance* target, int32_t subUnit) {
    OpenBuildingSpeedups(target, subUnit);
  };
  building.SplitFinishAction = [this](Engine::UI::Button* speed, const std::string& job, std::function<void()> redraw) {
    return SplitFinishAction(speed, job, std::move(redraw));
  };
}

// Sets the press state and the colour together, so a button that is off also looks off. A null
// button is ignored, which lets callers pass the result of a handle's Get directly.
void SpeedupScreens::Tint(Engine::UI::Button* button, bool interactable, Engine::Color on) {
  if (!button) return;
  button->SetInteractable(interactable);
  SetBackground(*button, interactable ? on : OffColour);
}

std::string SpeedupScreens::VelixCaption(int64_t cost) const {
  return context.L("Velix ile bitir\n", "Finish with Velix\n") + Engine::FormatNumber(cost, "N0") + " Velix";
}

std::string SpeedupScreens::UnservedNote() const {
  return context.L("Çevrimdışı: eşyalarını ve bitirmeleri tutan bir sunucu yok. Bağlanınca hızlandırabilirsin.",
                   "Offline: no server holds your items or finishes. Connect to speed this up.");
}

// The plan maps minutes to a number of items and is read from its back, leaving out counts of zero
// or less. Entries of 5 minutes twice and then 60 minutes once give "1 × 60 min + 2 × 5 min"; an
// empty plan gives an empty text.
std::string SpeedupScreens::PlanText(const Economy::SpeedupStock& plan) const {
  std::string text;
  for (auto entry = plan.rbegin(); entry != plan.rend(); ++entry) {
    if (entry->second <= 0) continue;
    if (!text.empty()) text += " + ";
    text += Engine::FormatNumber(entry->second, "N0") + " × " + std::to_string(entry->first) + context.L(" dk", " min");
  }
  return text;
}

// Negative inputs count as zero. A balance of 3 against a cost of 5 reports 2 missing, a balance
// of 5 against a cost of 3 reports 2 remaining, and equal amounts report 0 remaining.
std::string SpeedupScreens::FirstFleetVelixPreview208(int64_t balance, int64_t cost) const {
  const int64_t b = std::max<int64_t>(0, balance);
  const int64_t c = std::max<int64_t>(0, cost);
  std::string text = context.L("Bakiyen: ", "Balance: ") + Engine::FormatNumber(b, "N0") + " Velix · ";
  if (b < c) return text + context.L("Eksik: ", "Missing: ") + Engine::FormatNumber(c - b, "N0");
  return text + context.L("Seçersen kalan: ", "If chosen, remaining: ") + Engine::FormatNumber(b - c, "N0");
}

Engine::UI::Text& SpeedupScreens::Fixed(RectTransform& card, std::string name, int size, Engine::Color colour,
                                        const std::string& text) const {
  Engine::UI::Text& label = HudWidgets::Label(card, std::move(name), text, size, colour);
  label.SetAlignment(TextAnchor::MiddleCenter);
  return label;
}

// A negative area index means the building itself. An index that names no area opens nothing, so
// the player is not shown the building's job in its place.
void SpeedupScreens::OpenBuildingSpeedups(Economy::BuildingInstance* building, int32_t subUnit) {
  if (!building) return;
  const Economy::SubUnitInstance* unit = subUnit >= 0 ? building->GetSubUnit(subUnit) : nullptr;
  if (subUnit >= 0 && !unit) return;
  const bool busy = unit ? unit->IsBusy() : building->IsBusy();
  // An idle target has no job key. The sheet still opens with an empty id, and the refresh then
  // treats the work as complete if the road has no job for it.
  const std::string jobId = !busy  ? std::string()
                            : unit ? Economy::SubUnitJobKey(*building, *unit)
                                   : Economy::BuildingJobKey(*building);
  const int32_t level = unit ? unit->Level() : building->Level();
  std::string title = context.BuildingName(building->Definition().id);
  // Areas are indexed from 0 and shown from 1, so index 1 appears as "· 2".
  if (unit) title += " · " + std::to_string(unit->Index() + 1);
  title += " " + std::to_string(level) + " → " + std::to_string(level + 1);
  // Back to the building's own screen, found again by its id: the building may be gone by then.
  const std::string uniqueId = building->UniqueId();
  HudContext* hud = &context;
  OpenJobSpeedups(
      jobId, title,
      [hud, uniqueId] {
        QuarnHalvane::Session::GameSession* session = hud->Session();
        Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
        Economy::BuildingInstance* found = manager ? manager->Find(uniqueId) : nullptr;
        if (!found) {
          hud->Sheets().CloseSheet();
          return;
        }
        hud->Call("ShowBuilding", hud->HooksOf<BuildingHooks>().ShowBuilding, found);
      },
      false);
}

// Draws the whole sheet for one job, also when the job is no longer active: the items then give
// way to a notice and the timer shows completion. The same method serves as the way back to this
// sheet after another one has replaced it.
void SpeedupScreens::OpenJobSpeedups(const std::string& jobId, const std::string& title, std::function<void()> back,
                                     bool firstFleetReview) {
  // The pass covers the drawing and the first refresh, in which RefreshSheet opens a second one
  // inside it.
  const ColonySpeedupRoad::Pass pass(road);
  inventory.InventoryFrame(context.L("Hızlandırma", "Speedups"), back);
  // Read after InventoryFrame, so that the parts below go into the sheet it has just framed.
  // Without a sheet or its rows nothing more is drawn.
  SheetScope* scope = context.Sheets().Scope();
  GameObject* modal = scope ? scope->Sheet() : nullptr;
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!modal || !rows) return;
  RectTransform& sheetRect = RectTransform::Require(*modal);

  const std::shared_ptr<JobSheet> state = scope->Keep<JobSheet>();
  state->jobId = jobId;
  state->title = title;
  state->back = back;
  state->firstFleetReview = firstFleetReview;
  const Economy::ArenaSpeedupJob* job = road.ActiveWork(jobId);
  // RemainingSeconds is a callable that may be empty, so it is tested along with the job; either
  // one missing counts as no time left.
  state->openingSeconds = job && job->RemainingSeconds ? job->RemainingSeconds() : 0;
  // The state stores the after closure itself, so capturing it strongly there would form a cycle
  // and keep the state alive once the sheet is gone.
  std::weak_ptr<JobSheet> weak = state;
  state->after = [this, weak] {
    if (const std::shared_ptr<JobSheet> live = weak.lock()) Finished(live);
  };

  Summary(*state, *modal, sheetRect);
  Items(*state, *rows, job);
  Footer(state, sheetRect);
  // The layout is built before the first refresh, because that refresh measures the note's
  // preferred height to size the footer.
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(sheetRect);
  std::function<void()> refresh = [this, weak] {
    if (const std::shared_ptr<JobSheet> live = weak.lock()) RefreshSheet(*live);
  };
  // Run once by hand as well, since the timer, note and balance were created empty and the Velix
  // caption with a cost of 0.
  scope->SetRefresh(refresh);
  refresh();
}

void SpeedupScreens::Summary(JobSheet& state, GameObject& modal, RectTransform& sheetRect) {
  // The summary stays above the scrolling items.
  Engine::UI::Image& summary = UiBuilder::Panel("SpeedupSummary", sheetRect, SheetWidgets::CardColour);
  UiBuilder::FixedHeight(summary.GetGameObject(), SummaryHeight);
  // Taking the viewport's sibling index puts the summary ahead of it in the sheet's child order.
  // Without a viewport the summary stays where the panel was added.
  if (GameObject* viewport = modal.FindChild("Viewport"))
    summary.GetGameObject().SetSiblingIndex(viewport->SiblingIndex());
  RectTransform& summaryRect = *summary.GetRectTransform();
  Engine::UI::Text& target = Fixed(summaryRect, "SpeedupTarget", 15, ColonyHudTables::Ink, state.title);
  BestFit(target, 11, 15);
  SummaryTitlePlace.ApplyTo(*target.GetRectTransform());
  Engine::UI::Text& timer = Fixed(summaryRect, "SpeedupRemaining", 22, ColonyHudTables::Gold, "");
  SummaryTimerPlace.ApplyTo(*timer.GetRectTransform());
  state.timer = &timer;
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(summaryRect, "SpeedupProgress", ColonyHudTables::Cyan);
  // ProgressTrack returns the moving fill, whose parent is the track, so the placement goes to the
  // parent.
  SummaryTrackPlace.ApplyTo(RectTransform::Require(*fill.GetGameObject().Parent()));
  state.fill = &fill;
}

void SpeedupScreens::Footer(const std::shared_ptr<JobSheet>& state, RectTransform& sheetRect) {
  // The footer stays below them, in reach of the thumb.
  Engine::UI::Image& dock = UiBuilder::Panel("SpeedupActionDock", sheetRect, SheetWidgets::CardColour);
  // Kept so that RefreshSheet can raise the dock's height when the note needs more lines.
  state->footer = &UiBuilder::FixedHeight(dock.GetGameObject(), FooterHeight);
  RectTransform& dockRect = *dock.GetRectTransform();
  // The note gets no placement here: its height depends on its text, so RefreshSheet places it.
  Engine::UI::Text& note = Fixed(dockRect, "SpeedupPlan", 11, ColonyHudTables::Muted, "");
  state->note = &note;
  Engine::UI::Text& balance = Fixed(dockRect, "SpeedupBalance", 11, ColonyHudTables::Muted, "");
  FooterBalancePlace.ApplyTo(*balance.GetRectTransform());
  state->balance = &balance;
  RectTransform& actions = UiBuilder::Create("SpeedupActions", dockRect);
  FooterActionsPlace.ApplyTo(actions);
  UiBuilder::HorizontalGroup(actions.GetGameObject(), 6, {});
  const std::string id = state->jobId;
  const std::weak_ptr<JobSheet> weak = state;
  // The cost in the caption starts at 0 and is set by the refresh. On a press the title, way back
  // and review flag are copied out of the state, because the reopening closure may run after this
  // sheet and its state are gone.
  Engine::UI::Button& velix = widgets.MakeButton(actions, "VelixFinish", VelixCaption(0), [this, weak, id] {
    const std::shared_ptr<JobSheet> live = weak.lock();
    if (!live) return;
    const std::string jobTitle = live->title;
    const std::function<void()> jobBack = live->back;
    const bool review = live->firstFleetReview;
    // A Velix finish uses no item, so the kind and the 0 minutes merely fill the places ahead of
    // the last argument, which reopens this job sheet.
    road.FinishWork(id, "velix", live->after, SpeedupKind::General, 0,
                    [this, id, jobTitle, jobBack, review] { OpenJobSpeedups(id, jobTitle, jobBack, review); });
  });
  Engine::UI::Button& quick =
      widgets.MakeButton(actions, "QuickUse", context.L("Hızlı Kullan", "Quick Use"), [this, weak, id] {
        if (const std::shared_ptr<JobSheet> live = weak.lock()) road.FinishWork(id, "quick", live->after);
      });
  for (Engine::UI::Button* button : {&velix, &quick}) {
    auto* element = button->GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // With no minimum or preferred width and equal flexible widths, the two buttons share the row
    // evenly however long their captions are.
    element->SetMinWidth(0);
    element->SetPreferredWidth(0);
    element->SetFlexibleWidth(1);
    if (Engine::UI::Text* caption = CaptionOf(*button)) BestFit(*caption, 11, 14);
  }
  state->velix = &velix;
  state->quick = &quick;
}

// Lists the items for the job's own kind first and the general ones after them, and shows a notice
// when no card results, which includes a job that is no longer active.
void SpeedupScreens::Items(JobSheet& state, RectTransform& rows, const Economy::ArenaSpeedupJob* job) {
  int cards = 0;
  if (job) {
    const SpeedupKind jobKind = job->Kind;
    std::vector<SpeedupKind> kinds{jobKind};
    // A job of the general kind would otherwise get the same section twice.
    if (jobKind != SpeedupKind::General) kinds.push_back(SpeedupKind::General);
    for (SpeedupKind kind : kinds) DrawItemSection(state, kind, rows);
    cards += static_cast<int>(state.items.size());
    const Server::ArenaRemoteClient* remote = context.Remote();
    const std::string id = state.jobId;
    const std::string title = state.title;
    const std::function<void()> back = state.back;
    // The shared cards join in only without a configured remote. They need no kind filter here,
    // since the job id already limits them to items that fit the job.
    if (!(remote && remote->Configured()))
      cards += DrawSharedSpeedupCards(std::nullopt, id,
                                      [this, id, title, back] { OpenJobSpeedups(id, title, back, false); });
  }
  if (cards == 0)
    sheet.Notice(context.L("Bu işe uygun hızlandırman yok. Kazandığın eşyalar burada görünür.",
                           "No eligible speedups. Earned items will appear here."));
}

// Adds one card per duration and one closure per card to the state. The set of cards is fixed when
// drawn; a refresh changes the owned count and the button, so an item used up later stays visible
// with its button off.
void SpeedupScreens::DrawItemSection(JobSheet& state, SpeedupKind kind, RectTransform& rows) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  Economy::ISpeedupSession& speedups = session->Speedups();
  const std::vector<int32_t> durations = Economy::SpeedupInventory::Durations(speedups, kind);
  // Leaving before the heading avoids a section title with nothing under it.
  if (durations.empty()) return;
  sheet.Section(&rows, std::string(ColonyHudTables::SpeedupTitle(kind, context.English())));
  const std::string name = KindName(kind);
  const std::string jobId = state.jobId;
  std::function<void()> after = state.after;
  for (int32_t minutes : durations) {
    const std::string suffix = name + ":" + std::to_string(minutes);
    Engine::UI::Image& card = HudWidgets::SheetCard("SpeedupItem:" + suffix, rows, 82);
    RectTransform& cardRect = *card.GetRectTransform();
    RectTransform& art = QuarnSpeedupArt::Create(cardRect, "SpeedupIcon", kind, minutes, 60, context.English());
    ItemArtPlace.ApplyTo(art);
    Engine::UI::Text& duration =
        HudWidgets::Label(cardRect, "ItemDuration", UiFormat::Duration(int64_t{minutes} * 60), 17);
    Placed(duration, TextAnchor::LowerLeft, ItemDurationPlace);
    Engine::UI::Text& owned = HudWidgets::Label(cardRect, "ItemOwned", "", 11, ColonyHudTables::Muted);
    Placed(owned, TextAnchor::UpperLeft, ItemOwnedPlace);
    Engine::UI::Button& use = widgets.MakeButton(
        cardRect, "QuestSpeedup:" + suffix, context.L("Kullan\n1 adet", "Use\n1 item"),
        [this, jobId, after, kind, minutes] { road.FinishWork(jobId, "item", after, kind, minutes); });
    ItemUsePlace.ApplyTo(RectTransform::Require(use.GetGameObject()));
    if (Engine::UI::Text* caption = CaptionOf(use)) caption->SetFontSize(12);
    Engine::Handle<Engine::UI::Text> ownedText(&owned);
    Engine::Handle<Engine::UI::Button> useButton(&use);
    // Reads the session and the count anew on each run and captures handles, not the widget
    // references, because the closure outlives this call.
    state.items.push_back([this, ownedText, useButton, jobId, kind, minutes] {
      QuarnHalvane::Session::GameSession* live = context.Session();
      if (!live) return;
      const int64_t count = Economy::SpeedupInventory::Count(live->Speedups(), kind, minutes);
      if (Engine::UI::Text* text = ownedText.Get())
        text->SetText(context.L("Sahip olunan: ", "Owned: ") + Engine::FormatNumber(count, "N0"));
      // Holding the item is not enough: the road must also accept use on this job at the moment.
      Tint(useButton.Get(), count >= 1 && road.WorkCanUse(jobId), UseColour);
    });
  }
}

// Decides what follows a finish. If a 5-minute item leaves 300 of 600 seconds, the sheet stays and
// is refreshed; with no time left it goes back to where it was opened from, or closes when there
// is no such place.
void SpeedupScreens::Finished(const std::shared_ptr<JobSheet>& state) {
  if (road.Remaining(state->jobId) > 0) {
    if (const std::function<void()> refresh = context.Sheets().RefreshDetails()) context.Call("refresh", refresh);
    return;
  }
  if (state->back) {
    const std::function<void()> back = state->back;
    context.Call("back", back);
  } else {
    context.Sheets().CloseSheet();
  }
}

// Brings the whole sheet up to date from the session and the road, and can be run as often as
// needed. Without a session the widgets keep what they last showed.
void SpeedupScreens::RefreshSheet(JobSheet& state) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  const ColonySpeedupRoad::Pass pass(road);
  const Economy::ArenaSpeedupJob* job = road.ActiveWork(state.jobId);
  const int64_t remaining = job && job->RemainingSeconds ? job->RemainingSeconds() : 0;
  // A job that is gone, one without a time callable and one below a second all count as finished.
  const bool finished = remaining < 1;
  if (Engine::UI::Text* timer = state.timer.Get())
    timer->SetText(finished ? context.L("Tamamlandı", "Complete") : UiFormat::Duration(remaining));

  float progress = 1;
  if (!finished) {
    // An estimate measured from when the sheet was drawn: 600 seconds then and 150 now give 0.75.
    // The divisor is at least 1, so an opening time of 0 does not divide by zero, and the clamp
    // keeps the bar at 0 if the time left has grown.
    progress = std::clamp(
        1.0f - static_cast<float>(remaining) / static_cast<float>(std::max<int64_t>(1, state.openingSeconds)), 0.0f,
        1.0f);
    const Core::GameClock* clock = session->Clock();
    // A building, an area or a research job has its own countdown, which also covers the time
    // before the sheet was opened, so it replaces the estimate. Other jobs, such as production
    // lanes, keep the estimate.
    const ColonySpeedupRoad::JobBuilding found = ColonySpeedupRoad::FindJobBuilding(session->Buildings(), state.jobId);
    if (clock && found.building) {
      progress = found.subUnit ? found.subUnit->Countdown().Progress01(*clock)
                               : found.building->ConstructionCountdown().Progress01(*clock);
    } else if (const Economy::ResearchManager* research = session->Research(); clock && research) {
      for (const Economy::ResearchJob& lane : research->Jobs())
        if (lane.Active() && lane.Id() == state.jobId) progress = lane.Countdown.Progress01(*clock);
    }
  }
  if (Engine::UI::Image* fill = state.fill.Get()) HudWidgets::SetProgress(*fill, progress);

  Economy::ISpeedupSession& speedups = session->Speedups();
  // A finished job is not planned for, so the stock is not searched and Quick Use turns off below.
  const std::optional<Economy::SpeedupStock> plan = finished ? std::nullopt : Economy::QuickFinish::Plan(speedups, job);
  const int64_t cost = Economy::QuickFinish::VelixCost(remaining);
  const bool allowed = road.WorkCanUse(state.jobId);

  // The first condition that holds picks the note. The order matters: without a server a lack of
  // items would be the wrong explanation, and a paused job cannot use even a sufficient plan.
  std::string noteText;
  if (finished) {
    noteText = context.L("İş tamamlandı. Başka eşya harcanmaz.", "Work complete. No further items will be spent.");
  } else if (!road.FinishesServed()) {
    // Neither the wallet nor the stock is short: nothing could spend them.
    noteText = UnservedNote();
  } else if (!road.WorkAllowsSpeedup(state.jobId)) {
    noteText = context.L("İş duraklatıldı veya enerji bekliyor.", "Work is paused or waiting for power.");
  } else if (plan) {
    noteText = context.L("Hızlı Kullan: ", "Quick Use: ") + PlanText(*plan);
  } else {
    noteText = context.L("Bitirecek hızlandırma yok. Tek tek kullanabilirsin.",
                         "Not enough to finish. You can use individual items.");
  }
  if (Engine::UI::Text* note = state.note.Get()) {
    // The text and the footer's height are written only when they differ, so a refresh that
    // changes nothing leaves them untouched.
    if (note->GetText() != noteText) note->SetText(noteText);
    const float height = std::max(46.0f, note->PreferredHeight());
    UiPlacement::Top(FooterNoteInsets, height).ApplyTo(*note->GetRectTransform());
    if (Engine::UI::LayoutElement* footer = state.footer.Get()) {
      // The 106 takes in the 8 above the note and the 84 up to the balance's upper edge, which
      // leaves a gap of 14. A note 60 high therefore makes a footer of 166.
      const float total = std::max(FooterHeight, height + 106);
      if (footer->PreferredHeight() != total) {
        footer->SetMinHeight(total);
        footer->SetPreferredHeight(total);
      }
    }
  }

  Engine::UI::Button* velix = state.velix.Get();
  if (Engine::UI::Text* caption = CaptionOf(velix)) caption->SetText(VelixCaption(cost));
  // Velix follows the road's own answer and needs no items, while Quick Use needs both a complete
  // plan and a job that accepts items now.
  Tint(velix, road.VelixFinishAnswers(state.jobId), VelixColour);
  Tint(state.quick.Get(), plan.has_value() && allowed, QuickColour);

  const Economy::DiamondWallet* wallet = session->Diamond();
  // A session without a wallet is shown as a balance of 0.
  const int64_t held = wallet ? wallet->Balance() : 0;
  if (Engine::UI::Text* balance = state.balance.Get())
    balance->SetText(state.firstFleetReview
                         ? FirstFleetVelixPreview208(held, cost)
                         : context.L("Bakiyen: ", "Balance: ") + Engine::FormatNumber(held, "N0") + " Velix");
  // Run while the pass above is still open, because the cards ask the road whether the job can use
  // an item.
  for (const std::function<void()>& item : state.items) item();
}

// Puts a Velix button beside an existing speed-up button, in the space that button had alone. The
// returned closure updates both and has to be run by the caller, as the Velix caption starts at a
// cost of 0. Without a button or a parent the result is an empty function, which must be tested
// before it is called.
std::function<void()> SpeedupScreens::SplitFinishAction(Engine::UI::Button* speed, const std::string& job,
                                                        std::function<void()> redraw) {
  if (!speed) return {};
  RectTransform& speedRect = RectTransform::Require(speed->GetGameObject());
  GameObject* parentObject = speed->GetGameObject().Parent();
  if (!parentObject) return {};
  RectTransform& parent = RectTransform::Require(*parentObject);
  RectTransform& row = UiBuilder::Create("FinishActions", parent);
  // The place among the siblings and the anchors are copied while the button still sits in its old
  // parent; moving it first would lose them.
  row.GetGameObject().SetSiblingIndex(speed->GetGameObject().SiblingIndex());
  row.SetAnchorMin(speedRect.AnchorMin());
  row.SetAnchorMax(speedRect.AnchorMax());
  row.SetPivot(speedRect.Pivot());
  row.SetOffsetMin(speedRect.OffsetMin());
  row.SetOffsetMax(speedRect.OffsetMax());
  // A layout group arranges its children itself, so there the copied offsets do not set the height
  // and the row needs a fixed one.
  if (parentObject->GetComponent<Engine::UI::LayoutGroup>()) UiBuilder::FixedHeight(row.GetGameObject(), 50);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 6, {});
  speed->GetGameObject().SetParent(&row.GetGameObject());
  const std::string id = job;
  Engine::UI::Button& velix = widgets.MakeButton(row, "VelixFinish", VelixCaption(0),
                                                 [this, id, redraw] { road.FinishWork(id, "velix", redraw); });
  // The speed-up button is already in the row, so the new one is moved in front of it.
  velix.GetGameObject().SetSiblingIndex(0);
  for (Engine::UI::Button* button : {&velix, speed}) {
    GameObject& object = button->GetGameObject();
    auto* element = object.GetComponent<Engine::UI::LayoutElement>();
    // The existing button may already carry a layout element, which is reused so that it does not
    // end up with two.
    if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
    element->SetMinWidth(0);
    element->SetPreferredWidth(0);
    element->SetFlexibleWidth(1);
    if (Engine::UI::Text* caption = CaptionOf(*button)) {
      caption->SetFontSize(14);
      BestFit(*caption, 11, 14);
    }
  }
  Engine::Handle<Engine::UI::Button> velixHandle(&velix);
  Engine::Handle<Engine::UI::Button> speedHandle(speed);
  // Holds the buttons through handles because the caller may run it after they are gone; each
  // button is updated on its own if it is still there.
  return [this, id, velixHandle, speedHandle] {
    const int64_t cost = Economy::QuickFinish::VelixCost(road.Remaining(id));
    if (Engine::UI::Button* finish = velixHandle.Get()) {
      if (Engine::UI::Text* caption = CaptionOf(*finish)) caption->SetText(VelixCaption(cost));
      Tint(finish, road.VelixFinishAnswers(id), VelixColour);
    }
    if (Engine::UI::Button* speedups = speedHandle.Get()) {
      if (Engine::UI::Text* caption = CaptionOf(*speedups)) caption->SetText(context.L("Hızlandırma", "Speedups"));
      // Stays on for any active job, even one that cannot use items now, whereas the Velix button
      // asks whether a finish would be answered.
      Tint(speedups, road.ActiveWork(id) != nullptr, UseColour);
    }
  };
}

// Returns how many cards were drawn, so that a caller can show a notice for none. Without a kind
// filter and a job id it shows the whole held stock; a job id narrows that to general items and
// those of the job's kind.
int SpeedupScreens::DrawSharedSpeedupCards(std::optional<SpeedupKind> kindFilter, const std::string& jobId,
                                           std::function<void()> back) {
  const std::vector<SharedItem> held = HeldSpeedups(context.Remote(), true);
  int cards = 0;
  RectTransform* row = nullptr;
  for (const SharedItem& entry : held) {
    if (kindFilter && entry.item.kind != *kindFilter) continue;
    if (!jobId.empty() && entry.item.kind != SpeedupKind::General) {
      const Economy::ArenaSpeedupJob* job = road.ActiveWork(jobId);
      if (!job || job->Kind != entry.item.kind) continue;
    }
    // Cards are counted after the filters, so skipped items leave no gaps, and a new row starts
    // whenever the count reaches a multiple of the column number.
    if (cards % InventoryWidgets::Columns == 0)
      row = inventory.InventoryRow("SharedSpeedupRow:" + std::to_string(cards));
    if (!row) return cards;
    const std::string title = std::to_string(entry.item.minutes) + context.L(" dk ", " min ") +
                              std::string(ColonyHudTables::SpeedupTitle(entry.item.kind, context.English()));
    const std::string key = entry.key;
    inventory.InventoryCard(*row, cards % InventoryWidgets::Columns, "SharedSpeedup:" + key, "Speedup", "»", title,
                            Engine::FormatNumber(entry.count, "N0"),
                            [this, key, jobId, back] { OpenSharedSpeedupPicker(key, jobId, back); });
    ++cards;
  }
  return cards;
}

// Lists the active jobs one shared item can go to, with a button for each. A key that does not
// read as a speed-up opens nothing, and a given job id limits the list to that job.
void SpeedupScreens::OpenSharedSpeedupPicker(const std::string& item, const std::string& jobId,
                                             std::function<void()> back) {
  const std::optional<Economy::SpeedupItem> parsed = Economy::ParseSpeedupItem(item);
  if (!parsed) return;
  const ColonySpeedupRoad::Pass pass(road);
  inventory.InventoryFrame(std::string(ColonyHudTables::SpeedupTitle(parsed->kind, context.English())) + " · " +
                               std::to_string(parsed->minutes) + context.L(" dakika", " minutes"),
                           back);
  int listed = 0;
  for (const Economy::ArenaSpeedupJob& job : road.Jobs()) {
    if (!Fits(parsed->kind, job.Kind) || (!jobId.empty() && job.Id != jobId)) continue;
    // The id is copied for the button, since the press comes after this pass over the jobs has
    // ended.
    const std::string target = job.Id;
    sheet.ActionButton("UseSharedItem:" + target, JobLabel(context, job) + context.L(" · 1 adet kullan", " · Use 1"),
                       [this, item, target, back] { context.StartRoutine(UseSharedSpeedup(item, target, back)); });
    ++listed;
  }
  if (listed == 0)
    sheet.Paragraph(context.L("Uygun aktif iş yok. Eşyan korundu.", "No eligible active job. Your item is kept."));
}

// The arguments are taken by value because the coroutine still needs them after it suspends, when
// the caller's own are gone. It first prepares the shared account, then uses one item on the
// target, and finally redraws and reports an error if there was one.
Engine::Routine SpeedupScreens::UseSharedSpeedup(std::string item, std::string target, std::function<void()> after) {
  Server::ArenaRemoteClient* remote = context.Remote();
  HudBusyFlags& busy = context.Busy();
  // A second press while a command or a load is running ends here, before any item is spent.
  if (!remote || remote->Busy() || busy.committeeLoading) co_return;
  // The preparation writes homeError only when it fails: a notice shown before stays unless this
  // one failed, and a failure spends nothing.
  std::optional<std::string> unprepared;
  {
    const HudBusyScope loading(busy.committeeLoading);
    SharedWorldClient& shared = context.SharedWorld();
    // The old notice is set aside and cleared, so an error found after the preparation must come
    // from it. On success the old notice is put back.
    std::optional<std::string> shown = shared.HomeError();
    shared.SetHomeError(std::nullopt);
    Engine::Routine prepare = context.Call("PrepareSharedAccount", context.HooksOf<PollHooks>().PrepareSharedAccount);
    if (prepare.IsValid()) co_await std::move(prepare);
    unprepared = shared.HomeError();
    if (!unprepared) shared.SetHomeError(std::move(shown));
    // The session is fetched after the wait, not before it, as it may have changed or ended
    // meanwhile.
    const QuarnHalvane::Session::GameSession* session = context.Session();
    if (session && session->IsReady() && !unprepared && !remote->Error()) {
      co_await remote->Use(Engine::Guid::NewGuid().ToString(), std::move(item), std::move(target), {});
    }
  }
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session || !session->IsReady()) co_return;
  // When the hook reports that it has applied the new state, the routine ends without the
  // callback. Otherwise, and after a failure, the callback below draws the sheet.
  if (!unprepared && !remote->Error() && context.Call("ApplyPvpWorld", context.HooksOf<PollHooks>().ApplyPvpWorld))
    co_return;
  if (after) context.Call("after", after);
  // Read after the callback has run, so the error line lands on the redrawn sheet and is not wiped
  // by it. A failed preparation takes precedence over the client's error.
  const std::optional<std::string> error = unprepared ? unprepared : remote->Error();
  if (error && context.Sheets().Content()) sheet.Paragraph(*error);
}

void SpeedupScreens::MilitarySpeedupItems(const Economy::ProductionLane& lane, std::function<void()> redraw) {
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  if (!view || !view->Items) {
    sheet.Notice("Envanteri görmek için durumu yenile.");
    return;
  }
  // Repair lanes take repair items and the other lanes take production items; general items fit
  // both.
  const SpeedupKind laneKind =
      lane.Kind() == Core::ProductionLaneKind::Repair ? SpeedupKind::Repair : SpeedupKind::Production;
  // A lane that waits for collection, is paused or lacks energy still shows its items, but with
  // the buttons off.
  const bool open =
      !context.Busy().allianceEconomyBusy && !lane.AwaitsCollection() && !lane.PlayerPaused() && !lane.EnergyStalled();
  const std::string laneId = lane.LaneId();
  for (const SharedItem& entry : HeldSpeedups(remote, false)) {
    if (entry.item.kind != SpeedupKind::General && entry.item.kind != laneKind) continue;
    // The kind names the item's own kind.
    const std::string caption = std::string(ColonyHudTables::SpeedupTitle(entry.item.kind, context.English())) + " · " +
                                std::to_string(entry.item.minutes) + context.L(" dk · ×", " min · ×") +
                                std::to_string(entry.count);
    const std::string key = entry.key;
    Engine::UI::Button* button = sheet.ActionButton("MilitaryItem_" + key, caption, [this, laneId, key, redraw] {
      QuarnHalvane::Session::GameSession* session = context.Session();
      // The lane is found again by its id at the press, since the reference given for drawing may
      // no longer be valid; if it is gone, nothing is sent.
      const Economy::UnitProductionService* units = session ? session->UnitProduction() : nullptr;
      if (const Economy::ProductionLane* live = units ? units->FindLane(laneId) : nullptr)
        road.MilitaryAction(*live, "production-item", redraw, false, key);
    });
    if (button) button->SetInteractable(open);
  }
}

void SpeedupScreens::MilitaryQuickActions(const Economy::ProductionLane& lane, std::function<void()> redraw,
                                          RectTransform* parent, std::function<void()> storeBack) {
  sheet.Paragraph(context.L("Süre, enerji ve teslim sunucudan doğrulanır. Hızlı Kullan süre kaybını azaltan toplamı "
                            "seçer; aynı süreli eşyalarda üretim hızlandırmasını önce kullanır.",
                            "The server confirms the time, the energy and the delivery. Quick Use picks the total that "
                            "loses the least time; among items of the same length it uses production speed-ups first."),
                  parent);
  const bool open =
      !context.Busy().allianceEconomyBusy && !lane.AwaitsCollection() && !lane.PlayerPaused() && !lane.EnergyStalled();
  const std::string laneId = lane.LaneId();
  const std::string jobId = ColonySpeedupRoad::LaneKey(lane);
  // Fetches the lane anew for the quick button's press and gives null when the session, the
  // production service or the lane is missing.
  auto live = [this, laneId]() -> const Economy::ProductionLane* {
    QuarnHalvane::Session::GameSession* session = context.Session();
    const Economy::UnitProductionService* units = session ? session->UnitProduction() : nullptr;
    return units ? units->FindLane(laneId) : nullptr;
  };
  if (Engine::UI::Button* quick = sheet.ActionButton(
          "MilitaryQuick", context.L("HIZLI KULLAN", "QUICK USE"),
          [this, live, redraw] {
            if (const Economy::ProductionLane* found = live())
              road.MilitaryAction(*found, "production-quick", redraw, false, std::nullopt);
          },
          parent))
    quick->SetInteractable(open);
  QuarnHalvane::Session::GameSession* session = context.Session();
  const int64_t now = session && session->Clock() ? session->Clock()->Now() : 0;
  // The cost is worked out once, at drawing, and stays in the caption until the buttons are drawn
  // again. Without a clock the time left is reckoned from 0.
  const int64_t cost = Economy::QuickFinish::VelixCost(lane.RemainingSeconds(now));
  if (Engine::UI::Button* velix = sheet.ActionButton(
          "MilitaryVelix", context.L("VELIX İLE BİTİR · ", "FINISH WITH VELIX · ") + std::to_string(cost),
          [this, jobId, redraw, storeBack] {
            road.FinishWork(jobId, "velix", redraw, Economy::SpeedupKind::General, 0, storeBack);
          },
          parent))
    velix->SetInteractable(cost >= 1 && road.VelixFinishAnswers(jobId));
  // Not tied to the open flag above, so the status can also be refreshed for a paused or stalled
  // lane; the busy state is checked at the press instead.
  sheet.ActionButton(
      "MilitaryRefresh", context.L("DURUMU YENİLE", "REFRESH STATUS"),
      [this, redraw] {
        if (context.Busy().allianceEconomyBusy) return;
        Engine::Routine routine =
            context.Call("AllianceOperation", context.HooksOf<AllianceEconomyHooks>().AllianceOperation,
                         std::string("view"), Engine::Json::Value(), redraw);
        if (routine.IsValid()) context.StartRoutine(std::move(routine));
      },
      parent);
  // The drawer has its own economy error line; a second one would repeat it.
  if (!parent) context.Call("AllianceEconomyStatus", context.HooksOf<AllianceEconomyHooks>().AllianceEconomyStatus);
}

// Adds the two finishes to a sheet that is already open. A production job run by the server gets
// the military actions, and any other job gets its plan as text, followed by Quick Use and Velix.
void SpeedupScreens::QuickActions(const std::string& jobId, std::function<void()> refresh) {
  const ColonySpeedupRoad::Pass pass(road);
  if (const Economy::ProductionLane* lane = road.ServerProduction(jobId)) {
    MilitaryQuickActions(*lane, std::move(refresh));
    return;
  }
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  const Economy::ArenaSpeedupJob* job = road.ActiveWork(jobId);
  const std::optional<Economy::SpeedupStock> plan = Economy::QuickFinish::Plan(session->Speedups(), job);
  // The missing server is named first, because without one even a complete plan could not be used.
  sheet.Paragraph(!road.FinishesServed() ? UnservedNote()
                  : plan                 ? PlanText(*plan)
                                         : context.L("Bitirmeye yetecek hızlandırma yok. Stok harcanmaz.",
                                                     "Not enough speedups to finish. Nothing is spent."));
  const bool allowed = road.WorkCanUse(jobId);
  if (Engine::UI::Button* quick =
          sheet.ActionButton("QuickUse", context.L("Hızlı Kullan", "Quick Use"),
                             [this, jobId, refresh] { road.FinishWork(jobId, "quick", refresh); }))
    quick->SetInteractable(allowed && plan.has_value());
  // Worked out while drawing, so the caption keeps this cost until the refresh passed to the
  // buttons draws them again.
  const int64_t cost = Economy::QuickFinish::VelixCost(road.Remaining(jobId));
  if (Engine::UI::Button* velix = sheet.ActionButton(
          "VelixFinish", context.L("Velix ile bitir · ", "Finish with Velix · ") + std::to_string(cost),
          [this, jobId, refresh] { road.FinishWork(jobId, "velix", refresh); }))
    velix->SetInteractable(road.VelixFinishAnswers(jobId));
}

}  // namespace QuarnHalvane::UI
