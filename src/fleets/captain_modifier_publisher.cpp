/*
 * Rebuilds the colony modifiers that come from captains. Republish first removes each source with
 * the captain prefix, then walks the active roster and adds one permanent multiplier for each
 * economic passive that is worth something. The same prefix builds the source ids and finds them
 * again for removal, so repeated calls replace the entries and do not pile them up.
 */
#include "fleets/captain_modifier_publisher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "core/save/captain_roster_save_data.h"
#include "economy/production/modifier_service.h"
#include "fleets/captain_bonuses.h"

namespace QuarnHalvane::Fleets {
namespace {

const Core::CaptainSaveData* OwnedRecord(const Core::CaptainRosterSaveData& roster, std::string_view captainId) {
  for (const Core::CaptainSaveData& captain : roster.Owned)
    if (captain.CaptainId && *captain.CaptainId == captainId) return &captain;
  return nullptr;
}

void RemoveEveryCaptainSource(Economy::ModifierService& modifiers) {
  // The names are copied out before anything is removed, so the list is not changed while it is
  // being read. Each source is kept once, however many modifiers it has.
  std::vector<std::string> sources;
  for (const Core::ProductionModifier& modifier : modifiers.All()) {
    const std::string& source = modifier.SourceId();
    if (source.starts_with(CaptainModifierPublisher::SourcePrefix) &&
        std::find(sources.begin(), sources.end(), source) == sources.end())
      sources.push_back(source);
  }
  for (const std::string& source : sources) modifiers.RemoveBySource(source);
}

}  // namespace

void CaptainModifierPublisher::Republish(const Core::CaptainRosterSaveData* roster, const Core::GameDatabase* database,
                                         Economy::ModifierService* modifiers) {
  // Without a database nothing could be rebuilt, so the present entries are left alone.
  if (modifiers == nullptr || database == nullptr) return;
  RemoveEveryCaptainSource(*modifiers);
  // Comes after the removal on purpose: a missing roster clears the captains' modifiers.
  if (roster == nullptr) return;
  for (const std::string& id : roster->ActiveRoster) {
    if (id.empty()) continue;
    const Core::CaptainDefinition* definition = database->GetCaptain(id);
    const Core::CaptainSaveData* owned = OwnedRecord(*roster, id);
    if (definition == nullptr || owned == nullptr) continue;
    const std::string sourceId = SourceIdFor(id);
    for (size_t i = 0; i < definition->passives.size(); ++i) {
      const std::optional<Core::CaptainPassiveData>& passive = definition->passives[i];
      if (!passive || !passive->IsAuthored() || passive->window.isWindow || !IsActiveInCurrentPhase(passive->target))
        continue;
      // Valued as for battle: rank 3 with ability level 5 counts as level 3, and a missing level
      // as 0.
      const int level = i < owned->PassiveAbilityLevels.size() ? owned->PassiveAbilityLevels[i] : 0;
      const double value = passive->ValueAt(std::min({owned->Rank, level, CaptainBonuses::MaxAbilityLevel}),
                                            CaptainBonuses::MaxAbilityLevel);
      // Negative values are dropped here as well, so a captain does not lower production.
      if (!std::isfinite(value) || value <= 0) continue;
      // A value of 0.1 is published as a factor of 1.1. A passive without a resource filter passes
      // an empty id.
      modifiers->Add(
          Core::ProductionModifier::Permanent(sourceId, static_cast<float>(1.0 + value), passive->target,
                                              passive->resourceFilter ? passive->resourceFilter->id : std::string(),
                                              Core::ModifierOperation::Multiplicative, passive->scope));
    }
  }
}

// CAP_B01 becomes captain:CAP_B01.
std::string CaptainModifierPublisher::SourceIdFor(std::string_view captainId) {
  return std::string(SourcePrefix) + std::string(captainId);
}

// Wider than the test Republish uses, so a true here does not mean the target is published.
bool CaptainModifierPublisher::IsEconomyTarget(Core::ModifierTarget target) {
  return IsActiveInCurrentPhase(target) || target == Core::ModifierTarget::PlunderReward ||
         target == Core::ModifierTarget::MissionReward;
}

// A target added here is published at the next Republish and also counts as economic above.
bool CaptainModifierPublisher::IsActiveInCurrentPhase(Core::ModifierTarget target) {
  return target == Core::ModifierTarget::ResourceProduction || target == Core::ModifierTarget::ResourceGathering ||
         target == Core::ModifierTarget::CreatureLoot;
}

}  // namespace QuarnHalvane::Fleets
