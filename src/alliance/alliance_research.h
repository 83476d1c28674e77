#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "alliance/alliance_membership.h"
#include "core/resource_amount.h"
#include "core/save/alliance_save_data.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ResourceInventory;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Alliance {

enum class AllianceResearchResult : int32_t {
  Success = 0,
  NotAMember = 1,
  RankTooLow = 2,
  AlreadyResearching = 3,
  OutOfOrder = 4,
  AlreadyAtMaxLevel = 5,
  CannotAfford = 6,
};

const char* AllianceResearchResultName(AllianceResearchResult result);

// The alliance's one research line: four levels, each raising the territory's tower limit.
// Levels are started in order by R4 and R5 and paid all at once from the colony's stock.
class AllianceResearch {
 public:
  static constexpr int32_t MaxLevel = 4;
  // By level - 1.
  static constexpr std::array<double, 4> MetalCost{2'000'000, 4'000'000, 8'000'000, 16'000'000};
  static constexpr std::array<double, 4> IonexCost{800'000, 1'600'000, 3'200'000, 6'400'000};
  static constexpr std::array<double, 4> CrystalCost{200'000, 400'000, 800'000, 1'600'000};
  static constexpr std::array<int64_t, 4> BaseSeconds{43'200, 86'400, 172'800, 345'600};

  // Neither is owned; without them nothing can be priced or paid.
  AllianceResearch(const Core::GameDatabase* database, Economy::ResourceInventory* inventory);

  int32_t Level() const { return level; }
  // 0 while idle.
  int32_t ActiveLevel() const { return activeLevel; }
  int64_t CompletesAt() const { return completesAt; }
  bool IsResearching() const { return activeLevel > 0; }
  int32_t TowerLimit() const;

  // 0 outside levels 1 to 4.
  static int64_t BaseSecondsFor(int32_t level);
  // Metal, Ionex, EnergyCrystal; empty outside levels 1 to 4 or without game data.
  std::vector<Core::ResourceAmount> CostOf(int32_t level) const;

  AllianceResearchResult CanStart(const AllianceMembership& membership, int32_t level) const;
  AllianceResearchResult TryStart(const AllianceMembership& membership, int32_t level, int64_t now);
  // True when the running level completed.
  bool SettleUpTo(int64_t timestamp);
  // INT64_MAX while nothing is due after the time.
  int64_t NextBoundaryAfter(int64_t after) const;

  Core::AllianceResearchSaveData Capture() const;
  // A level outside 0..4 is held there; an active level other than the next one restores idle.
  void LoadFrom(const Core::AllianceResearchSaveData* data);

  // The level just completed.
  Engine::Event<int32_t>& LevelCompleted() { return levelCompleted; }

 private:
  const Core::GameDatabase* database;
  Economy::ResourceInventory* inventory;
  int32_t level = 0;
  int32_t activeLevel = 0;
  int64_t completesAt = 0;
  Engine::Event<int32_t> levelCompleted;
};

}  // namespace QuarnHalvane::Alliance
