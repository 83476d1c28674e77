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

// One element of the save's "Modifiers". The unit scope is not saved, so a scoped entry would
// come back for every unit: the saved list leaves scoped entries out and their publishers
// (research levels, the captains' passives) publish them again on restore.
struct ProductionModifierSaveData {
  // Research publishes its entries under this prefix and again from its levels on restore, so
  // the save leaves them out.
  static constexpr const char* ResearchSourcePrefix = "research:";
  // The largest multiplier a saved entry may hold. What the game authors stays well below it:
  // an overdrive multiplies by at most 1.49 in the game data, the VIP ladder and the
  // population's shares add at most 25 %.
  static constexpr float MaxMultiplier = 2.0f;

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
  // research publishes again from its levels, and scoped entries (a warning each), which the
  // save cannot hold faithfully.
  static std::vector<ProductionModifierSaveData> FromModifiers(std::span<const ProductionModifier> modifiers);
  // The entry again, for every unit.
  ProductionModifier ToModifier() const;
  // The entries to publish again on restore, in order: research entries are left to research,
  // and an entry whose multiplier is infinite or not a number is dropped with a warning.
  static std::vector<ProductionModifier> ToModifiers(std::span<const ProductionModifierSaveData> saved);
};

const Engine::Json::RecordFields<ProductionModifierSaveData>& JsonFields(Engine::Json::Tag<ProductionModifierSaveData>);

}  // namespace QuarnHalvane::Core
