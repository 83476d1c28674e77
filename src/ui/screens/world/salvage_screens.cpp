/*
 * Draws the frontier's salvage cards, for picking debris, sending a fleet and following missions,
 * and runs the server commands behind their buttons. Each card opens through BeginCard, which
 * returns a Guard that ties later clicks and resumed coroutines to that card and to the link
 * profile. Buttons start SalvageCommandUi207 or RefreshSalvage207, which hold salvageUiBusy207
 * while they wait, leave their result in the shared world's home error and then redraw. A redraw
 * builds a new card with a new guard, so callbacks made for the old card stop acting.
 */
#include "ui/screens/world/salvage_screens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "colony_link/colony_world_link.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_write.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/salvage_service.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "server/salvage_client_207.h"
#include "server/shared_world_session_207.h"
#include "session/game_session.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/dispatch_target_184.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/world/frontier_card_scope.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_targets.h"
#include "ui/screens/world/salvage_missions_207.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

namespace Json = Engine::Json;
using Server::SalvageClient207;
using Server::SalvageTarget207;

namespace {

constexpr float TargetsHeight = 460;
constexpr float DispatchHeight = 620;
constexpr float MissionsHeight = 540;
constexpr float FocusZoom = 22;

// Compares first so that a refresh which changes nothing does not reach SetText. A null text is
// ignored, which lets callers pass a handle's Get() unchecked.
void Write(Engine::UI::Text* text, const std::string& value) {
  if (text && text->GetText() != value) text->SetText(value);
}

// The salvage refusals are worded in Turkish by the client's rules; an English HUD shows the
// known ones in English, matched exactly, and any other as it came.
std::string Shown(const std::string& refusal, bool english) {
  if (!english) return refusal;
  struct Pair {
    std::string_view tr;
    const char* en;
  };
  // Matching is by equality, so a Turkish text that is reworded elsewhere no longer matches its
  // pair and appears in Turkish on an English HUD. A message already in English matches nothing
  // here and passes through unchanged.
  static constexpr Pair Known[] = {
      {SalvageClient207::FleetNotReady, "Select a fleet that is ready at the colony."},
      {SalvageClient207::FleetLoaded, "The fleet is still carrying cargo."},
      {SalvageClient207::FleetWithoutSalvager, "A fleet with at least one Salvager is required."},
      {SalvageClient207::TargetChanged, "The debris target changed, ran out or expired. Select it again."},
      {"Hazırlık kapandı veya hedef değişti. İşlem gönderilmedi.",
       "The preparation closed or the target changed. Nothing was sent."},
  };
  for (const Pair& pair : Known)
    if (refusal == pair.tr) return pair.en;
  return refusal;
}

// Ignores a null button, as Write does a null text, and leaves one alone that is already in the
// wanted state.
void Enable(Engine::UI::Button* button, bool on) {
  if (button && button->IsInteractable() != on) button->SetInteractable(on);
}

}  // namespace

// What the salvage fleet card keeps while it is on screen.
struct SalvageScreens::DispatchCard {
  Guard guard;
  std::optional<SalvageTarget207> target;
  // The slot index, or -1 while no fleet is chosen; BlockingReason then looks up no slot and hands
  // FleetError a null one.
  int32_t selected = -1;
  Engine::Handle<Engine::UI::Text> debris;
  Engine::Handle<Engine::UI::Text> feedback;
  // The slot index is stored with its button because slots whose button could not be made are left
  // out, so a position in this list need not equal the index.
  std::vector<std::pair<int32_t, Engine::Handle<Engine::UI::Button>>> slots;
  Engine::Handle<Engine::UI::Button> edit;
  Engine::Handle<Engine::UI::Button> send;
};

// Installs the hooks through which the cards are opened from elsewhere in the HUD. The lambdas
// capture this object, so it must live as long as the hooks can still be called.
SalvageScreens::SalvageScreens(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier)
    : context(context), sheet(sheet), frontier(frontier) {
  FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  hooks.ShowSalvageDispatch207 = [this](const std::string& key) { ShowSalvageDispatch207(key); };
  hooks.ShowSalvageTargets207 = [this] { ShowSalvageTargets207(); };
  hooks.ShowSalvageMissions207 = [this] { ShowSalvageMissions207(); };
}

// Empty without a session or a link, which SalvageAccess207 refuses. Guards store this value when
// made, so a change of profile ends what an open card can do.
std::string SalvageScreens::LinkProfile() const {
  const Session::GameSession* session = context.Session();
  const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  return link ? link->State().Profile : std::string();
}

