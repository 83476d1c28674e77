#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/modifiers/modifier_target.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

class ProductionModifier;

// One element of the save's "Modifiers". The unit scope is not saved: a scoped entry comes
// back for every unit, which is why the publishers of scoped entries republish on restore.
struct ProductionModifierSaveData {
  std::optional<std::string> SourceId;
  float Multiplier = 0.0f;
  int64_t EndTimestamp = 0;
  int64_t StartTimestamp = 0;
  ModifierTarget Target = ModifierTarget::ResourceProduction;
  std::optional<std::string> ResourceId;
  ModifierOperation Operation = ModifierOperation::Additive;

  // A negative multiplier is saved as 0 and an empty id is left out. Logs an error for an
  // entry that carries a unit scope.
  static ProductionModifierSaveData FromModifier(const ProductionModifier& modifier);
  // The saved list: every entry in order except those of research ("research:..."), which
  // research publishes again from its levels.
  static std::vector<ProductionModifierSaveData> FromModifiers(std::span<const ProductionModifier> modifiers);
  // The entry again, for every unit.
  ProductionModifier ToModifier() const;
};

const Engine::Json::RecordFields<ProductionModifierSaveData>& JsonFields(Engine::Json::Tag<ProductionModifierSaveData>);

}  // namespace QuarnHalvane::Core
