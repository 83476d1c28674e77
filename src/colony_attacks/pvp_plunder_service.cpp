/*
 * Turns a won battle into moved resources. Resolve gathers the defender's stock, protected reserve
 * and hourly net, has PvpPlunderCalculator quote the loot, and passes the quote to Commit, which
 * charges the defender and then loads the slot's cargo. The ledger count is read before the quote
 * and raised only after Commit succeeds, so a refused payment does not use up one of the day's
 * plunders. Resolve leaves its result in last as well as returning it, while Commit called on its
 * own changes only what it is given.
 */
#include "colony_attacks/pvp_plunder_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "colony_attacks/i_colony_combat_source.h"
#include "colony_attacks/protected_reserve_rules.h"
#include "colony_attacks/pvp_plunder_calculator.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/fleet_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "economy/production/production_buffer.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

// NaN and both infinities count as 0, so one bad amount cannot spread through the sums made from
// it.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// The ids and field names differ in one place: "EnergyCrystal" is held in Crystal. Commit
// dereferences the answer directly, so an id added to PlunderRules::Resources needs a branch here
// too.
int32_t* CargoField(Core::FleetCargo& cargo, std::string_view resource) {
  if (resource == "Metal") return &cargo.Metal;
  if (resource == "Ionex") return &cargo.Ionex;
  if (resource == "Water") return &cargo.Water;
  if (resource == "EnergyCrystal") return &cargo.Crystal;
  return nullptr;
}

}  // namespace

PvpPlunderService::PvpPlunderService(const Core::GameDatabase* database, LedgerFunction ledger)
    : database(database), ledger(std::move(ledger)) {
  if (this->database == nullptr) throw Engine::ArgumentNullError("database");
  // The parameter was moved from in the initialiser list, so the member is what must be tested.
  if (!this->ledger) throw Engine::ArgumentNullError("ledger");
}

PlunderResult PvpPlunderService::Resolve(Combat::CombatOutcome attackerOutcome, std::string_view attackerOwnerId,
                                         IColonyCombatSource* defender, Core::FleetSlotSaveData* slot,
                                         int64_t timestamp) {
  Economy::ResourceInventory* inventory = defender != nullptr ? defender->Resources() : nullptr;
  if (slot == nullptr || inventory == nullptr) {
    // Resetting last keeps Last() from still showing an earlier plunder.
    last = PlunderResult();
    last.ZeroReason = PlunderZeroReason::OutcomeNotEligible;
    return last;
  }
  // A non-null inventory implies a non-null defender, so the calls below need no further test.
  const Economy::ProductionBuffer* buffer = defender->ProductionBuffer();
  const Economy::ResourceTotals net = defender->NetProductionPerHour();
  const int32_t commandCentre = defender->CommandCentreLevel();
  const ProtectedReserve reserve = ProtectedReserveRules::Compute(database, net, inventory, defender->Defense(),
                                                                  commandCentre, defender->Modifiers(), buffer);
  ResourceAmounts stored;
  ResourceAmounts protectedAmounts;
  ResourceAmounts netPerHour;
  for (std::string_view resource : PlunderRules::Resources) {
    const std::string id(resource);
    const Core::ResourceDefinition* definition = database->GetResource(resource);
    // Stock and buffer are added because Commit can pay from both: 49 in stock and 400 in the
    // buffer are quoted as 449.
    stored[id] = definition == nullptr
                     ? 0.0
                     : Finite(inventory->Get(definition)) + (buffer != nullptr ? Finite(buffer->Get(definition)) : 0.0);
    netPerHour[id] = Finite(net.Get(definition));
    protectedAmounts[id] = reserve.ProtectedAmount(resource);
  }
  // Asked for anew at each plunder, and it may be null; the count is then 0 and the plunder is
  // quoted as the day's first.
  Core::PlunderLedgerSaveData* record = ledger();
  const std::string defenderOwnerId = defender->OwnerId();
  const int32_t previous = record == nullptr ? 0
                                             : record->CountFor(attackerOwnerId, defenderOwnerId,
                                                                Core::PlunderLedgerSaveData::DayKeyOf(timestamp));

  last = PvpPlunderCalculator::Quote(database, attackerOutcome, slot, commandCentre, previous, stored, protectedAmounts,
                                     netPerHour);
  // A quote without a whole unit goes back with the calculator's own reason, and neither Commit
  // nor the ledger is reached.
  if (last.TotalActualLoot() < 1) return last;
  if (Commit(defender, slot, last)) {
    PvpPlunderCalculator::RecordSuccess(record, attackerOwnerId, defenderOwnerId, timestamp);
    // Derived from the count before, not read back, so it also holds without a ledger: 0 becomes
    // 1. At the 32-bit maximum it stays put instead of overflowing.
    last.LedgerCountAfter = last.LedgerCountBefore < std::numeric_limits<int32_t>::max() ? last.LedgerCountBefore + 1
                                                                                         : last.LedgerCountBefore;
  } else {
    // The rest of the quote is kept; only the loot is cleared, to match a hold and stock that did
    // not change.
    for (auto& [resource, units] : last.ActualLoot) units = 0;
    last.ZeroReason = PlunderZeroReason::CommitRefused;
  }
  return last;
}

bool PvpPlunderService::Commit(IColonyCombatSource* defender, Core::FleetSlotSaveData* slot,
                               PlunderResult& result) const {
  Economy::ResourceInventory* inventory = defender != nullptr ? defender->Resources() : nullptr;
  if (slot == nullptr || inventory == nullptr) return false;
  // A copy used for measuring only. The slot's own cargo is not created until the defender has
  // paid, so a refusal leaves an absent cargo absent.
  Core::FleetCargo held = slot->Cargo.value_or(Core::FleetCargo{});
  std::vector<Core::ResourceAmount> bill;
  // Trimming works on a copy as well, so a refused commit leaves the caller's result as it was.
  ResourceUnits taken = result.ActualLoot;
  for (std::string_view resource : PlunderRules::Resources) {
    // ActualLoot must already have an entry for this resource, since the iterator is dereferenced
    // directly.
    int64_t& units = taken.find(resource)->second;
    if (units <= 0) {
      // A negative line is set to 0 here because the loading loop below adds every entry, billed
      // or not.
      units = 0;
      continue;
    }
    const Core::ResourceDefinition* definition = database->GetResource(resource);
    if (definition == nullptr) return false;
    // Widened to 64 bits because a negative hold would overflow the subtraction. A hold 3 below
    // the maximum leaves room for 3, so a loot of 10 is billed as 3.
    const int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - *CargoField(held, resource);
    units = std::min(units, std::max<int64_t>(0, room));
    if (units > 0) bill.push_back(Core::ResourceAmount{definition, static_cast<double>(units)});
  }
  if (bill.empty()) return false;
  Economy::ProductionBuffer* buffer = defender->ProductionBuffer();
  // This is the turning point: every refusal comes before the slot is touched, and nothing after
  // it can refuse.
  const bool paid = buffer != nullptr ? buffer->TrySpendCombined(bill, false) : inventory->TryTake(bill);
  if (!paid) return false;
  Core::FleetCargo& cargo = slot->Cargo ? *slot->Cargo : slot->Cargo.emplace();
  for (std::string_view resource : PlunderRules::Resources) {
    int32_t& field = *CargoField(cargo, resource);
    // Within the room found above, so the sum stays in 32 bits even over a negative hold.
    field = static_cast<int32_t>(int64_t{field} + taken.find(resource)->second);
  }
  result.ActualLoot = std::move(taken);
  return true;
}

}  // namespace QuarnHalvane::ColonyAttacks
