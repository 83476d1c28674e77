/*
 * Sums the leader's bonus and a scaled part of each support's. Multipliers are neutral at 1, so
 * only a support's excess over 1 is scaled; shares are neutral at 0 and are scaled whole.
 */
#include "fleets/garrison_captain_bonuses.h"

#include <cmath>

namespace QuarnHalvane::Fleets {

GarrisonCaptainBonuses::GarrisonCaptainBonuses(const CaptainBonuses* leader,
                                               const std::vector<const CaptainBonuses*>& supports, double supportShare)
    : leader(leader ? *leader : CaptainBonuses::None()),
      supportShare(std::isfinite(supportShare) && supportShare > 0 ? supportShare : 0.0) {
  // Supports are copied by value, so the caller's captains need not outlive this object; a captain
  // listed twice counts twice.
  for (const CaptainBonuses* support : supports)
    if (support) this->supports.push_back(*support);
}

double GarrisonCaptainBonuses::StatMultiplier() const {
  double value = leader.StatMultiplier();
  // Leader 1.1, two supports at 1.2 and share 0.25 give 1.1 + 2 * 0.05 = 1.2.
  for (const CaptainBonuses& support : supports) value += (support.StatMultiplier() - 1.0) * supportShare;
  return value;
}

double GarrisonCaptainBonuses::Multiplier(Core::ModifierTarget target, const Core::ModifierQuery& query) const {
  double value = leader.Multiplier(target, query);
  for (const CaptainBonuses& support : supports) value += (support.Multiplier(target, query) - 1.0) * supportShare;
  return value;
}

double GarrisonCaptainBonuses::Share(Core::ModifierTarget target, const Core::ModifierQuery& query) const {
  double value = leader.Share(target, query);
  for (const CaptainBonuses& support : supports) value += support.Share(target, query) * supportShare;
  return value;
}

}  // namespace QuarnHalvane::Fleets
