/*
 * Converts an alliance's technology levels into permanent additive modifiers and keeps them in a
 * modifier service under one shared source id. Build does the conversion, Publish swaps its result
 * in for whatever the source held before, and Replace runs the technology and frontier
 * publications over a fresh service, so the caller's list is only read.
 */
#include "frontier/alliance_modifier_publisher.h"

#include <algorithm>

#include "core/alliance_economy_rules.h"
#include "core/modifiers/production_modifier.h"
#include "economy/production/modifier_service.h"
#include "frontier/frontier_effects.h"

namespace QuarnHalvane::Frontier {

std::vector<Core::ProductionModifier> AllianceModifierPublisher::Build(const Levels* levels) {
  std::vector<Core::ProductionModifier> built;
  if (levels == nullptr) return built;
  for (const Core::AllianceTechnology& technology : Core::AllianceEconomyRules::Technologies) {
    const int32_t* level = levels->Find(technology.Id);
    // The level is tested before it is capped, so 0 and negative levels give no row, and neither
    // does a technology without a target.
    if (level == nullptr || *level < 1 || !technology.Target) continue;
    const int32_t held = std::min(*level, technology.MaxLevel);
    // The share in single precision first, then 1 added, as the server computes it.
    const float share = static_cast<float>(technology.Step * held);
    built.push_back(Core::ProductionModifier::Permanent(
        Source, 1.0f + share, *technology.Target, std::string(technology.Resource), Core::ModifierOperation::Additive));
  }
  return built;
}

void AllianceModifierPublisher::Publish(Economy::ModifierService& modifiers, const Levels* levels) {
  if (levels == nullptr) {
    modifiers.RemoveBySource(Source);
    return;
  }
  const std::vector<Core::ProductionModifier> built = Build(levels);
  modifiers.ReplaceSource(Source, built);
}

std::vector<Core::ProductionModifier> AllianceModifierPublisher::Replace(
    std::span<const Core::ProductionModifier> current, const Levels* levels,
    std::span<const Core::ProductionModifier> frontier) {
  Economy::ModifierService fresh;
  // Rows of both alliance sources are dropped before anything is published, which puts the kept
  // entries first in the result.
  for (const Core::ProductionModifier& modifier : current)
    if (modifier.SourceId() != Source && !FrontierEffects::Owns(modifier.SourceId())) fresh.Add(modifier);
  Publish(fresh, levels);
  FrontierEffects::Publish(fresh, frontier);
  return fresh.All();
}

}  // namespace QuarnHalvane::Frontier
