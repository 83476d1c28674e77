/*
 * Installs the quest service, builds the quest runtime over it and feeds that runtime the colony's
 * events. Restore or StartNew has to run first, because BuildRuntime does nothing without a
 * service. The runtime reaches the session through a port that tries the hooks given to
 * BindRuntime and otherwise falls back on the session's own services. Port and runtime live
 * together in one seat, kept in the session's slots, from which Refresh and QuestRuntimeOf fetch
 * it.
 */
#include "session/wiring/quests_wiring.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "arena/arena_session.h"
#include "arsenal/arsenal_service.h"
#include "core/game_clock.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/game_save_data.h"
#include "defence/defense_repair_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/speedup_inventory.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/routine.h"
#include "exploration/exploration_manager.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/fleet_travel_service.h"
#include "mail/mailbox_service.h"
#include "quests/i_quest_session.h"
#include "quests/quest_pack_crates.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "quests/quest_speedup_stocks.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/session_speedup_port.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/arsenal_wiring.h"
#include "session/wiring/dssa_wiring.h"

namespace QuarnHalvane::Session {
namespace {

// The crates and the speed-up stocks are built from the service just installed, so they are
// replaced along with it. questCrates is a plain pointer into questPacks and has to be set again
// whenever that object changes.
void Install(SessionServices& s, std::unique_ptr<Quests::QuestService> service) {
  s.quests = std::move(service);
  s.questPacks = std::make_unique<Quests::QuestPackCrates>(*s.quests);
  s.questCrates = s.questPacks.get();
  s.questSpeedups = std::make_unique<Quests::QuestSpeedupStocks>(*s.quests);
}

// Null both without an arena session and when that session has no remote client, so callers make
// one check.
Server::ArenaRemoteClient* RemoteOf(const SessionServices& s) {
  Arena::ArenaSession* arena = ArenaOf(s);
  return arena != nullptr ? arena->Remote() : nullptr;
}

// The session as the quest runtime reads it, afresh at every call.
class SessionQuestPort final : public Quests::IQuestSession {
 public:
  // OwnSpeedupHooks runs while the port is still being constructed, but its lambdas only capture
  // this and read the members later. Because they hold that address, the port must not be copied
  // or moved once built.
  explicit SessionQuestPort(SessionServices& s) : s(s), ownSpeedups(s, OwnSpeedupHooks()) {}

  QuestsWiring::RuntimeHooks hooks;

  const GameDatabase& Database() const override { return *s.database; }
  int64_t Now() const override { return s.clock->Now(); }
  Quests::QuestService& Quests() override { return *s.quests; }
  // Reports level 0 while there is no building manager, so the runtime needs no null check for it.
  int32_t CommandCentreLevel() const override { return s.buildings ? s.buildings->CommandCenterLevel() : 0; }
  const Economy::BuildingManager* Buildings() const override { return s.buildings.get(); }
  const Economy::ResearchManager* Research() const override { return s.research.get(); }
  Economy::ResourceInventory* Inventory() override { return s.inventory.get(); }

  int32_t HighestClearedDssaStage() const override {
    const Core::DssaProgressState* dssa = DssaOf(s);
    return dssa != nullptr ? dssa->HighestClearedStage : 0;
  }

  std::vector<int32_t> OwnedCaptainLevels() const override {
    std::vector<int32_t> levels;
    if (s.captains)
      for (const CaptainSaveData& captain : s.captains->Owned) levels.push_back(captain.Level);
    return levels;
  }

  std::vector<EquipmentItem> ArsenalItems() const override {
    const Arsenal::ArsenalService* arsenal = ArsenalOf(s);
    return arsenal != nullptr ? arsenal->Items() : std::vector<EquipmentItem>{};
  }

  bool ServerColonyEconomy() const override { return s.ServerColonyEconomy(); }
  // Two things count as not blocked: no reason holder bound at all, and a holder whose optional is
  // empty.
  bool IsSaveBlocked() const override { return s.saveBlockedReason != nullptr && s.saveBlockedReason->has_value(); }

  // The bound hook wins over the owner's saveNow, and with neither the call does nothing. An
  // exception from either one passes through to the caller.
  void SaveNow() override {
    if (hooks.save) {
      hooks.save();
    } else if (s.saveNow) {
      s.saveNow();
    }
  }

  void SimulationTick() override {
    if (hooks.tick) {
      hooks.tick();
    } else {
      // The fallback takes the clock's time at the call and runs the session's whole tick, whereas
      // TickProduction advances the production system alone.
      SessionTables::RunTick(s, s.clock->Now());
    }
  }

  void TickProduction() override {
    if (s.productionSystem) s.productionSystem->Tick();
  }

