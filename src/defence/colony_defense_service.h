#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/save/colony_defense_save_data.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct UnitDefinition;
struct UnitTierData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class BuildingManager;
}

namespace QuarnHalvane::Defence {

// The colony's command centre, barrier and four sentinel towers: their figures follow the
// buildings' levels and the reference warship, their health lasts between battles. A stored
// health below 0 is full health, whatever the maximum is now, so a structure nobody damaged
// grows with its buildings while a damaged one keeps its absolute health.
class ColonyDefenseService {
 public:
  static constexpr const char* TowerBuildingId = "SentinelTower";
  static constexpr const char* BarrierBuildingId = "VoidBarrier";
  static constexpr int32_t TowerCount = Core::ColonyDefenseSaveData::TowerCount;

  using LevelFunction = std::function<int32_t()>;
  // The level of the ordinal-th building (0-based) of a kind.
  using BuildingLevelFunction = std::function<int32_t(std::string_view buildingId, int32_t ordinal)>;

  // Throws Engine::ArgumentNullError naming "database" or "buildings". Neither is owned.
  ColonyDefenseService(const Core::GameDatabase* database, const Economy::BuildingManager* buildings);
  // Throws Engine::ArgumentNullError naming "database", "commandCentreLevel" or "buildingLevel".
  ColonyDefenseService(const Core::GameDatabase* database, LevelFunction commandCentreLevel,
                       BuildingLevelFunction buildingLevel);

  // In the manager's list order; 0 for a negative ordinal or too few such buildings.
  static int32_t LevelOf(const Economy::BuildingManager& buildings, std::string_view buildingId, int32_t ordinal);
  static bool InRange(int32_t i) { return i >= 0 && i < TowerCount; }

  // Levels, tiers and the reference warship.
  int32_t CommandCentreLevel() const;
  int32_t StructureReferenceTier(int32_t structureLevel) const;
  int32_t ReferenceTier() const { return StructureReferenceTier(CommandCentreLevel()); }
  // None without a reference warship or beyond its tiers.
  const Core::UnitTierData* TierLine(int32_t tier) const;
  const Core::UnitTierData* StructureTierLine(int32_t level) const { return TierLine(StructureReferenceTier(level)); }
  const Core::UnitDefinition* ReferenceUnit() const;

  // The command centre.
  double CommandCentreMaxHealth() const;
  double CommandCentreDefense() const;
  double CommandCentreAttack() const { return 0; }
  double CommandCentreCurrentHealth() const;
  bool CommandCentreIsDown() const { return CommandCentreCurrentHealth() <= 0; }

  // The barrier: the first "VoidBarrier".
  int32_t BarrierLevel() const;
  bool BarrierIsBuilt() const { return BarrierLevel() > 0; }
  double BarrierMaxHealth() const;
  double BarrierCurrentHealth() const;
  bool BarrierIsUp() const { return BarrierIsBuilt() && BarrierCurrentHealth() > 0; }

  // Tower i: the i-th "SentinelTower". Indices outside 0..3 read as 0.
  int32_t TowerLevel(int32_t i) const;
  bool TowerIsBuilt(int32_t i) const { return TowerLevel(i) > 0; }
  double TowerMaxHealth(int32_t i) const;
  double TowerMaxAttack(int32_t i) const;
  double TowerDefense(int32_t) const { return 0; }
  double TowerCurrentHealth(int32_t i) const;
  double TowerEffectiveAttack(int32_t i) const;
  bool TowerIsDisabled(int32_t i) const { return TowerIsBuilt(i) && TowerCurrentHealth(i) <= 0; }
  int32_t BuiltTowerCount() const;

  // Clamped to 0..the current maximum; from then on a real value, no longer full health.
  void SetCommandCentreHealth(double health);
  void SetBarrierHealth(double health);
  // Ignored for an index outside 0..3.
  void SetTowerHealth(int32_t i, double health);

  // Carries every damaged structure's share of its old maximum over to its maximum now.
  void RescaleTo(double oldCommandCentreMax, double oldBarrierMax, const std::array<double, 4>& oldTowerMax);
  std::array<double, 4> CaptureTowerMaxima() const;

  Core::ColonyDefenseSaveData Capture() const;
  // A missing record is a colony at full health. A value no arithmetic can use and tower values
  // beyond the four are repaired (to full health, and dropped), each with a warning.
  void LoadFrom(const Core::ColonyDefenseSaveData* record);
  void StartNew();

  Engine::Event<>& Changed() { return changed; }

 private:
  static double Clamp(double health, double max);
  // Full below 0; a value above the maximum (saved under a larger one, or edited) reads as it.
  static double Stored(double stored, double max) { return stored < 0 ? max : std::min(stored, max); }
  double TierHealth(int32_t structureLevel) const;
  // The most health the structure (the command centre when `buildingId` is null) holds at any
  // levels the game data authors.
  double HighestMaxHealth(const char* buildingId, double coefficient) const;

  const Core::GameDatabase* database;
  LevelFunction commandCentreLevel;
  BuildingLevelFunction buildingLevel;
  double commandCentreHealth = Core::ColonyDefenseSaveData::FullHealth;
  double barrierHealth = Core::ColonyDefenseSaveData::FullHealth;
  std::array<double, 4> towerHealth;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Defence