// Null until the shared world has a home state. The pointer leads into the client's state, so
// fetch it again after a co_await instead of keeping it.
const Core::TestWorldState* SalvageScreens::Document() const {
  const std::optional<Core::TestWorldState>& state = context.SharedWorld().HomeState();
  return state ? &*state : nullptr;
}

int64_t SalvageScreens::Now() const { return context.SharedWorld().HomeNow(); }

// True for a pending colony command of any kind, not just a salvage one. New commands and
// refreshes are held back by this wider test, while the retry button asks SalvagePending.
bool SalvageScreens::Pending() const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->Connection().PendingColony.has_value();
}

bool SalvageScreens::SalvagePending() const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote || !remote->Connection().PendingColony) return false;
  // A pending command stored without a route is classed as "colony" before the client decides
  // whether it belongs to salvage.
  const std::string& route = remote->Connection().PendingColonyOperation;
  return SalvageClient207::Pending(&*remote->Connection().PendingColony, route.empty() ? "colony" : route);
}

// The cards have no error field of their own: a message goes to the shared world's home error,
// which each card reads when it is drawn, and nullopt clears it.
void SalvageScreens::SetError(std::optional<std::string> message) {
  context.SharedWorld().SetHomeError(std::move(message));
}

// Returns the reason salvage is closed, or nullopt when it is open. The home player, the colony in
// the current document, the signed-in account, the link profile and the endpoint must all agree
// before the checkpoint's compatibility is asked. Without these checks a target seen in one world
// could be sent to the server of another.
std::optional<std::string> SalvageScreens::SalvageAccess207() {
  const std::string refused = context.L("Aynı hesap ve sunucunun güncel ortak dünyasına bağlan.",
                                        "Connect the current shared world for this account and server.");
  SharedWorldClient& client = context.SharedWorld();
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote || !client.HomePlayerReady() || client.HomeAdminEnabled() || !remote->Configured()) return refused;
  const Core::TestWorldState* state = Document();
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  if (!state || !player) return refused;
  const Server::ArenaConnection& connection = remote->Connection();
  // The home view and the server connection must belong to the same player: a home colony of "p1"
  // with a connection signed in as "p2" is refused.
  if (connection.PlayerId.empty() || client.HomeColonyId() != connection.PlayerId) return refused;
  const std::string profile = LinkProfile();
  if (profile.empty() || player->LinkedProfile != profile) return refused;
  const std::optional<std::string> url = client.HomePlayerUrl();
  if (!url || !Server::SharedWorldSession207::SameEndpoint(*url, connection.Url)) return refused;
  return SalvageClient207::CompatibilityError(connection.WorldCheckpoint ? &*connection.WorldCheckpoint : nullptr);
}

// Takes the identity from the scope on the anchor row when there is one, so the guard belongs to
// this one card and not just to the screen. The profile is copied, for Holds to compare with the
// live one.
SalvageScreens::Guard SalvageScreens::SalvageCardGuard207(Engine::GameObject& anchor) {
  Guard guard;
  FrontierCardScope* life = anchor.GetComponent<FrontierCardScope>();
  if (life && life->Scope())
    guard.identity = ScreenIdentity::Capture(context, *life->Scope());
  else
    guard.identity = ScreenIdentity::Capture(context);
  // A card without a scope of its own never holds.
  guard.identity.sheetBound = true;
  guard.anchor = &anchor;
  guard.profile = LinkProfile();
  return guard;
}

// A row that is inactive or waiting to be destroyed already counts as gone, even though the handle
// still reaches it. Ask this again after each wait, since the card may have been closed or the
// profile changed in the meantime.
bool SalvageScreens::Holds(const Guard& guard) const {
  const Engine::GameObject* anchor = guard.anchor.Get();
  if (!anchor || !anchor->ActiveInHierarchy() || anchor->IsDestroyPending()) return false;
  return guard.identity.Current(context) && guard.profile == LinkProfile();
}

// Looks beyond the salvage commands: dispatch preparation, home requests, sync, the remote client,
// the link's network and a blocked save each make it false, as does having no session. Buttons are
// drawn from it, and the coroutines ask again when they start because the answer can change in
// between.
bool SalvageScreens::SalvageIdle207() const {
  const HudBusyFlags& busy = context.Busy();
  if (salvageUiBusy207 || busy.dispatchPreparing || busy.homeBusy || busy.pvpSyncBusy) return false;
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (remote && remote->Busy()) return false;
  const Session::GameSession* session = context.Session();
  if (!session || session->IsSaveBlocked()) return false;
  const ColonyLink::ColonyWorldLink* link = session->ColonyLink();
  return !(link && link->NetworkBusy());
}

