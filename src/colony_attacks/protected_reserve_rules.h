#pragma once

#include <cstdint>
#include <string_view>

#include "colony_attacks/plunder_rules.h"
#include "colony_attacks/protected_reserve.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::Economy {
class ModifierService;
class ProductionBuffer;
class ResourceInventory;
class ResourceTotals;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Defence {
class ColonyDefenseService;
}

namespace QuarnHalvane::ColonyAttacks {

// The part of each stock a raid may never take: six hours of net production, or what it costs to
// rebuild a quarter march of reference warships and the barrier, whichever is more, raised by the
// colony's protection bonus (at most 20 %) and never more than the colony holds. A rate, stock or
// multiplier that is not a finite number reads as 0.
struct ProtectedReserveRules {
  static constexpr double BaselineHours = 6;
  static constexpr double PlayableGarrisonShare = 0.25;
  static constexpr double MaxProtectionBonus = 0.2;

  // Every storable resource of the database, in its order; any service may be missing. Without
  // an inventory nothing caps the reserve and no time reads the bonus.
  static ProtectedReserve Compute(const Core::GameDatabase* database, const Economy::ResourceTotals& netPerHour,
                                  const Economy::ResourceInventory* stored,
                                  const Defence::ColonyDefenseService* defence, int32_t commandCentreLevel,
                                  const Economy::ModifierService* modifiers, const Economy::ProductionBuffer* buffer);
  // The four plundered resources on plain maps: min(stored, configured) each.
  static ResourceAmounts Compute(const Core::GameDatabase* database, const ResourceAmounts& rates,
                                 const ResourceAmounts& stored, const Defence::ColonyDefenseService* defence,
                                 int32_t commandCentreLevel, double protectionBonus);

  static double Baseline(double netPerHour);
  static double PlayableGarrisonTonnage(int32_t commandCentreLevel);
  // 0 without a reference warship with tonnage.
  static double PlayableGarrisonHulls(const Core::GameDatabase* database, int32_t commandCentreLevel);
  static void AccumulatePlayableGarrison(const Core::GameDatabase* database, int32_t commandCentreLevel,
                                         ResourceAmounts& recovery);
  // Only a built barrier, priced as its repair from nothing.
  static void AccumulateBarrier(const Defence::ColonyDefenseService* defence, ResourceAmounts& recovery);
  // Ignores an empty id and an amount not above 0.
  static void Add(ResourceAmounts& amounts, std::string_view resourceId, double amount);
  // max(baseline, recovery) raised by the bonus, which counts from 0 to 20 %.
  static double Configured(double baseline, double recovery, double protectionBonus);
};

}  // namespace QuarnHalvane::ColonyAttacks