  void FileQuestReward(int64_t day) override {
    if (s.mail) s.mail->FileQuestReward(day);
  }
  void GrantVelix(int64_t amount) override {
    if (s.wallet) s.wallet->Grant(amount);
  }
  void SettleFlux() override {
    if (s.flux) s.flux->Settle();
  }
  // Without a Flux service the balance reads 0, and SettleFlux and RefundFlux do nothing.
  int32_t FluxBalance() const override { return s.flux ? s.flux->Balance() : 0; }
  void RefundFlux(int32_t amount) override {
    if (s.flux) s.flux->Refund(amount);
  }

  std::vector<Economy::ArenaSpeedupJob> SpeedupJobs() override { return Speedups().SpeedupTargets(); }
  bool UseServerSpeedup(Economy::SpeedupKind kind, int32_t minutes, const std::string& jobId) override {
    return Economy::SpeedupInventory::Use(Speedups(), kind, minutes, jobId);
  }

  bool StartColonyCommand(const std::string& action, Engine::Json::Value payload) override {
    Server::ArenaRemoteClient* remote = RemoteOf(s);
    // The conditions are tested before the payload is moved, and false means nothing was started.
    // True only says that the routine was handed to the starter, not that the server accepted the
    // command.
    if (remote == nullptr || !remote->Configured() || !hooks.startRoutine) return false;
    hooks.startRoutine(remote->ColonyCommand(action, std::move(payload), {}, "colony", {}));
    return true;
  }

  void RecordCommitteeFact(const std::string& factId, const std::string& kind, int64_t at, double amount) override {
    if (hooks.committee) hooks.committee(factId, kind, at, amount);
  }

 private:
  SessionSpeedupPort::Hooks OwnSpeedupHooks() {
    SessionSpeedupPort::Hooks own;
    own.remote = [this] { return RemoteOf(s); };
    own.startRoutine = [this](Engine::Routine routine) {
      if (hooks.startRoutine) hooks.startRoutine(std::move(routine));
    };
    own.save = [this]() -> std::optional<std::string> {
      SaveNow();
      // The reason is read after the save has run, so a block raised by that very save is reported
      // too.
      return s.saveBlockedReason != nullptr ? *s.saveBlockedReason : std::nullopt;
    };
    return own;
  }

  Economy::ISpeedupSession& Speedups() {
    // The hook is asked again at each call, and it may return null. Then the port's own speed-up
    // session serves, exactly as when no hook is bound.
    if (hooks.speedups)
      if (Economy::ISpeedupSession* bound = hooks.speedups()) return *bound;
    return ownSpeedups;
  }

  SessionServices& s;
  SessionSpeedupPort ownSpeedups;
};

// The runtime with the port it reads the session through, which outlives it.
struct QuestRuntimeSeat {
  explicit QuestRuntimeSeat(SessionServices& s) : port(s), runtime(port) {}

