/*
 * Holds one balance that every path here keeps at 0 or above. Spending is checked against the
 * balance less the reservation, which is asked for anew each time, while grants look at the
 * balance alone. The event is raised after the new balance is stored, so a subscriber reads the
 * new value.
 */
#include "economy/wallet/diamond_wallet.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Economy {

DiamondWallet::DiamondWallet(int64_t startingBalance) : balance(std::max<int64_t>(0, startingBalance)) {}

int64_t DiamondWallet::Available() const {
  // A negative reservation must not make more spendable than the balance.
  const int64_t reserved = reservedAmount ? std::max<int64_t>(0, reservedAmount()) : 0;
  // Both operands are at least 0, so the subtraction cannot overflow; 30 held with 100 reserved
  // gives 0, not -70.
  return std::max<int64_t>(0, balance - reserved);
}

bool DiamondWallet::TrySpend(int64_t amount) {
  if (amount < 0) throw Engine::ArgumentOutOfRangeError("amount", "Diamond cannot be spent in negative amounts.");
  if (amount == 0) return true;
  if (amount > Available()) return false;
  balance -= amount;
  changed.Raise();
  return true;
}

void DiamondWallet::Grant(int64_t amount) {
  if (amount < 0) throw Engine::ArgumentOutOfRangeError("amount", "Diamond cannot be granted in negative amounts.");
  if (amount == 0) return;
  // Measuring the room first avoids a signed overflow in the sum.
  const int64_t room = std::numeric_limits<int64_t>::max() - balance;
  balance = amount > room ? std::numeric_limits<int64_t>::max() : balance + amount;
  changed.Raise();
}

void DiamondWallet::LoadFrom(const Core::DiamondSaveData* saved) {
  const int64_t loaded = saved != nullptr ? saved->Balance : 0;
  if (loaded < 0)
    Engine::ReportRepair("[DiamondWallet] The saved balance " + std::to_string(loaded) + " is negative; loaded as 0.");
  balance = std::max<int64_t>(0, loaded);
  changed.Raise();
}

void DiamondWallet::StartNew() {
  balance = DiamondRules::StartingBalance;
  changed.Raise();
}

}  // namespace QuarnHalvane::Economy
