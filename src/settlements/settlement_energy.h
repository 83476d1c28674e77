#pragma once

#include <string>

namespace QuarnHalvane::Settlements {

// A settlement's power balance. Nothing feeds it yet, so both stay 0 and the ratio is 1.
struct SettlementEnergy {
  double Supply = 0;
  double TargetDemand = 0;

  double WorkingRatio() const;
  bool IsShort() const;
  // "12.5/20 = 63 %" (invariant).
  std::string ToString() const;
};

}  // namespace QuarnHalvane::Settlements
