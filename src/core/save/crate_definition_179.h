#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One version of one resource crate type, as the crate catalogue holds it.
struct CrateDefinition179 {
  // "SND-" and a three-digit number, 001 to 009.
  std::string TypeId;
  // The highest version of a type is its current one.
  int32_t Version = 0;
  std::string NameTr;
  std::string NameEn;
  std::string IconKey;
  // "Fixed", "QuestBudget" or "ProductionMinutes".
  std::string Mode;
  // Share of the quest budget ("QuestBudget").
  double BudgetShare = 0;
  // Lower bound of every computed resource amount.
  int64_t MinimumPerResource = 0;
  // Factor applied to quest-budget amounts.
  int32_t QuestMaterialMultiplier207 = 1;
  // Minutes of production a crate holds ("ProductionMinutes").
  int32_t ProductionMinutes = 0;
  // Authored contents ("Fixed"); none only when a catalogue read from outside held null.
  std::optional<std::map<std::string, int64_t>> Resources{std::in_place};

  bool operator==(const CrateDefinition179&) const = default;
};

const Engine::Json::RecordFields<CrateDefinition179>& JsonFields(Engine::Json::Tag<CrateDefinition179>);

}  // namespace QuarnHalvane::Core
