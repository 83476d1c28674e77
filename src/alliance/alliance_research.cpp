/*
 * Runs a single line of timed research levels. TryStart checks through CanStart, pays, and records
 * the running level with its finishing time; nothing advances until SettleUpTo is called with a
 * time that reaches it. NextBoundaryAfter tells the caller which time that is. Capture and
 * LoadFrom carry the same three values, level, activeLevel and completesAt, to and from a save.
 */
#include "alliance/alliance_research.h"

#include <algorithm>
#include <limits>

#include "alliance/regional_dominance.h"
#include "core/game_database.h"
#include "economy/production/resource_inventory.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Alliance {
namespace {

// The largest value, so that "nothing due" loses to a real moment when a caller looks for the
// earliest.
constexpr int64_t Never = std::numeric_limits<int64_t>::max();

bool IsLevel(int32_t level) { return level >= 1 && level <= AllianceResearch::MaxLevel; }

}  // namespace

const char* AllianceResearchResultName(AllianceResearchResult result) {
  using R = AllianceResearchResult;
  switch (result) {
    case R::Success:
      return "Success";
    case R::NotAMember:
      return "NotAMember";
    case R::RankTooLow:
      return "RankTooLow";
    case R::AlreadyResearching:
      return "AlreadyResearching";
    case R::OutOfOrder:
      return "OutOfOrder";
    case R::AlreadyAtMaxLevel:
      return "AlreadyAtMaxLevel";
    case R::CannotAfford:
      return "CannotAfford";
  }
  return "Unknown";
}

AllianceResearch::AllianceResearch(const Core::GameDatabase* database, Economy::ResourceInventory* inventory)
    : database(database), inventory(inventory) {}

int32_t AllianceResearch::TowerLimit() const { return RegionalDominance::TowerLimitFor(level); }

int64_t AllianceResearch::BaseSecondsFor(int32_t level) {
  return IsLevel(level) ? BaseSeconds[static_cast<size_t>(level - 1)] : 0;
}

std::vector<Core::ResourceAmount> AllianceResearch::CostOf(int32_t level) const {
  if (!IsLevel(level) || database == nullptr) return {};
  // Levels count from 1 and the tables from 0: level 2 reads index 1, which is 4,000,000 Metal.
  const auto index = static_cast<size_t>(level - 1);
  return {{database->GetResource("Metal"), MetalCost[index]},
          {database->GetResource("Ionex"), IonexCost[index]},
          {database->GetResource("EnergyCrystal"), CrystalCost[index]}};
}

AllianceResearchResult AllianceResearch::CanStart(const AllianceMembership& membership, int32_t wanted) const {
  // Tested before the rank, because MayPlaceTerritory is false for non-members too and would
  // report RankTooLow for them.
  if (!membership.IsMember()) return AllianceResearchResult::NotAMember;
  if (!membership.MayPlaceTerritory()) return AllianceResearchResult::RankTooLow;
  if (level > MaxLevel - 1) return AllianceResearchResult::AlreadyAtMaxLevel;
  if (activeLevel > 0) return AllianceResearchResult::AlreadyResearching;
  // With level 1 done only 2 passes; 1 and 3 are out of order. As level is at most 3 here, wanted
  // is now known to lie within 1 to 4.
  if (wanted != level + 1) return AllianceResearchResult::OutOfOrder;
  if (inventory == nullptr) return AllianceResearchResult::CannotAfford;
  const std::vector<Core::ResourceAmount> cost = CostOf(wanted);
  // An unpriced level (no game data) is never free.
  if (cost.empty() || !inventory->CanAfford(cost)) return AllianceResearchResult::CannotAfford;
  return AllianceResearchResult::Success;
}

AllianceResearchResult AllianceResearch::TryStart(const AllianceMembership& membership, int32_t wanted, int64_t now) {
  const AllianceResearchResult refused = CanStart(membership, wanted);
  if (refused != AllianceResearchResult::Success) return refused;
  // Payment comes before any state changes, so a failed spend leaves the research idle. CanStart
  // has already ruled out a null inventory.
  if (!inventory->TrySpend(CostOf(wanted))) return AllianceResearchResult::CannotAfford;
  activeLevel = wanted;
  // Level 1 started at 1,000 completes at 44,200. Saturating keeps a very late start from
  // overflowing into the past.
  completesAt = Engine::SaturatingAdd(now, BaseSecondsFor(wanted));
  return AllianceResearchResult::Success;
}

bool AllianceResearch::SettleUpTo(int64_t timestamp) {
  // The finishing second itself counts as reached.
  if (activeLevel < 1 || timestamp < completesAt) return false;
  level = activeLevel;
  activeLevel = 0;
  completesAt = 0;
  // Raised after the fields are updated, so a handler sees the new level and an idle line, and may
  // start the next level.
  levelCompleted.Raise(level);
  return true;
}

int64_t AllianceResearch::NextBoundaryAfter(int64_t after) const {
  return activeLevel > 0 && after < completesAt ? completesAt : Never;
}

Core::AllianceResearchSaveData AllianceResearch::Capture() const { return {level, activeLevel, completesAt}; }

// Raises no LevelCompleted, so the owner has to apply the restored tower limit itself.
void AllianceResearch::LoadFrom(const Core::AllianceResearchSaveData* data) {
  level = 0;
  activeLevel = 0;
  completesAt = 0;
  if (data == nullptr) return;
  // Clamped first because the next test builds on it. A saved level of 9 becomes 4, and no active
  // level can then be both 5 and within the maximum.
  level = std::clamp(data->Level, 0, MaxLevel);
  if (data->ActiveLevel <= MaxLevel && data->ActiveLevel == level + 1) {
    activeLevel = data->ActiveLevel;
    completesAt = data->CompletesAt;
  }
}

}  // namespace QuarnHalvane::Alliance