std::vector<SalvageTarget207> SalvageScreens::OrderedTargets() const {
  const Core::TestWorldState* state = Document();
  std::vector<SalvageTarget207> targets = SalvageClient207::Targets(state, Now());
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(state, context.SharedWorld().HomeColonyId());
  // Without a known colony, distances are measured from 500, 500 so that the list still has a
  // defined order.
  const double fromX = player ? player->X : 500;
  const double fromY = player ? player->Y : 500;
  const auto distance = [fromX, fromY](const SalvageTarget207& target) {
    const Core::WorldCoordinate cell = target.Coordinate();
    const double dx = cell.X() - fromX;
    const double dy = cell.Y() - fromY;
    // The squared distance is enough for ordering. From 500, 500 a field at 503, 500 scores 9 and
    // one at 502, 502 scores 8, so the second is listed first.
    return dx * dx + dy * dy;
  };
  // Stable, so fields at the same distance keep the order in which Targets returned them and do
  // not swap places between redraws of the same document.
  std::stable_sort(targets.begin(), targets.end(), [&distance](const SalvageTarget207& a, const SalvageTarget207& b) {
    return distance(a) < distance(b);
  });
  return targets;
}

// Opens an empty card with its anchoring notice and returns the guard for it. On nullopt, for
// example when the frontier is not fullscreen, the caller must stop, because there is no anchored
// row to build on.
std::optional<SalvageScreens::Guard> SalvageScreens::BeginCard(const std::string& title, float height,
                                                               const std::string& anchorText) {
  frontier.ClearWorldDetails();
  frontier.BeginFrontierCard(title, height);
  sheet.ClearCardFooter();
  // Both are read after BeginFrontierCard so that they belong to the card just begun.
  Engine::GameObject* card = frontier.FrontierCard();
  Engine::UI::RectTransform* rows = context.Sheets().Content();
  if (!card || !rows || !frontier.FrontierFullscreen()) return std::nullopt;
  Engine::UI::Text* anchor = sheet.Notice(anchorText, rows);
  if (!anchor) return std::nullopt;
  // The notice's panel is the row; its text is inside it.
  Engine::GameObject& row = *anchor->GetGameObject().Parent();
  // The scope has to be opened before the guard is taken, because SalvageCardGuard207 looks for it
  // on this row. In the other order the guard would never hold and the buttons that depend on it
  // would do nothing.
  FrontierCardScope::Open(row, *card, *rows);
  return SalvageCardGuard207(row);
}

void SalvageScreens::Notice(const std::string& text) { sheet.Notice(text, context.Sheets().Content()); }

// Adds its button only while a salvage command is pending. The click passes no action and null
// values, which SalvageCommandUi207 takes as a request to settle the stored command and not to
// create a new one.
void SalvageScreens::SalvageRetry207(const Guard& guard, std::function<void()> redraw) {
  if (!SalvagePending()) return;
  Engine::UI::Button* button = sheet.ActionButton(
      "SalvagePending207", context.L("Bekleyen kurtarma sonucunu doğrula", "Verify pending salvage result"),
      [this, guard, redraw] {
        if (!Holds(guard) || !SalvageIdle207()) return;
        context.StartRoutine(SalvageCommandUi207(std::nullopt, Json::Value(), guard, redraw, {}));
      },
      context.Sheets().Content());
  // The state is set once, when the card is drawn, so the click handler above asks SalvageIdle207
  // again.
  SetInteractable(button, SalvageIdle207());
}

