/*
 * Prices lost units by the cost of their tier, sums Metal, Ionex and EnergyCrystal over all
 * losses, and turns each sum into a recoverable whole amount. Other resources are dropped.
 */
#include "fleets/debris_calculator.h"

#include <cmath>
#include <limits>

#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "core/unit_definition.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Fleets {

Core::DebrisOutcome DebrisCalculator::For(std::span<const Loss> losses) {
  double metal = 0, ionex = 0, crystal = 0;
  for (const Loss& loss : losses) {
    if (loss.Unit == nullptr || loss.Count <= 0) continue;
    const Core::UnitTierData* tier = loss.Unit->GetTier(loss.Tier);
    if (tier == nullptr || !tier->HasCanonicalCost()) continue;
    for (const Core::ResourceAmount& entry : tier->cost) {
      if (!entry.IsValid()) continue;
      const double amount = entry.amount * loss.Count;
      const std::string_view id = entry.resource->id;
      if (id == MetalId)
        metal += amount;
      else if (id == IonexId)
        ionex += amount;
      else if (id == CrystalId)
        crystal += amount;
    }
  }
  // Rounding comes once per resource, after summing, and the threshold is tested on the rounded
  // parts. Costs of 999, 500 and 375 give 400 + 200 + 150 = 750 and just meet it, although the
  // unrounded share is 749.6.
  Core::DebrisOutcome outcome{Recover(metal), Recover(ionex), Recover(crystal), false};
  outcome.MeetsSpawnThreshold = outcome.RecoverableTotal() >= SpawnThreshold;
  return outcome;
}

int32_t DebrisCalculator::Recover(double cost) {
  // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
  if (!(cost > 0)) return 0;
  // Rounds into 64 bits first, so the limit below can be tested before narrowing.
  const int64_t recovered = Engine::RoundHalfAwayFromZeroToInt64(RecoverableShare * cost);
  // A cost beyond what an int holds saturates rather than wrapping into a negative field.
  return recovered > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(recovered);
}

}  // namespace QuarnHalvane::Fleets
