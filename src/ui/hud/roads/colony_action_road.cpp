/*
 * Carries colony actions from the HUD's sheets to the server and production collections to the
 * server, the alliance hook or the local service. An action is first offered to the resource
 * crates and then sent by a routine, while a return of false leaves the caller to apply its own
 * local rule. The routines share the HUD's busy flags and one economy error: they clear the error
 * at the start, set it on failure and hold a flag while a command runs. Because the player can
 * change sheets during a wait, most results are drawn only if the sheet marked beforehand is still
 * open.
 */
#include "ui/hud/roads/colony_action_road.h"

#include "core/game_clock.h"
#include "core/save/unit_production_save_data.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_commands.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/sheet_widgets.h"

namespace QuarnHalvane::UI {

namespace {

// Real seconds for the collection deadline, kept apart from the game clock that decides whether a
// lane is ready.
double RealNow() { return Engine::Runtime::Current().Time().RealtimeSinceStartup(); }

bool Failed(const Server::ArenaRemoteClient& remote) { return remote.Error().has_value(); }

// Looks the lane up by id each time, so code that has waited need not trust a pointer taken before
// the wait.
const Economy::ProductionLane* FindLane(const QuarnHalvane::Session::GameSession* session, const std::string& laneId) {
  const Economy::UnitProductionService* lanes = session ? session->UnitProduction() : nullptr;
  return lanes ? lanes->FindLane(laneId) : nullptr;
}

// A lane job's speed-up key.
std::string ColonySpeedupKey(const Economy::ProductionLane& lane) {
  // Lane "RobotFoundry:Robot:Production" with job "j7" gives
  // "lane:RobotFoundry:Robot:Production:j7".
  return "lane:" + lane.LaneId() + ":" + lane.JobId();
}

int64_t GameNow(const QuarnHalvane::Session::GameSession& session) {
  return session.Clock() ? session.Clock()->Now() : 0;
}

}  // namespace

ColonyActionRoad::ColonyActionRoad(HudContext& context, SheetWidgets& sheet, const HudEditGates& gates)
    : context(context), sheet(sheet), gates(gates) {
  // The hook keeps a bare `this`, so the road has to outlive every call made through it.
  context.Hooks().AllianceEconomyStatus = [this] { AllianceEconomyStatus(); };
}

// The crate offer expects an object: null quietly becomes an empty one, and any other kind does so
// with a warning.
Engine::Json::Value ColonyActionRoad::InputOf(const Engine::Json::Value& data) {
  if (data.IsObject()) return data;
  if (!data.IsNull())
    Engine::Log::Warning("[ColonyHud] An action's payload is not an object; its crates are quoted without members");
  return Engine::Json::Value(Engine::Json::Object());
}

bool ColonyActionRoad::ColonyAction(const std::string& action, const Engine::Json::Value& data,
                                    std::function<void()> redraw) {
  // `redraw` is copied here and not moved, because the routine below still needs it when no crates
  // are offered.
  if (OfferResourceCrates(action, data, redraw, {})) return true;
  const QuarnHalvane::Session::GameSession* session = context.Session();
  Server::ArenaRemoteClient* remote = context.Remote();
  // Without a configured client nothing can be sent. True for a server-run economy keeps the
  // caller from applying its local rule; false for any other session tells it to go ahead, as
  // `BuildingPress::Press` does.
  if (!remote || !remote->Configured()) return session && session->ServerColonyEconomy();
  // Dropped without a word while anything else runs: the screens' gates are at least as strict,
  // so their buttons are off then.
  const bool idle = !remote->Busy() || remote->BackgroundRefresh();
  // A background refresh does not count as busy here, so it does not block the player's action.
  if (idle && !remote->ColonyCommandBusy() && !remote->CaptainCommandBusy() && !context.Busy().allianceEconomyBusy)
    context.StartRoutine(ColonyActionRoutine(action, data, std::move(redraw)));
  // True even when the action was dropped: it belongs to the server, and false would let the
  // caller start it locally.
  return true;
}

bool ColonyActionRoad::OfferResourceCrates(const std::string& action, const Engine::Json::Value& data,
                                           std::function<void()> redraw, std::function<void()> afterSuccess) {
  const bool alliance = action.starts_with("alliance:");
  // False here does not refuse the action; it only means no crates are offered, and `ColonyAction`
  // carries on with sending.
  if (!gates.CanEditState(!alliance) || context.Busy().allianceEconomyBusy) return false;
  if (!crateOffer) return false;
  return crateOffer(action, InputOf(data), std::move(redraw), std::move(afterSuccess));
}

// `had` is kept beside the handle because an empty handle alone could mean either that no sheet
// was open or that the sheet has since been destroyed.
ColonyActionRoad::SheetMark ColonyActionRoad::MarkSheet() const {
  Engine::GameObject* open = context.Sheets().Modal();
  return SheetMark{Engine::Handle<Engine::GameObject>(open), open != nullptr};
}

// With no sheet at the mark, there must still be none. Otherwise the open sheet has to be the very
// same object and not be waiting for destruction, so a sheet reopened under the same name does not
// match.
bool ColonyActionRoad::StillOpen(const SheetMark& mark) const {
  Engine::GameObject* open = context.Sheets().Modal();
  if (!mark.had) return open == nullptr;
  Engine::GameObject* remembered = mark.sheet.Get();
  return remembered && !remembered->IsDestroyPending() && open == remembered;
}

void ColonyActionRoad::RedrawWithStatus(const SheetMark& mark, const std::function<void()>& redraw) const {
  if (!StillOpen(mark)) return;
  if (redraw) context.Call("redraw", redraw);
  // The notice comes after the redraw, as a redraw that rebuilds the sheet would drop one added
  // before it.
  context.Call("AllianceEconomyStatus", context.Hooks().AllianceEconomyStatus);
}

void ColonyActionRoad::AllianceEconomyStatus() const {
  const std::optional<std::string>& error = context.AllianceEconomyError();
  // Needs a sheet with content to stand on; without one the error stays stored and nothing is
  // shown.
  if (error && !error->empty() && context.Sheets().Content()) sheet.Notice(*error);
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first wait.
Engine::Routine ColonyActionRoad::ColonyActionRoutine(std::string action, Engine::Json::Value data,
                                                      std::function<void()> redraw) {
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) co_return;
  context.SetAllianceEconomyError(std::nullopt);
  // Marked before the wait, so that the result is compared with the sheet the player pressed on.
  const SheetMark mark = MarkSheet();
  {
    // The inner block ends the busy scope before the redraw, so the sheet is drawn with its
    // buttons free again.
    HudBusyScope busy(context.Busy().allianceEconomyBusy);
    co_await remote->ColonyCommand(std::move(action), std::move(data), {}, "colony", {});
  }
  // The client's own text is for the connection line; the sheet says what the player can do.
  if (Failed(*remote)) {
    context.SetAllianceEconomyError(
        context.L("İşlem tamamlanamadı. Tekrar dene.", "Could not complete the action. Try again."));
  }
  RedrawWithStatus(mark, redraw);
}

// Starts a production on the server and, with `fast`, finishes it at once by a second command. The
// steps depend on each other: the account is prepared if need be, the lane's present job is noted,
// "produce" is sent, and "speedup" follows only if that went through and a new job can be seen. A
// failure at any step is left in the economy error, and the redraw runs in each case once the busy
// flag is held.
Engine::Routine ColonyActionRoad::StartVerifiedProduction(std::string unit, int32_t tier, int32_t count,
                                                          std::function<void()> redraw, bool fast) {
  Server::ArenaRemoteClient* remote = context.Remote();
  // A second press while an economy command runs ends here, without a redraw and without touching
  // the running command's error.
  if (!remote || context.Busy().allianceEconomyBusy) co_return;
  {
    HudBusyScope busy(context.Busy().allianceEconomyBusy);
    context.SetAllianceEconomyError(std::nullopt);
    const Server::ArenaRemoteView* view = remote->View();
    bool unprepared = false;
    // Preparation is skipped when an alliance command is already pending or the view carries
    // progress.
    if (!remote->Connection().PendingAlliance && !(view && view->Progress)) {
      // The preparation writes homeError only when it fails: a notice shown before stays unless
      // this one failed, and a failure sends nothing.
      SharedWorldClient& shared = context.SharedWorld();
      std::optional<std::string> shown = shared.HomeError();
      shared.SetHomeError(std::nullopt);
      Engine::Routine prepare = context.Call("PrepareSharedAccount", context.HooksOf<PollHooks>().PrepareSharedAccount);
      if (prepare.IsValid()) co_await std::move(prepare);
      if (const std::optional<std::string> failure = shared.HomeError()) {
        context.SetAllianceEconomyError(failure);
        unprepared = true;
      } else {
        shared.SetHomeError(std::move(shown));
      }
    }
    // The job the lane held before the start: the Velix finish is for the new one only.
    const auto laneJob = [this, &unit]() -> std::optional<std::string> {
      const QuarnHalvane::Session::GameSession* session = context.Session();
      const Economy::UnitProductionService* lanes = session ? session->UnitProduction() : nullptr;
      const Economy::ProductionLane* lane =
          lanes ? lanes->LaneFor(unit, Core::ProductionLaneKind::Production) : nullptr;
      // Three answers are kept apart: no lane gives nullopt, an empty lane an empty string, a
      // working lane its job's id.
      if (!lane) return std::nullopt;
      return lane->IsEmpty() ? std::string() : lane->JobId();
    };
    // Has to be read before "produce" is sent. If it was "j6" and the lane then shows "j7", "j7"
    // is finished; if it still shows "j6", no speed-up is sent.
    const std::optional<std::string> before = laneJob();
    const bool support = fundUseSupport && fundUseSupport();
    if (!unprepared) {
      co_await remote->ColonyCommand("produce", ColonyCommands::Produce(unit, tier, count, support), {}, "colony", {});
      context.SetAllianceEconomyError(remote->Error());
    }
    if (!unprepared && fast && !remote->Error()) {
      // Session, service and lane are fetched afresh, since the command above may have waited many
      // frames.
      const QuarnHalvane::Session::GameSession* session = context.Session();
      const Economy::UnitProductionService* lanes = session ? session->UnitProduction() : nullptr;
      const Economy::ProductionLane* lane =
          lanes ? lanes->LaneFor(unit, Core::ProductionLaneKind::Production) : nullptr;
      // A reply that has not reached the lane yet names no job, or the old one: nothing to finish.
      if (lane && !lane->IsEmpty() && !lane->JobId().empty() && (!before || lane->JobId() != *before)) {
        Engine::Json::Object speedup;
        speedup.Set("job", ColonySpeedupKey(*lane));
        speedup.Set("mode", std::string("velix"));
        co_await remote->ColonyCommand("speedup", Engine::Json::Value(std::move(speedup)), {}, "colony", {});
        context.SetAllianceEconomyError(remote->Error());
      }
    }
  }
  if (redraw) context.Call("redraw", redraw);
}

// True while anything is on the network that a collection must not overlap; `CollectLane` waits on
// it and checks it once more afterwards.
bool ColonyActionRoad::Waiting() const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return context.Busy().allianceEconomyBusy || (remote && remote->Busy()) ||
         context.Call("ColonyLinkNetworkBusy", context.Hooks().ColonyLinkNetworkBusy);
}

