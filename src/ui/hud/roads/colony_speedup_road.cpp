/*
 * Decides whether a running colony job can be finished early and routes the finish to a
 * server-owned lane, the action road or the local session. Queries by job id go through Jobs(),
 * whose list is reused while a Pass is alive and taken afresh otherwise. FinishWork repeats the
 * checks the screens can ask for beforehand, then picks the route; a local finish drops the cached
 * list because the jobs have changed.
 */
#include "ui/hud/roads/colony_speedup_road.h"

#include <utility>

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
#include "engine/json/json_value.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/local_playtest_tools.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/roads/colony_action_road.h"

namespace QuarnHalvane::UI {

namespace {

Engine::Json::Value ItemValue(const std::optional<std::string>& item) {
  return item ? Engine::Json::Value(*item) : Engine::Json::Value();
}

}  // namespace

ColonySpeedupRoad::ColonySpeedupRoad(HudContext& context, ColonyActionRoad& actions, const HudEditGates& gates)
    : context(context), actions(actions), gates(gates) {}

// Passes nest through a counter. The list is dropped only when the last one ends, so an inner Pass
// does not cost the outer one its cache.
ColonySpeedupRoad::Pass::Pass(ColonySpeedupRoad& road) : road(road) { ++road.passes; }

ColonySpeedupRoad::Pass::~Pass() {
  if (--road.passes == 0) road.cached = false;
}

// The key holds both lane and job, so it stops matching once the lane moves on to another job.
// Lane "a" with job "job-4" gives "lane:a:job-4".
std::string ColonySpeedupRoad::LaneKey(const Economy::ProductionLane& lane) {
  return "lane:" + lane.LaneId() + ":" + lane.JobId();
}

// Returns the building, plus the sub-unit when the id starts with "subunit:". Both pointers are
// null for a null manager, an empty id, another prefix or a job that is no longer busy. The
// pointers refer to objects held elsewhere and should not be kept.
ColonySpeedupRoad::JobBuilding ColonySpeedupRoad::FindJobBuilding(const Economy::BuildingManager* buildings,
                                                                  const std::string& id) {
  if (!buildings || id.empty()) return {};
  const bool subUnit = id.starts_with("subunit:");
  if (!subUnit && !id.starts_with("building:")) return {};
  for (const Economy::BuildingInstance* building : buildings->GetAll()) {
    if (!building) continue;
    if (!subUnit) {
      if (building->IsBusy() && Economy::BuildingJobKey(*building) == id) return {building, nullptr};
      continue;
    }
    for (const Economy::SubUnitInstance& unit : building->SubUnits())
      if (unit.IsBusy() && Economy::SubUnitJobKey(*building, unit) == id) return {building, &unit};
  }
  return {};
}

const std::vector<Economy::ArenaSpeedupJob>& ColonySpeedupRoad::Jobs() {
  // Both conditions matter: without a live Pass the list is taken again on every call.
  if (cached && passes > 0) return jobs;
  jobs.clear();
  QuarnHalvane::Session::GameSession* session = context.Session();
  // Listing settles production and walks every service; nothing a frame needs may throw from it.
  if (session && session->IsReady()) {
    // The list was cleared above, so if the listing throws, the assignment never happens and the
    // callers see no jobs.
    Engine::GuardedCall("ColonyHud", "SpeedupTargets", {}, [&] { jobs = session->Speedups().SpeedupTargets(); });
    ++listings;
  }
  cached = passes > 0;
  return jobs;
}

// The result comes from the list that Jobs() refills, so do not hold it across a later query
// outside a Pass or across a finish.
const Economy::ArenaSpeedupJob* ColonySpeedupRoad::ActiveWork(const std::string& id) {
  if (id.empty()) return nullptr;
  return Economy::FindSpeedupJob(Jobs(), id);
}

// Zero covers an unknown or empty id as well as a job without a time callback, so callers can
// treat 0 as nothing to speed up.
int64_t ColonySpeedupRoad::Remaining(const std::string& id) {
  const Economy::ArenaSpeedupJob* job = ActiveWork(id);
  return job && job->RemainingSeconds ? job->RemainingSeconds() : 0;
}

// Remaining runs first because an uncached listing settles production before the lane flags are
// read. A job with time left is still refused when its lane is paused, stalled on energy or
// awaiting collection, or when its research is stalled.
bool ColonySpeedupRoad::WorkAllowsSpeedup(const std::string& id) {
  if (Remaining(id) <= 0) return false;
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (const Economy::UnitProductionService* units = session->UnitProduction()) {
    for (const Economy::ProductionLane& lane : units->Lanes())
      if (LaneKey(lane) == id && (lane.PlayerPaused() || lane.EnergyStalled() || lane.AwaitsCollection())) return false;
  }
  if (const Economy::ResearchManager* research = session->Research()) {
    for (const Economy::ResearchJob& job : research->Jobs())
      if (job.Active() && job.Stalled && job.Id() == id) return false;
  }
  return true;
}

// A finish needs someone to carry it out: a configured remote client or the local playtest tools.
bool ColonySpeedupRoad::FinishesServed() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return false;
  const Server::ArenaRemoteClient* remote = context.Remote();
  return (remote && remote->Configured()) || QuarnHalvane::Session::LocalPlaytestTools::IsAvailable(*session);
}

