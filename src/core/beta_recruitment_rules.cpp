#include "core/beta_recruitment_rules.h"

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Core {

BetaRecruitmentRules::BetaRecruitmentRules(int32_t vipPointsPerVelix, int32_t recruitPercent, int32_t unlockSeals)
    : vipPointsPerVelix(vipPointsPerVelix), recruitPercent(recruitPercent), unlockSeals(unlockSeals) {
  // One name for every number, as the approved rules have always reported it.
  if (vipPointsPerVelix <= 0 || recruitPercent < 0 || recruitPercent > 100 || unlockSeals <= 0)
    throw Engine::ArgumentOutOfRangeError(
        "vipPointsPerVelix", "Recruitment rules need positive VIP points and seals and a percent in 0..100.");
}

const BetaRecruitmentRules& BetaRecruitmentRules::Approved() {
  static const BetaRecruitmentRules approved(1, 20, 30);
  return approved;
}

}  // namespace QuarnHalvane::Core