  // Must stay declared before the runtime: members are constructed in this order and destroyed in
  // reverse, so the runtime gets a finished port and is gone before the port is.
  SessionQuestPort port;
  Quests::QuestRuntime runtime;
};

// One slot object serves all sessions. The seat itself sits in the slots passed to Get or Fill, so
// sessions do not share a runtime.
const SessionSlot<QuestRuntimeSeat> QuestRuntimeSlot;

// The colony's events, in this order; the runtime lives as long as the services it listens to.
void Subscribe(SessionServices& s, Quests::QuestRuntime& runtime) {
  Quests::QuestRuntime* q = &runtime;
  // Each source is optional, but the check happens only once. A service created after this point
  // is not listened to, so the event sources have to be built before the runtime.
  if (s.buildings) {
    s.buildings->BeforeSettlement().Subscribe([q](int64_t at) { q->TrackConstruction(at); });
    s.buildings->ConstructionCompleted().Subscribe(
        [q](const std::string& key, int64_t at) { q->ConstructionCompleted(key, at); });
    s.buildings->CompletionBoundaryReached().Subscribe([q](int64_t at) { q->CompletionBoundaryReached(at); });
  }
  if (s.productionSystem) {
    s.productionSystem->NominalProduction().Subscribe(
        [q](const std::string& resource, int64_t from, int64_t to, double amount) {
          q->NominalProduction(resource, from, to, amount);
        });
  }
  if (s.research) {
    s.research->WorkProgressed().Subscribe(
        [q](const std::string& key, int64_t from, int64_t to) { q->ResearchProgressed(key, from, to); });
    s.research->ResearchCompleted().Subscribe(
        [q](const std::string& key, int64_t at) { q->ResearchCompleted(key, at); });
  }
  if (s.unitProduction) {
    s.unitProduction->JobCompleted().Subscribe(
        [q](const Economy::ProductionLane& lane, int64_t at) { q->UnitCompleted(lane, at); });
  }
  if (Arsenal::ArsenalService* arsenal = ArsenalOf(s)) {
    arsenal->Crafted().Subscribe([q](const EquipmentItem& item, int64_t at) { q->Crafted(item, at); });
  }
  if (s.defenseRepair) {
    s.defenseRepair->RepairCompleted().Subscribe(
        [q](const std::string& id, int64_t at) { q->RepairCompleted(id, at); });
  }
  if (s.creatureCombat) {
    s.creatureCombat->MissionResolved().Subscribe([q](const Fleets::CreatureMissionResult& result) {
      // The values are matched by position, so they must keep the order in which QuestHunt takes
      // them.
      q->HuntCompleted(Quests::QuestHunt{result.IsResolved(), result.IsNormalHunt, result.CreatureKilled,
                                         result.HasCaptain, result.SlotIndex, result.CreatureObjectId,
                                         result.ResolvedAt});
    });
  }
  if (s.fleetTravel) {
    s.fleetTravel->MissionReturned().Subscribe(
        [q](int32_t index, FleetSlotSaveData& slot, int64_t at) { q->Returned(index, slot, at); });
  }
  if (s.exploration) {
    // The mission's own return time is passed as the time of the event, not the time at which the
    // handler runs.
    s.exploration->SignalReturned().Subscribe(
        [q](const SignalMission& mission) { q->SignalReturned(mission, mission.ReturnedAt); });
  }
}

}  // namespace

// The pointer leads into the seat, so it is valid only as long as that seat stays in the slot.
// Fetch it again instead of storing it.
Quests::QuestRuntime* QuestRuntimeOf(const SessionServices& s) {
  QuestRuntimeSeat* seat = QuestRuntimeSlot.Get(s.slots);
  return seat != nullptr ? &seat->runtime : nullptr;
}

Quests::QuestRuntime* QuestRuntimeOf(const GameSession& session) {
  QuestRuntimeSeat* seat = QuestRuntimeSlot.Get(session.Slots());
  return seat != nullptr ? &seat->runtime : nullptr;
}

void QuestsWiring::Restore(SessionServices& s, const GameSaveData& data) {
  const Arena::ArenaSession* arena = ArenaOf(s);
  const Server::ArenaRemoteClient* client = arena != nullptr ? arena->Remote() : nullptr;
  const ArenaRemoteView* view = client != nullptr ? client->View() : nullptr;
  // Stays empty unless the arena session, its client, the view and the view's catalogue are all
  // there. The catalogue is copied, so the service does not depend on the view afterwards.
  std::optional<CrateCatalogState179> catalog;
  if (view != nullptr && view->CrateCatalog) catalog = *view->CrateCatalog;
  Install(s, std::make_unique<Quests::QuestService>(data.Quests, std::move(catalog)));
}

void QuestsWiring::StartNew(SessionServices& s) { Install(s, std::make_unique<Quests::QuestService>()); }

void QuestsWiring::Save(SessionServices& s, GameSaveData& data) {
  // Without a service the quest section of the save is left as it was.
  if (!s.quests) return;
  // Flushing comes before Capture so that speed-ups spent through the mirrors are part of the
  // progress written out.
  if (s.questSpeedups) s.questSpeedups->Flush();
  data.Quests = s.quests->Capture();
}

void QuestsWiring::BuildRuntime(SessionServices& s, const GameSaveData*) {
  // The port dereferences these three without checking, so the runtime is not built when one is
  // missing. The slot then stays empty, which Refresh and BindRuntime tolerate.
  if (!s.quests || s.database == nullptr || s.clock == nullptr) return;
  QuestRuntimeSeat& seat = QuestRuntimeSlot.Fill(s.slots, std::make_unique<QuestRuntimeSeat>(s));
  // Subscribing waits until the seat is in its slot, because the handlers keep the runtime's
  // address.
  Subscribe(s, seat.runtime);
}

void QuestsWiring::BindRuntime(SessionServices& s, RuntimeHooks hooks) {
  QuestRuntimeSeat* seat = QuestRuntimeSlot.Get(s.slots);
  if (seat == nullptr) return;
  // Hooks build up over several calls: one call may give save and tick, and a later one only
  // committee, and the first two stay in place. An empty member therefore cannot be used to remove
  // a hook.
  RuntimeHooks& held = seat->port.hooks;
  if (hooks.startRoutine) held.startRoutine = std::move(hooks.startRoutine);
  if (hooks.save) held.save = std::move(hooks.save);
  if (hooks.tick) held.tick = std::move(hooks.tick);
  if (hooks.speedups) held.speedups = std::move(hooks.speedups);
  if (hooks.committee) held.committee = std::move(hooks.committee);
}

void QuestsWiring::Refresh(SessionServices& s, Run&) {
  if (Quests::QuestRuntime* runtime = QuestRuntimeOf(s)) runtime->Refresh();
}

void QuestsWiring::ApplyServerColonyQuests(SessionServices& s, const QuestProgressSave& data) {
  // The server's progress is ignored unless the server owns the colony economy, since it would
  // overwrite quests that are kept locally.
  if (!s.quests || !s.ServerColonyEconomy()) return;
  // Items spent through the speed-up mirrors since the last read go into the journal being
  // replaced; the mirrors then read the server's counts.
  if (s.questSpeedups) s.questSpeedups->Flush();
  s.quests->ReplaceWithServerProgress(data);
}

}  // namespace QuarnHalvane::Session