// Accepts a null lane and answers false, so callers need not check first.
bool ColonyActionRoad::ShipDeliveryReady(const Economy::ProductionLane* lane) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return lane && session && lane->IsReadyForCollection(GameNow(*session));
}

bool ColonyActionRoad::CanRequestCollection(const Economy::ProductionLane* lane, const std::string& job) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (!session || context.Busy().productionCollectionQueued || session->IsSaveBlocked()) return false;
  // The job must be the one the lane holds now: a button drawn for "j7" does nothing once the lane
  // has moved on to "j8".
  if (!lane || job.empty() || lane->JobId() != job) return false;
  // A lane owned by the server can only be collected through a configured client; a local one
  // needs no client at all.
  if (lane->ServerOwned() && !(remote && remote->Configured())) return false;
  return ShipDeliveryReady(lane);
}

// True means the request was accepted, not that the goods arrived; a later failure shows through
// the economy error.
bool ColonyActionRoad::RequestProductionCollection(const Economy::ProductionLane* lane, const std::string& job,
                                                   std::function<void()> redraw) {
  if (!CanRequestCollection(lane, job)) return false;
  // The id is copied because the routine finds the lane again after its wait instead of keeping
  // this pointer.
  std::string laneId = lane->LaneId();
  // Queued before the sheet's refresh, so that it shows the collection under way; from its
  // first step the routine's own guard holds the flag until it ends.
  context.Busy().productionCollectionQueued = true;
  if (const std::function<void()> details = context.Sheets().RefreshDetails()) context.Call("refreshDetails", details);
  context.TickNetworkActivity();
  const Engine::RoutineHandle started =
      context.StartRoutine(SubmitProductionCollection(std::move(laneId), job, std::move(redraw)));
  // A routine that ended at once has cleared it already; one the HUD refused never ran.
  if (!started.IsRunning()) context.Busy().productionCollectionQueued = false;
  return true;
}

