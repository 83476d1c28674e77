#pragma once

#include <memory>
#include <span>
#include <string>

#include "core/modifiers/modifier_target.h"

namespace QuarnHalvane::Settlements {

class Settlement;
class SettlementReferences;

// What the shipments between the settlements and the colony read of the registry.
class ISettlementLogisticsSource {
 public:
  virtual ~ISettlementLogisticsSource() = default;
  // In registry order.
  virtual std::span<const std::unique_ptr<Settlement>> Settlements() const = 0;
  // Null for an unknown id.
  virtual Settlement* ById(const std::string& settlementId) const = 0;
  // 0 while no bonus function is set.
  virtual double Bonus(Core::ModifierTarget target) const = 0;
  // What its settlements produce and store against.
  virtual const SettlementReferences& References() const = 0;
};

}  // namespace QuarnHalvane::Settlements
