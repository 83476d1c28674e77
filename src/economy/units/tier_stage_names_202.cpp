/*
 * Turns a one-based tier or stage into a Turkish label with its Roman numeral; a number outside
 * the table yields the bare name for protocols and no value for stores.
 */
#include "economy/units/tier_stage_names_202.h"

namespace QuarnHalvane::Economy {

std::string TierStageNames202::ProtocolLabel(std::string_view name, int32_t tier) {
  if (tier < 1 || tier > static_cast<int32_t>(protocolNames.size())) return std::string(name);
  // Tier 2 reads index 1 in both tables, giving "Gelişmiş" and "II".
  const auto index = static_cast<size_t>(tier - 1);
  return std::string(protocolNames[index]) + " " + std::string(name) + " · " + roman[index];
}

std::optional<std::string> TierStageNames202::StoreLabel(int32_t stage) {
  if (stage < 1 || stage > static_cast<int32_t>(storeNames.size())) return std::nullopt;
  const auto index = static_cast<size_t>(stage - 1);
  return std::string(storeNames[index]) + " · " + roman[index];
}

}  // namespace QuarnHalvane::Economy
