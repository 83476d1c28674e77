#pragma once

#include <cstdint>

#include "economy/production/resource_totals.h"

namespace QuarnHalvane::Economy {

// What a span of time away credited: the seconds that elapsed, the seconds production was
// credited for, and what was stored (granted) or did not fit (wasted) per resource. Only
// non-zero amounts appear. A value; it never changes once built.
class OfflineReport {
 public:
  // The empty report (0, 0, nothing, nothing).
  OfflineReport() = default;
  // Zero amounts are dropped from both maps.
  OfflineReport(int64_t elapsedSeconds, int64_t creditedSeconds, const ResourceTotals& granted,
                const ResourceTotals& wasted);

  // The shared report returned whenever nothing happened.
  static const OfflineReport& Empty();

  int64_t ElapsedSeconds() const { return elapsedSeconds; }
  int64_t CreditedSeconds() const { return creditedSeconds; }
  const ResourceTotals& Granted() const { return granted; }
  const ResourceTotals& Wasted() const { return wasted; }

  bool WasCapped() const { return creditedSeconds < elapsedSeconds; }
  int64_t UncreditedSeconds() const;
  bool HasGains() const { return !granted.Empty(); }
  bool HasWaste() const { return !wasted.Empty(); }

 private:
  int64_t elapsedSeconds = 0;
  int64_t creditedSeconds = 0;
  ResourceTotals granted;
  ResourceTotals wasted;
};

}  // namespace QuarnHalvane::Economy
