#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

class ProductionModifier;

// A colony modifier as a shared-world order carries it: every part of the entry, its unit
// scope included, under the modifier's own member names. Unlike the save's entries nothing is
// left out, since the server rebuilds the fleet's bonuses from them.
struct ProductionModifierRecord {
  std::string sourceId;
  float multiplier = 0.0f;
  int64_t startTimestamp = 0;
  int64_t endTimestamp = 0;
  ModifierTarget target = ModifierTarget::ResourceProduction;
  // None for an entry that concerns every resource.
  std::optional<std::string> resourceId;
  ModifierOperation operation = ModifierOperation::Additive;
  ModifierScope scope;

  // The multiplier as given, not clamped, so the record says what the colony held.
  static ProductionModifierRecord From(const ProductionModifier& modifier);
};

const Engine::Json::RecordFields<ProductionModifierRecord>& JsonFields(Engine::Json::Tag<ProductionModifierRecord>);

}  // namespace QuarnHalvane::Core
