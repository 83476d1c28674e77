#include "core/resource_definition.h"

#include "core/blank_text.h"

namespace QuarnHalvane::Core {

const std::string& ResourceDefinition::DisplayName() const { return displayName.empty() ? id : displayName; }

void ResourceDefinition::ApplyAuthoringRules(std::string_view assetName) {
  if (IsBlank(id)) id = std::string(assetName);
  if (baseCapacity < 0.0) baseCapacity = 0.0;
}

}  // namespace QuarnHalvane::Core
