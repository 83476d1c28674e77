/*
 * Draws the card for one resource spawn on the world map and keeps its numbers, status line and
 * footer button in step with the home state. The constructor publishes the opening as a hook.
 * Opening builds the widgets once and registers a refresh closure, which on each run gathers
 * Facts, turns them into a Presentation without touching a widget, and writes the result out.
 * Spawns are looked up again by id on each run and each tap, so no pointer into the state is kept
 * between them. The details revision ties the closure and the gather tap to the card they were
 * made for.
 */
#include "ui/screens/world/resource_site_card.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_targets.h"
#include "ui/screens/world/mission_dispatch_sheets.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

constexpr Engine::Color MeterTrack{0.07f, 0.16f, 0.2f, 1};
constexpr Engine::Color MeterFill{0.28f, 0.7f, 0.53f, 1};
constexpr float FocusZoom = 22;
// The meter's fill grows from the left edge; its right anchor is the fraction.
constexpr UiPlacement EmptyFill{{0, 0}, {0, 1}, {0, 0}, {0, 0}};

// A NaN or infinite coordinate would otherwise reach the map's aim; checking it in the shared
// lookup covers both the current and the visible rule.
bool Finite(const Core::FrontierSpawn& spawn) { return std::isfinite(spawn.X) && std::isfinite(spawn.Y); }

// The first entry with the id decides: if its place is not finite the result is null, and a later
// entry with the same id is not tried. The pointer leads into the state's own list and is good
// only as long as that list is unchanged.
const Core::FrontierSpawn* FindSpawn(const Core::TestWorldState* state, std::string_view id) {
  if (!state || !state->Frontier) return nullptr;
  for (const Core::FrontierSpawn& spawn : state->Frontier->Spawns)
    if (spawn.Id == id) return Finite(spawn) ? &spawn : nullptr;
  return nullptr;
}

// Rounds down, so a spawn with expiry 4000 still counts as current at 3999.9, which becomes 3999.
int64_t Now(const SharedWorldClient& client) { return static_cast<int64_t>(std::floor(client.HomePreciseNow())); }

// A button without a Caption child, or a child without text, is left as it is. Equal text is not
// set again, since this runs on every refresh.
void SetCaption(Engine::UI::Button& button, const std::string& caption) {
  Engine::GameObject* found = button.GetGameObject().FindChild("Caption");
  auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
  if (text && text->GetText() != caption) text->SetText(caption);
}

// Accepts null because a handle whose widget is gone yields null.
void Write(Engine::UI::Text* text, const std::string& value) {
  if (text && text->GetText() != value) text->SetText(value);
}

// The widgets the live refresh repaints; each is read through a handle, so a replaced card
// leaves nothing to write.
struct Drawn {
  Engine::Handle<Engine::UI::Text> remaining;
  Engine::Handle<Engine::UI::Text> status;
  // Also tells the refresh whether the card still stands: with this handle empty it stops before
  // reading anything.
  Engine::Handle<Engine::UI::Text> line;
  Engine::Handle<RectTransform> fill;
  Engine::Handle<Engine::UI::Button> footer;
};

}  // namespace

ResourceSiteCard::ResourceSiteCard(HudContext& context, SheetWidgets& sheet, FrontierScreen& screen,
                                   MissionDispatchSheets& sheets)
    : context(context), sheet(sheet), screen(screen), sheets(sheets) {
  // The hook holds a bare pointer to this object, so it may be called only while the object lives.
  context.HooksOf<FrontierHooks>().ShowFrontierSpawn = [this](const std::string& id, bool focus) {
    ShowFrontierSpawn(id, focus);
  };
}

const Core::FrontierSpawn* ResourceSiteCard::CurrentSpawn(const Core::TestWorldState* state, std::string_view id,
                                                          int64_t now) {
  const Core::FrontierSpawn* spawn = FindSpawn(state, id);
  // The expiry moment itself is already too late: with ExpiresAt 4000 the spawn is current at 3999
  // and not at 4000.
  return spawn && !spawn->Spent && now < spawn->ExpiresAt ? spawn : nullptr;
}

