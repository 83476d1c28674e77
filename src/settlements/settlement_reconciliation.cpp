/*
 * Turns the counts of one reconciliation into a verdict and a warning text; a single non-zero
 * count, even of holdings merely kept, is enough to get the full text.
 */
#include "settlements/settlement_reconciliation.h"

#include <fmt/format.h>

namespace QuarnHalvane::Settlements {

// A count added to the struct has to join this test, or a repair of that kind alone would read as
// consistent.
bool SettlementReconciliation::IsClean() const {
  return ClaimsRestored == 0 && OrphanClaimsReleased == 0 && SiteMissing == 0 && SiteTakenByAnother == 0 &&
         SitesRenumbered == 0 && LegacyHoldingsKept == 0 && SitesShared == 0;
}

std::string SettlementReconciliation::ToString() const {
  if (IsClean()) return "settlements consistent";
  std::string text = fmt::format(
      "settlements reconciled: {0} claim(s) restored, {1} orphan claim(s) released, {2} site(s) missing, {3} site(s) "
      "taken, {4} site(s) renumbered, {5} legacy holding(s) kept",
      ClaimsRestored, OrphanClaimsReleased, SiteMissing, SiteTakenByAnother, SitesRenumbered, LegacyHoldingsKept);
  if (SitesShared > 0) text += fmt::format(", {0} site(s) shared", SitesShared);
  return text;
}

}  // namespace QuarnHalvane::Settlements
