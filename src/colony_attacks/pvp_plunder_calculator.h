#pragma once

#include <cstdint>
#include <string_view>

#include "colony_attacks/plunder_result.h"
#include "combat/combat_outcome.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct FleetSlotSaveData;
struct PlunderLedgerSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::ColonyAttacks {

// The loot of one victory: of each resource's exposed stock (what the reserve leaves, of which 80 %
// may go) no more than the entitlement, which halves with the day's second plunder of the same
// colony and ends with the third, and all of it within the hold that survived the battle. Whole
// units only; a rate or stock that is not a finite number reads as 0.
class PvpPlunderCalculator {
 public:
  // `previous` is the day's earlier successful plunders of this defender by this attacker.
  static PlunderResult Quote(const Core::GameDatabase* database, Combat::CombatOutcome outcome,
                             const Core::FleetSlotSaveData* slot, int32_t commandCentre, int32_t previous,
                             const ResourceAmounts& stored, const ResourceAmounts& protectedAmounts,
                             const ResourceAmounts& netPerHour);
  // Counts one more plunder on the timestamp's UTC day. The ledger keeps that day only, since a
  // session running past midnight would otherwise pile up days a load never keeps; the count
  // saturates at 32 bits. Nothing without a ledger or with an empty id.
  static void RecordSuccess(Core::PlunderLedgerSaveData* ledger, std::string_view attacker, std::string_view defender,
                            int64_t timestamp);
  // The whole units below a share, within 64 bits; 0 for what is not a positive finite number.
  static int64_t WholeUnits(double amount);
};

}  // namespace QuarnHalvane::ColonyAttacks