void SalvageScreens::ShowSalvageTargets207() {
  const std::optional<Guard> guard =
      BeginCard(context.L("ENKAZ KURTARMA", "DEBRIS RECOVERY"), TargetsHeight,
                context.L("Enkaz herkese açıktır. İlk varan filo kalan miktardan toplar.",
                          "Debris is public. The first fleet to arrive collects from the live remainder."));
  if (!guard) return;
  Engine::UI::RectTransform* rows = context.Sheets().Content();
  if (const std::optional<std::string>& error = context.SharedWorld().HomeError())
    Notice(Shown(*error, context.English()));
  // A refusal is shown but does not end the card: the debris can still be browsed, and the
  // dispatch card makes the same check before anything is sent.
  if (const std::optional<std::string> refused = SalvageAccess207()) Notice(*refused);

  const std::vector<SalvageTarget207> targets = OrderedTargets();
  for (const SalvageTarget207& target : targets) {
    const Core::WorldCoordinate cell = target.Coordinate();
    sheet.ActionButton(
        "SalvageTarget" + std::to_string(target.Id()),
        context.L("Enkaz", "Debris") + " · X:" + std::to_string(cell.X()) + " Y:" + std::to_string(cell.Y()),
        [this, g = *guard, target] {
          if (!Holds(g)) return;
          if (WorldAtlasGraphic* view = frontier.AtlasView()) {
            const Core::WorldCoordinate at = target.Coordinate();
            view->Filter = "all";
            // The added half aims at the middle of the cell: one at X 503 is focused at 503.5.
            view->Focus(static_cast<float>(at.X()) + 0.5f, static_cast<float>(at.Y()) + 0.5f, FocusZoom);
          }
          ShowSalvageDispatch207(std::optional<SalvageTarget207>(target));
        },
        rows);
  }
  if (targets.empty())
    Notice(context.L("Güncel dünya kaydında canlı enkaz yok.", "No live debris in the current world snapshot."));

  // Captures no guard or data, so the redrawn card reads the document and the errors afresh and
  // gets a guard of its own.
  const auto redraw = [this] { ShowSalvageTargets207(); };
  sheet.ActionButton(
      "SalvageRefresh207", context.L("Durumu yenile", "Refresh state"),
      [this, g = *guard, redraw] { context.StartRoutine(RefreshSalvage207(g, redraw)); }, rows);
  sheet.ActionButton(
      "SalvageMissions207", context.L("Kurtarma seferlerim", "My salvage missions"),
      [this, g = *guard] {
        if (Holds(g)) ShowSalvageMissions207();
      },
      rows);
  SalvageRetry207(*guard, redraw);
  // The search hook is looked up when back is pressed, not when the card is drawn, so one
  // installed later is still found; without it, back leads to the overview.
  frontier.SetFrontierBack([this] {
    if (const std::function<void()>& search = context.HooksOf<FrontierHooks>().ShowFrontierSearch) {
      context.Call("ShowFrontierSearch", search);
      return;
    }
    frontier.FrontierOverview();
  });
}

// Resolves the key against the targets of the current document. A key that matches none leaves
// `found` empty, and the card still opens to say that the target no longer exists.
void SalvageScreens::ShowSalvageDispatch207(const std::string& key) {
  std::optional<SalvageTarget207> found;
  for (const SalvageTarget207& target : SalvageClient207::Targets(Document(), Now()))
    if (target.Key() == key) found = target;
  ShowSalvageDispatch207(found);
}

// Returns the first obstacle to a dispatch, or nullopt when it may be sent. The order decides
// which message the player sees: access, target, a pending command, the fleet, its capacity and
// last the Flux.
std::optional<std::string> SalvageScreens::BlockingReason(const std::optional<SalvageTarget207>& target, int32_t slot) {
  if (std::optional<std::string> refused = SalvageAccess207()) return refused;
  if (!target) return std::string(SalvageClient207::TargetChanged);
  if (std::optional<std::string> changed = SalvageClient207::TargetError(Document(), *target, Now())) return changed;
  if (Pending()) return context.L("Bekleyen koloni işlemini doğrula.", "Verify the pending colony operation.");
  const Session::GameSession* session = context.Session();
  const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  const Core::FleetSlotSaveData* chosen = fleets && slot >= 0 ? fleets->Slot(slot) : nullptr;
  // This has to refuse a null slot: without a session `chosen` is null, and the lines below use
  // `session` with no test of their own.
  if (std::optional<std::string> unfit = SalvageClient207::FleetError(chosen)) return unfit;
  const Fleets::SalvageService* salvage = session->Salvage();
  if (!salvage || salvage->CapacityOf(slot) < 1)
    return context.L("Pozitif Salvager kapasitesi gerekli.", "Positive Salvager capacity required.");
  const Economy::FluxService* flux = session->Flux();
  // A balance equal to the cost is enough. The 10 is written out in this message, the send button
  // and the card's notice, so these texts must change together with FluxCost.
  if (!flux || flux->Balance() < FluxCost) return context.L("10 Flux gerekiyor.", "10 Flux required.");
  return std::nullopt;
}