void ColonyActionRoad::CollectFailed() const {
  context.SetAllianceEconomyError(context.L("Teslim alınamadı. Tekrar dene.", "Could not collect. Try again."));
}

// Wraps `CollectLane` with what belongs to the screen: it remembers the open sheet and drawer,
// holds the queued flag and redraws whichever is still there.
Engine::Routine ColonyActionRoad::SubmitProductionCollection(std::string laneId, std::string job,
                                                             std::function<void()> redraw) {
  const SheetMark mark = MarkSheet();
  Engine::GameObject* openDrawer = context.Drawer();
  const bool withDrawer = openDrawer && openDrawer->ActiveInHierarchy();
  // A hidden drawer counts as none, and the handle stays empty.
  const Engine::Handle<Engine::GameObject> drawer(withDrawer ? openDrawer : nullptr);
  {
    // Takes over the flag set by `RequestProductionCollection` and clears it on every way out of
    // the collection, before the redraw below.
    HudBusyScope queued(context.Busy().productionCollectionQueued);
    co_await CollectLane(std::move(laneId), std::move(job));
  }
  context.TickNetworkActivity();
  if (withDrawer) {
    Engine::GameObject* now = context.Drawer();
    // For a drawer both the sheet mark and the drawer itself must be unchanged and the drawer
    // still active. This path redraws without showing the error notice.
    if (StillOpen(mark) && now && now == drawer.Get() && now->ActiveInHierarchy() && redraw)
      context.Call("redraw", redraw);
    co_return;
  }
  RedrawWithStatus(mark, redraw);
}

