/*
 * Builds the display text of an amount, which needs the full ResourceDefinition that the header
 * only forward-declares.
 */
#include "core/resource_amount.h"

#include "core/resource_definition.h"
#include "engine/text/number_format.h"

namespace QuarnHalvane::Core {

std::string ResourceAmount::ToString() const {
  return Engine::FormatNumber(amount, "0.##") + " " + (resource != nullptr ? resource->DisplayName() : "<unassigned>");
}

}  // namespace QuarnHalvane::Core
