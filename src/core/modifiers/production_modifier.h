#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"

namespace QuarnHalvane::Core {

// One bonus of the colony's single modifier model: what it changes, by how much, for which
// resource and units, who published it and when it is active. A value: readers get copies.
class ProductionModifier {
 public:
  // The end of an entry that never expires.
  static constexpr int64_t Never = std::numeric_limits<int64_t>::max();

  // An empty resource id concerns every resource; the entry is active from startTimestamp up
  // to, not including, endTimestamp.
  ProductionModifier(std::string sourceId, float multiplier, int64_t endTimestamp, ModifierTarget target,
                     std::string resourceId, ModifierOperation operation, ModifierScope scope = ModifierScope::None(),
                     int64_t startTimestamp = 0);

  // Active from the start and never expiring.
  static ProductionModifier Permanent(std::string sourceId, float multiplier, ModifierTarget target,
                                      std::string resourceId, ModifierOperation operation,
                                      ModifierScope scope = ModifierScope::None());

  const std::string& SourceId() const { return sourceId; }
  ModifierTarget Target() const { return target; }
  // Empty when the entry concerns every resource.
  std::string_view ResourceId() const { return resourceId; }
  bool AppliesToAllResources() const { return resourceId.empty(); }
  // Never below 0.
  float Multiplier() const;
  // As given, for the checks that refuse a multiplier that is not finite.
  float RawMultiplier() const { return multiplier; }
  ModifierOperation Operation() const { return operation; }
  // The share an additive entry adds: 1.15 adds 0.15, 0.9 takes 0.1 away, 0 takes 1 away.
  float AdditiveValue() const { return Multiplier() - 1.0f; }
  const ModifierScope& Scope() const { return scope; }
  int64_t StartTimestamp() const { return startTimestamp; }
  int64_t EndTimestamp() const { return endTimestamp; }
  bool IsPermanent() const { return endTimestamp == Never; }

  bool IsActiveAt(int64_t timestamp) const { return startTimestamp <= timestamp && timestamp < endTimestamp; }
  // An entry for every resource applies to each of them.
  bool AppliesTo(std::string_view otherResourceId) const;
  bool AppliesTo(const ModifierQuery& query) const { return scope.Matches(query); }

  // "vip:ladder [ResourceProduction:Metal] x1.15 (permanent)", for the debug overlay.
  std::string ToString() const;

 private:
  std::string sourceId;
  float multiplier;
  int64_t endTimestamp;
  int64_t startTimestamp;
  ModifierTarget target;
  std::string resourceId;
  ModifierOperation operation;
  ModifierScope scope;
};

}  // namespace QuarnHalvane::Core
