/*
 * Turns modifiers into saved entries and back, and lists an entry's members for the JSON layer. On
 * saving, FromModifiers filters the list and passes the rest to FromModifier; on restoring,
 * ToModifiers filters again and calls ToModifier. Research entries are skipped in both directions,
 * so one found in a save does not come back beside the one research publishes. Both list functions
 * keep the order of what remains.
 */
#include "core/save/production_modifier_save_data.h"

#include <cmath>

#include "core/modifiers/production_modifier.h"
#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {

namespace {

// Saves an empty id as no value; ToModifier reverses this with value_or, so both forms restore to
// the same empty id.
std::optional<std::string> UnlessEmpty(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// Research entries are rebuilt from the research levels, never saved or restored.
bool IsResearchSource(std::string_view sourceId) {
  // Letter case counts and the bare prefix matches: "research:" is a research source,
  // "Research:metal" is not.
  return sourceId.starts_with(ProductionModifierSaveData::ResearchSourcePrefix);
}

}  // namespace

ProductionModifierSaveData ProductionModifierSaveData::FromModifier(const ProductionModifier& modifier) {
  // Only reports: the entry is still converted, without its scope. FromModifiers filters scoped
  // entries out first, so this concerns direct callers.
  if (!modifier.Scope().IsNone()) {
    Engine::Log::Error("[ProductionModifierSaveData] '" + modifier.SourceId() +
                       "' carries a unit scope but scope is not persisted. It will come back unscoped.");
  }
  ProductionModifierSaveData data;
  data.SourceId = UnlessEmpty(modifier.SourceId());
  data.Multiplier = modifier.Multiplier();
  data.EndTimestamp = modifier.EndTimestamp();
  data.StartTimestamp = modifier.StartTimestamp();
  data.Target = modifier.Target();
  data.ResourceId = UnlessEmpty(modifier.ResourceId());
  data.Operation = modifier.Operation();
  return data;
}

std::vector<ProductionModifierSaveData> ProductionModifierSaveData::FromModifiers(
    std::span<const ProductionModifier> modifiers) {
  std::vector<ProductionModifierSaveData> saved;
  for (const ProductionModifier& modifier : modifiers) {
    // Comes before the scope test, so a research entry with a scope is skipped without a warning.
    if (IsResearchSource(modifier.SourceId())) continue;
    if (!modifier.Scope().IsNone()) {
      Engine::Log::Warning("[ProductionModifierSaveData] '" + modifier.SourceId() +
                           "' carries a unit scope, which the save cannot hold. Not saved; its publisher "
                           "publishes it again on restore.");
      continue;
    }
    saved.push_back(FromModifier(modifier));
  }
  return saved;
}

std::vector<ProductionModifier> ProductionModifierSaveData::ToModifiers(
    std::span<const ProductionModifierSaveData> saved) {
  std::vector<ProductionModifier> restored;
  for (const ProductionModifierSaveData& data : saved) {
    if (IsResearchSource(data.SourceId.value_or(std::string()))) continue;
    // Infinity or NaN would spread into every value calculated with it. Skipping just this entry
    // lets the rest of the list come back.
    if (!std::isfinite(data.Multiplier)) {
      Engine::ReportRepair("[ProductionModifierSaveData] Saved entry of '" + data.SourceId.value_or(std::string()) +
                           "' has a multiplier that is not finite. Not restored.");
      continue;
    }
    restored.push_back(data.ToModifier());
  }
  return restored;
}

ProductionModifier ProductionModifierSaveData::ToModifier() const {
  return ProductionModifier(SourceId.value_or(std::string()), Multiplier, EndTimestamp, Target,
                            ResourceId.value_or(std::string()), Operation, ModifierScope::None(), StartTimestamp);
}

const Engine::Json::RecordFields<ProductionModifierSaveData>& JsonFields(
    Engine::Json::Tag<ProductionModifierSaveData>) {
  // A multiplier outside 0 to 2 is brought to the bound on reading, so 1000000 becomes 2.
  // EndTimestamp has no bound, because a permanent entry stores the largest int64_t there.
  static const auto fields = Engine::Json::RecordFields<ProductionModifierSaveData>()
                                 .Field("SourceId", &ProductionModifierSaveData::SourceId)
                                 .Field("Multiplier", &ProductionModifierSaveData::Multiplier,
                                        Engine::Json::Range<double>{0, ProductionModifierSaveData::MaxMultiplier})
                                 .Field("EndTimestamp", &ProductionModifierSaveData::EndTimestamp)
                                 .Field("StartTimestamp", &ProductionModifierSaveData::StartTimestamp, SaveBounds::Time)
                                 .Field("Target", &ProductionModifierSaveData::Target)
                                 .Field("ResourceId", &ProductionModifierSaveData::ResourceId)
                                 .Field("Operation", &ProductionModifierSaveData::Operation);
  return fields;
}

}  // namespace QuarnHalvane::Core