// The session, gate and service checks come before WorkAllowsSpeedup, which may have to list all
// jobs.
bool ColonySpeedupRoad::WorkCanUse(const std::string& id) {
  if (!context.Session() || !gates.CanEditState(true) || !FinishesServed()) return false;
  return WorkAllowsSpeedup(id);
}

// True when a press would do something: either the wallet covers the cost or there is a shop page
// hook to open instead, as FinishWork does. A cost of zero or less means there is nothing to buy.
bool ColonySpeedupRoad::VelixFinishAnswers(const std::string& id) {
  const int64_t cost = Economy::QuickFinish::VelixCost(Remaining(id));
  if (cost <= 0 || !WorkCanUse(id)) return false;
  const Economy::DiamondWallet* wallet = context.Session()->Diamond();
  return (wallet && wallet->CanAfford(cost)) || static_cast<bool>(context.HooksOf<DrawerHooks>().OpenShopPage);
}

// Matches only lanes marked as server-owned; other lanes give null and FinishWork carries on with
// the general route. The pointer refers to a lane of the production service.
const Economy::ProductionLane* ColonySpeedupRoad::ServerProduction(const std::string& id) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::UnitProductionService* units = session ? session->UnitProduction() : nullptr;
  if (!units) return nullptr;
  for (const Economy::ProductionLane& lane : units->Lanes())
    if (lane.ServerOwned() && LaneKey(lane) == id) return &lane;
  return nullptr;
}

// Returns the server's own key for the first held item of this kind and length. Keys with no count
// left or that do not parse are skipped, and nullopt means no match or no item view.
std::optional<std::string> ColonySpeedupRoad::ServerSpeedupItem(Economy::SpeedupKind kind, int32_t minutes) const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  if (!view || !view->Items) return std::nullopt;
  for (const auto& [key, count] : *view->Items) {
    if (count <= 0) continue;
    const std::optional<Economy::SpeedupItem> item = Economy::ParseSpeedupItem(key);
    if (item && item->kind == kind && item->minutes == minutes) return key;
  }
  return std::nullopt;
}

