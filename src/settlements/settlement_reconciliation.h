#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::Settlements {

// What reconciling the settlements with a rebuilt world map repaired, in counts.
struct SettlementReconciliation {
  int32_t ClaimsRestored = 0;
  int32_t OrphanClaimsReleased = 0;
  int32_t SiteMissing = 0;
  int32_t SiteTakenByAnother = 0;
  int32_t SitesRenumbered = 0;
  int32_t LegacyHoldingsKept = 0;
  // Deployed settlements a damaged save stood on an Outpost another of the player's settlements
  // keeps, packed.
  int32_t SitesShared = 0;

  bool IsClean() const;
  // "settlements consistent", or every count in the warning's words; the shared sites are named
  // only when there are any.
  std::string ToString() const;

  bool operator==(const SettlementReconciliation&) const = default;
};

}  // namespace QuarnHalvane::Settlements
