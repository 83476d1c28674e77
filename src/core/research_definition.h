#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "core/resource_amount.h"

namespace QuarnHalvane::Core {

struct ResearchDefinition;
struct ResourceDefinition;

// The branches of the research tree, by the game data's value.
enum class ResearchBranch : int32_t {
  Economy = 0,
  Engineering = 1,
  Military = 2,
  Logistics = 3,
  Committee = 4,
  Colonization = 5,
  DeepSpace = 6,
};

// Another research that must stand at a level. One without a research is ignored everywhere.
struct ResearchPrerequisite {
  const ResearchDefinition* research = nullptr;
  int32_t requiredLevel = 1;

  int32_t RequiredLevel() const { return requiredLevel < 1 ? 1 : requiredLevel; }
  bool IsValid() const { return research != nullptr; }
};

// At least Minimum of the options must stand at their level.
struct ResearchGateGroup {
  int32_t minimum = 1;
  std::vector<ResearchPrerequisite> options;

  int32_t Minimum() const { return minimum < 1 ? 1 : minimum; }
};

// One level of a research: what it costs and takes, and the bonus it adds.
struct ResearchLevelData {
  ResearchLevelData() = default;
  // The effect alone, as the screens' texts read a level.
  ResearchLevelData(float value, std::string effectName) : value(value), EffectName(std::move(effectName)) {}

  // The bonus share this level adds.
  float value = 0;
  // The shown effect name; the catalogue fills the target's name when the data names none.
  std::string EffectName;
  // Before the research cost saving.
  std::vector<ResourceAmount> cost;
  // Before research speed scaling.
  int64_t durationSeconds = 60;
  ModifierTarget target = ModifierTarget::ResourceProduction;
  // Only such levels contribute a bonus.
  bool isMultiplicative = true;
  // Limits the bonus to one resource; null means all.
  const ResourceDefinition* resourceFilter = nullptr;
  ModifierScope scope;
  // Research Centre level this level needs on top of the research's own requirement.
  int32_t requiredResearchCenterLevel = 0;
  int32_t mightValue = 0;
  std::vector<ResearchGateGroup> gateGroups;
  // Paid in addition to the resources; a cost of 0 or less means none.
  std::string specialCurrency;
  int32_t specialCost = 0;
  // Shown on the research screens only.
  double economicHours = 0;

  float AsMultiplier() const { return isMultiplicative ? 1.0f + value : 1.0f; }
};

// One research of the catalogue, found by id. Texts are authored in Turkish.
struct ResearchDefinition {
  // The current catalogue's version; older definitions are archived records.
  static constexpr int32_t CurrentCatalogueVersion = 2;

  std::string id;
  std::string displayName;
  std::string description;
  ResearchBranch branch = ResearchBranch::Economy;
  // Counted from 1 within the branch.
  int32_t tier = 1;
  // Level n is levels[n - 1].
  std::vector<ResearchLevelData> levels;
  // Needed for every level; never below 1.
  int32_t requiredResearchCenterLevel = 1;
  std::vector<ResearchPrerequisite> prerequisites;
  // False: it cannot be started and its own levels contribute no bonuses.
  bool enabledInCurrentPhase = true;
  int32_t catalogueVersion = 0;
  int32_t sourceTurn = 0;
  bool milestone = false;
  bool omitFromTree = false;
  // The refusal shown while disabled.
  std::string unavailableReason;
  // The older definition this one replaces; its earned levels carry over.
  const ResearchDefinition* previousDefinition = nullptr;
  std::vector<ResearchGateGroup> gateGroups;
  // A building that must stand at requiredBuildingLevel; empty for none.
  std::string requiredBuildingId;
  int32_t requiredBuildingLevel = 0;

  const std::string& DisplayName() const { return displayName.empty() ? id : displayName; }
  int32_t MaxLevel() const { return static_cast<int32_t>(levels.size()); }
  // Null outside 1..MaxLevel.
  const ResearchLevelData* GetLevel(int32_t level) const {
    return level >= 1 && level <= MaxLevel() ? &levels[static_cast<size_t>(level - 1)] : nullptr;
  }
};

}  // namespace QuarnHalvane::Core