const Core::FrontierSpawn* ResourceSiteCard::VisibleSpawn(const Core::TestWorldState* state, std::string_view id,
                                                          int64_t now) {
  const Core::FrontierSpawn* spawn = FindSpawn(state, id);
  // A found spawn implies a non-null state, so the state may be dereferenced only after the spawn
  // test.
  return spawn && FrontierTargets::FrontierTargetVisible208(*state, spawn, now) ? spawn : nullptr;
}

double ResourceSiteCard::Fill(int64_t remaining, int64_t capacity) {
  // 250 of 1000 gives 0.25. Capacity 0 divides by 1 instead, so 0 of 0 gives 0; 1500 of 1000 gives
  // 1.5, which the clamp cuts to 1.
  const double fraction = static_cast<double>(remaining) / static_cast<double>(std::max<int64_t>(1, capacity));
  return std::clamp(fraction, 0.0, 1.0);
}

ResourceSiteCard::Presentation ResourceSiteCard::Present(const Facts& facts, bool english) {
  const auto L = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
  const Core::FrontierSpawn& spawn = *facts.spawn;
  const bool depleted = spawn.Remaining < 1;
  const bool occupied = spawn.Occupant.has_value();
  const bool marching = facts.player && facts.player->March;
  Presentation shown;
  shown.remaining = Engine::FormatNumber(static_cast<double>(spawn.Remaining), "N0");
  // Depletion is tested first, so an empty site that still has an occupant reads as depleted.
  shown.status = depleted ? L("Tükendi", "Depleted") : occupied ? L("Toplanıyor", "Gathering") : L("Boş", "Free");
  // The branches are in order of priority: an error hides the march text, a march hides the
  // depleted text, and the general lines come last. Occupation has no line of its own and shows
  // only in the status.
  if (facts.homeError)
    shown.statusLine = *facts.homeError;
  else if (marching)
    shown.statusLine = L("Filon görevde. Yeni gönderim için dönüşünü bekle.",
                         "Your fleet is deployed. Wait for its return before sending again.");
  else if (depleted)
    shown.statusLine =
        L("Kaynak tükendi. Ara düğmesiyle yeni hedef bul.", "Resource depleted. Use Search to find a new target.");
  else if (facts.linked)
    shown.statusLine = L("İlk varan toplar · Dönüş yükü depoda yer oldukça aktarılır.",
                         "First arrival gathers · Returning cargo enters storage as space allows.");
  else
    shown.statusLine = L("İlk varan toplar · Kaynak dönüşte depoya eklenir.",
                         "First arrival gathers · Resources enter storage on return.");
  shown.fill = Fill(spawn.Remaining, spawn.Capacity);
  const bool gather = facts.current && !facts.homeBusy && facts.player && !marching && !occupied && spawn.Remaining > 0;
  // A linked colony goes by its pending orders alone, and its march in the world state is ignored
  // here. Otherwise the march must have a target equal to this spawn; a march to another site does
  // not count.
  const bool active = facts.linked
                          ? facts.pendingOrder
                          : marching && facts.player->March->Target && *facts.player->March->Target == spawn.Id;
  // Tested before occupation, so a site that has both an occupant and the player's own march leads
  // to the fleet and not to a search.
  if (active) {
    shown.footer = Footer::ActiveFleet;
    shown.caption = L("GÖREVDEKİ FİLO", "ACTIVE FLEET");
    shown.interactable = !facts.homeBusy;
  } else if (depleted || occupied) {
    shown.footer = Footer::FindTarget;
    shown.caption = L("HEDEF ARA", "FIND TARGET");
    shown.interactable = !facts.homeBusy;
  } else {
    // Reached also when gathering is not possible, for example with a march elsewhere or a spawn
    // that is no longer current; the button then keeps its caption but is disabled.
    shown.footer = Footer::Gather;
    shown.caption = L("TOPLA", "GATHER");
    shown.interactable = gather;
  }
  return shown;
}

