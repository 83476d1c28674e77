#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// The approved conversion and recruitment numbers that the VIP upgrade and the captain hall read.
class BetaRecruitmentRules {
 public:
  // Throws Engine::ArgumentOutOfRangeError naming "vipPointsPerVelix" unless vipPointsPerVelix > 0,
  // recruitPercent lies in 0..100 and unlockSeals > 0.
  BetaRecruitmentRules(int32_t vipPointsPerVelix, int32_t recruitPercent, int32_t unlockSeals);

  static const BetaRecruitmentRules& Approved();

  // VIP points bought with one unit of the premium currency.
  int32_t VipPointsPerVelix() const { return vipPointsPerVelix; }
  // Chance in percent that a captain-hall draw recruits a captain not yet owned (else a seal).
  int32_t RecruitPercent() const { return recruitPercent; }
  // Seals of a captain that recruit that captain.
  int32_t UnlockSeals() const { return unlockSeals; }

 private:
  int32_t vipPointsPerVelix;
  int32_t recruitPercent;
  int32_t unlockSeals;
};

}  // namespace QuarnHalvane::Core