// An error left by the last command or refresh hides the remote client's own error, which in turn
// hides the current obstacle. The send button looks at the obstacle and at idleness alone, so it
// can be enabled while an older error is still shown.
std::string SalvageScreens::FeedbackOrReady(const DispatchCard& card) {
  const bool english = context.English();
  if (const std::optional<std::string>& error = context.SharedWorld().HomeError()) return Shown(*error, english);
  if (const Server::ArenaRemoteClient* remote = context.Remote())
    if (const std::optional<std::string>& error = remote->Error()) return Shown(*error, english);
  if (std::optional<std::string> blocked = BlockingReason(card.target, card.selected)) return Shown(*blocked, english);
  return context.L("Filo hazır. Enkaz miktarı varışa kadar değişebilir.",
                   "Fleet ready. Debris may change before arrival.");
}

// Rewrites the open card in place from the live state, without building it again. It runs when the
// card is first drawn, after a fleet is chosen and on each refresh of the sheet's details.
void SalvageScreens::RefreshDispatch(DispatchCard& card) {
  if (!Holds(card.guard)) return;
  const Core::TestWorldState* state = Document();
  const int64_t now = Now();
  std::string debris = context.L("Enkaz hedefi artık uygun değil.", "Debris target is no longer available.");
  // The amounts come from the field as the document has it now, the time left from the target as
  // it was chosen. An expiry of 7200 with a clock of 7000 leaves 200, and a passed expiry is held
  // at 0.
  if (card.target)
    if (const std::optional<Core::DebrisFieldSaveData> field =
            SalvageClient207::CurrentTarget(state, *card.target, now))
      debris = "Metal " + Engine::FormatNumber(field->RemainingMetal, "N0") + " · Ionex " +
               Engine::FormatNumber(field->RemainingIonex, "N0") + " · " + context.L("Kristal ", "Crystal ") +
               Engine::FormatNumber(field->RemainingCrystal, "N0") + "\n" +
               context.L("Kalan süre: ", "Time remaining: ") +
               UiFormat::Duration(std::max<int64_t>(0, card.target->ExpiresAt() - now));
  Write(card.debris.Get(), debris);

  const bool idle = SalvageIdle207();
  const bool pending = Pending();
  const Session::GameSession* session = context.Session();
  const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  const Fleets::SalvageService* salvage = session ? session->Salvage() : nullptr;
  for (auto& [index, handle] : card.slots) {
    Engine::UI::Button* button = handle.Get();
    if (!button) continue;
    const Core::FleetSlotSaveData* slot = fleets ? fleets->Slot(index) : nullptr;
    // Slots count from 0 but are shown from 1, so a chosen index 1 reads "✓ Fleet 2 · ". An unfit
    // fleet shows its refusal where the capacity would stand.
    std::string caption =
        (index == card.selected ? "✓ " : "") + context.L("Filo ", "Fleet ") + std::to_string(index + 1) + " · ";
    if (std::optional<std::string> unfit = SalvageClient207::FleetError(slot))
      caption += Shown(*unfit, context.English());
    else
      caption +=
          context.L("Kapasite ", "Capacity ") + Engine::FormatNumber(salvage ? salvage->CapacityOf(index) : 0, "N0");
    Write(CaptionOf(button), caption);
    // Unfit fleets can be chosen as well: that shows the reason in the feedback line and lets the
    // player open the fleet in the editor, while the send button stays off.
    Enable(button, idle && !pending);
  }
  const std::optional<std::string> blocked = BlockingReason(card.target, card.selected);
  Write(card.feedback.Get(), FeedbackOrReady(card));
  Enable(card.edit.Get(), card.selected >= 0 && idle && !pending);
  // A pending command needs no separate test here because BlockingReason already refuses for it.
  Enable(card.send.Get(), !blocked && idle);
  frontier.PollFrontier();
}

