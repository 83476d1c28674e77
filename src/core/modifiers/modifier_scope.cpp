/*
 * Decides whether a bonus limited to certain units applies to a query, and gives such a scope its
 * equality and hash. Matches treats each set limit as a condition that must hold, and stops at the
 * first that fails.
 */
#include "core/modifiers/modifier_scope.h"

#include <algorithm>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

bool ModifierScope::IsNone() const {
  return unitFamily == UnitFamily::Any && shipClass == Core::ShipClass::Any && minTier == 0 && maxTier == 0 &&
         excludeShipClasses.empty();
}

bool ModifierScope::Matches(const ModifierQuery& query) const {
  if (IsNone()) return true;
  // A scoped bonus never leaks into colony-wide reads.
  if (query.IsNone()) return false;
  if (unitFamily != UnitFamily::Any && unitFamily != query.Family) return false;
  // A class limit also demands a ship: it refuses other unit families even when unitFamily is Any.
  if (shipClass != Core::ShipClass::Any && (query.Family != UnitFamily::Ship || query.ShipClass != shipClass)) {
    return false;
  }
  if (std::find(excludeShipClasses.begin(), excludeShipClasses.end(), query.ShipClass) != excludeShipClasses.end()) {
    return false;
  }
  // Both bounds are inclusive and 0 leaves a side open: 3 and 5 admit tiers 3 to 5, 3 and 0 admit
  // 3 and above.
  if (minTier >= 1 && query.Tier < minTier) return false;
  if (maxTier >= 1 && query.Tier > maxTier) return false;
  return true;
}

bool ModifierScope::SameAs(const ModifierScope& other) const {
  return unitFamily == other.unitFamily && shipClass == other.shipClass && minTier == other.minTier &&
         maxTier == other.maxTier && excludeShipClasses == other.excludeShipClasses;
}

// Uses the same fields as SameAs, so equal scopes hash alike. The field order is part of the
// result, and changing it would no longer give the stored hashes.
int32_t ModifierScope::ScopeHash() const {
  // Unsigned so that the multiplication wraps as the stored hashes expect.
  const auto combine = [](uint32_t hash, int32_t value) { return (hash * 397u) ^ static_cast<uint32_t>(value); };
  uint32_t hash = static_cast<uint32_t>(unitFamily);
  hash = combine(hash, static_cast<int32_t>(shipClass));
  hash = combine(hash, minTier);
  hash = combine(hash, maxTier);
  // The list's order counts, here and in SameAs: the same classes in another order are not the
  // same scope.
  for (Core::ShipClass excluded : excludeShipClasses) hash = combine(hash, static_cast<int32_t>(excluded));
  return static_cast<int32_t>(hash);
}

const Engine::Json::RecordFields<ModifierScope>& JsonFields(Engine::Json::Tag<ModifierScope>) {
  using S = ModifierScope;
  static const auto fields = Engine::Json::RecordFields<S>()
                                 .Field("unitFamily", &S::unitFamily)
                                 .Field("shipClass", &S::shipClass)
                                 .Field("minTier", &S::minTier)
                                 .Field("maxTier", &S::maxTier)
                                 .Field("excludeShipClasses", &S::excludeShipClasses);
  return fields;
}

}  // namespace QuarnHalvane::Core
