/*
 * Draws the card that lists the player's pending fleet dispatches and keeps it live while it is
 * open. A full draw records in `drawing` whom and what the card was made for, stores a status key
 * and collects one update function for each entry that has a march. The details refresh then
 * compares keys: a changed key redraws the whole card, an equal one runs the updates and may start
 * a sync. The static functions decide from plain inputs, while the instance methods gather those
 * inputs from the session, the shared world client and the busy flags. Button and sync callbacks
 * that act on the card check `Current()` first, because it may have been replaced meanwhile.
 */
#include "ui/screens/world/linked_missions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "account/account_entry_gate.h"
#include "colony_link/colony_link_notices_208.h"
#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_save.h"
#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/mission_clock_binding.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_targets.h"

namespace QuarnHalvane::UI {

namespace {

std::string Pick(bool english, std::string_view turkish, std::string_view englishText) {
  return std::string(english ? englishText : turkish);
}

Engine::Culture CultureOf(bool english) { return english ? Engine::Culture::EnUS : Engine::Culture::TrTR; }

// Returns a reference either to the save's own list or to one shared empty list, so callers can
// loop without a null check. The reference is good only while the save's list stays unchanged.
const std::vector<Core::ColonyDispatch>& PendingOf(const Core::ColonyLinkSave& link) {
  static const std::vector<Core::ColonyDispatch> none;
  return link.Pending ? *link.Pending : none;
}

bool IsPending(const Core::ColonyLinkSave& link, std::string_view order) {
  for (const Core::ColonyDispatch& pending : PendingOf(link))
    if (pending.Id == order) return true;
  return false;
}

// An absent recall list means that nothing is queued.
bool RecallQueued(const Core::ColonyLinkSave& link, std::string_view order) {
  if (!link.Recalls) return false;
  for (const Core::ColonyRecall& recall : *link.Recalls)
    if (recall.Mission == order) return true;
  return false;
}

// A null march and a march without a phase both give an empty string, which matches none of the
// phase names tested here and so does not block a recall by itself.
std::string PhaseOf(const Core::TestMarch* march) { return march ? march->Phase.value_or("") : std::string(); }

// Shared by ActionFor, which decides whether a recall button exists, and CanRecall, which decides
// whether it works, so the two agree on the phases.
bool BlocksRecall(const std::string& phase) { return phase == "returning" || phase == "combat"; }

}  // namespace

// Both hooks capture `this`, so the object must stay at its address for as long as the hooks can
// be called. The string passed to ShowLinkedMissions is ignored.
LinkedMissions::LinkedMissions(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier)
    : context(context), sheet(sheet), frontier(frontier) {
  context.HooksOf<FrontierHooks>().ShowLinkedMissions = [this](const std::string&) { ShowLinkedMissions(); };
  context.HooksOf<DrawerHooks>().HomeMission = [this] { return HomeMissionCaption(); };
}

// A missing home state or player is not an error here: it ends as a null march, and HomeMission
// picks the caption for that.
std::string LinkedMissions::HomeMissionCaption() const {
  const SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  return FrontierTargets::HomeMission(player && player->March ? &*player->March : nullptr, context.English());
}

// The result points into the reply, so it must not be kept across a sync that may replace the
// reply. If an id occurs twice, the first entry wins.
const Core::ColonyExpedition* LinkedMissions::ExpeditionOf(const Core::ColonyLinkReply* reply, std::string_view order) {
  if (!reply) return nullptr;
  for (const Core::ColonyExpedition& expedition : reply->Expeditions)
    if (expedition.Order.Id == order) return &expedition;
  return nullptr;
}

// Null covers a missing reply, expedition, carrier or march alike. Callers treat each of these as
// having no march data yet for the order.
const Core::TestMarch* LinkedMissions::MarchOf(const Core::ColonyLinkReply* reply, std::string_view order) {
  const Core::ColonyExpedition* expedition = ExpeditionOf(reply, order);
  if (!expedition || !expedition->Carrier || !expedition->Carrier->March) return nullptr;
  return &*expedition->Carrier->March;
}

// A hunt shows the sum of its rewards, other operations show the march's cargo figure. Rewards of
// 30, -5 and 12 give 42, because the negative amount counts as zero.
std::string LinkedMissions::LinkedMissionCargo208(const Core::TestMarch& march, std::string_view operation,
                                                  bool english) {
  if (operation != "hunt") return Engine::FormatNumber(static_cast<int64_t>(march.Cargo), "N0", CultureOf(english));
  // Summed in 64 bits and held at the top: a server's rewards never wrap into a negative total.
  int64_t total = 0;
  for (const auto& [id, amount] : march.Rewards) {
    // Raising negatives to zero also keeps `total` from falling below zero, so the subtraction in
    // the next step cannot overflow.
    const int64_t counted = std::max<int64_t>(0, amount);
    // The room left is compared before adding, since signed overflow is undefined. With 10 left
    // below the maximum, an amount of 25 sets the total to the maximum, and later amounts leave it
    // there.
    total = counted > INT64_MAX - total ? INT64_MAX : total + counted;
  }
  return Engine::FormatNumber(total, "N0", CultureOf(english));
}

std::string LinkedMissions::TimeLabel(const Core::TestMarch& march, bool english) {
  return PhaseOf(&march) == "rally-wait" ? Pick(english, "Hedef süresi", "Target time")
                                         : Pick(english, "Kalan süre", "Time remaining");
}

// The two phases tested first show words instead of a countdown. Otherwise the time left stops at
// zero: NextAt 620 at time 500 gives 120, and at time 700 gives 0.
std::string LinkedMissions::TimeValue(const Core::TestMarch& march, int64_t now, bool english) {
  const std::string phase = PhaseOf(&march);
  if (phase == "harvest-wait") return Pick(english, "Varış sırasında", "Waiting at destination");
  if (phase == "garrison") return Pick(english, "Garnizonda", "Garrisoned");
  const int64_t left = march.NextAt > now ? march.NextAt - now : 0;
  return UiFormat::Duration(left);
}

// The rally test comes first, so a rally fleet that is returning still gets the button that opens
// its rally. A rally order in garrison falls through and can be recalled, while a returning hunt
// gets no button.
LinkedMissions::EntryAction LinkedMissions::ActionFor(std::string_view operation, std::string_view phase) {
  if (operation.starts_with("rally-") && phase != "garrison") return EntryAction::Rally;
  return BlocksRecall(std::string(phase)) ? EntryAction::None : EntryAction::Recall;
}

// Joins the facts that decide which widgets the card has, so that comparing two strings tells
// whether a redraw is needed. Times and cargo are left out because the entry updates handle them.
// Orders a (outbound) and b (no march), nothing unloaded, auto rally enabled but idle and no error
// give "a:outbound|b:/False//True/".
std::string LinkedMissions::StatusKey(const Core::ColonyLinkSave& link, const Core::ColonyLinkReply* reply,
                                      const std::optional<std::string>& homeError) {
  std::string key;
  bool first = true;
  for (const Core::ColonyDispatch& order : PendingOf(link)) {
    if (!first) key += "|";
    first = false;
    key += order.Id + ":" + PhaseOf(MarchOf(reply, order.Id));
  }
  key += "/";
  key += link.Unloaded && !link.Unloaded->empty() ? "True" : "False";
  key += "/";
  if (link.AutoRally) key += link.AutoRally->BusyOrder.value_or("");
  key += "/";
  // Without an auto rally this part stays empty, which keeps that case distinct from a disabled
  // one, written as "False".
  if (link.AutoRally) key += link.AutoRally->Enabled ? "True" : "False";
  key += "/";
  key += homeError.value_or("");
  return key;
}

// Used both to enable the button and again at the press, so a button drawn from older data cannot
// send a recall that no longer applies.
bool LinkedMissions::CanRecall(const LinkedRecallInputs& inputs, const Core::ColonyLinkSave& link,
                               const Core::ColonyLinkReply* reply, std::string_view order) {
  if (!inputs.current || inputs.homeBusy || inputs.dispatchPreparing || inputs.networkBusy) return false;
  // The order must still be pending, and a recall already queued for it rules out a second one.
  if (!IsPending(link, order) || RecallQueued(link, order)) return false;
  const Core::ColonyExpedition* expedition = ExpeditionOf(reply, order);
  // The empty player is refused before the comparison, otherwise an expedition with an empty owner
  // would match it.
  if (!expedition || inputs.player.empty() || expedition->Owner != inputs.player) return false;
  if (expedition->Profile != inputs.profile || expedition->Complete) return false;
  if (!expedition->Carrier || !expedition->Carrier->March) return false;
  return !BlocksRecall(PhaseOf(&*expedition->Carrier->March));
}

// Tells whether the server probably has news. A missing reply counts as due even with no pending
// orders, and so does a pending order without a march.
bool LinkedMissions::BoundaryDue(const Core::ColonyLinkSave& link, const Core::ColonyLinkReply* reply, int64_t now) {
  if (!reply) return true;
  for (const Core::ColonyDispatch& order : PendingOf(link)) {
    const Core::TestMarch* march = MarchOf(reply, order.Id);
    if (!march) return true;
    // A march without a next step (below 1) is never due.
    if (march->NextAt < 1 || now < march->NextAt) continue;
    const std::string phase = PhaseOf(march);
    // Only these phases are expected to move on by themselves at NextAt. A garrison or a waiting
    // phase does not ask for a sync even when its time has passed. An outbound march with NextAt
    // 1000 is due at 1000 but not at 999.
    if (phase == "outbound" || phase == "combat" || phase == "returning" || phase == "gathering") return true;
  }
  return false;
}

bool LinkedMissions::BoundaryPollDue(const LinkedPollInputs& inputs, const Core::ColonyLinkSave& link,
                                     const Core::ColonyLinkReply* reply, int64_t worldNow) {
  // The finite check is needed because a NaN compares false with everything and would slip past
  // the time limit.
  if (!std::isfinite(inputs.now) || inputs.now < inputs.boundaryPollAt) return false;
  if (inputs.gateBlocking || inputs.homeBusy || inputs.dispatchPreparing || inputs.pvpSyncBusy || inputs.hasError)
    return false;
  if (!inputs.playerReady || !inputs.linkProtocol1 || !inputs.canStartBackground) return false;
  return BoundaryDue(link, reply, worldNow);
}

// Null when there is no session or the session has no colony link. The pointer leads to the link's
// own state, so it is fetched anew in each callback and not stored.
const Core::ColonyLinkSave* LinkedMissions::LinkState() const {
  const Session::GameSession* session = context.Session();
  const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  return link ? &link->State() : nullptr;
}

const Core::ColonyLinkReply* LinkedMissions::Reply() const {
  const std::optional<Core::ColonyLinkReply>& reply = context.SharedWorld().LinkSync().ColonyReply();
  return reply ? &*reply : nullptr;
}

// True while the card last drawn is still the one on screen and belongs to the same player,
// profile, server address and colony. The details revision catches another card having taken its
// place.
bool LinkedMissions::Current() const {
  if (!drawing || !frontier.FrontierFullscreen()) return false;
  if (!drawing->identity.Current(context) || drawing->revision != frontier.DetailsRevision()) return false;
  const Core::ColonyLinkSave* link = LinkState();
  SharedWorldClient& client = context.SharedWorld();
  return link && link->Profile == drawing->profile && client.HomePlayerUrl() == drawing->url &&
         client.HomeColonyId() == drawing->colonyId;
}

// With no link the key is empty. It cannot equal a key built by StatusKey, which contains slashes
// even when the other parts are empty.
std::string LinkedMissions::CurrentStatusKey() const {
  const Core::ColonyLinkSave* link = LinkState();
  if (!link) return {};
  return StatusKey(*link, Reply(), context.SharedWorld().HomeError());
}

// Player and profile come from `drawing` and not from the live session, so a recall is judged
// against what the card was drawn for. With nothing drawn, `current` is false and CanRecall
// refuses.
LinkedRecallInputs LinkedMissions::RecallInputs() const {
  LinkedRecallInputs inputs;
  inputs.current = Current();
  inputs.homeBusy = context.Busy().homeBusy;
  inputs.dispatchPreparing = context.Busy().dispatchPreparing;
  const Session::GameSession* session = context.Session();
  const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  inputs.networkBusy = link && link->NetworkBusy();
  if (drawing) {
    inputs.player = drawing->identity.playerId;
    inputs.profile = drawing->profile;
  }
  return inputs;
}

// Rebuilds the card from nothing, opening the world map first if needed. If the map still isn't
// fullscreen after that call, nothing is cleared or drawn.
void LinkedMissions::ShowLinkedMissions() {
  if (!frontier.FrontierFullscreen()) context.Call("ShowWorldMap", context.HooksOf<ReopenHooks>().ShowWorldMap);
  if (!frontier.FrontierFullscreen()) return;
  const bool english = context.English();
  frontier.ClearWorldDetails();
  sheet.ClearCardFooter();
  frontier.BeginFrontierCard(Pick(english, "FİLOLARIM", "MY FLEETS"), CardHeight);
  const Core::ColonyLinkSave* link = LinkState();
  SheetScope* scope = context.Sheets().Scope();
  if (!link || !scope) return;

  SharedWorldClient& client = context.SharedWorld();
  // Captured after the old details are cleared and the new card is begun, so the stored revision
  // is the one in force once those calls are done.
  drawing = Drawing{ScreenIdentity::Capture(context, *scope), frontier.DetailsRevision(), link->Profile,
                    client.HomePlayerUrl(), client.HomeColonyId()};
  // The old updates belong to the entries just replaced. Clearing the refresh button as well makes
  // RefreshCard return early until the new footer exists.
  updates.clear();
  refreshButton = nullptr;

  // The server's text is shown as it stands, never read as markup.
  if (client.HomeError())
    if (Engine::UI::Text* notice = sheet.Notice(*client.HomeError())) {
      notice->SetSupportRichText(false);
      notice->SetText(*client.HomeError());
    }
  if (const Server::ArenaRemoteClient* remote = context.Remote()) {
    const Server::ArenaRemoteView* view = remote->View();
    if (view && view->ColonyPvpProtocol == 1) {
      std::function<void()> pvp;
      if (context.HooksOf<FrontierHooks>().ShowPvpMissions)
        pvp = [this] { context.Call("ShowPvpMissions", context.HooksOf<FrontierHooks>().ShowPvpMissions); };
      sheet.ActionButton("PvpJourneys", Pick(english, "Koloni saldırıları ve dönüşler", "Colony attacks and returns"),
                         std::move(pvp));
    }
  }
  // Must be set during the draw: the draw ends in RefreshCard, which calls back here whenever the
  // stored key differs from the current one.
  statusKey = CurrentStatusKey();

  const Core::ColonyLinkReply* reply = Reply();
  // One rounded-down time serves all entries, so their first countdowns agree.
  const int64_t now = static_cast<int64_t>(std::floor(client.HomePreciseNow()));
  for (const Core::ColonyDispatch& order : PendingOf(*link)) DrawEntry(order, reply, now);

  if (link->AutoRally) {
    const Core::AutoRallyInstruction& rally = *link->AutoRally;
    std::function<void()> open;
    if (context.HooksOf<FrontierHooks>().ShowAutoRally)
      open = [this] { context.Call("ShowAutoRally", context.HooksOf<FrontierHooks>().ShowAutoRally); };
    // Slots count from zero and are shown from one, so slot 0 reads "Fleet 1".
    Engine::UI::Button* card = sheet.RouteCard(
        "LinkedAutoRally",
        Pick(english, "Filo ", "Fleet ") + std::to_string(static_cast<int64_t>(rally.Template.Slot) + 1) +
            Pick(english, " · Rally Ofisi", " · Rally Office"),
        rally.BusyOrder ? Pick(english, "Birlik rally görevinde", "On an alliance rally mission")
                        : Pick(english, "Otomatik katılım için ayrılmış", "Reserved for automatic joining"),
        open, nullptr, "fleet");
    // Without a hook to open, the card still shows the reservation but cannot be pressed.
    if (card && !open) card->SetInteractable(false);
  } else if (PendingOf(*link).empty()) {
    // Reached only when there is neither an auto rally nor a pending order. A fleet held for
    // automatic joining is enough to suppress this notice.
    sheet.Notice(Pick(english, "Görevde filon yok. Haritadan kaynak veya yaratık seç.",
                      "No fleets on a mission. Select a resource or creature on the map."));
  }
  if (link->Unloaded && !link->Unloaded->empty())
    sheet.Notice(Pick(english, "Depo dolu. Dönüş yükü korunuyor; yer açıldıkça depoya aktarılır.",
                      "Storage is full. Returning cargo is preserved and transferred as space becomes available."));

  refreshButton = sheet.CardFooter("LinkedRefresh", Pick(english, "YENİLE", "REFRESH"), [this] {
    if (!Current()) return;
    const std::function<Engine::Routine(std::function<void()>)>& sync =
        context.HooksOf<SharedWorldHooks>().SyncColonyLink;
    if (!sync) return;
    Start(context.Call("SyncColonyLink", sync, [this] { RedrawIfCurrent(); }));
  });
  // The refresh is registered and then run once by hand, so the recall and refresh buttons get
  // their enabled state at once.
  context.Sheets().SetRefreshDetails([this] { RefreshCard(); });
  RefreshCard();
}

// Draws one order. Without a march only the waiting card appears and no update is registered. When
// a reply later brings a phase, the status key changes and the whole card is redrawn with times
// and buttons.
void LinkedMissions::DrawEntry(const Core::ColonyDispatch& order, const Core::ColonyLinkReply* reply, int64_t now) {
  const bool english = context.English();
  const std::string index = std::to_string(order.Slot);
  const Core::TestMarch* march = MarchOf(reply, order.Id);
  sheet.HeroCard("LinkedMission" + index,
                 Pick(english, "Filo ", "Fleet ") + std::to_string(static_cast<int64_t>(order.Slot) + 1),
                 march ? FrontierTargets::HomeMission(march, english)
                       : Pick(english, "Sunucu yanıtı bekleniyor", "Waiting for server response"),
                 Engine::NoTexture, "fleet", 98);
  if (!march) return;

  const std::string cargoLabel =
      order.Operation == "hunt" ? Pick(english, "Av ganimeti", "Hunt loot") : Pick(english, "Yük", "Cargo");
  const std::vector<Engine::UI::Text*> values =
      sheet.StatCards("LinkedTime" + index, {TimeLabel(*march, english), cargoLabel},
                      {TimeValue(*march, now, english), LinkedMissionCargo208(*march, order.Operation, english)});
  // A missing text leaves a null handle, which the update tests before each use.
  Engine::Handle<Engine::UI::Text> time(values.size() > 0 ? values[0] : nullptr);
  Engine::Handle<Engine::UI::Text> cargo(values.size() > 1 ? values[1] : nullptr);

  Engine::Handle<Engine::UI::Button> recall;
  const std::string phase = PhaseOf(march);
  const EntryAction action = ActionFor(order.Operation, phase);
  if (action == EntryAction::Rally) {
    std::function<void()> open;
    if (context.HooksOf<FrontierHooks>().ShowWorldRally) {
      // An order that names no rally is taken to be the rally itself. The id is copied, since
      // `order` refers to the save's list, which may change before the press.
      const std::string rally = order.Rally.value_or(order.Id);
      open = [this, rally] {
        if (Current()) context.Call("ShowWorldRally", context.HooksOf<FrontierHooks>().ShowWorldRally, rally);
      };
    }
    sheet.ActionButton("LinkedRally" + index, Pick(english, "Rally'yi aç", "Open rally"), std::move(open));
  } else if (action == EntryAction::Recall) {
    const std::string id = order.Id;
    recall = sheet.ActionButton("LinkedRecall" + index, Pick(english, "Geri çağır · 50 Velix", "Recall · 50 Velix"),
                                [this, id] { Press(id); });
  }

  // The update outlives this call, so it takes copies of the id and operation and looks up the
  // link, reply and march again on each run.
  const std::string id = order.Id;
  const std::string operation = order.Operation;
  std::function<void()> update = [this, id, operation, time, cargo, recall] {
    const Core::ColonyLinkSave* link = LinkState();
    const bool english = context.English();
    // Here `now` is the march and hides the time parameter of the same name. The time itself is
    // read from the client.
    if (const Core::TestMarch* now = MarchOf(Reply(), id)) {
      if (Engine::UI::Text* text = time.Get()) {
        const std::string value = TimeValue(*now, context.SharedWorld().HomeNow(), english);
        if (text->GetText() != value) text->SetText(value);
      }
      if (Engine::UI::Text* text = cargo.Get()) {
        const std::string value = LinkedMissionCargo208(*now, operation, english);
        if (text->GetText() != value) text->SetText(value);
      }
    }
    // The recall button is shut when the link is gone or a condition of CanRecall fails, and opens
    // again once they all hold.
    if (Engine::UI::Button* button = recall.Get())
      button->SetInteractable(link && CanRecall(RecallInputs(), *link, Reply(), id));
  };
  updates.push_back(update);
  if (Engine::UI::Text* text = time.Get()) {
    FrontierScreen* screen = &frontier;
    BindMissionClock208(context, *text, update, [screen] { return static_cast<int64_t>(screen->DetailsRevision()); });
  }
}

// Checks everything again, because the state may have changed between the last update and the tap.
void LinkedMissions::Press(const std::string& order) {
  const Core::ColonyLinkSave* state = LinkState();
  if (!state || !CanRecall(RecallInputs(), *state, Reply(), order)) return;
  Session::GameSession* session = context.Session();
  ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  if (!link) return;
  SharedWorldClient& client = context.SharedWorld();
  const std::optional<std::string> refusal = link->Recall(order);
  // Set after a successful recall too, with whatever notice fits an empty refusal. The home error
  // is part of the status key, so a changed text leads to a redraw.
  client.SetHomeError(ColonyLink::RecallNotice208(refusal, context.English()));
  // The queued recall shuts the button now, not at the next refresh, so a second tap finds it shut.
  const std::vector<std::function<void()>> running = updates;
  for (const std::function<void()>& update : running) context.Call("LinkedMission update", update);
  const std::function<Engine::Routine(std::function<void()>)>& sync =
      context.HooksOf<SharedWorldHooks>().SyncColonyLink;
  // With a refusal or no sync hook, no later callback will come, so the notice is drawn now.
  // Otherwise the redraw waits for the sync to report back.
  if (refusal || !sync) {
    RedrawIfCurrent();
    return;
  }
  Start(context.Call("SyncColonyLink", sync, [this] { RedrawIfCurrent(); }));
}

// An invalid routine means there is nothing to run, so it is dropped quietly.
void LinkedMissions::Start(Engine::Routine routine) {
  if (routine.IsValid()) context.StartRoutine(std::move(routine));
}

// A sync may finish after the player has opened something else. In that case the result must not
// bring this card back.
void LinkedMissions::RedrawIfCurrent() {
  if (Current()) ShowLinkedMissions();
}

// The key is compared first, because updating entries that are about to be replaced would be
// wasted. The redraw calls this method again at its end, so returning here does not skip the
// polls.
void LinkedMissions::RefreshCard() {
  if (!refreshButton.Get() || !Current()) return;
  if (CurrentStatusKey() != statusKey) {
    ShowLinkedMissions();
    return;
  }
  if (Engine::UI::Button* button = refreshButton.Get()) button->SetInteractable(!context.Busy().homeBusy);
  // A copy: an update may not redraw, but the list must outlive none of its own calls.
  const std::vector<std::function<void()>> running = updates;
  for (const std::function<void()>& update : running) context.Call("LinkedMission update", update);
  PollLinkedMissionBoundary208();
  frontier.PollFrontier();
}

// Starts a background sync when a march has reached its next step, provided that nothing else is
// busy and no error stands.
void LinkedMissions::PollLinkedMissionBoundary208() {
  const Core::ColonyLinkSave* link = LinkState();
  if (!link) return;
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  LinkedPollInputs inputs;
  // Two clocks are in use: unscaled engine time spaces out the polls, while the world time below
  // is compared with NextAt.
  inputs.now = Engine::Runtime::Current().Time().UnscaledTime();
  inputs.boundaryPollAt = frontier.BoundaryPollAt();
  inputs.gateBlocking = Account::AccountEntryGate::Blocking();
  inputs.homeBusy = context.Busy().homeBusy;
  inputs.dispatchPreparing = context.Busy().dispatchPreparing;
  inputs.pvpSyncBusy = context.Busy().pvpSyncBusy;
  // An error that is present but empty does not hold back the poll.
  inputs.hasError = client.HomeError().has_value() && !client.HomeError()->empty();
  inputs.playerReady = client.HomePlayerReady();
  inputs.linkProtocol1 = state && state->ColonyLinkProtocol == 1;
  const Server::ArenaRemoteClient* remote = context.Remote();
  inputs.canStartBackground = remote && remote->CanStartBackground();
  const int64_t worldNow = static_cast<int64_t>(std::floor(client.HomePreciseNow()));
  if (!BoundaryPollDue(inputs, *link, Reply(), worldNow)) return;
  const std::function<Engine::Routine(std::function<void()>)>& sync =
      context.HooksOf<SharedWorldHooks>().SyncColonyLink;
  // Tested before the poll time moves, so a missing hook does not use up the delay.
  if (!sync) return;
  // Moved on before the sync starts, so the refreshes that follow hold off for the delay even if
  // the reply still shows the march as due.
  frontier.SetBoundaryPollAt(inputs.now + BoundaryDelaySeconds);
  // Completion refreshes only the map markers. This card picks up a changed phase through the
  // status key at its next refresh.
  Start(context.Call("SyncColonyLink", sync, [this] { frontier.RefreshFrontierLiveMarkers(); }));
}

}  // namespace QuarnHalvane::UI