// An empty target still opens the card, with a subtitle that says so, and BlockingReason then
// keeps the send button off.
void SalvageScreens::ShowSalvageDispatch207(std::optional<SalvageTarget207> target) {
  const std::optional<Guard> guard =
      BeginCard(context.L("KURTARMA FİLOSU", "SALVAGE FLEET"), DispatchHeight,
                context.L("10 Flux · Hasarlı Salvager da yük taşır. Kapasite önizlemedir; gerçek miktarı varışta "
                          "sunucu belirler.",
                          "10 Flux · Damaged Salvagers also carry cargo. Capacity is a preview; the server "
                          "determines the actual amount on arrival."));
  if (!guard) return;
  Engine::UI::RectTransform* rows = context.Sheets().Content();
  // The header comes first on screen; the notice that anchors the card stays its first row.
  std::string subtitle = context.L("Hedef artık yok", "Target no longer exists");
  if (target) {
    const Core::WorldCoordinate cell = target->Coordinate();
    subtitle = "X: " + std::to_string(cell.X()) + "   Y: " + std::to_string(cell.Y());
  }
  Engine::UI::Image& header = DispatchTarget184(*rows, context.L("Enkaz", "Debris"), subtitle, nullptr);
  header.GetGameObject().SetSiblingIndex(0);

  SheetScope* scope = guard->anchor.Get()->GetComponent<FrontierCardScope>()->Scope();
  // The local pointer ends with this function, so it is the scope that keeps the state alive. The
  // callbacks hold it weakly and do nothing once it can no longer be locked.
  const std::shared_ptr<DispatchCard> card = scope->Keep<DispatchCard>();
  card->guard = *guard;
  card->target = target;
  // Both notices and the fleet captions start empty and are filled by the call to live() at the
  // end.
  card->debris = sheet.Notice("", rows);
  card->feedback = sheet.Notice("", rows);

  const Session::GameSession* session = context.Session();
  const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  const std::weak_ptr<DispatchCard> weak = card;
  if (fleets) {
    for (const Core::FleetSlotSaveData& slot : fleets->Slots()) {
      const int32_t index = slot.SlotIndex;
      Engine::UI::Button* button = sheet.ActionButton(
          "SalvageFleet" + std::to_string(index), "",
          [this, weak, index] {
            const std::shared_ptr<DispatchCard> open = weak.lock();
            if (!open || !Holds(open->guard)) return;
            open->selected = index;
            RefreshDispatch(*open);
          },
          rows);
      if (!button) continue;
      if (Engine::UI::Text* caption = CaptionOf(button)) BestFit(*caption, 11, 15);
      card->slots.emplace_back(index, button);
      // The first fleet without a refusal is preselected: with Fleet 1 unfit and Fleet 2 ready,
      // this becomes 1. It stays -1 when none is fit.
      if (card->selected < 0 && !SalvageClient207::FleetError(&slot)) card->selected = index;
    }
  }

  card->edit = sheet.ActionButton(
      "SalvageEdit207", context.L("Seçili filoyu düzenle", "Edit selected fleet"),
      [this, weak] {
        const std::shared_ptr<DispatchCard> open = weak.lock();
        if (!open || !Holds(open->guard) || !SalvageIdle207() || open->selected < 0 || Pending()) return;
        const std::optional<SalvageTarget207> again = open->target;
        // A plain screen identity and not the card's guard: the guard ends with this card, while
        // the way back has to work after the editor has taken its place.
        const ScreenIdentity opened = ScreenIdentity::Capture(context);
        std::function<void()> back = [this, again, opened] {
          // The map must be shown before the card is opened again, since BeginCard gives up unless
          // the frontier is fullscreen.
          context.Call("ShowWorldMap", context.HooksOf<ReopenHooks>().ShowWorldMap);
          if (opened.Current(context) && frontier.FrontierFullscreen()) ShowSalvageDispatch207(again);
        };
        context.Call("OpenFleetEditor", context.HooksOf<HubHooks>().OpenFleetEditor, open->selected, false,
                     std::string(), std::move(back));
      },
      rows);
  const auto redraw = [this, target] { ShowSalvageDispatch207(target); };
  sheet.ActionButton(
      "SalvageRefresh207", context.L("Hedefi ve filoyu yenile", "Refresh target and fleet"),
      [this, g = *guard, redraw] { context.StartRoutine(RefreshSalvage207(g, redraw)); }, rows);
  SalvageRetry207(*guard, redraw);

  card->send = sheet.CardFooter("SalvageSend207", context.L("KURTAR · 10 FLUX", "SALVAGE · 10 FLUX"), [this, weak] {
    const std::shared_ptr<DispatchCard> open = weak.lock();
    // Everything is checked again at the click, because the target may have run out or the Flux
    // been spent since the button was last refreshed.
    if (!open || !Holds(open->guard) || BlockingReason(open->target, open->selected) || !SalvageIdle207()) return;
    const Fleets::FleetAllocationService* slots = context.Session() ? context.Session()->Fleets() : nullptr;
    const Core::FleetSlotSaveData* slot = slots ? slots->Slot(open->selected) : nullptr;
    if (!slot || !open->target) return;
    const int32_t index = open->selected;
    const SalvageTarget207 target = *open->target;
    const Guard guard = open->guard;
    // Made before the coroutine starts, so the fleet compared later is the one the player pressed
    // send for.
    std::function<bool()> stillSame = DispatchStillCurrent(guard, target, index);
    // After an error the same target's card opens again, where the feedback line shows the
    // message; otherwise the player is taken to the missions.
    std::function<void()> after = [this, target] {
      if (context.SharedWorld().HomeError())
        ShowSalvageDispatch207(std::optional<SalvageTarget207>(target));
      else
        ShowSalvageMissions207();
    };
    context.StartRoutine(
        SalvageCommandUi207("dispatch", target.Values(index), guard, std::move(after), std::move(stillSame)));
  });
  if (card->send)
    if (FrontierCardScope* life = guard->anchor.Get()->GetComponent<FrontierCardScope>())
      life->Pin(*card->send->GetGameObject().Parent());

  frontier.SetFrontierBack([this] { ShowSalvageTargets207(); });
  // The sheet host keeps this callback, so it refers to the card weakly; a strong reference would
  // keep a closed card's state alive for as long as the callback stays set.
  std::function<void()> live = [this, weak] {
    if (const std::shared_ptr<DispatchCard> open = weak.lock()) RefreshDispatch(*open);
  };
  context.Sheets().SetRefreshDetails(live);
  // Without this first call the notices and fleet captions would be blank until the next refresh.
  live();
}

