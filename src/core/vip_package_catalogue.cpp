/*
 * Answers both lookups by scanning one table; because the reverse lookup returns its first match,
 * the rows must stay in ascending level order for that to be the lowest level.
 */
#include "core/vip_package_catalogue.h"

#include <array>
#include <utility>

namespace QuarnHalvane::Core {
namespace {

constexpr std::array<std::pair<int32_t, std::string_view>, 2> Acquisitions = {{{1, "CAP_O01"}, {6, "CAP_O02"}}};

}  // namespace

std::string_view VipPackageCatalogue::Captain(int32_t level) {
  for (const auto& [packLevel, captain] : Acquisitions)
    if (packLevel == level) return captain;
  return {};
}

int32_t VipPackageCatalogue::RequiredVip(std::string_view captainId) {
  for (const auto& [packLevel, captain] : Acquisitions)
    if (captain == captainId) return packLevel;
  return 0;
}

}  // namespace QuarnHalvane::Core
