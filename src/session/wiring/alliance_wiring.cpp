/*
 * Builds the alliance and assault services into the session's slots, moves their state to and from
 * the save, and advances them to the times the colony chain asks for. The alliance must be built
 * first, because the assault service is handed its pointer at construction. Restoring and saving
 * use the services without a null check, so both must exist by then, while settling and the cursor
 * calls accept a missing one. Cancelled structures and lost units reach the shared debris fields
 * through event subscriptions made while building.
 */
#include "session/wiring/alliance_wiring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "alliance/alliance_service.h"
#include "alliance/territory_assault_service.h"
#include "core/debris_outcome.h"
#include "core/game_clock.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "core/save/game_save_data.h"
#include "economy/production/production_system.h"
#include "engine/text/saturating_math.h"
#include "fleets/debris_field_store.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

namespace {

// These are only keys: the services themselves live in each session's own slots, so several
// sessions can exist side by side.
const SessionSlot<Alliance::AllianceService> AllianceSlot;
const SessionSlot<Alliance::TerritoryAssaultService> AssaultsSlot;

constexpr const char* LocalAttacker = "player:local";

// Half to even, held to what a debris amount can carry.
int32_t Whole(double amount) {
  // NaN, infinities, zero and negative amounts become 0 before any rounding or conversion.
  if (!std::isfinite(amount) || amount <= 0) return 0;
  // Follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(amount);
  // Compared while still a double, because converting a value outside the int32_t range is
  // undefined.
  return rounded >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(rounded);
}

}  // namespace

Alliance::AllianceService* AlliancesOf(const SessionServices& s) { return AllianceSlot.Get(s.slots); }
Alliance::AllianceService* AlliancesOf(const GameSession& session) { return AllianceSlot.Get(session.Slots()); }
Alliance::TerritoryAssaultService* TerritoryAssaultsOf(const SessionServices& s) { return AssaultsSlot.Get(s.slots); }
Alliance::TerritoryAssaultService* TerritoryAssaultsOf(const GameSession& session) {
  return AssaultsSlot.Get(session.Slots());
}

const Alliance::AllianceTerritory* OwnTerritoryOf(const SessionServices& s) {
  const Alliance::AllianceService* alliances = AlliancesOf(s);
  return alliances != nullptr ? alliances->Territory() : nullptr;
}

void AllianceWiring::BuildAlliance(SessionServices& s, const GameSaveData*) {
  Alliance::AllianceService& alliances =
      AllianceSlot.Fill(s.slots, std::make_unique<Alliance::AllianceService>(s.database, s.inventory.get(), s.clock));
  // The handler keeps a reference to the session's services, so they must stay in place for as
  // long as the alliance service can raise the event.
  alliances.SiteCancelled().Subscribe(
      [&s](const Alliance::AllianceService::Structure& structure, const std::vector<Core::ResourceAmount>& rubble) {
        SpillRubble(s, structure.RubbleCoordinate(), rubble);
      });
}

// Takes plain pointers to the fleet services and a reference into the production system, so these
// must be built earlier and outlive the assaults.
void AllianceWiring::BuildAssaults(SessionServices& s, const GameSaveData*) {
  Alliance::TerritoryAssaultService& assaults =
      AssaultsSlot.Fill(s.slots, std::make_unique<Alliance::TerritoryAssaultService>(
                                     s.database, AlliancesOf(s), s.fleetAllocation.get(), s.fleetTravel.get(),
                                     &s.productionSystem->ModifierService(), s.clock, LocalAttacker));
  // Asked through a function instead of a stored flag, so a change in who decides applies without
  // rebuilding the service.
  assaults.RemoteAuthority = [&s] { return s.ServerDecides(); };
  assaults.UnitsLost().Subscribe([&s](const WorldCoordinate& where, const Core::DebrisOutcome& debris) {
    if (s.debrisFields) s.debrisFields->Contribute(where, debris, s.clock->Now());
  });
}