void SalvageScreens::ShowSalvageMissions207() {
  const std::optional<Guard> guard =
      BeginCard(context.L("KURTARMA SEFERLERİ", "SALVAGE MISSIONS"), MissionsHeight,
                context.L("Yük yalnız koloniye dönüşte teslim edilir; depoya sığmayan gemide kalır.",
                          "Cargo delivers only on return to the colony; overflow stays aboard."));
  if (!guard) return;
  Engine::UI::RectTransform* rows = context.Sheets().Content();
  const std::optional<std::string> refused = SalvageAccess207();
  if (refused) Notice(*refused);
  if (const std::optional<std::string>& error = context.SharedWorld().HomeError())
    Notice(Shown(*error, context.English()));

  const Server::ArenaRemoteClient* remote = context.Remote();
  const Session::GameSession* session = context.Session();
  // Without a session the section is null and without a remote client the owner is empty; Read
  // lists nothing for either, so the card needs no branch for them.
  const std::vector<SalvageMissions207::Row> missions = SalvageMissions207::Read(
      session ? session->ServerSalvage207() : Json::Value(), remote ? remote->Connection().PlayerId : std::string(),
      LinkProfile(), context.English());
  const auto redraw = [this] { ShowSalvageMissions207(); };
  const bool actionable = !refused && SalvageIdle207() && !Pending();
  for (const SalvageMissions207::Row& mission : missions) {
    Notice(mission.Text);
    // Only a mission still on its way out can be recalled, and without an id the command could not
    // name it.
    if (!mission.Outbound || mission.IdText.empty()) continue;
    Json::Object values;
    // The id goes back in the JSON type it came in: mission 7 is sent as a number, although its
    // button is named by text.
    values.Set("mission", mission.Id);
    Engine::UI::Button* recall = sheet.ActionButton(
        "SalvageRecall" + mission.IdText, context.L("Geri çağır · 50 Velix", "Recall · 50 Velix"),
        [this, g = *guard, values = Json::Value(std::move(values)), redraw] {
          // The guard and idleness are not tested here because SalvageCommandUi207 begins with
          // both.
          if (SalvageAccess207() || Pending()) return;
          context.StartRoutine(SalvageCommandUi207("recall", values, g, redraw, {}));
        },
        rows);
    SetInteractable(recall, actionable);
  }
  if (missions.empty()) Notice(context.L("Doğrulanmış kurtarma seferi yok.", "No verified salvage mission."));
  sheet.ActionButton(
      "SalvageRefresh207", context.L("Sonuçları yenile", "Refresh results"),
      [this, g = *guard, redraw] { context.StartRoutine(RefreshSalvage207(g, redraw)); }, rows);
  SalvageRetry207(*guard, redraw);
  frontier.SetFrontierBack([this] { ShowSalvageTargets207(); });
}