// The result holds raw pointers into the home state, so it is meant for use at once within one
// refresh and not for storing.
ResourceSiteCard::Facts ResourceSiteCard::Read(const std::string& id) const {
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const int64_t now = Now(client);
  Facts facts;
  facts.spawn = CurrentSpawn(state, id, now);
  facts.current = facts.spawn != nullptr;
  // The flag above is set before this fallback, so it records which of the two lookups found the
  // spawn.
  if (!facts.spawn) facts.spawn = VisibleSpawn(state, id, now);
  facts.player = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  facts.linked = client.LinkSync().ColonyLinked();
  // Without a session, a link or a pending list the flag stays false. One order aimed at this id
  // is enough to set it.
  if (facts.linked) {
    const Session::GameSession* session = context.Session();
    const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
    if (link && link->State().Pending)
      for (const Core::ColonyDispatch& order : *link->State().Pending)
        facts.pendingOrder = facts.pendingOrder || order.Target == id;
  }
  facts.homeBusy = context.Busy().homeBusy;
  facts.homeError = client.HomeError();
  return facts;
}

void ResourceSiteCard::ShowFrontierSpawn(const std::string& id, bool focus) {
  // Both clears come before any branch, so the attack card and the unavailable form do not inherit
  // this card's footer.
  screen.ClearWorldDetails();
  sheet.ClearCardFooter();
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const Core::FrontierSpawn* spawn = VisibleSpawn(state, id, Now(client));
  if (spawn && spawn->Kind != "resource") {
    context.Call("ShowAttackSpawn184", context.HooksOf<FrontierHooks>().ShowAttackSpawn184, id, focus);
    return;
  }
  if (!spawn) {
    Unavailable();
    return;
  }
  WorldAtlasGraphic* view = screen.AtlasView();
  // Filter and camera change only when focus is asked for; the refresh reopens without it and so
  // leaves the player's view alone.
  if (focus && view) view->Filter = "all";
  screen.BeginFrontierCard(context.L("KAYNAK NOKTASI", "RESOURCE SITE"), Height);
  if (focus && view) {
    // Read after the card has begun, because the aim takes the card's top edge into account. It
    // stays empty when there is no active card.
    std::optional<float> top;
    if (Engine::GameObject* card = screen.FrontierCard(); card && card->ActiveSelf())
      top = card->GetComponent<RectTransform>()->OffsetMax().y;
    FrontierTargets::AimFrontierTarget(*view, static_cast<float>(spawn->X), static_cast<float>(spawn->Y), FocusZoom,
                                       top);
  }
  if (view) {
    // Cleared first, so an id without a marker leaves nothing highlighted.
    view->Highlighted = nullptr;
    for (const auto& marker : view->Markers)
      if (marker && marker->Tag == id) view->Highlighted = marker;
  }
  sheets.FrontierTargetHero(id);
  // Shared with the refresh closure, which outlives this call.
  auto drawn = std::make_shared<Drawn>();
  const std::vector<Engine::UI::Text*> values = sheet.StatCards(
      "TargetStats", {context.L("Kalan kaynak", "Resources remaining"), context.L("Durum", "Status")}, {"—", "—"});
  if (values.size() == 2) {
    drawn->remaining = values[0];
    drawn->status = values[1];
  }
  if (RectTransform* rows = context.Sheets().Content()) {
    Engine::UI::Image& track = UiBuilder::Panel("ResourceMeter", *rows, MeterTrack);
    track.SetRaycastTarget(false);
    UiBuilder::FixedHeight(track.GetGameObject(), 6);
    Engine::UI::Image& fill = UiBuilder::Panel("ResourceFill", *track.GetRectTransform(), MeterFill);
    fill.SetRaycastTarget(false);
    RectTransform& fillRect = *fill.GetRectTransform();
    EmptyFill.ApplyTo(fillRect);
    drawn->fill = &fillRect;
  }
  if (Engine::UI::Text* line = sheet.Notice("")) {
    // The line can carry an error text from the client, so tags in it must show as plain
    // characters.
    line->SetSupportRichText(false);
    drawn->line = line;
  }
  // Taken once the card has begun, so that it names this card; a later change turns off the
  // refresh and the gather tap.
  const int32_t revision = screen.DetailsRevision();
  // Created without an action, because the first refresh below gives it the caption and listener
  // that fit the state.
  drawn->footer = sheet.CardFooter("FrontierDispatch", context.L("TOPLA", "GATHER"), {});
  std::function<void()> live = [this, id, revision, drawn] {
    if (revision != screen.DetailsRevision() || !drawn->line.Get()) return;
    const Facts facts = Read(id);
    if (!facts.spawn || facts.spawn->Kind != "resource") {
      // Only a spawn the map no longer shows reopens: a visible one keeps this card, and the
      // reopened card would find it just as visible and reopen again.
      ShowFrontierSpawn(id, false);
      return;
    }
    const Presentation shown = Present(facts, context.English());
    Write(drawn->remaining.Get(), shown.remaining);
    Write(drawn->status.Get(), shown.status);
    Write(drawn->line.Get(), shown.statusLine);
    if (RectTransform* fill = drawn->fill.Get()) {
      // Only x changes: a fill of 0.25 turns the anchor (0, 1) into (0.25, 1), a quarter of the
      // track at full height.
      Engine::Vector2 reach = EmptyFill.anchorMax;
      reach.x = static_cast<float>(shown.fill);
      fill->SetAnchorMax(reach);
    }
    if (Engine::UI::Button* footer = drawn->footer.Get()) {
      SetCaption(*footer, shown.caption);
      // Each refresh adds a listener again, so the old ones must go first, or one tap would run
      // several actions.
      footer->RemoveAllListeners();
      // Set before the switch, where a missing hook may still disable the button but nothing
      // enables it.
      footer->SetInteractable(shown.interactable);
      const FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
      switch (shown.footer) {
        case Footer::ActiveFleet:
          // The hook is looked up at the tap, so one replaced since the last refresh is the one
          // called.
          footer->AddListener(
              [this] { context.Call("ShowFrontierFleet", context.HooksOf<FrontierHooks>().ShowFrontierFleet); });
          if (!hooks.ShowFrontierFleet) footer->SetInteractable(false);
          break;
        case Footer::FindTarget:
          footer->AddListener(
              [this] { context.Call("ShowFrontierSearch", context.HooksOf<FrontierHooks>().ShowFrontierSearch); });
          if (!hooks.ShowFrontierSearch) footer->SetInteractable(false);
          break;
        case Footer::Gather:
          footer->AddListener([this, id, revision] { Gather(id, revision); });
          break;
      }
    }
    screen.PollFrontier();
  };
  // Registered before the first run because that run may itself reopen the card; registering
  // afterwards would put this closure over whatever the reopening had set.
  context.Sheets().SetRefreshDetails(live);
  live();
}