// Waits for the network to fall quiet, checks that the same player, save and job are still there,
// then collects by the road that owns the lane. It ends silently when the collection no longer
// applies and calls `CollectFailed` when it still applies but cannot be done.
Engine::Routine ColonyActionRoad::CollectLane(std::string laneId, std::string job) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!session) co_return;
  // Player and save are noted before the wait, so a collection asked for on one account is never
  // carried out on another.
  const std::string playerId = remote ? remote->Connection().PlayerId : std::string();
  const std::string saveKey = session->SaveProfileKey();
  context.SetAllianceEconomyError(std::nullopt);
  // The wait ends when the network is free or the deadline passes; the `Waiting` check below tells
  // the two apart.
  const double deadline = RealNow() + CollectionDeadlineSeconds;
  while (Waiting() && RealNow() < deadline) co_await Engine::NextFrame();

  // Another account, another save, or a lane that a poll collected meanwhile: nothing to say.
  if (session->SaveProfileKey() != saveKey || (remote ? remote->Connection().PlayerId : std::string()) != playerId)
    co_return;
  const Economy::ProductionLane* lane = FindLane(session, laneId);
  if (!lane || lane->JobId() != job || !lane->IsReadyForCollection(GameNow(*session))) co_return;

  // Still waiting here means the deadline ran out, which counts as a refusal.
  bool refused = Waiting() || session->IsSaveBlocked();
  if (remote) {
    const Server::ArenaConnection& connection = remote->Connection();
    refused = refused || remote->HasPendingPvp() || connection.PendingProgress || connection.PendingAlliance ||
              connection.PendingCommittee;
    // A colony command still pending blocks the collection unless it is "collect" for this same
    // job: with "j7" wanted, a pending collect of "j7" may go on, while one of "j8" or a pending
    // "build" refuses.
    if (const std::optional<Engine::Json::Value>& pending = connection.PendingColony) {
      const Engine::Json::Value* action = pending->Find("action");
      const Engine::Json::Value* pendingJob = pending->Find("job");
      const bool sameCollect = action && action->IsString() && action->AsString() == "collect" && pendingJob &&
                               pendingJob->IsString() && pendingJob->AsString() == job;
      refused = refused || !sameCollect;
    }
    // The server's world must already be applied here: a view at revision 12 with 11 applied
    // refuses.
    if (const Server::ArenaRemoteView* view = remote->View())
      refused = refused || view->WorldRevision != connection.AppliedWorldRevision;
  }
  if (refused) {
    CollectFailed();
    co_return;
  }

  if (lane->ServerOwned()) {
    if (!remote || !remote->Configured()) {
      CollectFailed();
      co_return;
    }
    if (session->ServerColonyEconomy()) {
      {
        HudBusyScope busy(context.Busy().allianceEconomyBusy);
        co_await remote->ColonyCommand("collect", ColonyCommands::Collect(job), {}, "colony", {});
      }
      const Economy::ProductionLane* after = FindLane(session, laneId);
      // No error is not enough: if the lane still holds the same job after the reply, the goods
      // were not collected and the player is told so.
      if (Failed(*remote) || (after && after->JobId() == job)) CollectFailed();
      co_return;
    }
    // The alliance road holds the economy's busy flag itself.
    Engine::Routine operation =
        context.Call("AllianceOperation", context.Hooks().AllianceOperation, "production-collect",
                     ColonyCommands::Collect(job), std::function<void()>());
    // An invalid routine means the hook started no operation, so there is nothing to wait for.
    if (!operation.IsValid()) {
      CollectFailed();
      co_return;
    }
    co_await operation;
    co_return;
  }

  // Only lanes not owned by the server come this far; the local service collects them, and the
  // game is saved only on success.
  Economy::UnitProductionService* lanes = session->UnitProduction();
  if (!lanes || lanes->TryCollect(lane) != Economy::UnitProductionResult::Success) {
    CollectFailed();
    co_return;
  }
  session->SaveNow();
}

}  // namespace QuarnHalvane::UI