// Returns a check to be run later, when the command is about to go out. The card, the access and
// the target must still hold, and the slot must serialise to the same save text as now, so a unit
// count that went from 8 to 7 stops the dispatch. If the slot does not exist at this point, the
// check always fails.
std::function<bool()> SalvageScreens::DispatchStillCurrent(const Guard& guard, const SalvageTarget207& target,
                                                           int32_t slot) {
  const Fleets::FleetAllocationService* fleets = context.Session() ? context.Session()->Fleets() : nullptr;
  const Core::FleetSlotSaveData* chosen = fleets ? fleets->Slot(slot) : nullptr;
  std::optional<std::string> snapshot;
  if (chosen) snapshot = Json::ToJsonText(*chosen, Json::Profile::Save);
  return [this, guard, target, slot, snapshot] {
    if (!snapshot || !Holds(guard) || SalvageAccess207()) return false;
    if (SalvageClient207::TargetError(Document(), target, Now())) return false;
    // Looked up anew and not captured, since the session that owned the earlier service may have
    // ended.
    const Fleets::FleetAllocationService* now = context.Session() ? context.Session()->Fleets() : nullptr;
    const Core::FleetSlotSaveData* live = now ? now->Slot(slot) : nullptr;
    return live && Json::ToJsonText(*live, Json::Profile::Save) == *snapshot;
  };
}

// Sends a new command when given an action, and otherwise settles the pending salvage command. The
// arguments are taken by value because the coroutine goes on after its caller has returned, when
// the button that started it may be gone.
Engine::Routine SalvageScreens::SalvageCommandUi207(std::optional<std::string> action, Json::Value values, Guard guard,
                                                    std::function<void()> redraw, std::function<bool()> targetCheck) {
  if (!Holds(guard) || !SalvageIdle207()) co_return;
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) co_return;
  // A new command is refused with a message while any colony command is pending, whereas a retry
  // with no salvage command pending ends silently.
  if (action) {
    if (Pending()) {
      SetError(context.L("Önce bekleyen işlemi doğrula.", "Verify the pending operation first."));
      if (Holds(guard) && redraw) redraw();
      co_return;
    }
  } else if (!SalvagePending()) {
    co_return;
  }
  {
    // Cleared on every way out, a routine stopped from outside included.
    HudBusyScope busy(salvageUiBusy207);
    SetError(std::nullopt);
    // Handed to ColonyCommand so that the card, and for a dispatch also the target and the fleet,
    // can be checked again from within the client. Recall and retry pass no targetCheck and rest
    // on the guard alone.
    std::function<bool()> intent = [this, guard, targetCheck] {
      return Holds(guard) && (!targetCheck || targetCheck());
    };
    co_await remote->ColonyCommand(action.value_or(std::string()), std::move(values), {}, "salvage", std::move(intent));
    // The card may have closed during the wait; its error and redraw must then not disturb
    // whatever the player has open now.
    if (!Holds(guard)) co_return;
    std::optional<std::string> error = remote->Error();
    // The lack of an error is not taken as success: a command still pending, or one without a
    // recorded request id, is reported as unconfirmed. For a dispatch this also leads back to its
    // card and not on to the missions.
    if (!error && (Pending() || !remote->LastColonyRequestId()))
      error = context.L("Sonuç henüz doğrulanmadı. Durumu yenile.", "Result is not confirmed yet. Refresh the state.");
    SetError(std::move(error));
  }
  // Runs after the block so that salvageUiBusy207 is already cleared; inside it, SalvageIdle207
  // would be false and the new card's buttons would be drawn disabled.
  if (redraw) redraw();
}

// Reads the colony and then the shared world, since the cards combine both: missions and fleets
// come from the session, debris from the shared document.
Engine::Routine SalvageScreens::RefreshSalvage207(Guard guard, std::function<void()> redraw) {
  if (!Holds(guard) || !SalvageIdle207()) co_return;
  if (Pending()) {
    SetError(context.L("Önce bekleyen işlemin sonucunu doğrula.", "Verify the pending operation first."));
    if (Holds(guard) && redraw) redraw();
    co_return;
  }
  {
    HudBusyScope busy(salvageUiBusy207);
    Server::ArenaRemoteClient* remote = context.Remote();
    // The colony read exists for ArenaServerClient; with any other remote client this step is
    // passed over and the shared world can still be read.
    if (auto* server = dynamic_cast<Server::ArenaServerClient*>(remote)) co_await server->RefreshColony({});
    if (!Holds(guard)) co_return;
    SetError(remote ? remote->Error() : std::nullopt);
    // Skipped when the colony read failed, so that its error is the one the redrawn card shows.
    if (!context.SharedWorld().HomeError()) co_await context.SharedWorld().HomeRequest("state", std::nullopt, {});
  }
  if (!Holds(guard)) co_return;
  // The markers are refreshed before the card, so the atlas and the new list show the same
  // document. This also happens after a failed read.
  frontier.RefreshFrontierLiveMarkers();
  if (redraw) redraw();
}

}  // namespace QuarnHalvane::UI
