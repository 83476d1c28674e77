#pragma once

#include <vector>

#include "fleets/captain_bonuses.h"

namespace QuarnHalvane::Fleets {

// The garrison's leading captain with its supporting captains, each support counting with a
// share of its bonus; only the leader brings combat windows.
class GarrisonCaptainBonuses final : public ICaptainBonuses {
 public:
  // A missing leader is the neutral captain; missing supports are dropped; a share below 0 or
  // not a number counts as 0.
  GarrisonCaptainBonuses(const CaptainBonuses* leader, const std::vector<const CaptainBonuses*>& supports,
                         double supportShare);

  double StatMultiplier() const override;
  const std::vector<CaptainPendingWindow>& Windows() const override { return leader.Windows(); }
  double Multiplier(Core::ModifierTarget target, const Core::ModifierQuery& query) const override;
  double Share(Core::ModifierTarget target, const Core::ModifierQuery& query) const override;

  const CaptainBonuses& Leader() const { return leader; }
  const std::vector<CaptainBonuses>& Supports() const { return supports; }
  double SupportShare() const { return supportShare; }

 private:
  CaptainBonuses leader;
  std::vector<CaptainBonuses> supports;
  double supportShare = 0.0;
};

}  // namespace QuarnHalvane::Fleets
