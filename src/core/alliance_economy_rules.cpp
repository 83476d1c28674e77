/*
 * Answers catalogue lookups, week starts and ranking prizes as stateless functions over constants.
 */
#include "core/alliance_economy_rules.h"

namespace QuarnHalvane::Core {

const AllianceTechnology* AllianceEconomyRules::Find(std::string_view id) {
  for (const AllianceTechnology& technology : Technologies)
    if (technology.Id == id) return &technology;
  return nullptr;
}

int64_t AllianceEconomyRules::Week(int64_t now) {
  const int64_t day = now / 86'400;
  // Day 0 is a Thursday, so adding 3 makes Monday 0; the second remainder keeps negative days in
  // 0..6. Day 12 gives 15 % 7 = 1, hence Monday 11.
  const int64_t weekday = ((day + 3) % 7 + 7) % 7;
  return day - weekday;
}

int64_t AllianceEconomyRules::WeeklyTokens(int32_t rank) {
  if (rank == 1) return 2'000;
  if (rank <= 3) return 1'500;
  if (rank <= 10) return 1'000;
  if (rank <= 25) return 600;
  return 300;
}

int32_t AllianceEconomyRules::WeeklySpeedups(int32_t rank) {
  if (rank == 1) return 12;
  if (rank <= 3) return 8;
  if (rank <= 10) return 6;
  if (rank <= 25) return 4;
  return 2;
}

}  // namespace QuarnHalvane::Core
