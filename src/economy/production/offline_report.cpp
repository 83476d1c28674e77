/*
 * Stores both amount maps without their zero entries, so the header's gain and waste checks only
 * have to test for emptiness; the uncredited seconds come from a saturating subtraction rather
 * than a plain one.
 */
#include "economy/production/offline_report.h"

#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Economy {

OfflineReport::OfflineReport(int64_t elapsedSeconds, int64_t creditedSeconds, const ResourceTotals& granted,
                             const ResourceTotals& wasted)
    : elapsedSeconds(elapsedSeconds),
      creditedSeconds(creditedSeconds),
      granted(granted.WithoutZeros()),
      wasted(wasted.WithoutZeros()) {}

const OfflineReport& OfflineReport::Empty() {
  static const OfflineReport empty;
  return empty;
}

int64_t OfflineReport::UncreditedSeconds() const { return Engine::SaturatingSub(elapsedSeconds, creditedSeconds); }

}  // namespace QuarnHalvane::Economy
