/*
 * Connects the settlement registry and the hauler logistics to the session: building, restoring,
 * settling in the colony chain and saving. The registry lives in the services and the logistics in
 * a slot of its own, reached through LogisticsOf. The registry is built first, because its
 * research bonus and the logistics both refer to it. Reconciling follows the restore, as it
 * compares the loaded settlements with the world.
 */
#include "session/wiring/settlements_wiring.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "engine/log/repair_tally.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/session_vocabulary.h"
#include "settlements/settlement_logistics.h"
#include "settlements/settlement_registry.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Session {

namespace {
const SessionSlot<Settlements::SettlementLogistics> LogisticsSlot;
}  // namespace

Settlements::SettlementLogistics* LogisticsOf(const SessionServices& s) { return LogisticsSlot.Get(s.slots); }

Settlements::SettlementLogistics* LogisticsOf(const GameSession& session) { return LogisticsSlot.Get(session.Slots()); }

std::function<double(ModifierTarget)> SettlementsWiring::ResearchBonus(
    const Economy::ModifierService& modifiers, const GameClock& clock,
    const Settlements::SettlementRegistry& registry) {
  // The values already read for one pair of time and modifier revision; a change in either empties
  // the list.
  struct Read {
    int64_t now = 0;
    uint64_t revision = 0;
    std::vector<std::pair<ModifierTarget, double>> values;
  };
  // The references must outlive the returned function. The cache sits behind a shared pointer, so
  // copies of the function share it.
  return [&modifiers, &clock, &registry, read = std::make_shared<Read>()](ModifierTarget target) -> double {
    // Checked on every call, ahead of the cache, because packing a settlement is not part of the
    // cache's key. With three settlements of which two are packed, one is deployed and the bonus
    // is 0.
    if (target == ModifierTarget::ColonyNetwork) {
      const auto settlements = registry.Settlements();
      const auto deployed =
          std::count_if(settlements.begin(), settlements.end(), [](const auto& one) { return !one->IsPacked(); });
      if (deployed < 2) return 0.0;
    }
    const int64_t now = clock.Now();
    // Two reads at the same time and revision reuse the value; once the clock moves on, the next
    // read asks the modifiers again.
    if (read->now != now || read->revision != modifiers.Revision()) {
      read->now = now;
      read->revision = modifiers.Revision();
      read->values.clear();
    }
    for (const auto& [asked, value] : read->values) {
      if (asked == target) return value;
    }
    const auto value = static_cast<double>(modifiers.GetAdditive(target, now));
    read->values.emplace_back(target, value);
    return value;
  };
}

void SettlementsWiring::BuildRegistry(SessionServices& s, const GameSaveData*) {
  s.settlementRegistry = std::make_unique<Settlements::SettlementRegistry>(World::LocalOwnerId, s.database);
  // Set after construction because the bonus needs a reference to the registry itself. The
  // production system must already exist, as its modifier service is taken here.
  s.settlementRegistry->SetResearchBonus(
      ResearchBonus(s.productionSystem->ModifierService(), *s.clock, *s.settlementRegistry));
}

void SettlementsWiring::Restore(SessionServices& s, const GameSaveData& data) {
  s.settlementRegistry->LoadFrom(&data.Settlements);
}

void SettlementsWiring::Reconcile(SessionServices& s, const GameSaveData&) {
  // Without a restore result the world counts as not migrated, so orphan claims are released.
  const bool migrated =
      s.worldRestore != nullptr && s.worldRestore->Outcome == World::WorldMapRestoreOutcome::VersionMismatch;
  s.settlementReconciliation = s.settlementRegistry->Reconcile(s.world.get(), !migrated);
  if (!s.settlementReconciliation.IsClean()) {
    Engine::ReportRepair("[GameSession] " + s.settlementReconciliation.ToString());
  }
}

void SettlementsWiring::SettleAt(SessionServices& s, int64_t at) { s.settlementRegistry->SettleUpTo(at); }

int64_t SettlementsWiring::NextBoundaryAfter(const SessionServices& s, int64_t after) {
  return s.settlementRegistry->NextBoundaryAfter(after);
}

void SettlementsWiring::Save(SessionServices& s, GameSaveData& data) {
  data.Settlements = s.settlementRegistry->Capture();
}

void SettlementsWiring::BuildLogistics(SessionServices& s, const GameSaveData*) {
  // The services passed as pointers must be built by now, while the colony, Command Centre level
  // and VIP level are read through functions at each call, the two levels falling back to 0 while
  // their source is absent.
  Settlements::SettlementLogistics& logistics =
      LogisticsSlot.Fill(s.slots, std::make_unique<Settlements::SettlementLogistics>(
                                      s.database, s.inventory.get(), s.unitProduction.get(), s.flux.get(), s.clock,
                                      [&s] { return s.playerColony; },
                                      [&s] { return s.buildings ? s.buildings->CommandCenterLevel() : 0; },
                                      [&s] { return s.progression ? s.progression->VipLevel : 0; }));
  logistics.RemoteAuthority = [&s] { return s.ServerDecides(); };
  // With no world, or a site object that is gone or has another owner, the settlement's site does
  // not count as held.
  logistics.BindSettlements(s.settlementRegistry.get(), [&s](const Settlements::Settlement& settlement) {
    const World::MapObject* site = s.world ? s.world->FindObject(settlement.SiteObjectId()) : nullptr;
    return site != nullptr && site->OwnerId() == World::LocalOwnerId;
  });
}

void SettlementsWiring::RestoreLogistics(SessionServices& s, const GameSaveData& data) {
  // BuildLogistics must have filled the slot before this runs, and likewise before SaveLogistics.
  LogisticsOf(s)->LoadFrom(&data.Logistics);
}

// The chain's rows also run over compositions that build only part of it.
void SettlementsWiring::SettleLogisticsAt(SessionServices& s, int64_t at) {
  Settlements::SettlementLogistics* logistics = LogisticsOf(s);
  if (logistics == nullptr) return;
  // Dispatch comes last, so automatic convoys start from the state that settling and releasing
  // have left at the same time.
  logistics->SettleUpTo(at);
  logistics->ReleaseWhereThereIsRoom();
  logistics->DispatchAutomaticAt(at);
}

int64_t SettlementsWiring::LogisticsNextBoundaryAfter(const SessionServices& s, int64_t after) {
  const Settlements::SettlementLogistics* logistics = LogisticsOf(s);
  // Without logistics this row reports no boundary, rather than a time the chain would have to
  // stop at.
  return logistics ? logistics->NextBoundaryAfter(after) : SessionTables::ColonyChainTable::NoBoundary;
}

void SettlementsWiring::SaveLogistics(SessionServices& s, GameSaveData& data) {
  data.Logistics = LogisticsOf(s)->Capture();
}

}  // namespace QuarnHalvane::Session