// kind and minutes matter only in mode "item". The state may have changed since the button was
// drawn, so the permission is checked again here.
void ColonySpeedupRoad::FinishWork(const std::string& id, const std::string& mode, std::function<void()> redraw,
                                   Economy::SpeedupKind kind, int32_t minutes, std::function<void()> storeBack) {
  if (mode != "item" && mode != "quick" && mode != "velix") return;
  if (!WorkCanUse(id)) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (mode == "velix") {
    const int64_t cost = Economy::QuickFinish::VelixCost(Remaining(id));
    const Economy::DiamondWallet* wallet = session->Diamond();
    if (!wallet || !wallet->CanAfford(cost)) {
      // Too little Velix opens the shop instead of finishing. The shop gets storeBack as its
      // callback, or redraw when none was given.
      context.Call("OpenShopPage", context.HooksOf<DrawerHooks>().OpenShopPage, id, storeBack ? storeBack : redraw);
      return;
    }
  }
  const std::optional<std::string> item = mode == "item" ? ServerSpeedupItem(kind, minutes) : std::nullopt;
  if (const Economy::ProductionLane* lane = ServerProduction(id)) {
    // The mode becomes an action name such as "production-velix", which MilitaryAction turns back
    // into a mode for the server.
    MilitaryAction(*lane, "production-" + mode, std::move(redraw), false, item);
    return;
  }
  Engine::Json::Object payload;
  payload.Set("job", id);
  payload.Set("mode", mode);
  payload.Set("item", ItemValue(item));
  // redraw is passed as a copy because the local route below may still need it. A true result ends
  // the work here, with no local change.
  if (actions.ColonyAction("speedup", Engine::Json::Value(std::move(payload)), redraw)) return;
  // A failed local finish stops before the tick and the redraw, since nothing was finished.
  if (!ApplyLocally(id, mode, kind, minutes)) return;
  session->SimulationTick();
  // The finish changed the jobs: whoever asks next in this pass sees the new list.
  cached = false;
  if (redraw) context.Call("redraw", redraw);
}

// done stays false if the finish throws inside the guarded call, so FinishWork treats an exception
// like a refusal.
bool ColonySpeedupRoad::ApplyLocally(const std::string& id, const std::string& mode, Economy::SpeedupKind kind,
                                     int32_t minutes) {
  Economy::ISpeedupSession& speedups = context.Session()->Speedups();
  bool done = false;
  Engine::GuardedCall("ColonyHud", "FinishWork", {}, [&] {
    if (mode == "velix") {
      done = Economy::QuickFinish::Velix(speedups, id);
    } else if (mode == "quick") {
      done = Economy::QuickFinish::Items(speedups, id);
    } else {
      done = Economy::SpeedupInventory::Use(speedups, kind, minutes, id);
    }
  });
  return done;
}

// Takes one of two routes for a lane action. With a server colony economy it goes out as a colony
// command; otherwise it is offered to the resource crates first and then run as an alliance
// operation.
void ColonySpeedupRoad::MilitaryAction(const Economy::ProductionLane& lane, const std::string& action,
                                       std::function<void()> redraw, bool paused,
                                       const std::optional<std::string>& item) {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  if (session->ServerColonyEconomy()) {
    // Any action other than collect or pause is sent as "speedup", and mode stays "item" unless
    // the action names Velix or quick. "production-pause" therefore sends command "pause" with
    // mode "item".
    std::string command = "speedup";
    if (action == "production-collect") command = "collect";
    if (action == "production-pause") command = "pause";
    std::string mode = "item";
    if (action == "production-velix") mode = "velix";
    if (action == "production-quick") mode = "quick";
    Engine::Json::Object payload;
    // Speed-ups name the job by the full lane key, while collect and pause send the bare job id.
    payload.Set("job", command == "speedup" ? LaneKey(lane) : lane.JobId());
    payload.Set("paused", paused);
    payload.Set("item", ItemValue(item));
    payload.Set("mode", mode);
    actions.ColonyAction(command, Engine::Json::Value(std::move(payload)), std::move(redraw));
    return;
  }
  Engine::Json::Object payload;
  payload.Set("job", lane.JobId());
  payload.Set("paused", paused);
  payload.Set("item", ItemValue(item));
  const Engine::Json::Value values(std::move(payload));
  // redraw is copied here because the operation below moves it. A true result ends the action at
  // this point.
  if (actions.OfferResourceCrates("alliance:" + action, values, redraw, {})) return;
  // While an alliance operation is marked busy, a new one is dropped and not queued.
  if (context.Busy().allianceEconomyBusy) return;
  Engine::Routine routine = context.Call("AllianceOperation", context.HooksOf<AllianceEconomyHooks>().AllianceOperation,
                                         action, values, std::move(redraw));
  // The hook may give back no routine, in which case there is nothing to start.
  if (routine.IsValid()) context.StartRoutine(std::move(routine));
}

}  // namespace QuarnHalvane::UI
