/*
 * Builds modifier entries, answers whether one concerns a resource and renders it as text. The
 * constructor stores its arguments unchecked; limits apply on reading, so the raw multiplier stays
 * available beside the clamped one.
 */
#include "core/modifiers/production_modifier.h"

#include <algorithm>
#include <utility>

#include "engine/text/number_format.h"

namespace QuarnHalvane::Core {

// The start time comes last among the parameters because it has a default, though it is stored
// next to the end time.
ProductionModifier::ProductionModifier(std::string sourceId, float multiplier, int64_t endTimestamp,
                                       ModifierTarget target, std::string resourceId, ModifierOperation operation,
                                       ModifierScope scope, int64_t startTimestamp)
    : sourceId(std::move(sourceId)),
      multiplier(multiplier),
      endTimestamp(endTimestamp),
      startTimestamp(startTimestamp),
      target(target),
      resourceId(std::move(resourceId)),
      operation(operation),
      scope(std::move(scope)) {}

ProductionModifier ProductionModifier::Permanent(std::string sourceId, float multiplier, ModifierTarget target,
                                                 std::string resourceId, ModifierOperation operation,
                                                 ModifierScope scope) {
  return ProductionModifier(std::move(sourceId), multiplier, Never, target, std::move(resourceId), operation,
                            std::move(scope), 0);
}

// Written so that a multiplier that is not a number reads as 0 too.
float ProductionModifier::Multiplier() const { return std::max(0.0f, multiplier); }

// Ids are compared exactly, case included: an entry for "Metal" refuses "metal".
bool ProductionModifier::AppliesTo(std::string_view otherResourceId) const {
  return resourceId.empty() || resourceId == otherResourceId;
}

std::string ProductionModifier::ToString() const {
  std::string text = sourceId + " [" + ModifierTargetName(target);
  if (!resourceId.empty()) text += ":" + resourceId;
  // Uses the clamped multiplier, so a raw -2 is shown as x0.
  text += "] x" + Engine::FormatNumber(Multiplier(), "0.##");
  text += IsPermanent() ? " (permanent)" : " until " + std::to_string(endTimestamp);
  return text;
}

}  // namespace QuarnHalvane::Core