// Reads the state again, since the button shows only what was true at the last refresh and the
// site may have been taken since.
void ResourceSiteCard::Gather(const std::string& id, int32_t revision) {
  if (revision != screen.DetailsRevision()) return;
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const Core::FrontierSpawn* spawn = CurrentSpawn(state, id, Now(client));
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  // Here the player's side rules out sending, so the card is repainted to show why. The refresh is
  // copied before it runs, since a reopening can replace the stored one.
  if (context.Busy().homeBusy || !player || player->March) {
    if (const std::function<void()> live = context.Sheets().RefreshDetails()) live();
    return;
  }
  const FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  // Here the site itself has become unfit while the player could still send, so the tap goes on to
  // the search.
  if (!spawn || spawn->Kind != "resource" || spawn->Occupant || spawn->Remaining < 1) {
    context.Call("ShowFrontierSearch", hooks.ShowFrontierSearch);
    return;
  }
  sheets.ShowGatherDispatch(id);
}

void ResourceSiteCard::Unavailable() {
  screen.BeginFrontierCard(context.L("HEDEF KULLANILAMIYOR", "TARGET UNAVAILABLE"), UnavailableHeight);
  if (WorldAtlasGraphic* view = screen.AtlasView()) view->Highlighted = nullptr;
  if (Engine::UI::Text* text =
          sheet.Paragraph(context.L("Hedef artık gönderime uygun değil. Güncel hedef için yeniden ara.",
                                    "This target is no longer available. Search again for a current target.")))
    text->SetSupportRichText(false);
  const std::function<void()>& search = context.HooksOf<FrontierHooks>().ShowFrontierSearch;
  // Stays empty when no search hook is set, and the button is then drawn disabled.
  std::function<void()> action;
  if (search)
    action = [this] { context.Call("ShowFrontierSearch", context.HooksOf<FrontierHooks>().ShowFrontierSearch); };
  Engine::UI::Button* button = sheet.ActionButton("FrontierSearchAgain", context.L("Hedef bul", "Find target"), action);
  if (button && !action) button->SetInteractable(false);
}

}  // namespace QuarnHalvane::UI