void AllianceWiring::RestoreAlliance(SessionServices& s, const GameSaveData& data) {
  Alliance::AllianceService* alliances = AlliancesOf(s);
  alliances->LoadFrom(&data.Alliance);
  // Saturates, so a very early clock cannot wrap round into a far future time.
  const int64_t earliest = Engine::SaturatingSub(s.clock->Now(), GameClock::MaxPlausibleJumpSeconds);
  // Only a cursor that is too old is moved. If the limit were 100 seconds and the clock stood at
  // 1,000, a cursor of 300 would become 900, while one of 950 would stay.
  if (alliances->SettledTo() < earliest) alliances->RestoreSettledTo(earliest);
}

void AllianceWiring::RestoreAssaults(SessionServices& s, const GameSaveData& data) {
  TerritoryAssaultsOf(s)->LoadFrom(&data.Assaults);
}

void AllianceWiring::SaveAlliance(SessionServices& s, GameSaveData& data) { data.Alliance = AlliancesOf(s)->Capture(); }

void AllianceWiring::SaveAssaults(SessionServices& s, GameSaveData& data) {
  data.Assaults = TerritoryAssaultsOf(s)->Capture();
}

// The chain's rows also run over compositions that build only part of it.
void AllianceWiring::SettleAssaultsAt(SessionServices& s, int64_t at) {
  if (Alliance::TerritoryAssaultService* assaults = TerritoryAssaultsOf(s)) assaults->SettleUpTo(at);
}

int64_t AllianceWiring::NextAssaultBoundaryAfter(const SessionServices& s, int64_t after) {
  const Alliance::TerritoryAssaultService* assaults = TerritoryAssaultsOf(s);
  // Without the service there is nothing to wait for, and this value lies after any real time.
  return assaults != nullptr ? assaults->NextBoundaryAfter(after) : SessionTables::ColonyChainTable::NoBoundary;
}

void AllianceWiring::SettleAllianceAt(SessionServices& s, int64_t at) {
  if (Alliance::AllianceService* alliances = AlliancesOf(s)) alliances->SettleUpTo(at);
}

int64_t AllianceWiring::NextAllianceBoundaryAfter(const SessionServices& s, int64_t after) {
  const Alliance::AllianceService* alliances = AlliancesOf(s);
  return alliances != nullptr ? alliances->NextBoundaryAfter(after) : SessionTables::ColonyChainTable::NoBoundary;
}

int64_t AllianceWiring::SettledTo(const SessionServices& s) {
  const Alliance::AllianceService* alliances = AlliancesOf(s);
  return alliances != nullptr ? alliances->SettledTo() : SessionTables::ColonyChainTable::NoBoundary;
}

void AllianceWiring::RestoreSettledTo(SessionServices& s, int64_t at) {
  Alliance::AllianceService* alliances = AlliancesOf(s);
  // With the cursor at 500, a call for 400 changes nothing and one for 600 moves it.
  if (alliances != nullptr && alliances->SettledTo() < at) alliances->RestoreSettledTo(at);
}

void AllianceWiring::SpillRubble(SessionServices& s, const WorldCoordinate& where,
                                 const std::vector<Core::ResourceAmount>& rubble) {
  if (s.debrisFields == nullptr || rubble.empty()) return;
  Core::DebrisOutcome debris;
  for (const Core::ResourceAmount& amount : rubble) {
    // An entry without a resource has no id to match, so it is passed over; resources other than
    // the three below leave no debris.
    if (amount.resource == nullptr) continue;
    const int32_t whole = Whole(amount.amount);
    if (amount.resource->id == "Metal") debris.Metal = whole;
    if (amount.resource->id == "Ionex") debris.Ionex = whole;
    if (amount.resource->id == "EnergyCrystal") debris.Crystal = whole;
  }
  // Each amount is rounded before they are totalled: 0.4 of each of the three gives 0 and no
  // field, while 0.6 Metal alone gives 1 and opens one.
  if (debris.RecoverableTotal() < 1) return;
  // Rubble opens a field whatever its size; the battles' threshold is not its own.
  debris.MeetsSpawnThreshold = true;
  s.debrisFields->Contribute(where, debris, s.clock->Now());
}

}  // namespace QuarnHalvane::Session
