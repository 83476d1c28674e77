#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "colony_attacks/plunder_result.h"
#include "combat/combat_outcome.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct FleetSlotSaveData;
struct PlunderLedgerSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::ColonyAttacks {

class IColonyCombatSource;

// Takes a victory's loot from the defender into the attacking slot's hold, all or nothing, and
// counts it in the day's plunder ledger. Nothing throws: a plunder that cannot be paid takes and
// records nothing.
class PvpPlunderService {
 public:
  // The session's live "PlunderLedger"; it may answer none.
  using LedgerFunction = std::function<Core::PlunderLedgerSaveData*()>;

  // Throws Engine::ArgumentNullError naming "database" or "ledger". The database must outlive
  // the service.
  PvpPlunderService(const Core::GameDatabase* database, LedgerFunction ledger);

  PlunderResult Resolve(Combat::CombatOutcome attackerOutcome, std::string_view attackerOwnerId,
                        IColonyCombatSource* defender, Core::FleetSlotSaveData* slot, int64_t timestamp);
  // Each resource's loot is first held to what the slot's 32-bit hold can still take, so that
  // nothing the defender pays is lost; the result then says what was taken.
  bool Commit(IColonyCombatSource* defender, Core::FleetSlotSaveData* slot, PlunderResult& result) const;

  const PlunderResult& Last() const { return last; }

 private:
  const Core::GameDatabase* database;
  LedgerFunction ledger;
  PlunderResult last;
};

}  // namespace QuarnHalvane::ColonyAttacks
